// The record view: where a small table's fields lie in its records, its
// deletion flag, and the headers it refuses in the words every reader of
// the module shows; and the block that lays such records out one after
// another.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstring>
#include <functional>

#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfRecordView.h"
#include "dbf/DbfStructure.h"

namespace {

// Three fields, a lower-case type among them, names filled with zero bytes
// and one (as other programs write them) with blanks; the second of its
// two records deleted.
QByteArray SmallTable() {
  const QList<DbfFieldDef> fields{{QStringLiteral("CODE"), 'C', 6, 0},
                                  {QStringLiteral("PRICE"), 'n', 8, 2},
                                  {QStringLiteral("DAY"), 'D', 8, 0}};
  QByteArray table = BuildTable(fields, {"A1    " "   12.50" "20260105", "B2    " "    3.00" "20251231"},
                                QDate(2026, 1, 5));
  table.replace(32 + 2 * 32, 11, "DAY        ");
  table[32 + 3 * 32 + 1 + 23] = dbf::RecordView::kDeletedFlag;
  return table;
}

}  // namespace

TEST(DbfRecordView, LaysOutTheFieldsOfASmallTableAndReadsTheirFlags) {
  const QByteArray table = SmallTable();
  dbf::Header h;
  QString why;
  ASSERT_TRUE(ReadDbfHeader(table, &h, &why)) << why.toStdString();
  dbf::RecordView view;
  ASSERT_TRUE(dbf::RecordView::Of(h, &view, &why)) << why.toStdString();

  EXPECT_EQ(view.Fields(), 3);
  EXPECT_EQ(view.RecordLength(), 23);
  EXPECT_EQ(view.DataLength(), 22);
  struct Expected {
    int at, width, decimals;
    char type, stored;
    QByteArray name;
  };
  const Expected expected[] = {{1, 6, 0, 'C', 'C', QByteArray("CODE\0\0\0\0\0\0\0", 11)},
                               {7, 8, 2, 'N', 'n', QByteArray("PRICE\0\0\0\0\0\0", 11)},
                               {15, 8, 0, 'D', 'D', "DAY"}};
  for (int k = 1; k <= 3; ++k) {
    const Expected& e = expected[k - 1];
    EXPECT_EQ(view.At(k), e.at) << k;
    EXPECT_EQ(view.DataAt(k), e.at - 1) << k;
    EXPECT_EQ(view.Width(k), e.width) << k;
    EXPECT_EQ(view.Decimals(k), e.decimals) << k;
    EXPECT_EQ(view.Type(k), e.type) << k;
    EXPECT_EQ(view.StoredType(k), e.stored) << k;
    // Blanks go, the zero bytes that fill a name's area stay.
    EXPECT_EQ(view.Name(k), e.name) << k;
  }

  const char* first = table.constData() + h.FlagStart();
  const char* second = first + view.RecordLength();
  EXPECT_EQ(view.DataField(first + 1, 2), QByteArrayView("   12.50"));
  EXPECT_EQ(view.DataField(second + 1, 3), QByteArrayView("20251231"));
  EXPECT_EQ(QByteArrayView(second + view.At(1), view.Width(1)), QByteArrayView("B2    "));
  for (const int k : {0, -1, 4}) EXPECT_TRUE(view.DataField(first + 1, k).isEmpty()) << k;

  EXPECT_FALSE(dbf::RecordView::Deleted(first));
  EXPECT_TRUE(dbf::RecordView::MarkedLive(first));
  EXPECT_TRUE(dbf::RecordView::Deleted(second));
  EXPECT_FALSE(dbf::RecordView::MarkedLive(second));
  EXPECT_TRUE(RecordDeleted(table, h, 2)) << "the module's own test of a record agrees";
  QByteArray record(second, view.RecordLength());
  dbf::RecordView::MarkLive(record.data());
  EXPECT_TRUE(dbf::RecordView::MarkedLive(record.constData()));
  EXPECT_EQ(record.mid(1), QByteArray(second + 1, view.DataLength()));

  const dbf::RecordView none;
  EXPECT_EQ(none.Fields(), 0);
  EXPECT_EQ(none.RecordLength(), 0);
  EXPECT_TRUE(none.DataField(first + 1, 1).isEmpty());
}

