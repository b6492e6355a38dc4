#pragma once
// The program's folders (storage::Folders()), the settings mirrored from
// KEMPlovix.ini and the order totals (storage::State()), shared by every
// folder above; the folder set-up and the reset of every folder's shared
// state.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include "storage/Flag.h"

namespace storage {

// The program's folders, computed once at start-up from the program folder
// and the supplied files' folder (SetFolders). Each ends in "/";
// IniFilePath is the settings file.
struct FolderPaths {
  QString AppPath;      // the program folder, where the operator's data lives
  QString InstallPath;  // the supplied files
  QString GraphicsPath;
  QString IniFilePath;
  QString DBFPath;
  QString ImagesPath;
  QString HHTotalsPath;
  QString DBFEmptyPath;
  QString DataInPath;
  QString DataOutPath;
  QString BackupPath;
  QString TemplatesPath;
  QString ImportTemplatePath;
  QString ExportTemplatePath;
  QString DownloadTemplatePath;
  QString UploadTemplatePath;
  QString ClearPCTemplatePath;
  QString QuickButtonsPath;
  QString UnattendedHotsyncPath;
  QString UpdatesPath;
  QString DBFNewPath;
};

// The folders of this run; all empty until SetFolders.
const FolderPaths& Folders();

// Computes every folder from appPath as start-up does; InstallPath from
// installPath, or when that is empty appPath + "Install/" (a
// self-contained folder with its own copy, as the tests make).
void SetFolders(const QString& appPath, const QString& installPath = QString());

// Puts these folders in place as they are (a test that points one of them
// elsewhere).
void ReplaceFolders(const FolderPaths& folders);

// The data folder for text files in (out) is gone: it is made again where
// the program folder keeps it, and DataInPath (DataOutPath) names it again.
// Returns the folder made.
QString RemakeDataInFolder();
QString RemakeDataOutFolder();

// The settings mirrored from KEMPlovix.ini, the order totals and the last
// HotSync: one struct, read through storage::State(). The settings file
// keeps its True/False texts; they are converted where it is read and
// written (IniFile). Another folder changes the struct only through the
// functions below, which say what the change means.
struct StorageState {
  // Settings mirrored from KEMPlovix.ini.
  bool PurgeBackup = false;
  qint16 PurgeDays = 0;
  QString RemoteSyncSettings;  // the unattended template last chosen
  bool RemoteSelect = false;
  QString RemoteSelSettings;
  bool RemoteClearSelect = false;
  QString RemoteClearSettings;
  bool UploadSelect = false;
  QString UploadSelSettings;
  bool UpdateDemoTemplates = false;
  qint16 WindowState = 0;
  qint32 MainTop = 0;
  qint32 MainLeft = 0;
  qint32 MainHeight = 0;
  qint32 MainWidth = 0;
  QDateTime LastReset;  // null until set: the date 0

  // Order totals and the last HotSync, shared by the backup store, the PC
  // totals record and the upload.
  QDateTime BackupTime;  // null until the first backup
  qint32 CurHdrCount = 0;
  qint32 CurLinCount = 0;
  double CurLinTotal = 0;
  qint32 PrevHdrCount = 0;
  qint32 PrevLinCount = 0;
  double PrevLinTotal = 0;
  QString LastHSUser;
  QString SyncLastOrder;

  QString CreatorID;  // the handheld application's creator id
};

// The one instance; tests put it back with State() = {}.
StorageState& State();

// The unattended switches and templates an unattended template or the PC
// setup window chose (kept until the settings file is written).
struct UnattendedChoice {
  bool RemoteSelect = false;
  QString RemoteSelSettings;
  bool UploadSelect = false;
  QString UploadSelSettings;
  bool RemoteClearSelect = false;
  QString RemoteClearSettings;
};
void ChooseUnattended(const UnattendedChoice& choice);
// The unattended template the operator chose or started.
void NameUnattendedTemplate(const QString& name);
// The PC setup window's backup purge and demonstration template refresh.
void ChooseBackupPurge(bool purge, qint16 days);
void ChooseDemoTemplateUpdate(bool update);

// The operator reset the handheld status at this time.
void NoteStatusReset(const QDateTime& when);

// The order totals: all back to 0 (a new HotSync, an export that emptied
// the orders); the order tables as counted now; as they were before the
// upload.
void ClearOrderTotals();
void SetCurrentTotals(qint32 headers, qint32 lines, double total);
void SetPreviousTotals(qint32 headers, qint32 lines, double total);
// The HotSync user of the last HotSync; the last order number its
// handheld reported.
void NoteHotSyncUser(const QString& user);
void NoteLastOrder(const QString& order);
// The time of the backup made before the upload being counted (a merge
// finished later counts it as it was then).
void NoteBackupTime(const QDateTime& when);
// The creator id of the handheld application the transfers name.
void NoteCreatorID(const QString& id);

}  // namespace storage

namespace basCommon {

// A folder as a message names it: its whole path, without the closing "/".
QString FolderShown(const QString& folder);

// Puts the shared state of every folder back to its start value (tests):
// the folders and storage::State() of this file and the state of each
// folder whose state file registered its reset.
void ResetModuleVariables();
// Called once by each folder's state file while the program starts.
bool RegisterStateReset(void (*reset)());

// The program folder, where the operator's data lives: the folder
// KEM_APP_PATH names (a second data set, tests), else the per-user data
// folder "$XDG_DATA_HOME/KEM Plovix PC/Data/". Always ends in "/". Nothing
// here creates it; start-up does.
QString DefaultAppPath();

// The supplied files (empty tables, graphics, help, handheld files): the
// folder KEM_INSTALL_PATH names, else Install/ beside the executable (a
// build), else share/kem-plovix-pc/Install/ under the install prefix.
QString DefaultInstallPath();
// The same rule for a program in exeDir, without the variable.
QString InstallPathFor(const QString& exeDir);

}  // namespace basCommon
