#include "QuickButtonWindows.h"

#include "forms/Forms.h"
#include "quickbuttons/frmQBImport.h"

void RegisterQuickButtonWindows() { forms::Register<frmQBImport>(); }
