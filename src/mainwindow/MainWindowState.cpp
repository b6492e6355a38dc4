#include "mainwindow/MainWindowState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint16 HSWindowPlaced = 0;
qint32 HSWinLeft = 0;
qint32 HSWinTop = 0;
qint32 HSWinRight = 0;
qint32 HSWinBottom = 0;
qint32 HSWinMinX = 0;
qint32 HSWinMinY = 0;
qint32 HSWinMaxX = 0;
qint32 HSWinMaxY = 0;
qint16 QSInstallWaiting = 0;
qint16 TempSetupCopy = 0;
qint16 UpdateMsgCancel = 0;

void ResetMainWindowState() {
  HSWindowPlaced = 0;
  HSWinLeft = 0;
  HSWinTop = 0;
  HSWinRight = 0;
  HSWinBottom = 0;
  HSWinMinX = 0;
  HSWinMinY = 0;
  HSWinMaxX = 0;
  HSWinMaxY = 0;
  QSInstallWaiting = 0;
  TempSetupCopy = 0;
  UpdateMsgCancel = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetMainWindowState);
}  // namespace

}  // namespace basCommon
