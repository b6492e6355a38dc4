#include "editing/EditingWindows.h"

#include "editing/frmChSetup.h"
#include "forms/Forms.h"

void RegisterEditingWindows() {
  forms::Register<frmChSetup>();
}
