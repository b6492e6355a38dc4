/*
 * Keeps the editors' shared state in a function-local static, made on first use, and registers its
 * return to defaults.
 */
#include "editing/EditingState.h"

#include "storage/StorageState.h"

namespace editing {

EditingState& State() {
  static EditingState state;
  return state;
}

void BeginSilentSetupLoad() { State().SetupLoadSilent = true; }
void EndSilentSetupLoad() { State().SetupLoadSilent = false; }

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace editing
