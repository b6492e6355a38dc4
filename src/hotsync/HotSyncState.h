#pragma once
// What the HotSync exchange, the upload and the unattended mode keep between
// calls and share with the folders above.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QString>
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// -1 once a merge window could not add the saved records back: the uploaded
// tables are as the upload left them and the .DAP copies must be kept. The
// uploading code clears it before it shows the merge windows.
extern qint16 AppendMergeFailed;

// An install waits for the HotSync button in the install window (the Quick
// Start guide's demonstration install: mainwindow/MainWindowState.h).
extern qint16 InstallWaiting;

extern quint8 SFXferByte1;      // passed to every table transfer
extern quint8 SFXferByte2;

// -1 while the unattended HotSync mode is active; the engine handles the
// HotSync events only then.
extern qint16 RemoteSyncActive;

// The HotSync exchange. The Sync* texts describe the handheld of the
// running (or last) HotSync: its user, the user's folder under HHTotalsPath
// (ending in "/") and the identification its own links record gave.
extern QString SyncUserName;
extern QString SyncUserPath;
extern QString SyncMachineID;
extern QString SyncSerial;
extern QString SyncSFUser;

// -1 only while an attended form waits inside its own flush: its HotSync
// handler ignores every event otherwise.
extern qint16 HSQueueRunning;

// Puts every variable above back to its start value.
void ResetHotSyncState();

}  // namespace basCommon
