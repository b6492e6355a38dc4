#pragma once
// The export's working copies of the two order tables, KEMORHDR.DBF and
// KEMORLIN.DBF, in hidden grids (row r = record r, column c = field c,
// cells trimmed text), and the routines that fill, sort and check them:
// DisplayData, SortOrHdrFile, SortOrLinFile, QualityCheckOrders and the
// "QUALCHECK" CalcPCTotals.
//
// The export window and the QuickButton export each keep one OrderGrids;
// `window` names whose copy of a routine runs, for the trace. A rewrite of
// a live order table goes to a temporary table beside it, which replaces
// the table only when every row is in it: on any failure the table and the
// grid stay as they were and the routine returns false with the reason. A
// table held by another program is not rewritten.
#include <QString>
#include <QStringList>
#include <functional>

#include "Notice.h"
#include "runtime/HiddenGrid.h"

namespace exportrun {

struct OrderGrids {
  HiddenGrid FGHdr;
  HiddenGrid FGLin;
  // Set by the run after it sorted; the duplicate check clears it instead
  // of sorting again.
  bool OrdersSorted = false;
  // True while the duplicate check reloads the grids: DisplayData then
  // lists no field names.
  bool QCRunning = false;
  // "frmExport1" or "frmQBExport".
  QString window = QStringLiteral("frmExport1");
  // The Available Fields list that DisplayData fills (the export window's
  // first load only); nullptr fills none.
  QStringList* available = nullptr;
  // Raised by each table's record count (the progress bar's maximum).
  std::function<void(int)> addProgressMax;
  // Set by OpenOrderTables: the grids have their columns but no rows yet;
  // whatever needs the cells loads them first (Cells), and an export that
  // neither sorts nor checks reads the tables instead.
  bool deferred = false;
  // The records of both tables when they were last opened or loaded.
  int records = 0;
};

// Empties grid, columns included, and fills it from the table at path.
bool DisplayData(OrderGrids& g, const QString& path, HiddenGrid& grid, QString* error = nullptr);
// Both tables of DBFPath into the two grids, headers first.
bool LoadOrderTables(OrderGrids& g, QString* error = nullptr);
// As LoadOrderTables (trace, field names, progress, columns, records) but
// without the rows, which stay in the tables (deferred).
bool OpenOrderTables(OrderGrids& g, QString* error = nullptr);
// Loads the cells of deferred grids; true at once for loaded ones.
bool Cells(OrderGrids& g, QString* error = nullptr);

// Sorts the grid on H_ORDCODE (L_KEY) as text, case ignored, and rewrites
// its table of DBFPath from it. Deferred grids stay so: the table's records
// go to the rewritten table in that order, each field as the grid would
// carry it, unless a date would be stored as another text than it reads
// (the grids are then loaded and sorted).
bool SortOrHdrFile(OrderGrids& g, QString* error = nullptr);
bool SortOrLinFile(OrderGrids& g, QString* error = nullptr);

enum class CheckOutcome {
  Done,          // checked; duplicates deleted when the operator said Yes
  BackupFailed,  // the operator said Yes and the backup failed (*error says so): stop
  Failed,        // a sort or rewrite failed: *error, tables as they were
};
// Sorts both tables (unless OrdersSorted), then looks for runs of equal
// order codes in the headers and equal line keys in the lines. Each
// duplicate asks (string 11086, through ask; none answers No) until the
// operator says Yes; Yes backs up ("QUALCHECK"), records the totals and
// deletes every later row of each run (the first row of a run stays, a
// blank key too); the grids are then
// reloaded from the rewritten tables (deferred grids: reopened, and the
// check reads and rewrites the tables themselves).
CheckOutcome QualityCheckOrders(OrderGrids& g, const Ask& ask, QString* error = nullptr);

// Records a PC totals record of kind (the order tables' counts and line
// total) as a new record 1 of KEMTOTALPC.DBF, machine id empty, and zeroes
// the six totals variables.
bool CalcPCTotals(const OrderGrids& g, const QString& kind, QString* error = nullptr);

// Rewrites the table at path from the grid's rows, leaving out the rows
// for which drop(row) is true. The grid holds the table's own values, so
// each goes back as it was stored (a blank number stays blank).
bool RewriteFromGrid(const QString& path, const HiddenGrid& grid, const std::function<bool(int)>& drop,
                     QString* error);

}  // namespace exportrun
