/*
 * Keeps the one state struct, built on the first call, and registers a reset that assigns it a
 * fresh default value.
 */
#include "handheld/HandheldState.h"

#include "storage/StorageState.h"

namespace handheld {

HandheldState& State() {
  static HandheldState state;
  return state;
}

void ChooseHSUser(const QString& user) { State().SelectedHSUser = user; }
void ForgetHSUser() { State().SelectedHSUser.clear(); }

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace handheld
