#include "hotsync/HotSyncState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint16 AppendMergeFailed = 0;
qint16 InstallWaiting = 0;
quint8 SFXferByte1 = 0;
quint8 SFXferByte2 = 0;
qint16 RemoteSyncActive = 0;
QString SyncUserName;
QString SyncUserPath;
QString SyncMachineID;
QString SyncSerial;
QString SyncSFUser;
qint16 HSQueueRunning = 0;

void ResetHotSyncState() {
  AppendMergeFailed = 0;
  InstallWaiting = 0;
  SFXferByte1 = 0;
  SFXferByte2 = 0;
  RemoteSyncActive = 0;
  SyncUserName = QString();
  SyncUserPath = QString();
  SyncMachineID = QString();
  SyncSerial = QString();
  SyncSFUser = QString();
  HSQueueRunning = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetHotSyncState);
}  // namespace

}  // namespace basCommon
