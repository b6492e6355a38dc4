#include "hotsync/HotSyncState.h"

#include "storage/StorageState.h"

namespace hotsync {

HotSyncState& State() {
  static HotSyncState state;
  return state;
}

void BeginAttendedFlush() { State().HSQueueRunning = true; }
void EndAttendedFlush() { State().HSQueueRunning = false; }

void BeginInstallWait() { State().InstallWaiting = true; }
void EndInstallWait() { State().InstallWaiting = false; }

void BeginRemoteSync() { State().RemoteSyncActive = true; }
void EndRemoteSync() { State().RemoteSyncActive = false; }

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace hotsync
