#include "storage/StorageState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

namespace basCommon {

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
  AppPath = QString();
  InstallPath = QString();
  GraphicsPath = QString();
  IniFilePath = QString();
  DBFPath = QString();
  ImagesPath = QString();
  HHTotalsPath = QString();
  DBFEmptyPath = QString();
  DataInPath = QString();
  DataOutPath = QString();
  BackupPath = QString();
  TemplatesPath = QString();
  ImportTemplatePath = QString();
  ExportTemplatePath = QString();
  DownloadTemplatePath = QString();
  UploadTemplatePath = QString();
  ClearPCTemplatePath = QString();
  QuickButtonsPath = QString();
  UnattendedHotsyncPath = QString();
  UpdatesPath = QString();
  DBFNewPath = QString();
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

}  // namespace basCommon
