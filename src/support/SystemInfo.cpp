/*
 * Collects the texts of the system information rows from Qt, the registry and the program files,
 * and formats a row as one line of text. A value that cannot be found gives a fallback text, not
 * an error.
 */
#include "support/SystemInfo.h"

#include <QSysInfo>

#include "runtime/Registry.h"
#include "handheldsim/DesktopVersion.h"
#include "storage/Utilities.h"
#include "storage/modRegistry.h"

namespace support {

QString VersionComment() { return QStringLiteral("Version 3.07.b5"); }

QString SystemInfoLine(const QString& caption, const QString& value) {
  // A caption of 12 characters gets 18 blanks; one of 30 or more gets none, and the value follows
  // it directly.
  return caption + QString(qMax(0, 30 - int(caption.size())), QLatin1Char(' ')) + value;
}

QString OperatingSystemName() {
  const QString name = QSysInfo::prettyProductName().trimmed();
  return name.isEmpty() ? QStringLiteral("Unidentified") : name;
}

QString OperatingSystemVersion() {
  return QStringLiteral("Version %1, Build %2").arg(QSysInfo::productVersion(), QSysInfo::kernelVersion());
}

QString PalmProgramVersion(const QString& program) {
  QString folder = modRegistry::GetRegString(registry::kPalmDesktopKey, registry::kPath, QString());
  basCommon::AddBackslash(folder);
  QString version;
  // A bare "/" counts as no folder, like an empty path.
  if (!folder.trimmed().isEmpty() && folder != QLatin1String("/")) {
    version = basCommon::GetFileVersionText(folder + program);
    // Asked only when the file itself yields no version.
    if (version.isEmpty()) version = handheldsim::SimulatedProgramVersion(folder, program);
  }
  return QStringLiteral("Version ") + version;
}

}  // namespace support
