// The pieces every table rewrite shares, at the edges the table-level tests
// do not reach: keys that begin one another or differ past the first
// word, writes that cross a block, and the field list's limits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

#include "dbf/DbfBlocks.h"
#include "dbf/DbfFile.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfSort.h"
#include "dbf/DbfStructure.h"
#include "dbf/ReadMapping.h"

TEST(DbfSort, OrdersKeysRankByRankShorterFirstAndKeepsTiesInOrder) {
  // Few ranks (zero among them) and lengths about one and two words, so
  // that keys tie, begin one another and differ only past the first word.
  std::mt19937 random(7);
  std::vector<std::vector<unsigned char>> keys(3000);
  for (auto& key : keys) {
    key.resize(random() % 20);
    for (unsigned char& c : key) c = static_cast<unsigned char>(random() % 3 == 0 ? 0 : 1 + random() % 2);
  }
  keys.push_back({});
  for (bool descending : {false, true}) {
    std::vector<quint32> expected(keys.size());
    for (quint32 i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](quint32 a, quint32 b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    std::vector<quint32> order(keys.size());
    qint64 asked = 0;
    const auto ranks = [&](qint64 r, unsigned char* key) {
      ++asked;
      std::copy(keys[size_t(r)].begin(), keys[size_t(r)].end(), key);
      return qsizetype(keys[size_t(r)].size());
    };
    ASSERT_TRUE(dbf::SortRecords(qint64(keys.size()), 20, ranks, descending, order.data()));
    EXPECT_EQ(order, expected) << descending;
    EXPECT_EQ(asked, qint64(keys.size())) << "each key is ranked once";
  }
}

namespace {

// The sorter's order of keys (at most width ranks each) is that of a plain
// stable sort of them.
void ExpectTheStableOrder(const std::vector<std::vector<unsigned char>>& keys, int width, bool descending) {
  std::vector<quint32> expected(keys.size());
  for (quint32 i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](quint32 a, quint32 b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
  std::vector<quint32> order(keys.size());
  const auto ranks = [&](qint64 r, unsigned char* key) {
    std::copy(keys[size_t(r)].begin(), keys[size_t(r)].end(), key);
    return qsizetype(keys[size_t(r)].size());
  };
  ASSERT_TRUE(dbf::SortRecords(qint64(keys.size()), width, ranks, descending, order.data()));
  EXPECT_EQ(order, expected);
}

}  // namespace

TEST(DbfSort, KeysSharingTheirFirstRanksOrderAsWhole) {
  // Every key begins with the same ranks, up to past the first word and up
  // to the whole width, so that the order rests on the ranks after them.
  std::mt19937 random(11);
  for (const int shared : {3, 8, 11, 17, 20}) {
    std::vector<std::vector<unsigned char>> keys(2000);
    for (auto& key : keys) {
      key.assign(size_t(shared), 'S');
      while (key.size() < 20 && random() % 4 != 0) key.push_back(static_cast<unsigned char>('0' + random() % 3));
    }
    for (bool descending : {false, true}) {
      SCOPED_TRACE(testing::Message() << shared << " " << descending);
      ExpectTheStableOrder(keys, 20, descending);
    }
  }
}

TEST(DbfSort, KeysOfEveryRankOrderAsWhole) {
  // Ranks over the whole byte range in every place of the first word and
  // past it, many keys tying on that word, so that each byte of it sorts
  // through every value and ties fall to the rest of the key.
  std::mt19937 random(5);
  std::vector<std::vector<unsigned char>> keys(5000);
  for (auto& key : keys) {
    key.resize(random() % 13);
    for (size_t i = 0; i < key.size(); ++i)
      key[i] = static_cast<unsigned char>(i < 8 && random() % 2 ? 255 - i : random() % 256);
  }
  for (bool descending : {false, true}) {
    SCOPED_TRACE(testing::Message() << descending);
    ExpectTheStableOrder(keys, 12, descending);
  }
}

TEST(DbfSort, KeysDifferingInTheirLastRanksOrderAsWhole) {
  // Keys of whole words that differ only in their last one to three ranks
  // (one radix pass or several, odd and even), some a rank short, so that
  // the first word read after the shared ranks reaches the key's end and
  // the record numbers must end in the caller's order.
  std::mt19937 random(13);
  for (const int width : {8, 16}) {
    for (const int varying : {1, 2, 3}) {
      std::vector<std::vector<unsigned char>> keys(1500);
      for (auto& key : keys) {
        key.assign(size_t(width - varying), 'K');
        for (int i = 0; i < varying; ++i) key.push_back(static_cast<unsigned char>('0' + random() % 4));
        if (random() % 5 == 0) key.pop_back();
      }
      for (bool descending : {false, true}) {
        SCOPED_TRACE(testing::Message() << width << " " << varying << " " << descending);
        ExpectTheStableOrder(keys, width, descending);
      }
    }
  }
}

TEST(DbfBlocks, PiecesOfAnySizeReachTheFileInTheirOrder) {
  // Pieces of half a block and more are written as they lie when nothing is
  // gathered before them and gathered otherwise: mixed with small ones, the
  // file holds them all in the order added.
  const qint64 sizes[] = {dbf::kBlock / 2 + 13, 333, dbf::kBlock / 2, 1, dbf::kBlock - 7, 2 * dbf::kBlock + 5, 333};
  std::mt19937 random(3);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("T.DBF"));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  dbf::BlockWriter out(fd);
  QByteArray expected;
  for (const qint64 n : sizes) {
    QByteArray piece(n, Qt::Uninitialized);
    for (char& c : piece) c = char('A' + random() % 26);
    out.Add(piece.constData(), n);
    expected += piece;
  }
  out.EndMark();
  ASSERT_TRUE(out.Finish(false)) << out.error().toStdString();
  ::close(fd);
  expected += dbf::kEndMark;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == expected);
}

