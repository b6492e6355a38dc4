/*
 * Holds the shared variables as plain globals, works out where the data and install folders lie,
 * and puts the variables back to their start values. DefaultAppPath and DefaultInstallPath only
 * compute and return a path; the folder variables change when SetFolderPaths is given one and
 * rebuilds the whole set from it. ResetModuleVariables clears the storage, shell and HotSync
 * values itself, then calls one reset function for each later folder block. Nothing here locks, so
 * use from several threads needs its own coordination.
 */
#include "ModuleVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace basCommon {

// Empty until SetFolderPaths runs. A file name appended to an empty folder makes a relative path,
// which is then looked up in the working directory.
QString AppPath;
QString InstallPath;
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

// These zeroes are not the defaults of a newly made settings file, which has PurgeBackup=True,
// PurgeDays=7 and UpdateDemoTemplates=True.
qint16 PurgeBackup = 0;
qint16 PurgeDays = 0;
QString RemoteSyncSettings;
qint16 RemoteSelect = 0;
QString RemoteSelSettings;
qint16 RemoteClearSelect = 0;
QString RemoteClearSettings;
qint16 UploadSelect = 0;
QString UploadSelSettings;
qint16 UpdateDemoTemplates = 0;
qint16 WindowState = 0;
qint32 MainTop = 0;
qint32 MainLeft = 0;
qint32 MainHeight = 0;
qint32 MainWidth = 0;
QDateTime LastReset;

qint16 FieldComplete = 0;
qint16 QuotesRemoved = 0;

QDateTime BackupTime;
qint32 CurHdrCount = 0;
qint32 CurLinCount = 0;
double CurLinTotal = 0;
qint32 PrevHdrCount = 0;
qint32 PrevLinCount = 0;
double PrevLinTotal = 0;
QString LastHSUser;
QString SyncLastOrder;

qint32 ErrorCount = 0;
qint16 ChildFormOpen = 0;
qint16 AppendMergeFailed = 0;
qint16 HourglassDepth = 0;
QString ReturnForm;
qint16 MsgAnswerYes = 0;
QString SyncUserName;
QString SyncUserPath;
QString SyncMachineID;
QString SyncSerial;
QString SyncSFUser;
qint32 HHCount = 0;
QStringList HHID;
QStringList HHUploadCheck;
QStringList HHSentMark;
qint32 HHInstCount = 0;
QStringList HHInstID;
QStringList HHInstStatus;
QStringList HHInstDate;
QStringList HHInstKind;
qint16 HSWindowPlaced = 0;
qint32 HSWinLeft = 0;
qint32 HSWinTop = 0;
qint32 HSWinRight = 0;
qint32 HSWinBottom = 0;
qint32 HSWinMinX = 0;
qint32 HSWinMinY = 0;
qint32 HSWinMaxX = 0;
qint32 HSWinMaxY = 0;
qint16 InstallWaiting = 0;
qint16 QSInstallWaiting = 0;
qint16 QCOnLoad = 0;
qint16 UAFromMain = 0;
qint16 RemoteSyncActive = 0;
qint16 UpdateMsgCancel = 0;

QString CreatorID;
quint8 SFXferByte1 = 0;
quint8 SFXferByte2 = 0;
QString CompanyName;
qint16 SetupLoadSilent = 0;
qint16 FormLoading = 0;
qint16 TempSetupCopy = 0;
qint16 MainSyncLoaded = 0;
QString CustSearchBy;
QString ItemSearchBy;
QString SelectedHSUser;

qint16 HSQueueRunning = 0;

// Each later folder's block: its definitions, then the reset of them.

// ==== tableprep/ ====
namespace {
// Empty because this block defines no variables. One added to the block needs its reset in here,
// as ResetModuleVariables names none of the later blocks' variables itself.
void ResetTableprepVars() {}
}  // namespace

// ==== quality/ ====
qint16 QCCheckAll = 0;
qint16 QCWaiting = 0;
qint16 QCFatalFound = 0;
namespace {
// The start values stand twice, at the definitions and here; a change to one must be made to the
// other, or a reset gives a different state from a fresh start.
void ResetQualityVars() {
  QCCheckAll = 0;
  QCWaiting = 0;
  QCFatalFound = 0;
}
}  // namespace

