/*
 * Keeps the single page state and registers a reset to its default zeros.
 */
#include "viewing/ViewingState.h"

#include "storage/StorageState.h"

namespace viewing {

ViewingState& State() {
  static ViewingState state;
  return state;
}

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace viewing
