#pragma once
// The program's folders (storage::Folders()), the settings mirrored from KEMPlovix.ini and the
// order totals, shared by every folder above; the folder set-up and the
// reset of every folder's module variables.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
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

}  // namespace storage

namespace basCommon {

// A folder as a message names it: its whole path, without the closing "/".
QString FolderShown(const QString& folder);

// Settings mirrored from KEMPlovix.ini; flags are -1 true, 0 false, and
// are tested through IsSet (storage/Flag.h), as the file is written.
extern qint16 PurgeBackup;
extern qint16 PurgeDays;
extern QString RemoteSyncSettings;
extern qint16 RemoteSelect;
extern QString RemoteSelSettings;
extern qint16 RemoteClearSelect;
extern QString RemoteClearSettings;
extern qint16 UploadSelect;
extern QString UploadSelSettings;
extern qint16 UpdateDemoTemplates;
extern qint16 WindowState;
extern qint32 MainTop;
extern qint32 MainLeft;
extern qint32 MainHeight;
extern qint32 MainWidth;
extern QDateTime LastReset;  // null until set: the date 0

// Set by UnquotePath, read by the import.
extern qint16 FieldComplete;
extern qint16 QuotesRemoved;

// Order totals and the last HotSync, shared by the backup store, the PC
// totals record and the upload.
extern QDateTime BackupTime;  // null until the first backup
extern qint32 CurHdrCount;
extern qint32 CurLinCount;
extern double CurLinTotal;
extern qint32 PrevHdrCount;
extern qint32 PrevLinCount;
extern double PrevLinTotal;
extern QString LastHSUser;
extern QString SyncLastOrder;

extern QString CreatorID;       // the handheld application's creator id

// Puts every module variable of every folder back to its start value
// (tests): the variables of this file and those of each folder whose
// state file registered its reset.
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

void ResetModuleVariables();

}  // namespace basCommon
