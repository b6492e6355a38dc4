#include "QuickButtonRunners.h"

#include "forms/Forms.h"
#include "quickbuttons/frmQBClearPC.h"
#include "quickbuttons/frmQBDownload.h"
#include "quickbuttons/frmQBExport.h"
#include "quickbuttons/frmQBRemote.h"

void RegisterQuickButtonRunners() {
  forms::Register<frmQBExport>();
  forms::Register<frmQBClearPC>();
  forms::Register<frmQBDownload>();
  forms::Register<frmQBUpload>();
  forms::Register<frmQBRemote>();
}