TEST(DbfBlocks, ATableWrittenAcrossBlocksHoldsEveryByteItsCountAndItsEndMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("KEMCUST.DBF"));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  QByteArray expected = BuildEmptyTable({{QStringLiteral("C_NAME"), 'C', 332, 0}});
  dbf::BlockWriter out(fd);
  out.Add(expected.constData(), expected.size());
  // Records of an odd length, so that one of them straddles each block's end.
  const qint64 rl = 333;
  const qint64 records = 2 * dbf::kBlock / rl + 5;
  QByteArray rec(rl, ' ');
  for (qint64 r = 0; r < records; ++r) {
    rec.replace(1, 8, QByteArray::number(r).rightJustified(8, '0'));
    out.Add(rec.constData(), rl);
    expected += rec;
  }
  out.EndMark();
  out.PutCount(quint32(records));
  ASSERT_TRUE(out.Finish(true)) << out.error().toStdString();
  expected += dbf::kEndMark;
  dbf::PutCount(expected.data(), quint32(records));
  // Read back past the end: as many bytes as the file holds.
  QByteArray back(expected.size() + 100, '\0');
  QString why;
  EXPECT_EQ(dbf::ReadAt(fd, 0, back.data(), back.size(), &why), expected.size());
  back.resize(expected.size());
  EXPECT_TRUE(back == expected);
  ::close(fd);

  dbf::BlockWriter closed(-1);
  closed.Add("x", 1);
  EXPECT_FALSE(closed.Finish(false));
  EXPECT_FALSE(closed.error().isEmpty());
}

TEST(DbfBlocks, RoomFilledInPlaceAndPiecesLyingApartReachTheFileInTheirOrder) {
  // Room across block ends, then more pieces than one system call takes
  // (empty ones among them) after bytes still gathered, then room again;
  // over the few MB after which the file goes to the disk as it is written.
  std::mt19937 random(5);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("T.DBF"));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  dbf::BlockWriter out(fd);
  out.WriteBehind();
  QByteArray expected;
  auto fillRoom = [&](qint64 count, qint64 rl) {
    for (qint64 r = 0; r < count; ++r) {
      char* at = out.Room(rl);
      for (qint64 i = 0; i < rl; ++i) at[i] = char('a' + random() % 26);
      expected.append(at, rl);
    }
  };
  out.Add("HEAD", 4);
  expected += "HEAD";
  fillRoom(3 * dbf::kBlock / 333 + 7, 333);
  QByteArray source(9 << 20, Qt::Uninitialized);
  for (char& c : source) c = char('A' + random() % 26);
  std::vector<iovec> pieces;
  for (qint64 at = 0; at + 4000 <= source.size(); at += 4000) {
    const size_t n = pieces.size() % 97 == 3 ? 0 : 1000 + size_t(random() % 3000);
    pieces.push_back({source.data() + at, n});
    expected.append(source.constData() + at, qsizetype(n));
  }
  ASSERT_GT(pieces.size(), size_t(IOV_MAX));
  out.AddPieces(pieces.data(), int(pieces.size()));
  fillRoom(5, 1001);
  out.EndMark();
  ASSERT_TRUE(out.Finish(false)) << out.error().toStdString();
  ::close(fd);
  expected += dbf::kEndMark;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == expected);
}

