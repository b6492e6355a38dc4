#pragma once
// Import templates: "<name>.cst" (customers, KEMCUST.DBF) or "<name>.itm"
// (items, KEMITEM.DBF) in the import template folder. Only the extension
// says which table a template fills. Layout, each line ending in CR LF:
//   data file name (no folder; looked for in DataIn)
//   "CSV Quotes" | "CSV" | "TAB"        (left out when none is chosen)
//   "StartLine=" and the start line as typed
//   "[FIELDS]", one column entry per line ("C_NAME", "Ignore",
//               "C_SEARCH; C_CODE")
//   "[LITERALS]", one "FIELD = value" per line
// The import window, the chooser's repair, the QuickButton import and the
// template check all read and write through here.
#include <QString>
#include <QStringList>

namespace ImportTemplate {

enum class Kind { Customers, Items };

// ".cst" / ".itm": the string table's listing pattern without its "*".
QString Extension(Kind kind);
// "cst" / "itm".
QString Letters(Kind kind);
// The kind a file name's extension names; false for neither.
bool KindOfFile(const QString& fileName, Kind* kind);
// "KEMCUST.DBF" / "KEMITEM.DBF".
QString TableOf(Kind kind);

// The template files of one kind in file name order (case ignored):
// full file names, or names less their extension. Files whose name no
// typed name could reach are not listed.
QStringList List(const QString& folder, Kind kind, bool withExtension);

// What a template holds. delimiter is "CSV Quotes", "CSV", "TAB" or empty.
struct Content {
  QString dataFile;
  QString delimiter;
  QString startLine;
  QStringList fields;
  QStringList literals;
};

// The data file a first line (or a path) names: the text after its last
// backslash or slash, whichever comes last, without surrounding blanks.
// Empty when that is no plain file name (files::IsValidTypedName), so that
// no line reaches a file outside DataIn.
QString DataFileName(const QString& line);
// Where the data file of a first line lies: dataIn joined with
// DataFileName(line); empty when the line names no plain file. Every reader
// of a template's first line finds the file through here.
QString DataFilePath(const QString& dataIn, const QString& line);

// The file's lines for content; the data file line is reduced to its file
// name (an older template may carry a folder).
QStringList Lines(const Content& content);

// The file name a typed template name is saved under: the name itself when
// it already ends in the kind's extension (dot included), else the name
// with the extension. Empty when the name is no plain file name
// (files::IsValidTypedName) or the result would be.
QString FileNameFor(const QString& typedName, Kind kind);

// Writes content to folder/fileName through a temporary file; false (and
// the old file as it was) when the name is not a plain file name or the
// write fails, with *error saying why.
bool Write(const QString& folder, const QString& fileName, const Content& content, QString* error);

// What reading a template found. Settings that the file does not carry
// stay unset (hasDelimiter, hasStartLine false): the window keeps its own.
struct Read {
  bool opened = false;     // the file could be read
  bool complete = false;   // "[FIELDS]" was closed by "[LITERALS]"
  QString dataFile;        // line 1 reduced to its file name (DataFileName)
  bool hasDelimiter = false;
  QString delimiter;
  bool hasStartLine = false;
  QString startLine;
  QStringList fields;
  QStringList literals;
};

// Reads a template file. Before "[FIELDS]" a line equal (case ignored) to
// a delimiter word sets it, a line starting "StartLine=" sets the start
// line; after it, lines up to "[LITERALS]" are column entries and the rest
// literals. A file without "[FIELDS]" gives empty lists.
Read ReadFile(const QString& path);

// Deletes folder/fileName; false when there is no such plain file or it
// stays.
bool Remove(const QString& folder, const QString& fileName, QString* error);

}  // namespace ImportTemplate
