#include "handheld/HandheldState.h"

#include "storage/StorageState.h"

namespace basCommon {

QString SelectedHSUser;

void ResetHandheldState() {
  SelectedHSUser = QString();
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetHandheldState);
}  // namespace

}  // namespace basCommon
