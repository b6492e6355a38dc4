#pragma once
// The export run (ExportOrders): writes the order grids to a delimited text
// file as the entries lay it out, after the optional sort and duplicate
// check. One engine serves the export window and the QuickButton export;
// each shows the result its own way (Notices, QuickButtonExport.h). The run
// shows nothing itself: its questions go through Hooks::ask and its
// messages come back as notices.
//
// The file is written to a temporary file beside it that replaces it only
// when every line is in it; a file of the same name is replaced. Every line
// ends CR LF, ANSI text. A run that fails at any point leaves the earlier
// file as it was and says why; the caller then offers nothing further.
//
// Field rule: CSV Quotes quotes every value that is not numeric (trimmed)
// and doubles a double quote inside it, so that a value taken from a table
// is always one RFC 4180 field whatever it begins or ends with; only a
// literal entry, which the operator typed, that already begins and ends
// with a double quote is written as typed. CSV and TAB write values
// unchanged. Under every delimiter a CR or LF inside a value becomes a
// blank, so that no value splits a row.
#include <QString>
#include <QStringList>
#include <functional>

#include <optional>

#include "Notice.h"
#include "OrderTables.h"
#include "hotsync/PendingMerge.h"
#include "storage/Delimiter.h"

namespace exportrun {

using delimited::Delimiter;
using delimited::SeparatorOf;

struct Settings {
  QStringList entries;  // the export entries, in column order
  Delimiter delimiter = Delimiter::CsvQuotes;
  bool heading = false;       // Add Headings
  bool sort = false;          // Sort Orders
  bool qualityCheck = false;  // Quality Check
  bool blankLines = false;    // Add Blank Line between Orders
  QString filePath;           // the export file (ExportFilePath)
  // The QuickButton's row filter ("Payments", "SalesTax", "Discount",
  // "Charges"); any other name lets every order through.
  QString filterName;
};

struct Hooks {
  // The progress label's text and the bar's maximum, then one step per row.
  std::function<void(const QString& label, int maximum)> progressStart;
  std::function<void()> progressStep;
  // The pause after the progress is shown, in which the window paints.
  double pauseSeconds = 0.2;
  // Asked before data line n (from 1) is written; false fails that write
  // as a full disk would (tests).
  std::function<bool(qint32 line)> writeCheck;
  // The operator's answer to a Yes/No question of the run (the duplicate
  // check's, string 11086): true for Yes. Without it the answer is No.
  Ask ask;
  // Told what the finish of a merge that waited for the order tables left,
  // before the run reads them.
  pendingmerge::Tell merged = {};
};

struct Result {
  enum class Outcome {
    Written,       // the file holds every line
    Stopped,       // the duplicate check's backup failed (error says so); nothing more
    TablesFailed,  // a sort or the duplicate check could not rewrite a table
    NotOpened,     // the file could not be created (string 11049)
    WriteFailed,   // a write failed; the earlier file stays
    // A merge that waits holds the order tables and could not be finished
    // (error says why): the tables lack records, so nothing is exported.
    MergeWaits,
  } outcome = Outcome::Written;
  bool lineLevel = false;
  qint32 written = 0;  // data lines written (after a failure: before it)
  qint32 rows = 0;     // rows of the level's grid
  qint32 orphans = 0;  // order lines without a header
  QString error;

  bool ok() const { return outcome == Outcome::Written; }
};

// The run. trace names the window's copy ("frmExport1:ExportOrders"). A
// merge that waits for the order tables is finished first
// (hotsync/MergeFirst.h): an export of the tables as an upload left them
// would send the handheld's orders alone, or half of them.
Result ExportOrders(OrderGrids& grids, const Settings& settings, const Hooks& hooks = {});

// The text of a field under the delimiter (the field rule above); typed
// marks the value of a literal entry.
QString FieldText(const QVariant& value, Delimiter delimiter, bool typed = false);

// The export window's messages for a result: the end message and the
// orphan message after a written file, 11049 or the failure otherwise;
// after a failure the message says the orders are still on the PC.
QList<Notice> Notices(const Result& result, const Settings& settings);
// The orphan message alone (the QuickButton export shows it as a box too).
QList<Notice> OrphanNotices(const Result& result);
// The failure message alone (none for a written run; a stopped run's
// names the backup that could not be made).
QList<Notice> FailureNotices(const Result& result, const Settings& settings);

// The export file of a typed name in folder: the name as typed when it has
// an extension, else with ".csv" (CSV Quotes, CSV) or ".txt" (TAB). False
// when the name is no plain file name (separators, "..").
bool ExportFileFor(const QString& folder, const QString& typedName, Delimiter delimiter, QString* path);

// After a complete export, on the operator's Yes: backs up the order
// tables ("EXPORT") and puts the empty copies of DBFEmptyPath over
// KEMORHDR.DBF and KEMORLIN.DBF as one set (storage/SetCommit). A table
// held by another program is neither backed up nor emptied (NotBackedUp:
// strings 143 and 144); CopyFailed: string 11044, neither table emptied.
enum class EmptyOutcome { Emptied, NotBackedUp, CopyFailed };
EmptyOutcome BackupAndEmptyOrderTables();

// Before an export: when the DataOut folder of the settings is gone, the
// program folder's DataOut is made and DataOutPath set to it, and the
// notice for the operator says so (11080-11082); none otherwise.
[[nodiscard]] std::optional<Notice> SettleDataOut();

}  // namespace exportrun
