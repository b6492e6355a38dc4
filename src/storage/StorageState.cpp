#include "storage/StorageState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

#include "storage/Utilities.h"

namespace basCommon {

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
QString CreatorID;

void ResetStorageState() {
  storage::ReplaceFolders({});
  PurgeBackup = 0;
  PurgeDays = 0;
  RemoteSyncSettings = QString();
  RemoteSelect = 0;
  RemoteSelSettings = QString();
  RemoteClearSelect = 0;
  RemoteClearSettings = QString();
  UploadSelect = 0;
  UploadSelSettings = QString();
  UpdateDemoTemplates = 0;
  WindowState = 0;
  MainTop = 0;
  MainLeft = 0;
  MainHeight = 0;
  MainWidth = 0;
  LastReset = QDateTime();
  FieldComplete = 0;
  QuotesRemoved = 0;
  BackupTime = QDateTime();
  CurHdrCount = 0;
  CurLinCount = 0;
  CurLinTotal = 0;
  PrevHdrCount = 0;
  PrevLinCount = 0;
  PrevLinTotal = 0;
  LastHSUser = QString();
  SyncLastOrder = QString();
  CreatorID = QString();
}

namespace {
std::vector<void (*)()>& FolderResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

bool RegisterStateReset(void (*reset)()) {
  FolderResets().push_back(reset);
  return true;
}

void ResetModuleVariables() {
  ResetStorageState();
  for (void (*reset)() : FolderResets()) reset();
}

namespace {
QString WithSlash(QString p) {
  if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p;
}
}  // namespace

QString DefaultAppPath() {
  const QByteArray env = qgetenv("KEM_APP_PATH");
  if (!env.isEmpty()) return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/KEM Plovix PC/Data"));
}

QString DefaultInstallPath() {
  const QByteArray env = qgetenv("KEM_INSTALL_PATH");
  if (!env.isEmpty()) return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  return InstallPathFor(QCoreApplication::applicationDirPath());
}

QString InstallPathFor(const QString& exeDir) {
  const QString beside = exeDir + QStringLiteral("/Install");
  if (QFileInfo(beside).isDir()) return WithSlash(QDir(beside).absolutePath());
  return WithSlash(QDir::cleanPath(QDir(exeDir).absolutePath() + QStringLiteral("/../share/kem-plovix-pc/Install")));
}

QString FolderShown(const QString& folder) { return folder.isEmpty() ? folder : QDir::cleanPath(folder); }

}  // namespace basCommon

namespace storage {

namespace {
FolderPaths& TheFolders() {
  static FolderPaths folders;
  return folders;
}

// The folder name under the program folder, made and ending in "/".
QString RemakeUnderApp(const char* name) {
  QString folder = TheFolders().AppPath + QLatin1String(name);
  basCommon::AddBackslash(folder);
  basCommon::MakePath(folder);
  return folder;
}
}  // namespace

const FolderPaths& Folders() { return TheFolders(); }

void ReplaceFolders(const FolderPaths& folders) { TheFolders() = folders; }

void SetFolders(const QString& appPath, const QString& installPath) {
  FolderPaths f;
  f.AppPath = basCommon::WithSlash(appPath);
  f.InstallPath = installPath.isEmpty() ? f.AppPath + QStringLiteral("Install/") : basCommon::WithSlash(installPath);
  f.GraphicsPath = f.InstallPath + QStringLiteral("Graphics/");
  f.IniFilePath = f.AppPath + QStringLiteral("KEMPlovix.ini");
  f.DBFPath = f.AppPath + QStringLiteral("DBFFiles/");
  f.ImagesPath = f.DBFPath + QStringLiteral("Images/");
  f.HHTotalsPath = f.DBFPath + QStringLiteral("HHTotals/");
  f.DBFEmptyPath = f.AppPath + QStringLiteral("DBFEmpty/");
  f.DataInPath = f.AppPath + QStringLiteral("DataIn/");
  f.DataOutPath = f.AppPath + QStringLiteral("DataOut/");
  f.BackupPath = f.AppPath + QStringLiteral("Backup/");
  f.TemplatesPath = f.AppPath + QStringLiteral("Templates/");
  f.ImportTemplatePath = f.TemplatesPath + QStringLiteral("Import/");
  f.ExportTemplatePath = f.TemplatesPath + QStringLiteral("Export/");
  f.DownloadTemplatePath = f.TemplatesPath + QStringLiteral("Download/");
  f.UploadTemplatePath = f.TemplatesPath + QStringLiteral("Upload/");
  f.ClearPCTemplatePath = f.TemplatesPath + QStringLiteral("ClearPC/");
  f.QuickButtonsPath = f.TemplatesPath + QStringLiteral("QuickButtons/");
  f.UnattendedHotsyncPath = f.TemplatesPath + QStringLiteral("UnattendedHotsync/");
  f.UpdatesPath = f.AppPath + QStringLiteral("Updates/");
  f.DBFNewPath = f.AppPath + QStringLiteral("DBFNew/");
  TheFolders() = f;
}

QString RemakeDataInFolder() { return TheFolders().DataInPath = RemakeUnderApp("DataIn"); }
QString RemakeDataOutFolder() { return TheFolders().DataOutPath = RemakeUnderApp("DataOut"); }

}  // namespace storage
