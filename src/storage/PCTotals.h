#pragma once
// The PC totals table KEMTOTALPC.DBF: the order totals at each recorded
// event, newest record first, and the calculation that records them.
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>

namespace basCommon {

// Progress of a calculation: the bar's maximum grows by n, and its value
// by n as n more records are counted.
struct TotalsProgress {
  std::function<void(int n)> addMax;
  std::function<void(int n)> step;
};

// The events a totals record is made for.
enum class PCTotalsEvent {
  Export, QualCheck, UploadAdd, UploadReplace, Clear, Clear2,
  ImportReplace, ImportAdd, Import2Replace, Import2Add, Restore,
};
// The event's kind word, as CalcPCTotals takes it ("EXPORT", "CLEAR2", ...).
QString PCTotalsKind(PCTotalsEvent event);

// The figures a totals record is made from: the order tables' totals
// after the event (cur) and before it (prev), the HotSync user, his last
// order and the last backup's time. Now() takes them as the module values
// stand; an upload whose count waited brings its own.
struct TotalsFigures {
  qint32 curHeaders = 0, curLines = 0;
  double curTotal = 0;
  qint32 prevHeaders = 0, prevLines = 0;
  double prevTotal = 0;
  QString user, lastOrder;
  QDateTime backupTime;  // null: no backup since the start
  static TotalsFigures Now();
};

// Counts the order tables into CurHdrCount, CurLinCount and CurLinTotal and
// records the event in KEMTOTALPC.DBF: a new record 1, or record 1 brought
// up to date for the second-phase kinds (whose kind is then replaced by
// the stored word). False with a message in error when a table cannot be
// read or written; the totals table is then as it was. With figures
// given, the tables are counted into its cur figures and the event is
// recorded from it: the module values are neither read nor changed.
bool CalcPCTotals(QString& kind, const TotalsProgress& progress = {}, QString* error = nullptr,
                  TotalsFigures* figures = nullptr);

// CalcPCTotals in its two steps: the order tables counted into the Cur
// values, and the event recorded from the Cur and Prev values as they
// stand (an upload's count that waited records the totals its orders
// left, not those of the tables now). Into and from figures instead of
// the module values when given.
bool CountOrderTables(const TotalsProgress& progress = {}, QString* error = nullptr, TotalsFigures* into = nullptr);
bool RecordCountedTotals(QString& kind, QString* error = nullptr, const TotalsFigures* figures = nullptr);

// Writes the eleven fields of a totals record: into a new record 1 that
// moves the others one place on, or over record 1 (nothing when the table
// is empty). The table is rewritten as a copy renamed over it when
// complete. An invalid value, and any field past the list's end, keeps
// what the record holds.
bool WritePCTotalsRecord(const QVariantList& fields, bool newRecord, QString* error = nullptr);

}  // namespace basCommon
