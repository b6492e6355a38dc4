#pragma once
// The program's module variables, in one place. Folder paths end in "/".
// ResetModuleVariables() puts every one back to its start value (tests).
#include <QString>

namespace basCommon {

// Folders under the program folder (set at start-up).
extern QString AppPath;
extern QString InstallPath;
extern QString GraphicsPath;
extern QString IniFilePath;
extern QString DBFPath;
extern QString ImagesPath;
extern QString HHTotalsPath;
extern QString DBFEmptyPath;
extern QString DataInPath;
extern QString DataOutPath;
extern QString BackupPath;
extern QString TemplatesPath;
extern QString ImportTemplatePath;
extern QString ExportTemplatePath;
extern QString DownloadTemplatePath;
extern QString UploadTemplatePath;
extern QString ClearPCTemplatePath;
extern QString QuickButtonsPath;
extern QString UnattendedHotsyncPath;
extern QString UpdatesPath;
extern QString DBFNewPath;

// The program folder: the executable's folder, or KEM_APP_PATH when set
// (a second data set, tests). Always ends in "/".
QString DefaultAppPath();

// Sets every folder variable from AppPath as start-up does.
void SetFolderPaths(const QString& appPath);

void ResetModuleVariables();

}  // namespace basCommon
