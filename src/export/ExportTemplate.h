#pragma once
// The export template <name>.xor in ExportTemplatePath: the export file
// name, the delimiter, four switches and the entries, one item a line:
//   Filename=ORDERS.CSV
//   CSV Quotes                       (or "CSV", "TAB")
//   Sort Orders1
//   Add Blank Line between Orders0
//   Quality Check1
//   HDR=0
//   <one export entry per line>
// A switch's value is the check box's 0, 1 or 2 (grayed) right behind its
// key. One reader serves the export window (ReadItems: applied in file
// order, stopping at a bad switch) and the QuickButton export
// (ReadForQuickButton, which also knows "Filter:").
//
// Template names are typed by the operator: they must be plain file names
// (files::IsValidTypedName) and are matched without regard to case, so
// that a name differing only in case rewrites the existing file.
#include <QList>
#include <QString>
#include <QStringList>

#include "ExportRun.h"

namespace exporttemplate {

struct Layout {
  QString fileName;           // the export file box, unchanged
  exportrun::Delimiter delimiter = exportrun::Delimiter::CsvQuotes;
  int sort = 0;               // check box values: 0, 1 or 2
  int blankLine = 0;
  int qualityCheck = 0;
  int heading = 0;
  QStringList entries;
};

enum class SaveResult { Saved, NoName, InvalidName, NoEntries, Failed };
// Writes <folder><name>.xor (the existing file of that name in any case).
SaveResult Save(const QString& folder, const QString& name, const Layout& layout, QString* error = nullptr);

// The saved template names: every "*.xor" file of folder in name order,
// without its extension.
QStringList List(const QString& folder);
// The template file of a name (the existing one in any case); empty for a
// name that is no plain file name.
QString PathOf(const QString& folder, const QString& name);
// Deletes the template; false when there is no such file or the name is
// no plain file name.
bool Remove(const QString& folder, const QString& name);

// One line of a template as the export window takes it.
struct Item {
  enum Kind { FileName, Delimiter, Heading, BlankLine, Sort, QualityCheck, Entry } kind = Entry;
  QString text;  // file name part or the entry line
  int value = 0;  // a switch's 0, 1 or 2
  exportrun::Delimiter delimiter = exportrun::Delimiter::CsvQuotes;  // the delimiter line's
};
// The lines of the template in file order. False when it cannot be read
// (*opened false) or a switch holds no 0, 1 or 2 (*opened true; the items
// before that line are returned).
bool ReadItems(const QString& path, QList<Item>* items, bool* opened);

// The file name part of a "Filename=" value: after the last "\" (or "/"),
// the whole text when that part is empty or there is no separator.
QString FileNamePart(const QString& value);

// The QuickButton export's settings from a template. A line missing keeps
// what settings held; an unknown line is an entry. False when the file
// cannot be read or its first line is not the "Filename=" line (*firstLine
// false then), or a switch holds no digit (what was read before stays).
struct QuickButtonSettings {
  QString fileName;
  exportrun::Delimiter delimiter = exportrun::Delimiter::Tab;  // TAB when no line names one
  bool addHeadings = false, addBlankLine = false, sortOrders = false, qualityCheck = false;
  QString filterName;
  QStringList entries;
};
bool ReadForQuickButton(const QString& path, QuickButtonSettings* settings, bool* firstLine = nullptr);

// The run settings of a QuickButton template, the export file in folder
// (the extension rule of exportrun::ExportFileFor): what every QuickButton
// run exports by. False when the file name is no plain name.
bool ToRunSettings(const QuickButtonSettings& q, const QString& dataOut, exportrun::Settings* settings);

}  // namespace exporttemplate
