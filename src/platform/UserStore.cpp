/*
 * Builds the paths of the settings files, choosing the folder afresh from the environment at each
 * call.
 */
#include "UserStore.h"

#include <QDir>
#include <QStandardPaths>

namespace userstore {

QString Folder() {
  const QByteArray env = qgetenv("KEM_CONFIG_DIR");
  QString dir = env.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/KEM Plovix PC")
                    : QString::fromLocal8Bit(env);
  // Makes missing parents too; File comes through here, so merely asking for a path has this
  // effect.
  QDir().mkpath(dir);
  return dir;
}

QString File(const QString& name) { return Folder() + QLatin1Char('/') + name + QStringLiteral(".ini"); }

}  // namespace userstore