// ==== configurator/ ====
namespace {
void ResetConfiguratorVars() {}
}  // namespace

// ==== handheld/ ====
namespace {
void ResetHandheldVars() {}
}  // namespace

// ==== import/ ====
namespace {
void ResetImportVars() {}
}  // namespace

// ==== export/ ====
namespace {
void ResetExportVars() {}
}  // namespace

// ==== viewing/ ====
qint16 PrintPageNo = 0;
qint32 PrintLineCount = 0;
qint16 LinesPerPage = 0;
namespace {
void ResetViewingVars() {
  PrintPageNo = 0;
  PrintLineCount = 0;
  LinesPerPage = 0;
}
}  // namespace

// ==== editing/ ====
namespace {
void ResetEditingVars() {}
}  // namespace

// ==== maintenance/ ====
namespace {
void ResetMaintenanceVars() {}
}  // namespace

// ==== quickbuttons/ ====
namespace {
void ResetQuickbuttonsVars() {}
}  // namespace

// ==== quickstart/ ====
namespace {
void ResetQuickstartVars() {}
}  // namespace

// ==== support/ ====
namespace {
void ResetSupportVars() {}
}  // namespace

namespace {
// Either kind of slash counts as an ending: "/d" becomes "/d/", while "/d/" stays as it is. An
// empty string becomes "/", the root, so a caller with an optional path must test for empty first.
QString WithSlash(QString p) {
  if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p;
}
}  // namespace

QString DefaultAppPath() {
  const QByteArray env = qgetenv("KEM_APP_PATH");
  // absolutePath() ties a relative value to the working directory of this moment, so a later
  // change of directory does not move the folder. It also drops a closing slash, which WithSlash
  // puts back.
  if (!env.isEmpty()) return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  // GenericDataLocation is shared by all programs of the user and carries no application name, so
  // the program's own folder is added here.
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/KEM Plovix PC/Data"));
}

QString DefaultInstallPath() {
  const QByteArray env = qgetenv("KEM_INSTALL_PATH");
  if (!env.isEmpty()) return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  // applicationDirPath() needs a QCoreApplication object, so without KEM_INSTALL_PATH this must
  // not run before one is created.
  return InstallPathFor(QCoreApplication::applicationDirPath());
}

QString InstallPathFor(const QString& exeDir) {
  const QString beside = exeDir + QStringLiteral("/Install");
  // Only a directory counts; a plain file called Install falls through to the shared location.
  if (QFileInfo(beside).isDir()) return WithSlash(QDir(beside).absolutePath());
  // cleanPath() works on the text alone, so the folder need not exist: from "/usr/bin" the ".." is
  // folded away and the result is "/usr/share/kem-plovix-pc/Install/".
  return WithSlash(QDir::cleanPath(QDir(exeDir).absolutePath() + QStringLiteral("/../share/kem-plovix-pc/Install")));
}

// The order of assignments matters, since later paths are built from earlier ones: AppPath first,
// InstallPath before GraphicsPath, and DBFPath and TemplatesPath before their subfolders. With
// appPath "/d", ImagesPath becomes "/d/DBFFiles/Images/".
void SetFolderPaths(const QString& appPath, const QString& installPath) {
  AppPath = WithSlash(appPath);
  InstallPath = installPath.isEmpty() ? AppPath + QStringLiteral("Install/") : WithSlash(installPath);
  GraphicsPath = InstallPath + QStringLiteral("Graphics/");
  IniFilePath = AppPath + QStringLiteral("KEMPlovix.ini");
  DBFPath = AppPath + QStringLiteral("DBFFiles/");
  ImagesPath = DBFPath + QStringLiteral("Images/");
  HHTotalsPath = DBFPath + QStringLiteral("HHTotals/");
  DBFEmptyPath = AppPath + QStringLiteral("DBFEmpty/");
  DataInPath = AppPath + QStringLiteral("DataIn/");
  DataOutPath = AppPath + QStringLiteral("DataOut/");
  BackupPath = AppPath + QStringLiteral("Backup/");
  TemplatesPath = AppPath + QStringLiteral("Templates/");
  ImportTemplatePath = TemplatesPath + QStringLiteral("Import/");
  ExportTemplatePath = TemplatesPath + QStringLiteral("Export/");
  DownloadTemplatePath = TemplatesPath + QStringLiteral("Download/");
  UploadTemplatePath = TemplatesPath + QStringLiteral("Upload/");
  ClearPCTemplatePath = TemplatesPath + QStringLiteral("ClearPC/");
  QuickButtonsPath = TemplatesPath + QStringLiteral("QuickButtons/");
  UnattendedHotsyncPath = TemplatesPath + QStringLiteral("UnattendedHotsync/");
  UpdatesPath = AppPath + QStringLiteral("Updates/");
  DBFNewPath = AppPath + QStringLiteral("DBFNew/");
}

