/*
 * Works out where a settings store lies and checks its text line by line, so that callers can
 * refuse a damaged file before QSettings touches it.
 */
#include "UserStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace userstore {

QString Folder() {
  const QByteArray env = qgetenv("KEM_CONFIG_DIR");
  QString dir = env.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/KEM Plovix PC")
                    : QString::fromLocal8Bit(env);
  // File() comes through here too, so merely asking for a path creates the folder.
  QDir().mkpath(dir);
  return dir;
}

QString File(const QString& name) { return Folder() + QLatin1Char('/') + name + QStringLiteral(".ini"); }

bool WellFormed(const QString& path) {
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (QByteArray line : f.readAll().split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    // For example, "[Forms" and "abc" fail, while "[Forms]" and "a=1" pass.
    if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('=')) return false;
  }
  return true;
}

}  // namespace userstore
