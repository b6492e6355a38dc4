/*
 * Adds up one table column by copying the field's bytes out in runs and parsing each value from
 * that buffer. Failures share one exit that passes on the table's error and closes it. Totals are
 * stored only at the end, so a failed call leaves zeros.
 */
#include "ColumnSum.h"

#include <QByteArray>
#include <algorithm>

#include "DBFEdit.h"
#include "runtime/Ansi.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/VB.h"

namespace columnsum {

bool Sum(const QString& table, const QString& field, Totals* out, QString* error, const Progress& progress) {
  *out = {};
  DBFEdit t;
  auto failed = [&] {
    if (error) *error = t.LastError();
    t.FileClose();
    return false;
  };
  if (!t.FileOpen(files::Find(table))) return failed();
  const qint32 records = t.NoRecords;
  const int k = t.FieldOf(field);
  if (progress) progress(0, records);
  double sum = 0;
  if (k > 0) {
    const int width = t.FieldWidth(k);
    // About 64 KB of values a run.
    const qint32 perRun = qint32(std::max(1, (1 << 16) / std::max(1, width)));
    QByteArray run(qsizetype(std::min(perRun, std::max(records, 1))) * width, Qt::Uninitialized);
    QString text(width, Qt::Uninitialized);
    for (qint32 first = 1; first <= records; first += perRun) {
      // The last run is shorter: at width 10, 10 000 records go as 6553 and 3447.
      const qint32 m = std::min(perRun, records - first + 1);
      if (!t.ReadFieldBytes(k, first, m, run.data())) return failed();
      for (qint32 i = 0; i < m; ++i) {
        const char* value = run.constData() + qsizetype(i) * width;
        double x;
        if (!numbertext::ReadVal(QByteArrayView(value, width), &x)) {
          ansi::DecodeTo(value, width, reinterpret_cast<char16_t*>(text.data()));
          x = vb::Val(text);
        }
        sum += x;
      }
      if (progress) progress(first + m - 1, records);
    }
  }
  // DBFEdit can record an error without a failing return, so its error text is checked too.
  if (!t.LastError().isEmpty()) return failed();
  t.FileClose();
  out->records = records;
  out->sum = sum;
  return true;
}

}  // namespace columnsum
