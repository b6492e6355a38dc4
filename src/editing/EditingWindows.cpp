/*
 * Makes eight editor window classes known to the forms registry, one template instantiation each;
 * a further editor needs its header and a line here.
 */
#include "editing/EditingWindows.h"

#include "editing/MasterEditors.h"
#include "editing/frmChSetup.h"
#include "editing/frmChgLink.h"
#include "editing/frmCompany.h"
#include "editing/frmPay.h"
#include "editing/frmPrinter.h"
#include "forms/Forms.h"

void RegisterEditingWindows() {
  forms::Register<frmChSetup>();
  forms::Register<frmCompany>();
  forms::Register<frmPrinter>();
  forms::Register<frmPay>();
  forms::Register<frmChgLink>();
  forms::Register<frmEditCust>();
  forms::Register<frmEditItem>();
  forms::Register<frmEditSTax>();
}
