/*
 * Reads, writes and copies files for the suites; a failure comes back as false, 0 or an empty
 * array, leaving the caller to assert on it.
 */
#include "FileBytes.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString BuildAppDir() {
  QByteArray env = qgetenv("KEM_BUILD_APP_DIR");
  // A variable set to nothing counts as unset.
  return env.isEmpty() ? QStringLiteral(KEM_BUILD_APP_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

bool CopyTree(const QString& from, const QString& to) {
  QDir src(from);
  if (!src.exists()) return false;
  QDir().mkpath(to);
  bool ok = true;
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString rel = src.relativeFilePath(p);
    const QString target = to + QLatin1Char('/') + rel;
    // The call stands before ok, so one failure does not keep the rest from being copied.
    // QFile::copy never overwrites, so a file already at target makes the result false.
    if (QFileInfo(p).isDir()) ok = QDir().mkpath(target) && ok;
    else ok = QFile::copy(p, target) && ok;
  }
  return ok;
}

ino_t FileAt(const QString& path) {
  struct stat st {};
  // stat follows symbolic links, so a link gives its target's inode.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
