#include "editing/EditingState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint16 SetupLoadSilent = 0;

void ResetEditingState() {
  SetupLoadSilent = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetEditingState);
}  // namespace

}  // namespace basCommon
