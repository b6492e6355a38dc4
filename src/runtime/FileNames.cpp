/*
 * Checks names typed by a user, lists a folder's files whose names pass that same check, and finds
 * a name in a list regardless of case.
 */
#include "FileNames.h"

#include <QDir>
#include <algorithm>

#include "runtime/Files.h"

namespace files {

bool IsValidTypedName(const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  // Refused anywhere, so "a..b" fails too.
  if (name.contains(QLatin1String(".."))) return false;
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    // Adds the controls U+0080 to U+009F, which the range test above lets through.
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

QStringList ListTypedNames(const QString& folder, const QString& extension, bool withExtension) {
  QStringList names;
  for (const QString& file : QDir(Find(folder)).entryList(QDir::Files | QDir::Hidden)) {
    // With "<=", a file named just ".txt" is skipped for extension ".txt".
    if (file.size() <= extension.size() || !file.endsWith(extension, Qt::CaseInsensitive)) continue;
    const QString name = file.left(file.size() - extension.size());
    // A file no typed name could reach could be neither read nor saved.
    if (IsValidTypedName(name)) names << (withExtension ? file : name);
  }
  // Names differing only in case fall back to an exact compare, so "A" precedes "a" whatever order
  // the folder gave.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

int FindName(const QStringList& entries, const QString& name) {
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

}  // namespace files
