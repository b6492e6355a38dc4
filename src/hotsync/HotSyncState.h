#pragma once
// What the HotSync exchange, the upload and the unattended mode keep between
// calls and share with the folders above: one struct, read through
// hotsync::State(). Another folder changes it only through the functions
// below, which say what the change means.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "storage/Flag.h"

namespace hotsync {

struct HotSyncState {
  // Set once a merge window could not add the saved records back: the
  // uploaded tables are as the upload left them and the .DAP copies must be
  // kept. The uploading code clears it before it shows the merge windows.
  bool AppendMergeFailed = false;

  // An install waits for the HotSync button in the install window (the Quick
  // Start guide's demonstration install: mainwindow/MainWindowState.h).
  bool InstallWaiting = false;

  quint8 SFXferByte1 = 0;  // passed to every table transfer
  quint8 SFXferByte2 = 0;

  // Set while the unattended HotSync mode is active; the engine handles the
  // HotSync events only then.
  bool RemoteSyncActive = false;

  // The HotSync exchange. The Sync* texts describe the handheld of the
  // running (or last) HotSync: its user, the user's folder under HHTotalsPath
  // (ending in "/") and the identification its own links record gave.
  QString SyncUserName;
  QString SyncUserPath;
  QString SyncMachineID;
  QString SyncSerial;
  QString SyncSFUser;

  // Set only while an attended form waits inside its own flush: its HotSync
  // handler ignores every event otherwise.
  bool HSQueueRunning = false;

  // The merged tables (file names) whose uploads this program's running
  // HotSync has begun, and its user, from their queueing until its end
  // step is over (UploadRoad.h): what the record of a waiting merge names
  // of them is that HotSync's own to end, never a stopped program's for a
  // finish to settle. Empty otherwise, and after any restart.
  QStringList OwnUploads;
  QString OwnUploadsUser;
};

// The one instance; tests put it back with State() = {}.
HotSyncState& State();

// An attended window starts (ends) waiting inside its own flush of the
// command queue: its HotSync handler takes the events only meanwhile.
void BeginAttendedFlush();
void EndAttendedFlush();

// An install starts (stops) waiting for the HotSync button.
void BeginInstallWait();
void EndInstallWait();

// This program's HotSync of user begins the uploads of tables; its end step
// is over (however the HotSync ended), so they are no longer its own.
void BeginOwnUploads(const QStringList& tables, const QString& user);
void EndOwnUploads(const QStringList& tables);

// The unattended mode starts (stops). The PC setup window also opens on its
// unattended tab while the mode is on.
void BeginRemoteSync();
void EndRemoteSync();

}  // namespace hotsync
