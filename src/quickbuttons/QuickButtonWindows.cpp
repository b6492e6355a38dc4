/*
 * Makes frmOptions and frmQBImport available through the form registry.
 */
#include "QuickButtonWindows.h"

#include "forms/Forms.h"
#include "quickbuttons/frmOptions.h"
#include "quickbuttons/frmQBImport.h"

void RegisterQuickButtonWindows() {
  forms::Register<frmOptions>();
  forms::Register<frmQBImport>();
}
