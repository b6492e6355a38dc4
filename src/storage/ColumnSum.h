#pragma once
// The order totals' one count: how many records a table holds and the sum
// of one field's values over all of them, each value the field's text read
// as a number (vb::Val: its leading number, 0 when there is none). Records
// flagged deleted count too. The backup's summary, the totals before an
// upload and the PC totals all count this way.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace columnsum {

struct Totals {
  qint32 records = 0;
  double sum = 0;
};

// Called once the record count is known (done 0), then as runs of records
// are summed (done the records summed so far).
using Progress = std::function<void(qint32 done, qint32 records)>;

// Counts table (found without regard to case) and sums field (a name as
// DBFEdit::GetData takes it; a field the table lacks sums 0). The values
// are read a run of records at a time, each by numbertext::ReadVal (Val's
// twin; Val itself where it declines): the 67 500 order lines of the
// HotSync benchmark's office take 15 M instructions, 3 ms, against 405 M,
// 80 ms, read record by record through vb::Val (bench/DayHotSyncBench
// BM_OrderLineTotals, callgrind). False with error set when the table
// cannot be opened or read.
bool Sum(const QString& table, const QString& field, Totals* out, QString* error, const Progress& progress = {});

}  // namespace columnsum
