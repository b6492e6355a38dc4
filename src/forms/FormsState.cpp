#include "forms/FormsState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint32 ErrorCount = 0;
qint16 ChildFormOpen = 0;
qint16 HourglassDepth = 0;
qint16 MsgAnswerYes = 0;
qint16 MainSyncLoaded = 0;

void ResetFormsState() {
  ErrorCount = 0;
  ChildFormOpen = 0;
  HourglassDepth = 0;
  MsgAnswerYes = 0;
  MainSyncLoaded = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetFormsState);
}  // namespace

}  // namespace basCommon
