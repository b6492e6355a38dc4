/*
 * Keeps the one set of flags the checks share, created on first use, and registers a reset that
 * puts the defaults back.
 */
#include "quality/QualityState.h"

#include "storage/StorageState.h"

namespace quality {

QualityState& State() {
  static QualityState state;
  return state;
}

void BeginGateWait() { State().QCWaiting = true; }
void EndGateWait() { State().QCWaiting = false; }
void ClearFatal() { State().QCFatalFound = false; }

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace quality