TEST(DbfRecordView, AHeaderThatDoesNotDescribeItsRecordsIsRefusedAsTheEngineRefusesIt) {
  const QByteArray sound = SmallTable();
  struct Damage {
    const char* what;
    std::function<void(QByteArray&)> make;
  };
  const qsizetype field2 = 32 + 32;
  const Damage damages[] = {
      {"record length", [](QByteArray& b) { b[10] = char(b[10] + 1); }},
      {"unknown type", [&](QByteArray& b) { b[field2 + 11] = 'X'; }},
      {"length of 0", [&](QByteArray& b) { b[field2 + 16] = 0; }},
      {"name byte below 32", [&](QByteArray& b) { b[field2 + 1] = '\x01'; }},
      {"terminator", [](QByteArray& b) { b[32 + 3 * 32] = '\x0E'; }},
  };
  for (const Damage& d : damages) {
    QByteArray bytes = sound;
    d.make(bytes);
    dbf::Header h;
    ASSERT_EQ(dbf::Parse(bytes.constData(), bytes.size(), &h), dbf::Damage::None) << d.what;
    dbf::Header engine;
    QString engineWhy;
    ASSERT_FALSE(dbf::ReadForEngine(bytes.constData(), bytes.size(), bytes.size(), &engine, &engineWhy)) << d.what;

    dbf::RecordView view;
    dbf::Header soundHeader;
    QString why;
    ASSERT_TRUE(ReadDbfHeader(sound, &soundHeader, &why));
    ASSERT_TRUE(dbf::RecordView::Of(soundHeader, &view, &why));
    EXPECT_FALSE(dbf::RecordView::Of(h, &view, &why)) << d.what;
    EXPECT_EQ(why, engineWhy) << d.what;
    EXPECT_EQ(view.Fields(), 3) << d.what << ": the view refused is left as it was";
  }
}

TEST(DbfRecordBlock, LaysRecordsOutAsTheFileHoldsThemWithRoomForTheEndMark) {
  const QByteArray table = SmallTable();
  dbf::Header h;
  dbf::RecordView view;
  QString why;
  ASSERT_TRUE(ReadDbfHeader(table, &h, &why) && dbf::RecordView::Of(h, &view, &why)) << why.toStdString();

  // How many records of 23 bytes a block has room for: about the bytes
  // asked, never fewer than one, never more than the most asked.
  struct Room {
    qint64 bytes, most;
    qint32 records;
  };
  for (const Room& r : {Room{100, 1000, 4}, Room{100, 2, 2}, Room{10, 1000, 1}, Room{100, 0, 1}})
    EXPECT_EQ(dbf::RecordBlock(view, r.bytes, r.most).Capacity(), r.records) << r.bytes << " " << r.most;

  // The two records read into a block as the file holds them, and the end
  // mark after them: every place is where the view and the file say.
  dbf::RecordBlock block(view, 4 * 23);
  EXPECT_EQ(block.Length(), 23);
  const qint64 records = 2 * view.RecordLength() + 1;
  std::memcpy(block.Bytes(), table.constData() + h.FlagStart(), size_t(records));
  EXPECT_EQ(block.Record(0), block.Bytes());
  EXPECT_FALSE(dbf::RecordView::Deleted(block.Record(0)));
  EXPECT_TRUE(dbf::RecordView::Deleted(block.Record(1)));
  EXPECT_EQ(block.Data(1), dbf::RecordView::DataOf(block.Record(1)));
  EXPECT_EQ(view.DataField(block.Data(0), 1), QByteArrayView("A1    "));
  EXPECT_EQ(view.DataField(block.Data(1), 3), QByteArrayView("20251231"));
  EXPECT_EQ(*block.End(2), dbf::kEndMark);
  EXPECT_EQ(block.End(2), block.Record(1) + 23);
  // The rest starts as zero bytes, up to and past the last record's end.
  EXPECT_EQ(QByteArrayView(block.Data(3), 22 + dbf::RecordBlock::kAfter), QByteArray(22 + dbf::RecordBlock::kAfter, '\0'));

  // The same records where the file's bytes hold them, and their data held
  // alone, one after another: the same places and lengths.
  const dbf::RecordPlaces<const char> inFile(view, table.constData() + h.FlagStart());
  EXPECT_EQ(QByteArrayView(inFile.Record(0), inFile.Written(2)), QByteArrayView(block.Bytes(), records));
  EXPECT_EQ(dbf::RecordPlaces<char>::Span(view, 2), block.Span(2));
  const QByteArray data = QByteArray(block.Data(0), 22) + QByteArray(block.Data(1), 22);
  EXPECT_EQ(QByteArrayView(dbf::DataPlaces<const char>(view, data.constData()).Data(1), 22),
            QByteArrayView(block.Data(1), 22));
}
