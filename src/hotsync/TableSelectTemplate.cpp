/*
 * Turns the box values of a table selection into a small text file and back, one line per caption.
 * Read and ReadNamedLines check the typed name, resolve it to a file and load its lines, which
 * ApplyLines maps onto values by caption prefix; Save goes the other way through Format and Write.
 * Nothing is kept between calls: captions and values are parallel lists owned by the caller, tied
 * together by index alone.
 */
#include "TableSelectTemplate.h"

#include <QFile>

#include "runtime/Ansi.h"
#include "storage/TextFile.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"

namespace TableSelectTemplate {

// Gives -1 for a line of another group, else 0 to 9. Only the last character counts: with caption
// "Orders", "Orders=1  " gives 1, "Orders=12" gives 2 and "Orders=" gives 0.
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

// A line is tried against every caption, so a caption that begins another one gets its lines too:
// with "Order" and "Order Lines", the line "Order Lines=1" sets both, and a later "Order=0"
// changes only the first.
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
    // A list shorter than the captions writes 0 for the rest, so each caption still gets its line.
    out += QByteArray::number(g < values.size() ? values[g] : 0);
    out += "\r\n";
  }
  return out;
}

bool Write(const QString& path, const QStringList& captions, const QList<int>& values,
           QString* error) {
  return saferewrite::WriteWhole(path, Format(captions, values), error);
}

namespace {
QString FilePath(const QString& folder, const QString& extension, const QString& name) {
  return files::Find(files::Join(folder, name + extension));
}
}  // namespace

QStringList List(const QString& folder, const QString& extension) {
  return files::ListTypedNames(folder, extension);
}

int FindEntry(const QStringList& entries, const QString& name) { return files::FindName(entries, name); }

Result Read(const QString& folder, const QString& extension, const QString& name,
            const QStringList& captions, QList<int>* values) {
  QStringList lines;
  const Result r = ReadNamedLines(folder, extension, name, &lines);
  if (r != Result::Done) return r;
  // On BadValue the values set by earlier lines stay changed; a caller that needs all or nothing
  // must pass a copy.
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
  // An ambiguous name also counts as Missing, so no file is picked for deletion by guesswork.
  if (!r.exists || r.ambiguous) return Result::Missing;
  return QFile::remove(r.path) ? Result::Done : Result::Failed;
}

}  // namespace TableSelectTemplate
