/*
 * Holds the sort to its rule in two ways. Small tables go through a HiddenGrid, where keys are
 * added, Sort is called and the cells are read back against a written result. Large generated ones
 * go straight to gridsort::Order, which reads cells through a callback and gives back row numbers,
 * and these must equal what std::stable_sort makes of the same texts. The generated rows come from
 * fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/HiddenGrid.h"

using namespace gridsort;

namespace {

// The rows must be set before the cells are filled, since a text for a row beyond the count is
// ignored. Grid rows and columns count from 1, the list from 0.
HiddenGrid OneColumn(const QStringList& cells) {
  HiddenGrid g;
  g.AddColumn("1");
  g.SetRows(static_cast<int>(cells.size()));
  for (int r = 0; r < cells.size(); ++r) g.SetCellText(r + 1, 1, cells[r]);
  return g;
}

QStringList Column(const HiddenGrid& g, int c) {
  QStringList out;
  for (int r = 1; r <= g.Rows(); ++r) out << g.CellText(r, c);
  return out;
}

TEST(GridSort, OrdersByTypeAndFailsOnCellsOfAnotherType) {
  struct Case {
    const char* name;
    QStringList cells;
    int type, order;
    bool ok;
    QStringList want;
  };
  // Cells that compare equal keep their order: "a" stands before "A" in the first case because it
  // was entered first. Where a cell does not fit the key's type, Sort returns false and the wanted
  // cells are the ones put in, so a failed sort must move nothing.
  const Case cases[] = {
      {"text: case ignored, digits as characters, prefixes first", {"B", "a", "10", "9", "", "A1", "A"},
       SortString, OrderAscending, true, {"", "10", "9", "a", "A", "A1", "B"}},
      {"text descending", {"b", "C", "a"}, SortString, OrderDescending, true, {"C", "b", "a"}},
      {"numbers: empty first", {"10", "9", "", "-1.5", " 2"}, SortNumeric, OrderAscending, true,
       {"", "-1.5", " 2", "9", "10"}},
      {"numbers descending", {"10", "9", "100"}, SortNumeric, OrderDescending, true, {"100", "10", "9"}},
      {"a text among numbers fails", {"1", "x", "0"}, SortNumeric, OrderAscending, false, {"1", "x", "0"}},
      {"dates", {"1/2/2024", "12/31/2023 1:00:00 PM", "", "1/1/2024 11:59:59 PM"}, SortDate, OrderAscending, true,
       {"", "12/31/2023 1:00:00 PM", "1/1/2024 11:59:59 PM", "1/2/2024"}},
      {"a text among dates fails", {"1/2/2024", "soon"}, SortDate, OrderDescending, false, {"1/2/2024", "soon"}},
      {"order none changes nothing", {"b", "a"}, SortString, OrderNone, true, {"b", "a"}},
  };
  for (const Case& c : cases) {
    HiddenGrid g = OneColumn(c.cells);
    g.AddSortKey(1, c.order, c.type);
    EXPECT_EQ(g.Sort(), c.ok) << c.name;
    EXPECT_EQ(Column(g, 1), c.want) << c.name;
  }
}

TEST(GridSort, SeveralKeysAndTheRetryAsText) {
  HiddenGrid g;
  g.AddColumn("1");
  g.AddColumn("2");
  g.SetRows(4);
  // Sorted as text, the rows with "a" give "x" before "2" and those with "b" give "10" before "1":
  // descending order turns round the rule that a prefix comes first.
  const char* rows[4][2] = {{"b", "1"}, {"a", "2"}, {"b", "10"}, {"a", "x"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) g.SetCellText(r + 1, c + 1, rows[r][c]);
  g.AddSortKey(1, OrderAscending, SortString);
  g.AddSortKey(2, OrderDescending, SortNumeric);
  EXPECT_FALSE(g.Sort());  // "x" is no number
  // Changes the type of the key already there for column 2; adding the key again would not be the
  // same retry.
  g.SetSortType(2, SortString);
  ASSERT_TRUE(g.Sort());
  EXPECT_EQ(Column(g, 1), QStringList({"a", "a", "b", "b"}));
  EXPECT_EQ(Column(g, 2), QStringList({"x", "2", "10", "1"}));
}

// Texts sharing long beginnings, cases, characters beyond one byte and
// beyond the first plane, a NUL and empty cells, under a text key and a
// second key, against the rule written plainly: a stable sort, empty
// first, folded texts compared unit by unit. The cells are read in the
// order asked. The second alphabet has no unit above 255 once folded.
TEST(GridSort, TextsOrderAsTheirFoldedTextsWhateverTheirBeginnings) {
  const QStringList alphabets[] = {
      {"a", "A", "b", "0", "9", " ", QString(QChar(0xE9)), QString(QChar(0xC9)), QString(QChar(0xDF)),
       QString(QChar(0x100)), QString(QChar(0xFF21)), QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0))},
      {"a", "A", "b", "0", "9", " ", QString(QChar(0xE9)), QString(QChar(0xC9)), QString(QChar(0xDF)),
       QString(QChar(0xFF)), QString(QChar(0x80)), QString(QChar(0))}};
  for (const QStringList& units : alphabets) {
    quint32 seed = 7;
    const auto next = [&seed](quint32 n) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
      // The shift drops the low bits, which repeat after short periods in a generator of this
      // kind.
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    const int n = 3000;
    QList<QStringList> rows;
    for (int r = 0; r < n; ++r) {
      // About a quarter of the rows share these eight characters, so their order hangs on what
      // follows; a length of 0 leaves the other rows empty.
      QString text = next(4) == 0 ? QStringLiteral("abcdefgh") : QString();  // a common first eight
      const int length = int(next(12));
      for (int i = 0; i < length; ++i) text += units[next(quint32(units.size()))];
      rows.append({text, QString::number(next(5))});
    }
    const auto folded = [&](int r, int c) { return rows[r][c].toCaseFolded(); };
    for (const int order : {OrderAscending, OrderDescending})
      for (const int second : {OrderNone, OrderDescending}) {
        const QList<SortKey> keys{{1, order, SortString}, {2, second, SortNumeric}};
        std::vector<int> want(n), readOrder(n);
        // The rows are to be read backwards, from 2999 down to 0, so reading them in plain order
        // would show. The wanted order starts as 0 to 2999, which lets the stable sort leave equal
        // rows in row order.
        for (int r = 0; r < n; ++r) want[size_t(r)] = readOrder[size_t(n - 1 - r)] = r;
        std::stable_sort(want.begin(), want.end(), [&](int x, int y) {
          int c = QString::compare(folded(x, 0), folded(y, 0), Qt::CaseSensitive);
          // The comparison is turned round, not the finished list, so equal texts stay in row
          // order when descending too.
          if (order == OrderDescending) c = -c;
          // The second key is descending, hence y before x: 4 against 1 puts the 4 first. The
          // values run from 0 to 4, so the subtraction cannot overflow.
          if (c == 0 && second != OrderNone) c = rows[y][1].toInt() - rows[x][1].toInt();
          return c < 0;
        });
        std::vector<int> asked;
        QVector<int> got;
        ASSERT_TRUE(gridsort::Order(n, keys, [&](int r, int c) {
          // Only reads of the text column are noted. The list must equal readOrder, so each text
          // is to be read exactly once. The callback gets rows from 0 but columns from 1.
          if (c == 1) asked.push_back(r);
          return rows[r][c - 1];
        }, &got, &readOrder));
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), want) << order << " " << second;
        EXPECT_EQ(asked, readOrder);
      }
  }
}

// Enough rows that the sort parts them in place before it works in a
// spare buffer, with prefixes of one byte a character and, once one text
// begins with a wider unit, of full units; against a plain stable sort.
TEST(GridSort, ALargeSortOrdersAsTheRuleDoes) {
  const int n = 150000;
  quint32 seed = 11;
  const auto next = [&seed](quint32 k) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % k;
  };
  const QString units = QStringLiteral("abAB09 ") + QChar(0xE9);
  QStringList texts;
  for (int r = 0; r < n; ++r) {
    QString t;
    for (int i = 0, length = int(next(11)); i < length; ++i) t += units[qsizetype(next(quint32(units.size())))];
    texts << t;
  }
  for (const bool wide : {false, true}) {
    // One text in the middle is enough. The second round differs from the first in this row alone,
    // and U+0100 stays above 255 when folded, so the folded texts must be built again for each
    // round.
    if (wide) texts[n / 2] = QString(QChar(0x100)) + QStringLiteral("a");
    QStringList folded;
    for (const QString& t : texts) folded << t.toCaseFolded();
    for (const int order : {OrderAscending, OrderDescending}) {
      std::vector<int> want(n);
      for (int r = 0; r < n; ++r) want[size_t(r)] = r;
      std::stable_sort(want.begin(), want.end(), [&](int x, int y) {
        const int c = QString::compare(folded[x], folded[y], Qt::CaseSensitive);
        // Equal texts give false in both directions, as a strict ordering needs, and so keep their
        // row order.
        return order == OrderDescending ? c > 0 : c < 0;
      });
      QVector<int> got;
      ASSERT_TRUE(gridsort::Order(n, {{1, order, SortString}}, [&](int r, int) { return texts[r]; }, &got));
      EXPECT_TRUE(std::vector<int>(got.begin(), got.end()) == want) << wide << " " << order;
    }
  }
}

TEST(HiddenGrid, ATableOfTextCells) {
  HiddenGrid g;
  g.AddColumn("C_CODE", "Code");
  g.AddColumn();
  g.SetRows(3);
  // Numbers are kept as their text: 42 reads back as "42" and 2.5 as "2.5".
  g.SetCellText(1, 1, 42);
  g.SetCellText(2, 1, 2.5);
  g.SetCellText(3, 2, "x");
  g.SetCellText(4, 1, "beyond");  // out of range: ignored
  g.SetCellText(1, 3, "beyond");
  EXPECT_EQ(g.CellText(1, 1), "42");
  EXPECT_EQ(g.CellText(2, 1), "2.5");
  EXPECT_EQ(g.CellText(9, 9), "");
  EXPECT_EQ(g.ColumnIndex("C_CODE"), 1);
  EXPECT_EQ(g.ColumnHeader(1), "Code");
  // Shrinking to one row and growing again must not bring back the 2.5 that stood in row 2.
  g.SetRows(1);
  g.SetRows(2);
  EXPECT_EQ(g.CellText(2, 1), "");  // dropped rows come back empty
  EXPECT_EQ(g.CellText(1, 1), "42");
  // A plain Clear drops the rows and keeps both columns; with true the columns go as well.
  g.Clear();
  EXPECT_EQ(g.Rows(), 0);
  EXPECT_EQ(g.Columns(), 2);
  g.Clear(true);
  EXPECT_EQ(g.Columns(), 0);
}

}  // namespace
