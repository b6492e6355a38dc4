/*
 * Scans the backup root afresh on each call and keeps no state between calls. Listing and lookup
 * share one folder scan, and the folder paths they hand out end in a slash, so a file name can be
 * appended directly, as the order table check does.
 */
#include "BackupList.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "runtime/Files.h"
#include "runtime/VB.h"
#include "storage/Backup.h"
#include "storage/TableSet.h"
#include "storage/TextFile.h"

namespace BackupList {

QStringList Folders(const QString& root) {
  QStringList names = QDir(files::Find(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Names compare as text, not as numbers: "9" would come before "10".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a > b; });
  return names;
}

QList<Entry> Read(const QString& root) {
  QList<Entry> out;
  const QString base = files::Find(root);
  for (const QString& name : Folders(root)) {
    const QString folder = files::Join(base, name) + QLatin1Char('/');
    const files::Resolved txt = files::Resolve(folder + QStringLiteral("Backup.txt"));
    if (!txt.exists || !QFileInfo(txt.path).isFile()) continue;
    Entry e;
    e.folder = folder;
    QStringList lines;
    textfile::ReadLines(txt.path, &lines);
    e.lines = lines.mid(0, 8);
    out << e;
  }
  return out;
}

QString AmountText(const QString& line) {
  // Blank or non-numeric text is returned untouched, so an empty line stays empty instead of
  // turning into "0.00"; "12.5" becomes "12.50".
  if (line.trimmed().isEmpty() || !vb::IsNumeric(line)) return line;
  return vb::FormatFixed(vb::Val(line), 2);
}

bool FindFolder(const QString& root, const QString& dateTime, QString* folder) {
  const QDateTime t = vb::CDate(dateTime.trimmed());
  if (!t.isValid()) return false;
  // The text is parsed and stamped again, so the match doesn't depend on how the date was written.
  // *folder is set only on success.
  const QString stamp = basCommon::BackupStamp(t);
  for (const QString& name : Folders(root)) {
    if (name.compare(stamp, Qt::CaseInsensitive) != 0) continue;
    *folder = files::Join(files::Find(root), name) + QLatin1Char('/');
    return true;
  }
  return false;
}

QStringList OrderTables(const QString& folder) {
  QStringList out;
  for (const auto& table : tableset::BackupTables) {
    const files::Resolved r = files::Resolve(folder + table);
    // A table whose name resolves ambiguously is left out, as is a directory bearing a table's
    // name.
    if (r.exists && !r.ambiguous && QFileInfo(r.path).isFile()) out << QString(table);
  }
  return out;
}

}  // namespace BackupList
