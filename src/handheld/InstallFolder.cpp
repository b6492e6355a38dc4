/*
 * Finds a user's install folder and deletes from it, either its plain files or named ones. Both
 * deletions go through HSInstallDir and stop when it returns nothing, so its checks come before
 * each removal.
 */
#include "InstallFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/Files.h"
#include "handheldsim/HotSyncUsers.h"
#include "storage/Trace.h"

namespace basCommon {

QString HSInstallDir(const QString& userFolder) {
  const QString palm = handheldsim::PalmFolder();
  if (palm.isEmpty() || !handheldsim::IsSafeFolderName(userFolder)) return QString();
  const QString root = QDir(palm).canonicalPath();
  const QString dir = files::Find(files::Join(files::Join(palm, userFolder), QStringLiteral("Install")));
  // The canonical path is empty for a folder that does not exist, so that case is refused below
  // too. The added slash keeps out neighbours: with root /Palm, /Palm2/Install does not pass.
  const QString real = QFileInfo(dir).canonicalFilePath();
  // A link may not lead the deletion outside HotSync Manager's folder.
  if (real.isEmpty() || root.isEmpty() || !real.startsWith(root + QLatin1Char('/'))) return QString();
  return real;
}

void ClearHSInstallDir(const QString& userFolder) {
  TraceProc(QStringLiteral("basCommon:ClearHSInstallDir"));
  const QString dir = HSInstallDir(userFolder);
  if (dir.isEmpty()) return;
  for (const QString& name : QDir(dir).entryList(QDir::Files)) QFile::remove(files::Join(dir, name));
}

void WithdrawInstallFiles(const QString& userFolder, const QStringList& names) {
  const QString dir = HSInstallDir(userFolder);
  if (dir.isEmpty()) return;
  for (const QString& name : names) {
    const QString path = files::Find(files::Join(dir, name));
    // Names no longer there are passed over.
    if (QFileInfo(path).isFile()) QFile::remove(path);
  }
}

}  // namespace basCommon
