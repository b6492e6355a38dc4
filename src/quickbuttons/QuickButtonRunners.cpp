#include "QuickButtonRunners.h"

#include "forms/Forms.h"
#include "quickbuttons/frmQBDownload.h"
#include "quickbuttons/frmQBRemote.h"

void RegisterQuickButtonRunners() {
  forms::Register<frmQBDownload>();
  forms::Register<frmQBUpload>();
  forms::Register<frmQBRemote>();
}
