/*
 * Holds the HotSync's shared values in one static struct, created at the first call of State(),
 * and changes its flags and upload list through paired Begin and End functions. The flags are not
 * counted, so one End undoes several Begins.
 */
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

void BeginOwnUploads(const QStringList& tables, const QString& user) {
  for (const QString& t : tables)
    if (!State().OwnUploads.contains(t, Qt::CaseInsensitive)) State().OwnUploads << t;
  State().OwnUploadsUser = user;
}
void EndOwnUploads(const QStringList& tables) {
  for (const QString& t : tables)
    State().OwnUploads.removeIf([&t](const QString& o) { return o.compare(t, Qt::CaseInsensitive) == 0; });
  // The user stays while a table is left: after beginning two tables and ending one, it is still
  // set.
  if (State().OwnUploads.isEmpty()) State().OwnUploadsUser.clear();
}

void BeginRemoteSync() { State().RemoteSyncActive = true; }
void EndRemoteSync() { State().RemoteSyncActive = false; }

namespace {
// The constant exists for its initialiser, which registers the reset; assigning a fresh struct
// restores the defaults in place.
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace hotsync
