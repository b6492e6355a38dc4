#pragma once
// QuickButton activities: "<activity>.ipm" (import), ".xpm" (export) or
// ".ctm" (clear PC) in QuickButtonsPath, naming up to two saved settings of
// the kind (file names with their extension). Two lines, each CR LF:
//   "Saved Setting 1:" padded with blanks to 20 characters, the file name of
//   saved setting 1 (empty for none), ";"
//   the same with "Saved Setting 2:"
// Reading, the same for every reader: a line's label is its first 20
// characters trimmed; its name is the text from character 20 up to the
// first ";" at or after character 20, trimmed; no such ";" (a shorter line
// among them) means no name. A name read is reduced to a plain file name
// (the part after its last "\" or "/"), so that a hand-edited file never
// reaches outside the kind's folder; one that still is no plain name counts
// as none. Names compare without regard to case.
//
// The PC setup window writes and deletes activities; the QuickButton run
// windows and the template check list and read them through here.
#include <QList>
#include <QString>
#include <QStringList>

namespace ActivityTemplate {

enum class Kind { Import, Export, ClearPC };

// ".ipm", ".xpm", ".ctm": the string table's listing pattern less its "*".
QString Extension(Kind kind);
// The folder of the kind's saved settings: ImportTemplatePath,
// ExportTemplatePath or ClearPCTemplatePath.
QString SavedSettingFolder(Kind kind);
// The kind a file name's extension names; false for none of the three.
bool KindOfFile(const QString& fileName, Kind* kind);

// The activity file of a name in QuickButtonsPath; empty when the name is no
// plain file name (files::IsValidTypedName).
QString FileOf(Kind kind, const QString& name);

// The activities of a kind: names less their extension, in name order
// (case ignored). Files whose name no typed name could reach are left out.
QStringList List(Kind kind);
// The saved settings the kind's lists offer: file names with extension, in
// name order; the import kind lists every ".cst", then every ".itm".
QStringList SavedSettings(Kind kind);

// "Saved Setting 1:", "Saved Setting 2:".
QString Label(int number);
// Line number (1 or 2) of a file naming savedSetting (may be empty).
QString Line(int number, const QString& savedSetting);

// One line as read.
struct Row {
  QString label;  // the first 20 characters, trimmed
  QString name;   // the saved setting's file name; empty: none
};
Row ReadRow(const QString& line);
// The name part of the reading rule alone.
QString NameOf(const QString& line);

// Reads the first count lines of the file into rows (always count rows): a
// line the file lacks is a row naming nothing under its usual label. lines
// receives every line of the file when given (a reader of more lines).
// False when the file cannot be read (rows untouched).
bool Read(const QString& path, int count, QList<Row>* rows, QStringList* lines = nullptr);

// Writes the activity's two lines through a temporary file; false with
// *error when the name is no plain file name or the write fails (any old
// file stays as it was).
bool Write(Kind kind, const QString& name, const QString& savedSetting1, const QString& savedSetting2,
           QString* error = nullptr);

// Deletes the activity's file; false when there is none or it stays.
bool Remove(Kind kind, const QString& name);

}  // namespace ActivityTemplate
