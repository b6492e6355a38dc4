/*
 * Maps an activity name and a kind to a two-line text file and back, for writing, listing, reading
 * and deleting. Extensions come from the string table and folders from storage::Folders(). Line
 * builds what ReadRow and NameOf take apart, and both sides rest on kLabelColumns. A typed name
 * goes through FileOf and a name read from a file through NameOf; either yields an empty string
 * when it is no plain file name.
 */
#include "ActivityTemplate.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace ActivityTemplate {

namespace {

constexpr int kLabelColumns = 20;

// Dropping the first character turns a listing pattern into an extension: "*.ipm" becomes ".ipm".
QString PatternExtension(int id) { return LoadResString(id).mid(1); }

}  // namespace

QString Extension(Kind kind) {
  switch (kind) {
    case Kind::Import: return PatternExtension(41081);
    case Kind::Export: return PatternExtension(41080);
    case Kind::ClearPC: return PatternExtension(41089);
  }
  return QString();
}

QString SavedSettingFolder(Kind kind) {
  switch (kind) {
    case Kind::Import: return storage::Folders().ImportTemplatePath;
    case Kind::Export: return storage::Folders().ExportTemplatePath;
    case Kind::ClearPC: return storage::Folders().ClearPCTemplatePath;
  }
  return QString();
}

bool KindOfFile(const QString& fileName, Kind* kind) {
  for (Kind k : {Kind::Import, Kind::Export, Kind::ClearPC}) {
    if (fileName.endsWith(Extension(k), Qt::CaseInsensitive)) {
      if (kind) *kind = k;
      return true;
    }
  }
  return false;
}

QString FileOf(Kind kind, const QString& name) {
  // The name is tested alone and again with its extension, since the longer one is what goes to
  // disk. Callers must test for the empty result.
  if (!files::IsValidTypedName(name) || !files::IsValidTypedName(name + Extension(kind))) return QString();
  return files::Find(files::Join(storage::Folders().QuickButtonsPath, name + Extension(kind)));
}

QStringList List(Kind kind) {
  return files::ListTypedNames(storage::Folders().QuickButtonsPath, Extension(kind), false);
}

QStringList SavedSettings(Kind kind) {
  const QString folder = SavedSettingFolder(kind);
  switch (kind) {
    case Kind::Import:
      return files::ListTypedNames(folder, PatternExtension(41052), true) + files::ListTypedNames(folder, PatternExtension(41054), true);
    case Kind::Export: return files::ListTypedNames(folder, PatternExtension(41088), true);
    case Kind::ClearPC: return files::ListTypedNames(folder, PatternExtension(41090), true);
  }
  return {};
}

QString Label(int number) { return LoadResString(41007) + QStringLiteral(" %1:").arg(number); }

QString Line(int number, const QString& savedSetting) {
  const QString label = Label(number);
  // The 16 characters of "Saved Setting 1:" get 4 blanks, so the name starts at index 20. A label
  // longer than the column gets no blanks instead of a negative count.
  return label + QString(std::max(0, kLabelColumns - int(label.size())), QLatin1Char(' ')) + savedSetting +
         QLatin1Char(';');
}

QString NameOf(const QString& line) {
  if (line.size() < kLabelColumns) return QString();
  // Character 20 is index 19, normally the last padding blank, which trimmed() drops. With "Saved
  // Setting 1:" and four blanks before "a.pct;", the ";" is at index 25 and mid(19, 6) gives "
  // a.pct".
  const qsizetype end = line.indexOf(QLatin1Char(';'), kLabelColumns - 1);
  if (end < 0) return QString();
  QString name = line.mid(kLabelColumns - 1, end - (kLabelColumns - 1)).trimmed();
  const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
  if (slash >= 0) name = name.mid(slash + 1).trimmed();
  return files::IsValidTypedName(name) ? name : QString();
}

Row ReadRow(const QString& line) { return Row{line.left(kLabelColumns).trimmed(), NameOf(line)}; }

bool Read(const QString& path, int count, QList<Row>* rows, QStringList* lines) {
  QStringList all;
  if (path.isEmpty() || !textfile::ReadLines(files::Find(path), &all)) return false;
  QList<Row> out;
  for (int i = 0; i < count; ++i) {
    // A line the file lacks names nothing (a one-line file: the second
    // setting is none, never the first one again).
    out.append(i < all.size() ? ReadRow(all[i]) : Row{Label(i + 1), QString()});
  }
  // Both outputs are set only after a successful read, so what the caller held survives a failure.
  if (rows) *rows = out;
  if (lines) *lines = all;
  return true;
}

bool Write(Kind kind, const QString& name, const QString& savedSetting1, const QString& savedSetting2,
           QString* error) {
  const QString path = FileOf(kind, name);
  if (path.isEmpty()) {
    // The error text tells the two failures apart: the name when it was refused, the path when
    // writing failed.
    if (error) *error = name;
    return false;
  }
  if (!textfile::WriteLines(path, {Line(1, savedSetting1), Line(2, savedSetting2)})) {
    if (error) *error = path;
    return false;
  }
  return true;
}

bool Remove(Kind kind, const QString& name) {
  const QString path = FileOf(kind, name);
  if (path.isEmpty() || !QFile::exists(path)) return false;
  return QFile::remove(path);
}

}  // namespace ActivityTemplate
