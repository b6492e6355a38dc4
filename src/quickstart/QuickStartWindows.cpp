/*
 * Gives each guide page's class to forms::Register in a call of its own, so a page added to the
 * guide needs a line here.
 */
#include "quickstart/GuidePages.h"
#include "quickstart/frmQuickStart.h"

namespace quickstart {

void RegisterQuickStartWindows() {
  forms::Register<frmQuickStart>();
  forms::Register<frmQuickStart2>();
  forms::Register<frmQuickStart3>();
  forms::Register<frmQuickStart4>();
  forms::Register<frmQuickStart5>();
  forms::Register<frmQuickStart6>();
  forms::Register<frmQuickStart7>();
  forms::Register<frmQuickStart8>();
}

}  // namespace quickstart