// Clears the folder paths too, so SetFolderPaths must be called again before a path is used. The
// hook in Messages.cpp is not touched.
void ResetModuleVariables() {
  // The loops run over addresses so that each variable itself is changed. A braced list holds a
  // single pointer type, so a new variable belongs in a list of its own type.
  for (QString* s : {&AppPath, &InstallPath, &GraphicsPath, &IniFilePath, &DBFPath, &ImagesPath,
                     &HHTotalsPath, &DBFEmptyPath, &DataInPath, &DataOutPath, &BackupPath,
                     &TemplatesPath, &ImportTemplatePath, &ExportTemplatePath, &DownloadTemplatePath,
                     &UploadTemplatePath, &ClearPCTemplatePath, &QuickButtonsPath,
                     &UnattendedHotsyncPath, &UpdatesPath, &DBFNewPath})
    s->clear();
  for (QString* s : {&RemoteSyncSettings, &RemoteSelSettings, &RemoteClearSettings, &UploadSelSettings,
                     &LastHSUser, &SyncLastOrder, &SyncUserName,
                     &SyncUserPath, &SyncMachineID, &SyncSerial, &SyncSFUser})
    s->clear();
  for (qint16* f : {&PurgeBackup, &PurgeDays, &RemoteSelect, &RemoteClearSelect, &UploadSelect,
                    &UpdateDemoTemplates, &WindowState, &FieldComplete, &QuotesRemoved})
    *f = 0;
  for (qint32* n : {&MainTop, &MainLeft, &MainHeight, &MainWidth, &CurHdrCount, &CurLinCount,
                    &PrevHdrCount, &PrevLinCount, &ErrorCount})
    *n = 0;
  CurLinTotal = PrevLinTotal = 0;
  // A default QDateTime is null and fails isValid(), which tells "not set" apart from any real
  // date.
  LastReset = QDateTime();
  BackupTime = QDateTime();
  for (qint16* f : {&ChildFormOpen, &HourglassDepth, &MsgAnswerYes, &AppendMergeFailed}) *f = 0;
  ReturnForm.clear();
  // The counts go down together with the lists they bound: a count left at 3 over an emptied list
  // would send a loop to elements 0 to 2, which are gone.
  HHCount = 0;
  HHInstCount = 0;
  for (QStringList* l : {&HHID, &HHUploadCheck, &HHSentMark, &HHInstID, &HHInstStatus, &HHInstDate,
                         &HHInstKind})
    l->clear();
  HSWindowPlaced = 0;
  for (qint32* v : {&HSWinLeft, &HSWinTop, &HSWinRight, &HSWinBottom, &HSWinMinX, &HSWinMinY,
                    &HSWinMaxX, &HSWinMaxY})
    *v = 0;
  InstallWaiting = 0;
  QSInstallWaiting = 0;

  CreatorID.clear();
  SFXferByte1 = SFXferByte2 = 0;
  CompanyName.clear();
  SetupLoadSilent = FormLoading = TempSetupCopy = MainSyncLoaded = 0;
  CustSearchBy.clear();
  ItemSearchBy.clear();
  SelectedHSUser.clear();
  for (qint16* f : {&QCOnLoad, &UAFromMain, &RemoteSyncActive, &UpdateMsgCancel}) *f = 0;
  HSQueueRunning = 0;

  // The order of these calls is free, as each function touches only the variables of its own
  // block.
  ResetTableprepVars();
  ResetQualityVars();
  ResetConfiguratorVars();
  ResetHandheldVars();
  ResetImportVars();
  ResetExportVars();
  ResetViewingVars();
  ResetEditingVars();
  ResetMaintenanceVars();
  ResetQuickbuttonsVars();
  ResetQuickstartVars();
  ResetSupportVars();
}

}  // namespace basCommon
