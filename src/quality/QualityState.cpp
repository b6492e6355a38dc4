#include "quality/QualityState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint16 QCCheckAll = 0;
qint16 QCWaiting = 0;
qint16 QCFatalFound = 0;

void ResetQualityState() {
  QCCheckAll = 0;
  QCWaiting = 0;
  QCFatalFound = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetQualityState);
}  // namespace

}  // namespace basCommon
