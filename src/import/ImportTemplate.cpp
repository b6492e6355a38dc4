/*
 * Turns import templates into text files and back, and settles which names and extensions such
 * files may have. Write sends a Content through Lines, and ReadFile takes the file apart again by
 * the same string table marks, so both sides have to keep using the same string numbers. Write and
 * Remove test a name before they join it to a folder; ReadFile takes a ready path, so its caller
 * has to have tested the name. Nothing is kept between calls.
 */
#include "import/ImportTemplate.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "runtime/Blanks.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"
#include "storage/TextFile.h"

namespace ImportTemplate {

namespace {
constexpr int kCustPattern = 14004;  // "*.cst"
constexpr int kItemPattern = 14006;  // "*.itm"
constexpr int kCsvQuotes = 14042;
constexpr int kCsv = 14014;
constexpr int kTab = 14015;
constexpr int kStartLine = 14016;
constexpr int kFields = 14017;
constexpr int kLiterals = 14018;

// Whole texts are compared without trimming, so a mark with a blank added to it is an ordinary
// line.
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

using blanks::TrimBlanks;

}  // namespace

QString Extension(Kind kind) { return LoadResString(kind == Kind::Customers ? kCustPattern : kItemPattern).mid(1); }

QString Letters(Kind kind) { return Extension(kind).mid(1); }

bool KindOfFile(const QString& fileName, Kind* kind) {
  for (Kind k : {Kind::Customers, Kind::Items}) {
    // Looks at the last three characters only, which fits "cst" and "itm"; an extension of another
    // length would need a change here. When neither fits, *kind keeps its value.
    if (fileName.right(3).compare(Letters(k), Qt::CaseInsensitive) == 0) {
      *kind = k;
      return true;
    }
  }
  return false;
}

QString TableOf(Kind kind) { return kind == Kind::Customers ? tableset::KEMCUST : tableset::KEMITEM; }

QStringList List(const QString& folder, Kind kind, bool withExtension) {
  return files::ListTypedNames(folder, Extension(kind), withExtension);
}

QString DataFileName(const QString& line) {
  // Cut at the last separator of either kind, so that a line such as
  // a\..\../x keeps no folder.
  const qsizetype cut = std::max(line.lastIndexOf(QLatin1Char('/')), line.lastIndexOf(QLatin1Char('\\')));
  // "C:\Data\KEMCUST.TXT " gives "KEMCUST.TXT". Without a separator cut is -1, so mid(0) keeps the
  // whole line.
  const QString name = TrimBlanks(line.mid(cut + 1));
  return files::IsValidTypedName(name) ? name : QString();
}

QString DataFilePath(const QString& dataIn, const QString& line) {
  const QString name = DataFileName(line);
  return name.isEmpty() ? QString() : files::Join(dataIn, name);
}

QStringList Lines(const Content& content) {
  QStringList out;
  out << DataFileName(content.dataFile);
  // ReadFile reports a left-out line as hasDelimiter false.
  if (!content.delimiter.isEmpty()) out << content.delimiter;
  out << LoadResString(kStartLine) + content.startLine << LoadResString(kFields) << content.fields
      << LoadResString(kLiterals) << content.literals;
  return out;
}

QString FileNameFor(const QString& typedName, Kind kind) {
  if (!files::IsValidTypedName(typedName)) return QString();
  const QString ext = Extension(kind);
  // The size test asks for at least one character before the extension: "Main.CST" stays as typed,
  // while a bare ".cst" does not count as having a name.
  if (typedName.size() > ext.size() && typedName.endsWith(ext, Qt::CaseInsensitive)) return typedName;
  return typedName + ext;
}

bool Write(const QString& folder, const QString& fileName, const Content& content, QString* error) {
  if (!files::IsValidTypedName(fileName)) {
    if (error) *error = QStringLiteral("not a plain file name: %1").arg(fileName);
    return false;
  }
  const QString dir = files::Find(folder);
  if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
    if (error) *error = QStringLiteral("the folder %1 cannot be made").arg(dir);
    return false;
  }
  // A name that differs only in case rewrites the file that is there.
  const QString path = files::Find(files::Join(dir, fileName));
  if (!textfile::WriteLines(path, Lines(content))) {
    if (error) *error = QStringLiteral("%1 cannot be written").arg(path);
    return false;
  }
  return true;
}

// One index walks through three parts: settings, column entries, literals. A part whose closing
// mark is missing runs to the end of the file, and the function returns there with what it has
// gathered and complete still false.
Read ReadFile(const QString& path) {
  Read r;
  QStringList lines;
  if (!textfile::ReadLines(files::Find(path), &lines)) return r;
  r.opened = true;
  if (!lines.isEmpty()) r.dataFile = DataFileName(lines.first());
  const QString fieldsMark = LoadResString(kFields);
  const QString literalsMark = LoadResString(kLiterals);
  const QString startMark = LoadResString(kStartLine);
  const QStringList words = {LoadResString(kCsvQuotes), LoadResString(kCsv), LoadResString(kTab)};
  qsizetype i = 0;
  for (; i < lines.size(); ++i) {
    const QString& l = lines[i];
    if (Same(l, fieldsMark)) break;
    for (const QString& w : words) {
      if (Same(l, w)) {
        r.hasDelimiter = true;
        // Stores the string table's word and not the line, so that callers can compare it with ==
        // whatever case the file uses. A later delimiter line replaces an earlier one.
        r.delimiter = w;
      }
    }
    const QString t = TrimBlanks(l);
    // Unlike the marks, this line is trimmed first: "  startline= 2 " gives "2".
    if (t.startsWith(startMark, Qt::CaseInsensitive)) {
      r.hasStartLine = true;
      r.startLine = TrimBlanks(t.mid(startMark.size()));
    }
  }
  if (i >= lines.size()) return r;
  for (++i; i < lines.size(); ++i) {
    if (Same(lines[i], literalsMark)) break;
    r.fields << lines[i];
  }
  if (i >= lines.size()) return r;
  r.complete = true;
  for (++i; i < lines.size(); ++i)
    if (!Same(lines[i], literalsMark)) r.literals << lines[i];
  return r;
}

bool Remove(const QString& folder, const QString& fileName, QString* error) {
  if (!files::IsValidTypedName(fileName)) return false;
  const files::Resolved r = files::Resolve(files::Join(folder, fileName));
  // When the name fits more than one file, none is deleted.
  if (!r.exists || r.ambiguous) {
    if (error) *error = QStringLiteral("no such file");
    return false;
  }
  QFile f(r.path);
  if (!f.remove()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace ImportTemplate
