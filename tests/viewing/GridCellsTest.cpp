// The grid viewer's cells on generated tables of several megabytes, so that
// the records cross every read-ahead block boundary of the engine: every
// visible cell text, alignment and colour, the headers and the row
// visibility, in row order, hashed and held against fixed digests, for the
// fixed column sets, the generic grid of the order tables, sorts (text,
// number, date, and the fallback to text) and a quality-check marking.
#include <QCryptographicHash>
#include <QFile>

#include "PinnedOutput.h"
#include "ViewingFixture.h"
#include "forms/FormUtils.h"
#include "dbf/DbfStructure.h"
#include "platform/vbalGrid.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

namespace {

constexpr qint64 kTableBytes = qint64(3) * 1024 * 1024 + 300 * 1024;

quint32 Mix(quint32 a, quint32 b, quint32 c) {
  quint32 h = a * 2654435761u ^ (b + 0x9E3779B9u) * 40503u ^ c * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// One field's bytes, its full width: text of varied length with spaces
// around it and accented letters; numbers of every width, blanks and now
// and then a text that is no number; dates and logicals.
QByteArray FieldBytes(const DbfFieldDef& f, quint32 seed, int record, int field) {
  const quint32 h = Mix(seed, quint32(record), quint32(field));
  QByteArray v;
  switch (f.type) {
    case 'N':
    case 'F': {
      if (h % 17 == 0) break;  // blank
      if (h % 23 == 0) {
        v = "n/a";
      } else {
        const qint64 whole = qint64(h % 100000) - (h % 5 == 0 ? 50000 : 0);
        v = QByteArray::number(whole);
        if (f.decimals > 0) v += "." + QByteArray::number((h >> 8) % 100).rightJustified(f.decimals, '0').left(f.decimals);
      }
      if (v.size() > f.length) v = v.right(f.length);
      v = v.rightJustified(f.length, ' ');
      break;
    }
    case 'D':
      if (h % 11 != 0)
        v = QByteArray::number(1990 + h % 40) + QByteArray::number(1 + (h >> 4) % 12).rightJustified(2, '0') +
            QByteArray::number(1 + (h >> 9) % 28).rightJustified(2, '0');
      break;
    case 'L': v = (h & 1) ? "T" : "F"; break;
    default: {
      static const char* const words[] = {"acme", "Zeta", "10", "9", "b\xE9ta", "M\xFCller", "", "a", "A1", "x y"};
      if (h % 13 == 0) break;
      v = (h % 7 == 0 ? "  " : "") + QByteArray(words[h % 10]) + QByteArray::number(record % 97);
      if ((h >> 3) % 3 == 0) v += QByteArray::number(h % 1000);
      break;
    }
  }
  if (v.size() > f.length) v.truncate(f.length);
  return v.leftJustified(f.length, ' ');
}

// Fills a supplied empty table with generated records up to kTableBytes;
// the count.
int Generate(const QString& path, quint32 seed) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return -1;
  QByteArray t = in.readAll();
  in.close();
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return -1;
  t.truncate(h.headerLength);
  const int n = int(kTableBytes / h.recordLength) + 1;
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  const QList<DbfFieldDef> fields = FieldDefs(h);
  for (int r = 1; r <= n; ++r) {
    t += (r % 61 == 0) ? '*' : ' ';
    for (int k = 0; k < fields.size(); ++k) t += FieldBytes(fields[k], seed, r, k);
  }
  t += '\x1A';
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(t) != t.size()) return -1;
  return n;
}

// The grid as its digest takes it: add gets each value in turn and close
// ends each record (its label; how many values after the first make one
// field of it).
template <class Add, class Close>
void Walk(vbalGrid* g, Add add, Close close) {
  add(QString::number(g->Rows()) + QLatin1Char('x') + QString::number(g->Columns()));
  close(QStringLiteral("size"), 1);
  for (int c = 1; c <= g->Columns(); ++c) {
    add(g->ColumnKey(c));
    add(g->ColumnHeader(c));
    add(g->ColumnTag(c));
    add(QString::number(g->ColumnAlign(c)));
    add(QString::number(g->ColumnSortOrder(c)));
    add(QString::number(g->ColumnVisible(c)));
    close(QStringLiteral("column %1").arg(c), 1);
  }
  for (int r = 1; r <= g->Rows(); ++r) {
    add(QString::number(g->RowVisible(r)));
    if (g->RowVisible(r))
      for (int c = 1; c <= g->Columns(); ++c) {
        add(g->CellText(r, c));
        add(QString::number(g->CellTextAlign(r, c)));
        add(QString::number(g->CellBackColor(r, c)));
        add(QString::number(g->CellForeColor(r, c)));
      }
    // The row's visibility, then a field a cell: text|align|back|fore.
    close(QStringLiteral("row %1").arg(r), 4);
  }
  add(QString::number(g->SelectedRow()));
  close(QStringLiteral("selected row"), 1);
}

