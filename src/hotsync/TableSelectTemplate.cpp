#include "TableSelectTemplate.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "platform/Ansi.h"
#include "storage/TextFile.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

namespace TableSelectTemplate {

int LineValue(const QString& line, const QString& caption) {
  if (caption.isEmpty() || !line.startsWith(caption, Qt::CaseInsensitive)) return -1;
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == QLatin1Char(' ')) --end;
  if (end == 0) return 0;
  const QChar last = line[end - 1];
  return (last >= QLatin1Char('0') && last <= QLatin1Char('9')) ? last.unicode() - '0' : 0;
}

// The program's one text line reader.
bool ReadLines(const QString& path, QStringList* lines) { return textfile::ReadLines(path, lines); }
QStringList SplitLines(const QByteArray& bytes) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(ansi::Decode(bytes.constData() + start, int(i - start)));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(ansi::Decode(bytes.constData() + start, int(n - start)));
  return lines;
}

bool ReadLines(const QString& path, QStringList* lines) {
  lines->clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  *lines = SplitLines(bytes);
  return true;
}

ApplyResult ApplyLines(const QStringList& lines, const QStringList& captions, QList<int>* values) {
  for (const QString& line : lines) {
    for (qsizetype g = 0; g < captions.size() && g < values->size(); ++g) {
      const int v = LineValue(line, captions[g]);
      if (v < 0) continue;
      if (v > 2) return ApplyResult::BadValue;
      (*values)[g] = v;
    }
  }
  return ApplyResult::Done;
}

QByteArray Format(const QStringList& captions, const QList<int>& values) {
  QByteArray out;
  for (qsizetype g = 0; g < captions.size(); ++g) {
    out += ansi::Encode(captions[g]);
    out += '=';
    out += QByteArray::number(g < values.size() ? values[g] : 0);
    out += "\r\n";
  }
  return out;
}

bool Write(const QString& path, const QStringList& captions, const QList<int>& values,
           QString* error) {
  QSaveFile f(path);
  const QByteArray bytes = Format(captions, values);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

namespace {
QString FilePath(const QString& folder, const QString& extension, const QString& name) {
  return files::Find(files::Join(folder, name + extension));
}
}  // namespace

QStringList List(const QString& folder, const QString& extension) {
  QStringList names;
  for (const QString& file : QDir(files::Find(folder)).entryList(QDir::Files | QDir::Hidden)) {
    if (file.size() <= extension.size() || !file.endsWith(extension, Qt::CaseInsensitive)) continue;
    const QString name = file.left(file.size() - extension.size());
    if (files::IsValidTypedName(name)) names << name;
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

int FindEntry(const QStringList& entries, const QString& name) {
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

Result Read(const QString& folder, const QString& extension, const QString& name,
            const QStringList& captions, QList<int>* values) {
  QStringList lines;
  const Result r = ReadNamedLines(folder, extension, name, &lines);
  if (r != Result::Done) return r;
  return ApplyLines(lines, captions, values) == ApplyResult::Done ? Result::Done : Result::BadValue;
}

Result ReadNamedLines(const QString& folder, const QString& extension, const QString& name,
                      QStringList* lines) {
  lines->clear();
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  return ReadLines(FilePath(folder, extension, name), lines) ? Result::Done : Result::Missing;
}

Result Save(const QString& folder, const QString& extension, const QString& name,
            const QStringList& captions, const QList<int>& values, QString* error) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  return Write(FilePath(folder, extension, name), captions, values, error) ? Result::Done : Result::Failed;
}

Result Remove(const QString& folder, const QString& extension, const QString& name) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  const files::Resolved r = files::Resolve(files::Join(folder, name + extension));
  if (!r.exists || r.ambiguous) return Result::Missing;
  return QFile::remove(r.path) ? Result::Done : Result::Failed;
}

}  // namespace TableSelectTemplate
