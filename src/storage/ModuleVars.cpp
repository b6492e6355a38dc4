#include "ModuleVars.h"

#include <QCoreApplication>
#include <QDir>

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

namespace {
QString WithSlash(QString p) {
  if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p;
}
}  // namespace

QString DefaultAppPath() {
  const QByteArray env = qgetenv("KEM_APP_PATH");
  if (!env.isEmpty()) return WithSlash(QDir(QString::fromLocal8Bit(env)).absolutePath());
  return WithSlash(QCoreApplication::applicationDirPath());
}

void SetFolderPaths(const QString& appPath) {
  AppPath = WithSlash(appPath);
  InstallPath = AppPath + QStringLiteral("Install/");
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

void ResetModuleVariables() {
  for (QString* s : {&AppPath, &InstallPath, &GraphicsPath, &IniFilePath, &DBFPath, &ImagesPath,
                     &HHTotalsPath, &DBFEmptyPath, &DataInPath, &DataOutPath, &BackupPath,
                     &TemplatesPath, &ImportTemplatePath, &ExportTemplatePath, &DownloadTemplatePath,
                     &UploadTemplatePath, &ClearPCTemplatePath, &QuickButtonsPath,
                     &UnattendedHotsyncPath, &UpdatesPath, &DBFNewPath})
    s->clear();
}

}  // namespace basCommon
