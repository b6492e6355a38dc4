/*
 * Makes five QuickButton run windows known to the form registry and words the question asked
 * before a run.
 */
#include "QuickButtonRunners.h"

#include "forms/Forms.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/frmQBClearPC.h"
#include "quickbuttons/frmQBDownload.h"
#include "quickbuttons/frmQBExport.h"
#include "quickbuttons/frmQBRemote.h"
#include "storage/Messages.h"

void RegisterQuickButtonRunners() {
  forms::Register<frmQBExport>();
  forms::Register<frmQBClearPC>();
  forms::Register<frmQBDownload>();
  forms::Register<frmQBUpload>();
  forms::Register<frmQBRemote>();
}

// With name "Daily" the text is string askId, " Daily - ", then string thenId; any answer but Yes
// gives false.
bool ConfirmQuickButtonRun(int askId, const QString& name, int thenId) {
  const QString question = LoadResString(askId) + QLatin1Char(' ') + name + QStringLiteral(" - ") + LoadResString(thenId);
  return basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes;
}
