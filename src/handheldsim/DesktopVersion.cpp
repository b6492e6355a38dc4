/*
 * Answers version queries for a simulated Palm Desktop folder, recognised by its users.ini; a
 * blank folder name, another folder or an unknown program gives an empty string.
 */
#include "handheldsim/DesktopVersion.h"

#include <QFileInfo>

namespace handheldsim {

QString SimulatedProgramVersion(const QString& folder, const QString& program) {
  if (folder.trimmed().isEmpty() || !QFileInfo::exists(folder + QStringLiteral("/users.ini"))) return QString();
  if (program.compare(QLatin1String("Palm.exe"), Qt::CaseInsensitive) == 0) return QStringLiteral("4.1.4.0");
  if (program.compare(QLatin1String("hotsync.exe"), Qt::CaseInsensitive) == 0) return QStringLiteral("4.1.4.0");
  return QString();
}

}  // namespace handheldsim
