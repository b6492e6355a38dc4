#include "editing/EditingWindows.h"

#include "editing/MasterEditors.h"
#include "editing/frmChSetup.h"
#include "editing/frmCompany.h"
#include "editing/frmPrinter.h"
#include "forms/Forms.h"

void RegisterEditingWindows() {
  forms::Register<frmChSetup>();
  forms::Register<frmCompany>();
  forms::Register<frmPrinter>();
  forms::Register<frmEditCust>();
  forms::Register<frmEditItem>();
  forms::Register<frmEditSTax>();
}