// Whether the grid is the one the digest holds: its size, columns, rows and
// cells (text, alignment, colours) and selected row. A failure names the
// first column or cell that differs.
::testing::AssertionResult Pinned(const QString& name, vbalGrid* g, const std::string& digest) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  Walk(
      g,
      [&](const QString& s) {
        hash.addData(s.toUtf8());
        hash.addData(QByteArrayView("\x1F", 1));
      },
      [](const QString&, int) {});
  return pinned::Matches(name, hash.result().toHex().left(32).toStdString(), digest, [g] {
    pinned::Output out;
    QList<QByteArray> values;
    Walk(
        g, [&](const QString& s) { values.append(s.toUtf8()); },
        [&](const QString& label, int width) {
          QList<QByteArray> fields = values.mid(0, 1);
          for (qsizetype i = 1; i < values.size(); i += width) fields.append(values.mid(i, width).join('|'));
          out.Add(label, fields);
          values.clear();
        });
    return out;
  });
}

class GridCells : public GridViewingTest {};

TEST_F(GridCells, EveryCellOfTheViewerModesAndTheirSortsMatchesItsDigest) {
  struct Step {
    int click;  // 0: the grid as opened; else a header click before the digest
    const char* digest;
  };
  struct Case {
    const char* table;
    forms::Table flag;
    qint32 start;
    QList<Step> steps;
  };
  const Case cases[] = {
      {"KEMCUST.DBF", forms::Table::Cust, 4321, {{0, "7db7a1c313db8b7ca390bd0289bd5f5a"}, {3, "9f51c1c1106961fbda2cf1bb63acb566"}, {3, "b32d3d3af5df75869a8c5d872d7599ed"}, {1, "fe6074d9d41a567ecf555eee98447674"}, {1, "9550fe531189d4f10d729b3b3f09f00e"}}},
      {"KEMITEM.DBF", forms::Table::Item, 2, {{0, "561ff611e043ca6b19289e7c136e42ed"}, {5, "0e354c00fed5089ec473b97cfd4d9a13"}}},
      {"KEMSTAX.DBF", forms::Table::Stax, 0, {{0, "41e1c3062c8ef432c79bf90f9af6551d"}, {4, "27565a5e3c865db6b6fcc38afd42ab47"}}},
      {"KEMORLIN.DBF", forms::Table::OrLin, 77, {{0, "f5b7e00f23d40216f7369b876776b740"}, {4, "3253f9006f839c40d603bc8ada90e5e3"}, {5, "3fb0abbcc287920a2307e60c0cdb17f9"}, {8, "9fbd5df352c44bfc42d898cd19d9c1d2"}}},
      {"KEMORHDR.DBF", forms::Table::OrHdr, 0, {{0, "ba379ed860e2257c90f8a8ff4424cf87"}, {7, "a3dc3257b6bf73154c47ace5c2856698"}, {28, "35fff77752c5fdb3aaeba83b7b4a6f64"}, {2, "d894af9a21bdb67c4cc308e01ea33a87"}}},
  };
  quint32 seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const int n = Generate(Table(c.table), seed++);
    ASSERT_GT(n, 0);
    frmViewGrid* f = Open(c.flag, c.start);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->FG1->Rows(), n);
    int step = 0;
    for (const Step& s : c.steps) {
      if (s.click) f->FG1_ColumnClick(s.click);
      const QString name = QStringLiteral("GridCells %1 step %2").arg(QLatin1String(c.table)).arg(step++);
      EXPECT_TRUE(Pinned(name, f->FG1, s.digest)) << "after a click on " << s.click;
    }
    f->Unload();
  }
}

TEST_F(GridCells, AQualityCheckMarkingOnALargeTableMatchesItsDigest) {
  const int n = Generate(Table("KEMCUST.DBF"), 9);
  ASSERT_GT(n, 0);
  QStringList target;
  for (int r = 5; r <= n + 40; r += 7) target << QString::number(r);
  target << QStringLiteral("x");
  const struct {
    const char* field;
    const char* level;
    const char* digest;
  } cases[] = {{"C_SEARCH", "Fatal", "728d5a75c29ab3a52319fc1fad69d180"}, {"C_CODE", "warn", "6a35b61fd68c8cce66c71926e0497390"}, {"C_STCODE", "Info", "8e1705dd1c809e549ca74d56eb08e56f"}};
  for (const auto& c : cases) {
    frmViewGrid* f = OpenMarked(target.join(QStringLiteral(", ")), QLatin1String(c.field), QLatin1String(c.level));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Pinned(QStringLiteral("GridCells marked %1").arg(QLatin1String(c.field)), f->FG1, c.digest));
    f->FG1_ColumnClick(2);
    EXPECT_FALSE(f->FG1->RowVisible(1));
    f->Unload();
  }
}

}  // namespace
