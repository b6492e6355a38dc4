/*
 * Checks the text rules for table keys on plain strings, without table files: key cleaning, blank
 * trimming, the case-blind comparison, the stable row sort and the bar-code index rows. Rows
 * numbers its keys from 1 and FirstCells joins key and number, so an expected "10|3" shows both
 * the order and where a row came from. A byte-rank table is held against the text comparison for
 * all pairs of byte values.
 */
#include <gtest/gtest.h>

#include "runtime/Ansi.h"
#include "tableprep/TextOrder.h"

using namespace tableprep;

namespace {

QStringList FirstCells(const QList<QStringList>& rows) {
  QStringList out;
  for (const auto& r : rows) out.append(r.value(0) + QLatin1Char('|') + r.value(1));
  return out;
}

QList<QStringList> Rows(const QStringList& keys) {
  QList<QStringList> rows;
  for (int i = 0; i < keys.size(); ++i) rows.append({keys[i], QString::number(i + 1)});
  return rows;
}

}  // namespace

// The last case ends as CAF1 and not CAFSS1: a sharp s is dropped, not spelled out in capitals.
TEST(TextOrder, NormaliseKeyKeepsOnlyDigitsAndCapitals) {
  const struct { QString in, out; } cases[] = {
      {" ab-12.c ", "AB12C"},
      {" -./,;' ", ""},
      {"", ""},
      {"a b\tc\x01" "d", "ABCD"},
      {"Zz09[]`{}~_@", "ZZ09"},
      {QString::fromUtf8("Caf\xc3\xa9 \xc3\x9f" "1"), "CAF1"},  // letters beyond A-Z go
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseKey(c.in), c.out) << c.in.toStdString();
}

// Tabs stay even at the ends, which QString::trimmed would remove.
TEST(TextOrder, TrimBlanksRemovesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  tx "), "tx");
  EXPECT_EQ(TrimBlanks(" \tx\t "), "\tx\t");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(TextOrder, SortOrdersAsTextWithoutCaseAndStable) {
  const struct { QStringList in, out; } cases[] = {
      {{"B", "", "10", "9", "A1"}, {"|2", "10|3", "9|4", "A1|5", "B|1"}},
      {{"AB", "A", "ABC", "A"}, {"A|2", "A|4", "AB|1", "ABC|3"}},
      // equal without regard to case: record order stays
      {{"tx", "TX", "Tx", "a-1", "A-1"}, {"a-1|4", "A-1|5", "tx|1", "TX|2", "Tx|3"}},
      {{"b", "A", "c"}, {"A|2", "b|1", "c|3"}},
      // the characters between "Z" and "a" come before every letter
      {{"AB", "A_", "A1", "A["}, {"A1|3", "A[|4", "A_|2", "AB|1"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto rows = Rows(c.in);
    SortRowsOnFirstCell(rows);
    EXPECT_EQ(FirstCells(rows), c.out) << c.in.join(',').toStdString();
    auto again = rows;
    SortRowsOnFirstCell(again);
    EXPECT_EQ(again, rows) << "a second sort moved rows";
  }
  // Enough rows that an unstable sort would show.
  QStringList many;
  // i * 7 % 5 runs through 0, 2, 4, 1, 3, so k, j, l, K, J repeat 100 times and equal keys lie
  // scattered.
  for (int i = 0; i < 500; ++i) many.append(QStringList{"k", "K", "j", "J", "l"}[(i * 7) % 5]);
  auto rows = Rows(many);
  SortRowsOnFirstCell(rows);
  for (qsizetype i = 1; i < rows.size(); ++i) {
    if (CompareText(rows[i - 1][0], rows[i][0]) == 0)
      ASSERT_LT(rows[i - 1][1].toInt(), rows[i][1].toInt()) << "equal keys changed places at " << i;
    else
      ASSERT_LT(CompareText(rows[i - 1][0], rows[i][0]), 0);
  }
  EXPECT_LT(CompareText("a", "B"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
}

// The byte sorts and the text sorts must agree on every pair of bytes.
TEST(TextOrder, TheByteRanksOrderAsTheTexts) {
  const ByteRules& rules = ByteRulesOf();
  for (int a = 0; a < 256; ++a) {
    const QString x(ansi::DecodeChar(uchar(a)));
    for (int b = 0; b < 256; ++b) {
      const int text = CompareText(x, QString(ansi::DecodeChar(uchar(b))));
      // Only the sign and zero have to agree with the text comparison; the size of the difference
      // means nothing.
      const int bytes = int(rules.rank[size_t(a)]) - int(rules.rank[size_t(b)]);
      ASSERT_EQ(text < 0, bytes < 0) << a << " " << b;
      ASSERT_EQ(text == 0, bytes == 0) << a << " " << b;
    }
  }
  EXPECT_EQ(UpperText(QString::fromUtf8("a_\xc3\xa9z")), QString::fromUtf8("A_\xc3\x89Z"));
}

// The number after the bar is the item's row counted from 0. A blank bar code still gets a row,
// and duplicates such as the two 7s both stay, in item order.
TEST(TextOrder, BarcodeIndexRowsCompareBarcodesAsText) {
  EXPECT_EQ(FirstCells(BarcodeIndexRows({"20", "  ", " 100"})),
            (QStringList{"|1", "100|2", "20|0"}));
  EXPECT_EQ(FirstCells(BarcodeIndexRows({"7", "7", ""})), (QStringList{"|2", "7|0", "7|1"}));
  EXPECT_TRUE(BarcodeIndexRows({}).isEmpty());
}
