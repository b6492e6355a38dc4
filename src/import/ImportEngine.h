#pragma once
// The import engine: replaces the customer or item table with one record per
// line of a delimited text file, laid out as an import template says. One
// class serves the import window frmImport1 (settings from its controls, the
// end message shown) and the QuickButton import frmQBImport (settings read
// from a saved template, no end message, the failed lines left for its row).
//
// A letter that the tables (Windows-1252) cannot hold is never changed or
// dropped unseen: a line whose stored value holds one fails, and the end
// message names those lines (14077, 14078).
//
// A run goes: literals into the field values; the first data line check
// (fewer columns than column entries: message 14001 and nothing changes);
// PrepareDBF, an emptied copy of the table beside it; one appended record
// per accepted line; then the copy replaces the live table in one step. So
// the live table is never half-replaced: any refusal (a column mismatch, an
// unreadable data file, a start line that is no number, a template that
// fills no field of the table or not its key, C_CODE or I_ITEMCODE, a data
// file with no data line) or a failure to replace leaves it byte for byte
// as it was.
//
// Lines end at CR LF, CR or LF; the file is UTF-8 (byte order mark, or valid
// UTF-8 throughout), else Windows-1252. Empty lines are skipped and counted
// nowhere. A line fails (and adds no record) when it holds a NUL byte, when
// it has more separators ("CSV", "TAB") or more values ("CSV Quotes") than
// the first data line, when a quoted value is still open at its end, or
// when its record cannot be written (a value that is no number, or a
// number too long for its numeric field, among them); the run goes on.
// Columns a line lacks leave their fields blank in that record. A write the
// disk refuses (no room, a quota, a size limit, a failed write) fails no
// line but the whole run: the table stays byte for byte as it was, and the
// refusal names the disk's reason.
#include <QString>
#include <QStringList>
#include <functional>

#include "hotsync/PendingMerge.h"
#include "import/LineSplit.h"
#include "storage/Messages.h"

class DBFEdit;

namespace import {

struct ImportSettings {
  QString tablePath;     // the live table, DBFPath & KEMCUST.DBF / KEMITEM.DBF
  QString dataFilePath;  // the data file, DataInPath & its name
  Delimiter delimiter = Delimiter::CsvQuotes;
  QString startLine = QStringLiteral("1");  // as typed: a whole number from 1
  QStringList fields;    // column entries in column order
  QStringList literals;  // "FIELD = value"
  qint32 lineTotal = 0;  // non-empty lines of the whole file (CountLines)
  // Receives the progress, 0 to 100, after every data line.
  std::function<void(int)> progress;
  // Told what the finish of a merge that waited for the table left, before
  // the first line is read.
  pendingmerge::Tell merged = {};
  // frmImport1 shows "n of m lines successfully imported!" at the end;
  // frmQBImport shows nothing there. Refusals are shown by both.
  bool endMessage = true;
  // The trace names of the two procedures ("frmImport1:ImportDataFile",
  // "frmImport1:PrepareDBF").
  QString traceName = QStringLiteral("frmImport1");
};

// What a run has to tell the operator: at most one message, and whether the
// table was replaced (the System Summary's counts then change).
struct Report {
  int messageId = 0;  // the message's own string (the end message's: 14003); 0 for none
  QString text;       // the whole message as shown; empty when there is none
  basCommon::MsgIcon icon = basCommon::MsgIcon::None;
  bool tableReplaced = false;
};

// The run's parts, in ImportEngine.cpp.
struct Lines;
struct LineValues;
struct RecordPlan;

class ImportEngine {
 public:
  explicit ImportEngine(ImportSettings settings);
  ~ImportEngine();
  ImportEngine(const ImportEngine&) = delete;
  ImportEngine& operator=(const ImportEngine&) = delete;

  // Runs the import. The report, and the results below, say what became of it.
  Report ImportDataFile();

  // Set when the run was refused (the table is as it was); the caller
  // clears it.
  bool ImportMismatch = false;
  qint32 LinesRead = 0;    // non-empty data lines read, failed ones included
  qint32 LinesFailed = 0;  // of those, the ones that added no record
  QString LastError;       // why a refusal or a failed replace happened
  // The failed lines whose values hold a character the tables cannot hold:
  // "Line 7: Ł" (line numbers of the file, from 1).
  QStringList UnstorableLines;

  // Makes work (the engine's own copy of the live table) the live table
  // emptied, from its header alone, and opens it for appending through the
  // engine's table object.
  bool PrepareDBF(const QString& live, const QString& work);

  // Closes whatever the engine holds open (its work table and copy are
  // removed): the window's Cancel.
  void CloseFiles();

  // The table's field names in table order, as the lists show them.
  static QStringList FieldNames(DBFEdit& table);
  static bool FieldNames(const QString& tablePath, QStringList* names);
  // The non-empty lines of a data file; false when it cannot be read.
  static bool CountLines(const QString& path, qint32* total);
  // Splits one line as the import does (import::SplitLine); false when a
  // quoted value is still open at the end of the line.
  static bool SplitLine(const QString& line, Delimiter delimiter, QStringList* values);

 private:
  bool Refuse(int messageId, const QString& message, const QString& why = QString());
  bool TemplateFillsTable();
  bool ReachFirstDataLine(Lines& lines, qsizetype first, qint32* firstLineColumns);
  bool ImportLines(Lines& lines, qint32 firstLineColumns);
  bool AcceptLine(Lines& lines, qint32 firstLineColumns, const RecordPlan& plan, LineValues* split);
  bool MakeRecord(const RecordPlan& plan, const Lines& lines, LineValues& split, char* record);
  bool ReplaceLive(const QString& live);
  Report EndReport();
  Report report_;
  ImportSettings s_;
  DBFEdit* table_ = nullptr;
  QString workPath_;
  QString prepareError_;  // why PrepareDBF could not make the copy
};

}  // namespace import
