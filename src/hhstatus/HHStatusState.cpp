#include "hhstatus/HHStatusState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint32 HHCount = 0;
QStringList HHID;
QStringList HHUploadCheck;
QStringList HHSentMark;
qint32 HHInstCount = 0;
QStringList HHInstID;
QStringList HHInstStatus;
QStringList HHInstDate;
QStringList HHInstKind;

void ResetHHStatusState() {
  HHCount = 0;
  HHID = QStringList();
  HHUploadCheck = QStringList();
  HHSentMark = QStringList();
  HHInstCount = 0;
  HHInstID = QStringList();
  HHInstStatus = QStringList();
  HHInstDate = QStringList();
  HHInstKind = QStringList();
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetHHStatusState);
}  // namespace

}  // namespace basCommon
