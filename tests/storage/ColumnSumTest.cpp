// The order totals' count and sum give what the record-by-record count
// gives (DBFEdit's records, vb::Val of each value's text), for the values
// a table may hold and deleted records; a table cut short is refused as the
// table engine refuses it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "DbfFixture.h"
#include "ProgramFolder.h"
#include "runtime/VB.h"
#include "storage/ColumnSum.h"
#include "storage/DBFEdit.h"

namespace {

// The plain count: every record read in turn, its value read by vb::Val.
columnsum::Totals RecordByRecord(const QString& path, const char* field) {
  columnsum::Totals t;
  DBFEdit d;
  EXPECT_TRUE(d.FileOpen(path)) << d.LastError().toStdString();
  t.records = d.NoRecords;
  d.Go(-1);
  for (qint32 r = 0; r < t.records; ++r) {
    t.sum += vb::Val(d.GetData(QLatin1String(field)));
    d.Go(-4);
  }
  d.FileClose();
  return t;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ColumnSum, CountsAndSumsAsTheRecordByRecordCountDoes) {
  QTemporaryDir dir;
  // C_AMT holds each kind of value: plain, padded, signed, blank, text,
  // blanks inside (Val joins them), an exponent, a hex number, more digits
  // than the quick reader takes, bytes of other letters.
  const QList<QByteArray> amounts = {"12.50", "   -3.25", "", "abc", "1 2", "1e2", "&H1F", "12345678",
                                     "0.10", "\xb2" "5", "7.", "-0.00", ".5"};
  QList<QByteArray> records;
  for (int i = 0; i < 3000; ++i) {
    const QByteArray& a = amounts[i % amounts.size()];
    records << Rec(i % 7 == 0 ? '*' : ' ', {"S", "C", i % 5 ? a : a.rightJustified(8, ' ')});
  }
  const struct {
    const char* name;
    QByteArray table;
    const char* field;
  } cases[] = {
      {"every kind of value, deleted records among them", Table(records), "C_AMT"},
      {"a field named by its first letters", Table(records), "C_AM"},
      {"a field the table lacks", Table(records), "L_TOTPRICE"},
      {"no records", Table({}), "C_AMT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("T.DBF"));
    ASSERT_TRUE(WriteAll(path, c.table));
    const columnsum::Totals plain = RecordByRecord(path, c.field);
    QList<std::pair<qint32, qint32>> calls;
    columnsum::Totals got;
    QString error;
    ASSERT_TRUE(columnsum::Sum(path, QLatin1String(c.field), &got, &error,
                               [&](qint32 done, qint32 n) { calls.append({done, n}); }))
        << error.toStdString();
    EXPECT_EQ(got.records, plain.records);
    EXPECT_TRUE(SameBits(got.sum, plain.sum)) << got.sum << " against " << plain.sum;
    // The count first, then the records summed so far, up to all of them.
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), std::make_pair(qint32(0), plain.records));
    for (qsizetype i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i].first, calls[i - 1].first);
    if (plain.records > 0 && QByteArray(c.field) != "L_TOTPRICE") {
      EXPECT_EQ(calls.last().first, plain.records);
    }
  }
  columnsum::Totals none;
  QString error;
  EXPECT_FALSE(columnsum::Sum(dir.filePath(QStringLiteral("MISSING.DBF")), QStringLiteral("C_AMT"), &none, &error));
  EXPECT_FALSE(error.isEmpty());
  const QString cut = dir.filePath(QStringLiteral("CUT.DBF"));
  ASSERT_TRUE(WriteAll(cut, Table(records).chopped(30)));
  error.clear();
  EXPECT_FALSE(columnsum::Sum(cut, QStringLiteral("C_AMT"), &none, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("cut"))) << error.toStdString();
}
