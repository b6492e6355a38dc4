/*
 * Keeps the process-wide folder paths and the shared record of settings and order totals, and
 * works out where the program and install folders lie. Both objects are local statics built on
 * first use, and Folders() and State() hand out references, so a later change shows through a
 * reference already held. SetFolders or ReplaceFolders must run before a data folder is remade,
 * because that builds on AppPath.
 */
#include "storage/StorageState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

#include "storage/Utilities.h"

namespace basCommon {

void ResetStorageState() {
  storage::ReplaceFolders({});
  storage::State() = {};
}

namespace {
// A local static, so that the list exists even when an initializer in another source file
// registers a reset before this file's globals are ready.
std::vector<void (*)()>& FolderResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

// Returns true so that the call can initialize a variable. A function registered twice runs twice.
bool RegisterStateReset(void (*reset)()) {
  FolderResets().push_back(reset);
  return true;
}

// Storage goes first, so a registered reset already finds the folders empty and the state at its
// defaults. The others follow in order of registration.
void ResetModuleVariables() {
  ResetStorageState();
  for (void (*reset)() : FolderResets()) reset();
}

namespace {
// A closing backslash counts too, and an empty path becomes "/".
QString WithSlash(QString p) {
  if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\'))) p += QLatin1Char('/');
  return p;
}
}  // namespace

// An empty variable counts as unset, and a relative one is resolved against the current directory.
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

// Without an Install directory beside it, a program in /usr/bin gets
// /usr/bin/../share/kem-plovix-pc/Install, cleaned to /usr/share/kem-plovix-pc/Install/, whether
// or not that exists.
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

// The paths are built in a local copy and assigned last, so an argument may refer to a path inside
// the current folders. AppPath must be set first: "/data" becomes "/data/", from which come
// "/data/DBFFiles/" and then "/data/DBFFiles/Images/". No folder is created here.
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

// A DataInPath that ReplaceFolders pointed elsewhere returns to its place under AppPath; the other
// paths stay.
QString RemakeDataInFolder() { return TheFolders().DataInPath = RemakeUnderApp("DataIn"); }
QString RemakeDataOutFolder() { return TheFolders().DataOutPath = RemakeUnderApp("DataOut"); }

StorageState& State() {
  static StorageState state;
  return state;
}

// Overwrites all six fields, so a member the caller left at its default clears the earlier choice.
// RemoteSyncSettings stays as it was.
void ChooseUnattended(const UnattendedChoice& c) {
  StorageState& s = State();
  s.RemoteSelect = c.RemoteSelect;
  s.RemoteSelSettings = c.RemoteSelSettings;
  s.UploadSelect = c.UploadSelect;
  s.UploadSelSettings = c.UploadSelSettings;
  s.RemoteClearSelect = c.RemoteClearSelect;
  s.RemoteClearSettings = c.RemoteClearSettings;
}

void NameUnattendedTemplate(const QString& name) { State().RemoteSyncSettings = name; }

void ChooseBackupPurge(bool purge, qint16 days) {
  State().PurgeBackup = purge;
  State().PurgeDays = days;
}

void ChooseDemoTemplateUpdate(bool update) { State().UpdateDemoTemplates = update; }

void NoteStatusReset(const QDateTime& when) { State().LastReset = when; }

// Leaves BackupTime, LastHSUser and SyncLastOrder alone.
void ClearOrderTotals() {
  SetCurrentTotals(0, 0, 0);
  SetPreviousTotals(0, 0, 0);
}

void SetCurrentTotals(qint32 headers, qint32 lines, double total) {
  StorageState& s = State();
  s.CurHdrCount = headers;
  s.CurLinCount = lines;
  s.CurLinTotal = total;
}

void SetPreviousTotals(qint32 headers, qint32 lines, double total) {
  StorageState& s = State();
  s.PrevHdrCount = headers;
  s.PrevLinCount = lines;
  s.PrevLinTotal = total;
}

void NoteHotSyncUser(const QString& user) { State().LastHSUser = user; }
void NoteLastOrder(const QString& order) { State().SyncLastOrder = order; }
void NoteBackupTime(const QDateTime& when) { State().BackupTime = when; }
void NoteCreatorID(const QString& id) { State().CreatorID = id; }

}  // namespace storage