TEST(DbfHeader, FieldsFollowOneAnotherUpTo255AndRecordOneFollowsTheLongerHeader) {
  QList<DbfFieldDef> fields;
  for (int k = 0; k < 255; ++k) fields.append({QStringLiteral("F%1").arg(k), 'C', 1 + k % 3, 0});
  QByteArray bytes = BuildEmptyTable(fields);
  dbf::Header h;
  ASSERT_EQ(dbf::Parse(bytes.constData(), bytes.size(), &h), dbf::Damage::None);
  ASSERT_EQ(h.fields.size(), 255);
  int at = 1;
  for (const dbf::Field& f : h.fields) {
    EXPECT_EQ(f.at, at);
    at += f.length;
  }
  EXPECT_EQ(h.fieldBytes + 1, at);
  EXPECT_EQ(h.PlainLength(), bytes.size());
  // A 256th descriptor where the terminator belongs.
  QByteArray more = bytes;
  more.insert(bytes.size() - 1, QByteArray(32, 'G'));
  EXPECT_EQ(dbf::Parse(more.constData(), more.size(), &h), dbf::Damage::TooManyFields);

  // Another program's bytes after the terminator: record 1 starts after the
  // stated header, and where the file is cut is counted from there.
  QByteArray one = BuildEmptyTable({{QStringLiteral("C_NAME"), 'C', 9, 0}});
  const int stated = int(one.size()) + 7;
  dbf::PutLE(one.data() + 8, quint32(stated), 2);
  one += QByteArray(7, '\0') + QByteArray(" ALPHA    ") + QByteArray(4, ' ');
  dbf::PutCount(one.data(), 1);
  QString why;
  ASSERT_TRUE(dbf::ReadTable(one, &h, &why)) << why.toStdString();
  EXPECT_EQ(h.FlagStart(), stated);
  EXPECT_EQ(h.CountedEnd(), stated + 10);
  dbf::PutCount(one.data(), 2);
  EXPECT_FALSE(dbf::ReadTable(one, &h, &why));
  EXPECT_EQ(why, "the table is cut: its header counts 2 records, and the file ends after 4 of the 10 bytes of record 2");
}

// A file another program shortens while it is mapped for reading: the
// reads past its new end find zero bytes instead of ending the program,
// the mapping says it was cut, and a second mapping beside it is not.
TEST(ReadMapping, AFileShortenedWhileMappedReadsAsZerosAndSaysSo) {
  QTemporaryDir dir;
  const long page = ::sysconf(_SC_PAGESIZE);
  const QByteArray bytes(4 * page, 'x');
  const QString path = dir.path() + "/t.dbf", other = dir.path() + "/u.dbf";
  for (const QString& p : {path, other}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
  const int otherFd = ::open(QFile::encodeName(other).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_GE(otherFd, 0);
  {
    dbf::ReadMapping m, beside;
    ASSERT_TRUE(m.Map(fd, bytes.size()));
    ASSERT_TRUE(beside.Map(otherFd, bytes.size()));
    EXPECT_EQ(m.data()[3 * page], 'x');
    EXPECT_FALSE(m.Cut());
    ASSERT_EQ(::ftruncate(fd, page), 0);
    EXPECT_EQ(m.data()[page - 1], 'x');
    const volatile char* past = m.data() + 2 * page + 5;
    EXPECT_EQ(*past, '\0');
    EXPECT_EQ(m.data()[4 * page - 1], '\0');
    EXPECT_TRUE(m.Cut());
    EXPECT_EQ(beside.data()[4 * page - 1], 'x');
    EXPECT_FALSE(beside.Cut());
  }
  ::close(fd);
  ::close(otherFd);
}

// A table's bytes are had whole, or as far as the caller asks with the
// file's true size; a folder or a missing name is no table, and a write
// that cannot be made leaves no file behind.
TEST(DbfFile, ReadsWhatIsThereRefusesWhatIsNoFileAndLeavesNoHalfWrite) {
  QTemporaryDir dir;
  const QString table = dir.path() + "/T.DBF";
  const QByteArray bytes = BuildEmptyTable({{"C_CODE", 'C', 6, 0}}) + QByteArray(7, ' ') + dbf::kEndMark;
  QString why;
  ASSERT_TRUE(dbf::WriteFile(table, bytes, &why)) << why.toStdString();

  QByteArray got;
  qint64 size = 0;
  ASSERT_TRUE(dbf::ReadFile(table, &got, &why));
  EXPECT_EQ(got, bytes);
  ASSERT_TRUE(dbf::ReadStart(table, 4, &got, &size, &why));
  EXPECT_EQ(got, bytes.left(4));
  EXPECT_EQ(size, bytes.size());
  ASSERT_TRUE(dbf::ReadStart(table, dbf::kMaxPlainHeader, &got, &size, &why));
  EXPECT_EQ(got, bytes);

  for (const QString& no : {dir.path(), dir.path() + "/NONE.DBF"}) {
    why.clear();
    EXPECT_FALSE(dbf::ReadFile(no, &got, &why)) << no.toStdString();
    EXPECT_FALSE(dbf::ReadStart(no, 32, &got, &size, &why)) << no.toStdString();
    EXPECT_FALSE(why.isEmpty());
  }
  const QString nowhere = dir.path() + "/no folder/T.DBF";
  EXPECT_FALSE(dbf::WriteFile(nowhere, bytes, &why));
  EXPECT_FALSE(QFile::exists(nowhere));
}
