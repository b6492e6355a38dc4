/*
 * Reads, writes, lists and deletes the files that hold the six unattended settings, and moves
 * those settings to and from the program's storage state. Every reading ends in FromLines, which
 * fills a copy and hands it over at the end, or at a bad switch when the caller wants the partial
 * result. Writing goes the other way through Lines, with the same string ids as keys, so the two
 * must change together. Reading a file alters only the caller's Settings; Apply is what makes them
 * current.
 */
#include "UnattendedTemplate.h"

#include <QFile>
#include <QStringList>

#include "hotsync/TableSelectTemplate.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace UnattendedTemplate {

namespace {

// Accepts "True", "False" or a number, with spaces around it ignored: " 5 " gives -1 and "0" gives
// 0. Empty or other text returns false and leaves *out untouched, which lets FromLines keep the
// earlier value.
bool Switch(const QString& text, qint16* out) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) *out = -1;
  else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) *out = 0;
  else if (!t.isEmpty() && vb::IsNumeric(t)) *out = vb::Val(t) != 0 ? -1 : 0;
  else return false;
  return true;
}

}  // namespace

Settings Current() {
  // The template's switches are -1 on, 0 off.
  auto flag = [](bool on) -> qint16 { return on ? -1 : 0; };
  const storage::StorageState& s = storage::State();
  // Filled by position, so the order here must match the fields of Settings.
  return Settings{flag(s.RemoteSelect),      s.RemoteSelSettings, flag(s.UploadSelect), s.UploadSelSettings,
                  flag(s.RemoteClearSelect), s.RemoteClearSettings};
}

void Apply(const Settings& s) {
  using namespace basCommon;
  storage::ChooseUnattended({IsSet(s.RemoteSelect), s.RemoteSelSettings, IsSet(s.UploadSelect), s.UploadSelSettings,
                             IsSet(s.RemoteClearSelect), s.RemoteClearSettings});
}

QString Extension() { return LoadResString(47008).mid(1); }

QString FileOf(const QString& name) {
  if (!files::IsValidTypedName(name)) return QString();
  return files::Join(storage::Folders().UnattendedHotsyncPath, name + Extension());
}

namespace {

// The reading of every entry point: a bad switch ends it, keeping what the
// lines before gave only when keepOnError.
Result FromLines(const QStringList& lines, Settings* s, QString* error, bool keepOnError) {
  // Works on a copy that starts with the caller's values: a key without a line keeps its value,
  // and a failure can leave *s alone.
  Settings r = *s;
  struct Key {
    int id;
    qint16* flag;
    QString* text;
  };
  // Each key has exactly one target, flag or text, and the null one tells the loop which kind it
  // is. The pointers lead into r, so r must outlive this table.
  const Key keys[] = {
      {21204, &r.RemoteSelect, nullptr},      {21205, nullptr, &r.RemoteSelSettings},
      {21206, &r.UploadSelect, nullptr},      {21207, nullptr, &r.UploadSelSettings},
      {21208, &r.RemoteClearSelect, nullptr}, {21209, nullptr, &r.RemoteClearSettings},
  };
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    for (const Key& k : keys) {
      const QString key = LoadResString(k.id);
      if (!line.startsWith(key, Qt::CaseInsensitive)) continue;
      const QString rest = line.mid(key.size());
      if (k.text) {
        *k.text = rest;
      } else if (!Switch(rest, k.flag)) {
        // n counts from 0 and the message from 1. The line is put in last, so a percent sign in it
        // is not taken for a place marker.
        if (error) *error = LoadResString(2112).arg(n + 1).arg(line);
        if (keepOnError) *s = r;
        return Result::BadValue;
      }
    }
  }
  *s = r;
  return Result::Done;
}

Result ReadKeys(const QString& path, Settings* s, QString* error, bool keepOnError) {
  QStringList lines;
  // An empty path, as FileOf gives for a refused name, counts as Missing without a file being
  // looked for.
  if (path.isEmpty() || !TableSelectTemplate::ReadLines(files::Find(path), &lines)) {
    if (error) *error = path;
    return Result::Missing;
  }
  return FromLines(lines, s, error, keepOnError);
}

}  // namespace

Result Read(const QString& path, Settings* s, QString* error) { return ReadKeys(path, s, error, false); }

Result ReadUpToError(const QString& path, Settings* s, QString* error) { return ReadKeys(path, s, error, true); }

Result Parse(const QByteArray& bytes, Settings* s, QString* error) {
  return FromLines(TableSelectTemplate::SplitLines(bytes), s, error, false);
}

QStringList List() { return files::ListTypedNames(storage::Folders().UnattendedHotsyncPath, Extension()); }

QStringList Lines(const Settings& s) {
  // Writes the two words Switch accepts, so a written switch reads back with the same meaning.
  auto flag = [](qint16 v) { return basCommon::IsSet(v) ? QStringLiteral("True") : QStringLiteral("False"); };
  return {LoadResString(21204) + flag(s.RemoteSelect),      LoadResString(21205) + s.RemoteSelSettings,
          LoadResString(21206) + flag(s.UploadSelect),      LoadResString(21207) + s.UploadSelSettings,
          LoadResString(21208) + flag(s.RemoteClearSelect), LoadResString(21209) + s.RemoteClearSettings};
}

bool Write(const QString& name, const Settings& s, QString* error) {
  const QString path = FileOf(name);
  // The name must pass both alone, inside FileOf, and with its extension added. The error is the
  // name here, but the path when the write fails.
  if (path.isEmpty() || !files::IsValidTypedName(name + Extension())) {
    if (error) *error = name;
    return false;
  }
  if (!textfile::WriteLines(files::Find(path), Lines(s))) {
    if (error) *error = path;
    return false;
  }
  return true;
}

bool Remove(const QString& name) {
  const QString path = FileOf(name);
  if (path.isEmpty()) return false;
  const QString real = files::Find(path);
  return QFile::exists(real) && QFile::remove(real);
}

}  // namespace UnattendedTemplate
