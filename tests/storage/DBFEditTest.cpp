#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <tuple>

#include "DbfFixture.h"
#include "FileSizeLimit.h"
#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "runtime/Ansi.h"
#include "dbf/DbfHeader.h"
#include "dbf/DiskRefusal.h"
#include "runtime/FileLock.h"
#include "runtime/FileNumbers.h"
#include "storage/DBFEdit.h"
#include "storage/NumberAsItStands.h"
#include "storage/TableTail.h"
#include "storage/Trace.h"

namespace {

std::string Show(const QByteArray& b) { return b.toHex(' ').toStdString(); }

// A program folder with one table written in DBFFiles.
struct TableFile {
  ProgramFolder pf{false};
  QString path;
  explicit TableFile(const QByteArray& bytes, const QString& name = QStringLiteral("KEMCUST.DBF")) {
    QDir().mkpath(pf.file(QStringLiteral("DBFFiles")));
    path = pf.file(QStringLiteral("DBFFiles/") + name);
    EXPECT_TRUE(WriteAll(path, bytes));
  }
  ~TableFile() { filenumbers::CloseAll(); }
  QByteArray bytes() const { return ReadAll(path); }
};

const QList<QByteArray> kThree = {Rec(' ', {"ALPHA", "A1", "1.5", "20030805"}),
                                  Rec(' ', {"BETA", "B2", "20", "20040101"}),
                                  Rec(' ', {"GAMMA", "C3", "-3", ""})};

}  // namespace

TEST(DBFEdit, OpensATableAndDescribesItsFields) {
  TableFile t(Table(kThree, "\x1a"), QStringLiteral("kemcust.dbf"));
  DBFEdit db;
  const QString asked = t.pf.file(QStringLiteral("DBFFiles/KEMCUST.DBF"));
  ASSERT_TRUE(db.FileOpen(asked)) << db.LastError().toStdString();
  EXPECT_EQ(basCommon::TraceRing[0], QStringLiteral("DBFEdit:FileOpen ") + asked);
  EXPECT_EQ(db.NoFields(), 4);
  EXPECT_EQ(db.NoRecords, 3);
  EXPECT_EQ(db.View().RecordLength(), 33);
  EXPECT_EQ(db.RecordNumber(), 0);
  // The zero bytes that fill the name area stay part of the name.
  EXPECT_EQ(db.FieldName(1), QStringLiteral("C_SEARCH") + QString(3, QChar(0)));
  EXPECT_EQ(db.FieldLength(1), "10");
  EXPECT_EQ(db.FieldLength(0), "2");
  EXPECT_EQ(db.GetFieldType(4), "D");
  EXPECT_EQ(db.GetData(1).toString(), QString(10, ' ')) << "the buffer is blank until Go";
  ASSERT_TRUE(db.Go(2));
  EXPECT_EQ(db.GetData("C_SEARCH").toString(), "BETA      ");
  // A name taken from FieldName selects exactly that field again.
  EXPECT_EQ(db.GetData(db.FieldName(2)).toString(), "B2    ");
  db.FileClose();
  EXPECT_EQ(basCommon::TraceRing[0], "DBFEdit:FileClose");
  EXPECT_FALSE(db.IsOpen());
}

TEST(DBFEdit, GivesTheTypeLetterAsTheHeaderStoresIt) {
  QByteArray bytes = Table(kThree, "\x1a");
  bytes[32 + 2 * 32 + 11] = 'n';  // field 3's type in lower case, as some programs write it
  TableFile t(bytes);
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path)) << db.LastError().toStdString();
  EXPECT_EQ(db.GetFieldType(3), "n");
  EXPECT_EQ(db.View().Type(3), 'N') << "the engines read it in upper case";
  EXPECT_EQ(db.GetFieldType(0), QString());
  EXPECT_EQ(db.FieldName(0), QString());
  db.FileClose();
}

TEST(DBFEdit, FieldLookupByNumberOrNamePrefix) {
  TableFile t(Table(kThree));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  db.Go(1);
  const struct {
    QVariant field;
    QVariant expected;  // invalid: absent
  } cases[] = {
      {"C_", "ALPHA     "},           {"", "ALPHA     "},       {"3", "1.5     "},
      {3, "1.5     "},                {2.6, "1.5     "},        {" c_code ", "A1    "},
      {"C_D", "20030805"},            {"C_CODEX", QVariant()},  {"I_BARCODE2", QVariant()},
      {0, QVariant()},                {-1, QVariant()},         {QVariant(), QVariant()},
  };
  for (const auto& c : cases) {
    const QVariant got = db.GetData(c.field);
    EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.field.toString().toStdString();
    EXPECT_EQ(got.toString(), c.expected.toString()) << c.field.toString().toStdString();
  }
  EXPECT_TRUE(db.LastError().isEmpty());
  EXPECT_FALSE(db.GetData(5).isValid());
  EXPECT_FALSE(db.LastError().isEmpty()) << "a number beyond the fields is an error";
}

TEST(DBFEdit, WriteDataFormatsByFieldType) {
  const struct {
    const char* field;
    QVariant value;
    QByteArray stored;
  } cases[] = {
      {"C_SEARCH", "ABCDEFGHIJKL", "ABCDEFGHIJ"},
      {"C_SEARCH", "ab", "ab        "},
      {"C_SEARCH", QDate(2003, 8, 5), "8/5/2003  "},
      {"C_AMT", 5, "5       "},
      {"C_AMT", -1.5, "-1.5    "},
      {"C_AMT", "", "        "},
      {"C_AMT", QVariant(), "        "},
      {"C_DATE", QDate(2003, 8, 5), "20030805"},
      {"C_DATE", "20030805", "20030805"},
      {"C_DATE", "8/5/2003", "20030805"},
      {"C_DATE", "", "        "},
  };
  for (const auto& c : cases) {
    TableFile t(Table(kThree, "\x1a"));
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    db.Go(3);
    const QByteArray before = t.bytes();
    ASSERT_TRUE(db.WriteData(c.field, c.value));
    EXPECT_EQ(t.bytes(), before) << "nothing reaches the file before UpDate";
    ASSERT_TRUE(db.UpDate());
    db.WriteData("NOSUCHFIELD", "x");
    const QByteArray after = t.bytes();
    ASSERT_EQ(after.size(), before.size());
    QByteArray expected = before;
    int offset = 0;
    for (const auto& f : SmallFields()) {
      if (f.name == QLatin1String(c.field)) break;
      offset += f.length;
    }
    expected.replace(32 * 5 + 1 + 2 * 33 + 1 + offset, c.stored.size(), c.stored);
    EXPECT_EQ(Show(after), Show(expected)) << c.field << " <- " << c.value.toString().toStdString();
  }
}

// A numeric field (C_AMT, 8 characters, 2 decimals) takes a number whole
// or not at all: never a 0 for what is no number, never a cut number.
TEST(DBFEdit, ANumericFieldTakesANumberWholeOrRefusesIt) {
  const struct {
    QVariant value;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"1,234.50", "1234.50 "},   {"-12,345", "-12345  "},    {"1,234,567", "1234567 "},
      {" 12.5 ", "12.5    "},     {"12.500", "12.50   "},     {"5.000", "5.00    "},
      {"12345678", "12345678"},   {"123456.000", "123456  "}, {"12.345", "12.345  "},
      {"12345.100", "12345.10"},
      {"+3", "+3      "},         {".5", ".5      "},         {"1e3", "1000    "},
      {"   ", "        "},        {3.25, "3.25    "},         {-7, "-7      "},
      {"no number", nullptr},     {"1,5", nullptr},           {"1,23.4", nullptr},
      {"1.2.3", nullptr},         {",", nullptr},             {"1,2345", nullptr},
      {"12,34,567", nullptr},     {"1,234.5.6", nullptr},     {"$12", nullptr},
      {"123456789", nullptr},     {"1,234,567.5", nullptr},   {1e12, nullptr},
      {QDate(2003, 8, 5), nullptr},
  };
  for (const auto& c : cases) {
    const std::string what = c.value.toString().toStdString();
    TableFile t(Table(kThree));
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    ASSERT_TRUE(db.Go(2));
    const bool taken = db.WriteData("C_AMT", c.value);
    EXPECT_EQ(taken, c.stored != nullptr) << what;
    ASSERT_TRUE(db.UpDate());
    ASSERT_TRUE(db.Go(2));
    EXPECT_EQ(db.GetData("C_AMT").toString().toStdString(), c.stored ? c.stored : "20      ") << what;
    if (!c.stored) {
      EXPECT_TRUE(db.LastError().contains("C_AMT")) << db.LastError().toStdString();
      if (c.value.typeId() == QMetaType::QString) {
        EXPECT_TRUE(db.LastError().contains(c.value.toString().trimmed())) << db.LastError().toStdString();
      }
    }
    // The same text by field number takes the record-by-record path.
    if (c.value.typeId() == QMetaType::QString) {
      db.ClearError();
      EXPECT_EQ(db.WriteData(3, c.value.toString()), c.stored != nullptr) << what;
    }
  }
}

// A rewrite puts a field's own stored text back: numbers, blanks and what
// another program left there as they were, refusing only a cut.
// The bulk paths' test of a number that stores as it stands, which may
// read past the number, answers as the rule does for every width and
// decimal count, a zero at the end and a number longer than its vector.
TEST(DBFEdit, TheNumberTestThatReadsAheadAnswersAsTheRule) {
  std::mt19937 random(62);
  const char bytes[] = {'0', '0', '5', '9', '.', '-', '+', ' ', 'x'};
  for (int round = 0; round < 20000; ++round) {
    QByteArray t(int(random() % 21), '0');
    for (char& c : t) c = bytes[random() % (round % 2 ? 5 : sizeof bytes)];
    const int width = int(1 + random() % 20), decimals = int(random() % 5);
    const QByteArray room = t + QByteArray(16, '7');  // what is read ahead holds digits
    ASSERT_EQ(numberfit::StoresAsItStandsReadingAhead(room.constData(), t.size(), width, decimals),
              numberfit::StoresAsItStands(t.constData(), t.size(), width, decimals))
        << t.toStdString() << " in N " << width << "," << decimals;
  }
}

TEST(DBFEdit, CarryDataPutsAStoredNumberBackAsItWas) {
  TableFile t(Table(kThree));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  ASSERT_TRUE(db.Go(1));
  const struct {
    const char* text;
    const char* stored;  // nullptr: refused
  } cases[] = {{"", "        "},      {"12.345", "12.345  "}, {"abc", "abc     "},
               {"1e5", "1e5     "},   {"123456789", nullptr}};
  for (const auto& c : cases) {
    db.ClearError();
    EXPECT_EQ(db.CarryData(3, QString::fromLatin1(c.text)), c.stored != nullptr) << c.text;
    EXPECT_EQ(db.GetData(3).toString().toStdString(), c.stored ? c.stored : "1e5     ") << c.text;
  }
  ASSERT_TRUE(db.CarryData(1, "ABCDEFGHIJKL"));
  EXPECT_EQ(db.GetData(1).toString(), "ABCDEFGHIJ") << "text fields as WriteData";
}

TEST(DBFEdit, GoCodesAtBothEnds) {
  TableFile t(Table(kThree));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  const struct {
    qint32 from, code, current;
  } cases[] = {{2, 1, 1},  {2, -1, 1}, {2, -2, 3}, {2, -3, 1}, {2, -4, 3}, {1, -3, 1},
               {3, -4, 3}, {2, 0, 2},  {2, 4, 2},  {2, -6, 2}, {2, -99, 2}};
  const char* names[] = {"", "ALPHA     ", "BETA      ", "GAMMA     "};
  for (const auto& c : cases) {
    ASSERT_TRUE(db.Go(c.from));
    db.WriteData(1, "changed");  // a move re-reads, an ignored code does not
    ASSERT_TRUE(db.Go(c.code));
    EXPECT_EQ(db.RecordNumber(), c.current) << c.from << " " << c.code;
    const bool moved = c.code == -1 || c.code == -2 || c.code == -3 || c.code == -4 || c.code == 1;
    EXPECT_EQ(db.GetData(1).toString(), moved ? names[c.current] : "changed   ") << c.from << " " << c.code;
  }
  // A loop of NoRecords steps after Go(-1) visits every record once.
  QStringList seen;
  db.Go(-1);
  for (int i = 0; i < db.NoRecords; ++i) {
    seen << db.GetData("C_CODE").toString().trimmed();
    db.Go(-4);
  }
  EXPECT_EQ(seen, QStringList({"A1", "B2", "C3"}));
}

TEST(DBFEdit, AppendIdiomByteForByte) {
  const QByteArray newData = Rec(' ', {"NEW", "N1", "7", "20240229"}).mid(1);
  const QByteArray oneRec = Rec(' ', {"ALPHA", "A1"});
  QByteArray packedEmpty = Table({});  // a table packed while it had no records
  QByteArray allDeletedPacked = Table({}, " ");
  const struct {
    const char* name;
    QByteArray table;
    bool idiom;  // Go(-2) and KillEOFFlag first; otherwise Go(-5) alone
    QByteArray expected;
  } cases[] = {
      // Every appended record gets a live flag and the file ends with the mark.
      {"end mark, idiom", Table({oneRec}, "\x1a"), true, Table({oneRec, ' ' + newData}, "\x1a")},
      {"end mark, Go(-5) alone", Table({oneRec}, "\x1a"), false, Table({oneRec, ' ' + newData}, "\x1a")},
      {"header only, Go(-5) alone", packedEmpty, false, Table({' ' + newData}, "\x1a")},
      {"header only, idiom", packedEmpty, true, Table({' ' + newData}, "\x1a")},
      {"packed to 0, Go(-5) alone", allDeletedPacked, false, Table({' ' + newData}, "\x1a")},
      {"no end mark", Table({oneRec}), false, Table({oneRec, ' ' + newData}, "\x1a")},
  };
  // The bulk append in one write (BlankRecord, AppendRecord) leaves the same bytes.
  for (const bool oneWrite : {false, true})
  for (const auto& c : cases) {
    SCOPED_TRACE(oneWrite ? "one write" : "Go(-5) and UpDate");
    TableFile t(c.table);
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    if (c.idiom) {
      ASSERT_TRUE(db.Go(-2));
      ASSERT_TRUE(db.KillEOFFlag());
    }
    if (oneWrite) {
      db.BlankRecord();
    } else {
      ASSERT_TRUE(db.Go(-5));
      EXPECT_EQ(db.RecordNumber(), db.NoRecords);
    }
    db.WriteData("C_SEARCH", "NEW");
    db.WriteData("C_CODE", "N1");
    db.WriteData("C_AMT", 7);
    db.WriteData("C_DATE", QDate(2024, 2, 29));
    if (oneWrite) {
      const qint32 before = db.NoRecords;
      ASSERT_TRUE(db.AppendRecord());
      EXPECT_EQ(db.NoRecords, before + 1);
      EXPECT_EQ(db.RecordNumber(), db.NoRecords);
    } else {
      ASSERT_TRUE(db.UpDate());
    }
    db.FileClose();
    EXPECT_EQ(Show(t.bytes()), Show(c.expected)) << c.name;
    // Every appended record reads back and survives a pack: only "*" deletes.
    ASSERT_TRUE(db.FileOpen(t.path));
    db.Go(-2);
    EXPECT_EQ(db.GetData("C_CODE").toString(), "N1    ") << c.name;
    const qint32 count = db.NoRecords;
    ASSERT_TRUE(db.ReIndex(t.path)) << db.LastError().toStdString();
    ASSERT_TRUE(db.FileOpen(t.path));
    EXPECT_EQ(db.NoRecords, count) << c.name;
  }
}

// A block of records appended at once writes what the same records
// appended one at a time write, whatever follows the last record.
TEST(DBFEdit, AppendRecordsWritesWhatOneAtATimeWrites) {
  const struct {
    const char* name;
    QByteArray table;
  } cases[] = {{"end mark", Table(kThree, "\x1a")},
               {"no end mark", Table(kThree)},
               {"header only", Table({})},
               {"a piece of a record beyond the count", Table(kThree, kThree[0].left(9))}};
  const QList<QByteArray> added = {Rec(' ', {"NEW1", "N1", "7", "20240229"}).mid(1),
                                   Rec(' ', {"NEW2", "N2", "", ""}).mid(1),
                                   Rec(' ', {"NEW3", "N3", "-1.5", "20000101"}).mid(1)};
  for (const auto& c : cases) {
    TableFile one(c.table), block(c.table);
    DBFEdit a, b;
    ASSERT_TRUE(a.FileOpen(one.path) && b.FileOpen(block.path)) << c.name;
    a.Go(-2);
    a.KillEOFFlag();
    for (const QByteArray& r : added) {
      ASSERT_TRUE(a.Go(-5));
      std::copy(r.begin(), r.end(), a.RecordBytes());
      ASSERT_TRUE(a.UpDate());
    }
    b.Go(-2);
    b.KillEOFFlag();
    ASSERT_TRUE(b.AppendRecords(added.join().constData(), qint32(added.size()))) << b.LastError().toStdString();
    EXPECT_EQ(b.NoRecords, a.NoRecords) << c.name;
    EXPECT_EQ(b.RecordNumber(), a.RecordNumber()) << c.name;
    EXPECT_EQ(b.GetData("C_CODE").toString(), "N3    ") << c.name;
    a.FileClose();
    b.FileClose();
    EXPECT_EQ(Show(block.bytes()), Show(one.bytes())) << c.name;
  }
}

// A block of stored records large enough to go to the file at once,
// between appends that are gathered, with a read of the file's end before
// it and of its records after: the same file as one record at a time, and
// every read gives what was appended.
TEST(DBFEdit, ALargeBlockBetweenGatheredAppendsKeepsTheOrderAndReadsBack) {
  TableFile one(Table(kThree, "\x1a")), mixed(Table(kThree, "\x1a"));
  const qint32 big = qint32(dbf::kBlock / 33);
  auto record = [](qint32 i) { return Rec(' ', {"S" + QByteArray::number(i), QByteArray::number(i % 100000)}); };
  auto put = [&](DBFEdit& t, qint32 i) {
    const QByteArray r = record(i);
    std::copy(r.begin() + 1, r.end(), t.RecordBytes());
    return t.AppendRecord();
  };
  DBFEdit a, b;
  ASSERT_TRUE(a.FileOpen(one.path) && b.FileOpen(mixed.path));
  qint32 next = 0;
  for (; next < big + 40; ++next) ASSERT_TRUE(put(a, next));
  for (qint32 i = 0; i < 20; ++i) ASSERT_TRUE(put(b, i));
  ASSERT_TRUE(b.Go(3 + 20));  // read ahead over the end mark
  QByteArray stored;
  for (qint32 i = 20; i < 20 + big; ++i) stored += record(i);
  stored += ' ';
  ASSERT_TRUE(b.AppendStoredRecords(stored.data(), big)) << b.LastError().toStdString();
  for (qint32 i = 20 + big; i < next; ++i) ASSERT_TRUE(put(b, i));
  for (const qint32 i : {20, 21, 20 + big / 2, 19 + big, 20 + big, next - 1}) {
    ASSERT_TRUE(b.Go(4 + i)) << i;
    EXPECT_EQ(b.GetData("C_SEARCH").toString().trimmed(), QStringLiteral("S%1").arg(i));
  }
  EXPECT_EQ(b.NoRecords, a.NoRecords);
  a.FileClose();
  b.FileClose();
  EXPECT_EQ(mixed.bytes(), one.bytes());
}

TEST(DBFEdit, PackKeepsAllButStarFlags) {
  auto r = [](char flag, const char* code) { return Rec(flag, {"S", code}); };
  auto kept = [&](const char* code) { return r(' ', code); };
  const struct {
    const char* name;
    QByteArray table;
    QByteArray expected;
  } cases[] = {
      {"mixed flags, last kept", Table({r(' ', "1"), r('*', "2"), r('\x1a', "3"), r('\0', "4"), r(' ', "5")}, "\x1a"),
       Table({kept("1"), kept("3"), kept("4"), kept("5")}, "\x1a")},
      {"last deleted", Table({r(' ', "1"), r('*', "2")}, "\x1a"), Table({kept("1")}, "\x1a")},
      {"deleted between kept", Table({r(' ', "1"), r('*', "2"), r(' ', "3")}), Table({kept("1"), kept("3")}, "\x1a")},
      {"all deleted", Table({r('*', "1"), r('*', "2")}, "\x1a"), Table({}, "\x1a")},
      {"empty table", Table({}), Table({}, "\x1a")},
  };
  for (const auto& c : cases) {
    TableFile t(c.table);
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    ASSERT_TRUE(db.ReIndex(t.path)) << db.LastError().toStdString();
    EXPECT_EQ(basCommon::TraceRing[1], QStringLiteral("DBFEdit:ReIndex ") + t.path);
    EXPECT_FALSE(db.IsOpen()) << "the pack leaves the instance closed";
    EXPECT_EQ(Show(t.bytes()), Show(c.expected)) << c.name;
    EXPECT_FALSE(QFile::exists(t.pf.file(QStringLiteral("DBFFiles/KEMCUST.idx"))));
  }
}

TEST(DBFEdit, PackOfATableOfManyBlocksKeepsEveryKeptRecordInOrder) {
  // Enough records of 33 bytes to fill several read runs, flags of every
  // kind, and runs that begin and end with deleted records.
  const char flags[] = {' ', '*', '\0', '\x1a', ' ', ' ', '*', ' ', '*', '*', ' '};
  QList<QByteArray> records, kept;
  for (int r = 0; r < 100000; ++r) {
    const char flag = flags[r % 11];
    const QByteArray code = QByteArray::number(r);
    records << Rec(flag, {"S" + code, code});
    if (flag != '*') kept << Rec(' ', {"S" + code, code});
  }
  TableFile t(Table(records, "\x1a"));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  ASSERT_TRUE(db.ReIndex(t.path)) << db.LastError().toStdString();
  EXPECT_TRUE(t.bytes() == Table(kept, "\x1a"));
}

namespace {

// Records 1 to n, each with "S<number>" and its number in the two fields.
QList<QByteArray> NumberedRecords(int n) {
  QList<QByteArray> records;
  for (int r = 1; r <= n; ++r) records << Rec(' ', {"S" + QByteArray::number(r), QByteArray::number(r)});
  return records;
}

// The i-th record number (from 1) of a walk that visits each of n records
// once, far from the last (a prime stride; n not its multiple).
qint32 Scattered(qint64 i, qint64 n) { return qint32((i * 7919) % n) + 1; }

}  // namespace

// Records visited in a scattered order (as a sorted grid reads them), then
// backwards, by strides, and in order again, over a table of many blocks
// without an end mark and a change another instance writes midway: each
// reads as the file holds it.
TEST(DBFEdit, RecordsReadInAnyOrderAreTheStoredRecords) {
  constexpr int kRecords = 20000;
  QList<QByteArray> records = NumberedRecords(kRecords);
  TableFile t(Table(records));
  DBFEdit a, b;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(b.FileOpen(t.path));
  QList<qint32> walk;
  for (int i = 0; i < kRecords; ++i) walk << Scattered(i, kRecords);
  for (qint32 r = kRecords; r >= 1; --r) walk << r;
  for (qint32 r = 1; r <= kRecords; r += 3) walk << r;
  for (qint32 r = 1; r <= kRecords; ++r) walk << r;
  for (int i = 0; i < walk.size(); ++i) {
    const qint32 r = walk[i];
    if (i == kRecords / 2 || i == kRecords * 2 + 100) {
      ASSERT_TRUE(b.Go(r));
      b.WriteData("C_CODE", "B" + QString::number(i));
      ASSERT_TRUE(b.UpDate());
      records[r - 1] = Rec(' ', {"S" + QByteArray::number(r), "B" + QByteArray::number(i)});
    }
    ASSERT_TRUE(a.Go(r));
    ASSERT_EQ(a.FieldBytes(1).toByteArray() + a.FieldBytes(2).toByteArray(), records[r - 1].mid(1, 16))
        << i << " " << r;
  }
}

// Records read in some other order than the file's (each a jump from the
// last), with records appended since: a few, then more than the table held.
TEST(DBFEdit, RecordsReadInAnyOrderTakeInTheRecordsAppendedSince) {
  QList<QByteArray> records = NumberedRecords(2000);
  TableFile t(Table(records, "\x1a"));
  DBFEdit a;
  ASSERT_TRUE(a.FileOpen(t.path));
  const auto walk = [&](int added) {
    const qint32 n = a.NoRecords;
    ASSERT_EQ(n, records.size());
    for (qint32 i = 0; i < n; ++i) {
      const qint32 r = Scattered(i, n);
      ASSERT_TRUE(a.Go(r));
      ASSERT_EQ(QByteArray(a.RecordBytes(), 32), records[r - 1].mid(1)) << added << " " << r;
    }
  };
  walk(0);
  for (int added : {10, 2500}) {
    for (int i = 0; i < added; ++i) {
      const QByteArray code = "A" + QByteArray::number(records.size());
      ASSERT_TRUE(a.Go(-5));
      a.WriteData("C_CODE", QString::fromLatin1(code));
      ASSERT_TRUE(a.UpDate());
      records << Rec(' ', {"", code});
    }
    walk(added);
  }
}

// Another program cuts the table short in the middle of a record while its
// records are read in some other order than the file's: the records it
// still holds read as stored, the cut one as far as it is held, the rest
// (in the page of the cut and past it) as blanks, and the program goes on.
TEST(DBFEdit, RecordsReadInAnyOrderOfATableAnotherProgramShortenedAreWhatIsLeft) {
  QList<QByteArray> records = NumberedRecords(2000);
  TableFile t(Table(records, "\x1a"));
  const QByteArray stored = t.bytes();
  DBFEdit a;
  ASSERT_TRUE(a.FileOpen(t.path));
  for (qint32 i = 0; i < 500; ++i) ASSERT_TRUE(a.Go(Scattered(i, 2000)));
  const qint64 flags = 32 * 5 + 1, cut = flags + 1000 * 33 + 12;  // record 1001 ends within its second field
  {
    QFile other(t.path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.resize(cut));
  }
  const QByteArray left = stored.left(cut).leftJustified(stored.size(), ' ');
  QList<qint32> order{5, 1003, 1001, 999, 1600};  // the page of the cut first, then pages past it
  for (qint32 i = 0; i < 2000; ++i) order << Scattered(i, 2000);
  for (const qint32 r : order) {
    ASSERT_TRUE(a.Go(r));
    ASSERT_EQ(QByteArray(a.RecordBytes(), 32), left.mid(flags + qint64(r - 1) * 33 + 1, 32)) << r;
  }
}

// Another program adds a record to a table that is open here, and the
// open instance reads on past what it had read ahead: an instance opening
// the table afterwards still counts and reads the new record.
TEST(DBFEdit, AnOpenAfterAnotherProgramAppendedSeesTheRecordThoughTheTableWasReadSince) {
  QList<QByteArray> records = NumberedRecords(2000);
  TableFile t(Table(records, "\x1a"));
  DBFEdit a;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(a.Go(1));
  records << Rec(' ', {"DELTA", "D4"});
  ASSERT_TRUE(WriteAll(t.path, Table(records, "\x1a")));
  ASSERT_TRUE(a.Go(1990));
  DBFEdit b;
  ASSERT_TRUE(b.FileOpen(t.path));
  EXPECT_EQ(b.NoRecords, 2001);
  ASSERT_TRUE(b.Go(2001));
  EXPECT_EQ(b.GetData("C_SEARCH").toString().trimmed(), "DELTA");
}

TEST(DBFEdit, FieldBytesAreTheStoredBytesOfTheCurrentRecord) {
  TableFile t(Table({Rec(' ', {"ALPHA", "A1"}), Rec(' ', {"\x80\xe9T\x9f", "B2"})}));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  ASSERT_TRUE(db.Go(2));
  EXPECT_EQ(db.FieldBytes(1), QByteArrayView("\x80\xe9T\x9f      "));
  EXPECT_EQ(db.FieldBytes(2), QByteArrayView("B2    "));
  EXPECT_EQ(ansi::Decode(db.FieldBytes(1).toByteArray()), db.GetData(1).toString());
  EXPECT_TRUE(db.FieldBytes(0).isEmpty());
  EXPECT_TRUE(db.FieldBytes(5).isEmpty());
}

// Every byte value at every place of fields of every width and kind, as
// text: Latin-1 but for the Windows letters of 0x80 to 0x9F (the five
// unassigned ones stay the control of the same value), the full width,
// blanks and zero bytes kept. Over a deleted record, a last record the file
// holds only part of, and records changed through the buffer and by another
// instance.
TEST(DBFEdit, GetDataDecodesEveryByteOfEveryFieldAsStored) {
  static const QString windows = QString::fromUtf8(
      "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f"
      "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178");
  const auto text = [](QByteArrayView bytes) {
    QString s;
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      s += b >= 0x80 && b < 0xA0 ? windows[b - 0x80] : QChar(char16_t(b));
    }
    return s;
  };
  QList<DbfFieldDef> fields;
  // No width 0: a field of length 0 is refused with its table.
  for (int w : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 255}) fields.append({QStringLiteral("C%1").arg(w), 'C', w, 0});
  fields += {{"N_AMT", 'N', 10, 2}, {"D_DATE", 'D', 8, 0}, {"L_FLAG", 'L', 1, 0}, {"M_NOTE", 'M', 10, 0}};
  int width = 0;
  for (const DbfFieldDef& f : fields) width += f.length;
  // Record r holds byte r + i at place i of its data.
  const auto data = [&](int r) {
    QByteArray d(width, ' ');
    for (int i = 0; i < width; ++i) d[i] = char((r + i) & 0xFF);
    return d;
  };
  constexpr int kRecords = 256;
  QByteArray bytes = BuildEmptyTable(fields);
  SetCount(bytes, kRecords);
  for (int r = 0; r < kRecords; ++r) bytes += (r == 3 ? '*' : ' ') + data(r);
  TableFile t(bytes);
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path)) << db.LastError().toStdString();
  ASSERT_EQ(db.NoFields(), fields.size());
  const auto expectRecord = [&](const QByteArray& d, const char* what) {
    for (int k = 1, at = 0; k <= db.NoFields(); at += fields[k - 1].length, ++k) {
      const QVariant v = db.GetData(k);
      ASSERT_EQ(v.typeId(), QMetaType::QString) << what << " field " << k;
      EXPECT_EQ(v.toString(), text(QByteArrayView(d).sliced(at, fields[k - 1].length)))
          << what << " field " << k;
      EXPECT_FALSE(v.toString().isNull()) << what << " field " << k;
    }
  };
  for (int r = 1; r <= kRecords; ++r) {
    ASSERT_TRUE(r == 1 ? db.Go(-1) : db.Go(-4));
    expectRecord(data(r - 1), qPrintable(QStringLiteral("record %1").arg(r)));
  }
  // The other ways to name a field read the same; none beyond the fields.
  EXPECT_EQ(db.GetData(QVariant(12)), db.GetData(12));
  EXPECT_EQ(db.GetData(QStringLiteral("C255")).toString(), db.GetData(12).toString());
  EXPECT_EQ(db.GetData(QVariant(QStringLiteral("13"))).toString(), db.GetData(13).toString());
  EXPECT_FALSE(db.GetData(0).isValid());
  EXPECT_FALSE(db.GetData(db.NoFields() + 1).isValid());
  db.ClearError();

  // A change to the buffer reads back at once, and reaches another
  // instance when it reads the record again.
  DBFEdit other;
  ASSERT_TRUE(other.FileOpen(t.path));
  ASSERT_TRUE(db.Go(10));
  ASSERT_TRUE(other.Go(10));
  const QByteArray changed = data(0x80).replace(0, 3, QByteArray("\0\x9f ", 3));
  std::copy(changed.begin(), changed.end(), other.RecordBytes());
  expectRecord(data(9), "before the update");
  ASSERT_TRUE(other.UpDate());
  ASSERT_TRUE(db.Go(10));
  expectRecord(changed, "changed by another instance");
  ASSERT_TRUE(db.WriteData(13, QStringLiteral("12.5")));
  EXPECT_EQ(db.GetData(13).toString(), "12.5      ");
}

// Texts read from a record are the caller's own, however a faster read may
// come to make them: kept past the next read, changed, or read from a copy
// of the table object, each stays the text it was read as, ends in a zero,
// and no read after it sees its change.
TEST(DBFEdit, TextsKeptFromARecordStayAsTheyWereRead) {
  const QList<DbfFieldDef> fields = SmallFields();
  QList<QByteArray> records;
  for (int r = 0; r < 3000; ++r)
    records << Rec(' ', {"N" + QByteArray::number(r), "\xe9" + QByteArray::number(r % 7), QByteArray::number(r), "20030805"});
  TableFile t(Table(records));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  const auto want = [&](int r, int k) {
    const QByteArray& rec = records[r - 1];
    int at = 1;
    for (int i = 1; i < k; ++i) at += fields[i - 1].length;
    return ansi::Decode(rec.mid(at, fields[k - 1].length));
  };
  ASSERT_TRUE(db.Go(1));
  QString first = db.GetData(1).toString();
  QString code = db.GetData(2).toString();
  const QString date = db.GetData(4).toString();
  EXPECT_EQ(first.utf16()[first.size()], 0);
  EXPECT_EQ(code.utf16()[code.size()], 0);
  first += QStringLiteral("++");
  code[0] = QLatin1Char('X');
  EXPECT_EQ(db.GetData(1).toString(), want(1, 1));
  EXPECT_EQ(db.GetData(2).toString(), want(1, 2));
  EXPECT_EQ(db.GetData(3).toString(), want(1, 3));
  DBFEdit copy = db;
  EXPECT_EQ(copy.GetData(2).toString(), want(1, 2));
  // Every record after, some of them with a text kept over the next read.
  QList<QString> kept;
  for (int r = 2; r <= int(records.size()); ++r) {
    ASSERT_TRUE(db.Go(r));
    for (int k = 1; k <= 4; ++k) ASSERT_EQ(db.GetData(k).toString(), want(r, k)) << r << " " << k;
    if (r % 500 == 0 || r < 5) kept << db.GetData(3).toString();
  }
  EXPECT_EQ(first, want(1, 1) + QStringLiteral("++"));
  EXPECT_EQ(code, QLatin1Char('X') + want(1, 2).mid(1));
  EXPECT_EQ(date, want(1, 4));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kept[i], want(i + 2, 3));
  EXPECT_EQ(kept.back(), want(3000, 3));
  ASSERT_TRUE(copy.Go(7));
  EXPECT_EQ(copy.GetData(1).toString(), want(7, 1));
  EXPECT_EQ(db.GetData(1).toString(), want(3000, 1));
}

// Against a record read each: over runs of many blocks, records still
// gathered, a change written after the read ahead; the current record
// stays.
TEST(DBFEdit, ReadFieldBytesGivesWhatAReadOfEachRecordGives) {
  TableFile t(Table(kThree));
  DBFEdit a, b;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(b.FileOpen(t.path));
  ASSERT_TRUE(b.Go(1));  // read ahead before the change below
  ASSERT_TRUE(a.Go(1));
  a.WriteData("C_SEARCH", "CHANGED");
  ASSERT_TRUE(a.UpDate());
  ASSERT_TRUE(a.Go(-2));
  for (int i = 0; i < 70000; ++i) {
    ASSERT_TRUE(a.Go(-5));
    a.WriteData("C_CODE", QString::number(i * 7));
    ASSERT_TRUE(a.UpDate());
  }
  ASSERT_TRUE(a.Go(2));
  for (int k = 1; k <= a.NoFields(); ++k) {
    const int width = a.FieldWidth(k);
    QByteArray got(qsizetype(a.NoRecords) * width, '?');
    ASSERT_TRUE(a.ReadFieldBytes(k, 1, a.NoRecords, got.data())) << a.LastError().toStdString();
    DBFEdit c;
    ASSERT_TRUE(c.FileOpen(t.path));
    for (qint32 r = 1; r <= a.NoRecords; ++r) {
      ASSERT_TRUE(c.Go(r));
      ASSERT_EQ(got.mid(qsizetype(r - 1) * width, width), c.FieldBytes(k).toByteArray()) << k << " " << r;
    }
    c.FileClose();
  }
  EXPECT_EQ(a.RecordNumber(), 2);
  EXPECT_EQ(a.GetData(1).toString().trimmed(), "BETA");
  char one[10];
  ASSERT_TRUE(b.ReadFieldBytes(1, 1, 1, one));
  EXPECT_EQ(QByteArray(one, 10), "CHANGED   ");
  // Records or fields the table does not have fail and read nothing.
  for (const auto& [k, first, count] : {std::tuple{0, 1, 1}, {5, 1, 1}, {1, 0, 1}, {1, a.NoRecords, 2}, {1, 1, -1}}) {
    a.ClearError();
    EXPECT_FALSE(a.ReadFieldBytes(k, first, count, one)) << k << " " << first << " " << count;
    EXPECT_TRUE(a.LastError().contains(t.path));
  }
}

// Another program cuts the table short in the middle of a record, past
// its first pages: the records it still holds read as stored, the rest as
// blanks, and the program goes on.
TEST(DBFEdit, ReadFieldBytesOfATableAnotherProgramShortenedReadsWhatIsLeft) {
  QList<QByteArray> records;
  for (int i = 0; i < 400; ++i) records << Rec(' ', {"NAME", QByteArray::number(i)});
  TableFile t(Table(records, "\x1a"));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  const qint64 flags = 32 * 5 + 1;
  {
    QFile other(t.path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.resize(flags + 300 * 33 + 1 + 12));  // record 301 ends within its second field
  }
  QByteArray got(400 * 6, '?');
  ASSERT_TRUE(db.ReadFieldBytes(2, 1, 400, got.data())) << db.LastError().toStdString();
  for (int r = 1; r <= 400; ++r) {
    const QByteArray want = r <= 300 ? QByteArray::number(r - 1).leftJustified(6) : r == 301 ? "30    " : "      ";
    ASSERT_EQ(got.mid((r - 1) * 6, 6), want) << r;
  }
}

// Whole records, flag first, against a record read each: over runs of
// many blocks, records still gathered, a deleted record; the current
// record stays.
TEST(DBFEdit, ReadRecordsGivesEachRecordWithItsFlag) {
  TableFile t(Table({kThree[0], Rec('*', {"BETA", "B2", "20", "20040101"}), kThree[2]}));
  DBFEdit a;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(a.Go(-2));
  for (int i = 0; i < 40000; ++i) {
    ASSERT_TRUE(a.Go(-5));
    a.WriteData("C_CODE", QString::number(i * 7));
    ASSERT_TRUE(a.UpDate());
  }
  ASSERT_TRUE(a.Go(2));
  const qsizetype len = a.View().RecordLength();
  QByteArray got(a.NoRecords * len, '?');
  ASSERT_TRUE(a.ReadRecords(1, a.NoRecords, got.data())) << a.LastError().toStdString();
  DBFEdit c;
  ASSERT_TRUE(c.FileOpen(t.path));
  for (qint32 r = 1; r <= a.NoRecords; ++r) {
    ASSERT_TRUE(c.Go(r));
    const QByteArray want = QByteArray(1, r == 2 ? '*' : ' ') + QByteArray(c.RecordBytes(), len - 1);
    ASSERT_EQ(got.mid((r - 1) * len, len), want) << r;
  }
  c.FileClose();
  // A run from the middle.
  QByteArray two(2 * len, '?');
  ASSERT_TRUE(a.ReadRecords(2, 2, two.data()));
  EXPECT_EQ(two, got.mid(len, 2 * len));
  EXPECT_EQ(a.RecordNumber(), 2);
  EXPECT_EQ(a.GetData(1).toString().trimmed(), "BETA");
  // Records the table does not have fail.
  for (const auto& [first, count] : {std::pair{0, 1}, {a.NoRecords, 2}, {1, -1}}) {
    a.ClearError();
    EXPECT_FALSE(a.ReadRecords(first, count, two.data())) << first << " " << count;
    EXPECT_TRUE(a.LastError().contains(t.path));
  }
  EXPECT_TRUE(a.ReadRecords(1, 0, nullptr));
}

TEST(DBFEdit, EmptyingIdiomLeavesCountZeroAndTheEndMark) {
  TableFile t(Table(kThree, "\x1a"));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  db.Go(-1);
  for (int i = 0; i < db.NoRecords; ++i) {
    ASSERT_TRUE(db.DeleteRecord());
    db.Go(-4);
  }
  EXPECT_EQ(db.GetData(1).toString(), "GAMMA     ") << "deleted records stay readable";
  ASSERT_TRUE(db.ReIndex(t.path));
  EXPECT_EQ(Show(t.bytes()), Show(Table({}, "\x1a")));
}

TEST(DBFEdit, FailedPackKeepsTheTable) {
  TableFile t(Table(kThree, "\x1a"));
  const QByteArray before = t.bytes();
  // Something that is not ours stands where the work file would go.
  ASSERT_TRUE(QDir().mkpath(t.pf.file(QStringLiteral("DBFFiles/KEMCUST.idx"))));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  db.Go(1);
  db.DeleteRecord();
  const QByteArray flagged = t.bytes();
  EXPECT_FALSE(db.ReIndex(t.path));
  EXPECT_FALSE(db.LastError().isEmpty());
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(t.bytes(), flagged);
  EXPECT_TRUE(QFileInfo(t.pf.file(QStringLiteral("DBFFiles/KEMCUST.idx"))).isDir());

  // A path that is not the open table is refused before anything is written.
  TableFile other(before, QStringLiteral("KEMITEM.DBF"));
  ASSERT_TRUE(db.FileOpen(t.path));
  EXPECT_FALSE(db.ReIndex(other.path));
  EXPECT_EQ(other.bytes(), before);
  EXPECT_EQ(t.bytes(), flagged);
}

// Records beyond the count that the start would count in: a reader would
// pass over them and a rewrite drop them, so the table is refused as it is
// opened, and a sort or pack refuses them when another program writes
// them while it is open. What the start drops is passed over.
TEST(DBFEdit, RecordsBeyondTheCountAreRefusedAndAnUnfinishedRestPassedOver) {
  for (const qint32 count : {2, 0}) {
    QByteArray bytes = Table(kThree, "\x1a");
    SetCount(bytes, count);
    TableFile t(bytes);
    DBFEdit db;
    EXPECT_FALSE(db.FileOpen(t.path)) << count;
    EXPECT_EQ(db.LastError(), t.path + QStringLiteral(" is not a usable table: its file holds %1 records beyond the "
                                                      "%2 its header counts; it is left as it is so that none is lost")
                                          .arg(3 - count)
                                          .arg(count));
    EXPECT_EQ(t.bytes(), bytes) << count;
  }
  const QByteArray kBlank = Rec(' ', {});
  for (const QByteArray& rest : {kBlank + "\x1a", kThree[0].left(20), QByteArray(40, '\0')}) {
    TableFile t(Table(kThree, rest));
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path)) << db.LastError().toStdString();
    EXPECT_EQ(db.NoRecords, 3);
  }
  for (bool sort : {false, true}) {
    const QByteArray bytes = Table(kThree, "\x1a");
    TableFile t(bytes);
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    const QByteArray written = Table({kThree[0], kThree[1], kThree[2], kThree[0]}, "\x1a").mid(bytes.size() - 1);
    {
      QFile other(t.path);
      ASSERT_TRUE(other.open(QIODevice::ReadWrite) && other.seek(bytes.size() - 1) && other.write(written) > 0);
    }
    const QByteArray held = t.bytes();
    EXPECT_FALSE(sort ? db.SortFile("C_CODE", -1) : db.ReIndex(t.path)) << sort;
    EXPECT_TRUE(db.LastError().contains(t.path + " is not a usable table: its file holds 1 records beyond the 3"))
        << db.LastError().toStdString();
    db.FileClose();
    EXPECT_EQ(t.bytes(), held) << sort;
    EXPECT_FALSE(QFile::exists(t.pf.file(QStringLiteral("DBFFiles/KEMCUST.idx"))));
  }
}

TEST(DBFEdit, LongerHeaderIsReadFromItsStatedLength) {
  // Another program's file: 263 bytes after the terminator.
  QByteArray table = Table(kThree, "\x1a");
  const int plain = 32 + 32 * 4 + 1;
  table.insert(plain, QByteArray(263, '\0'));
  table[8] = char((plain + 263) & 0xFF);
  table[9] = char((plain + 263) >> 8);
  TableFile t(table);
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  db.Go(3);
  EXPECT_EQ(db.GetData("C_SEARCH").toString(), "GAMMA     ");
  db.Go(2);
  db.DeleteRecord();
  db.Go(-2);
  db.KillEOFFlag();
  db.Go(-5);
  db.WriteData("C_CODE", "D4");
  db.UpDate();
  ASSERT_TRUE(db.ReIndex(t.path));
  QByteArray expected = Table({kThree[0], kThree[2], Rec(' ', {"", "D4"})}, "\x1a");
  expected.insert(plain, QByteArray(263, '\0'));
  expected[8] = table[8];
  expected[9] = table[9];
  EXPECT_EQ(Show(t.bytes()), Show(expected));
}

TEST(DBFEdit, FileNumbersAreSharedAndStaleOnesNeverReachANewFile) {
  TableFile t(Table(kThree));
  DBFEdit a, b, c;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(b.FileOpen(t.path));
  EXPECT_EQ(a.FileNumber(), 1);
  EXPECT_EQ(b.FileNumber(), 2);
  ASSERT_TRUE(a.Go(2));
  EXPECT_EQ(filenumbers::FreeFile(), 3);
  b.FileClose();
  EXPECT_EQ(b.FileNumber(), 1);
  b.FileClose();  // not open: nothing, and a's file stays open
  EXPECT_TRUE(a.IsOpen());
  EXPECT_EQ(b.FileNumber(), 1);
  // CloseAllFiles from b closes the lower numbers, a's file among them.
  b.CloseAllFiles();
  EXPECT_EQ(b.FileNumber(), 0);
  EXPECT_FALSE(a.IsOpen());
  EXPECT_FALSE(a.Go(-4));
  EXPECT_FALSE(a.LastError().isEmpty());
  // Number 1 is reused; a's stale number never touches c's file.
  ASSERT_TRUE(c.FileOpen(t.path));
  EXPECT_EQ(c.FileNumber(), 1);
  const QByteArray before = t.bytes();
  EXPECT_FALSE(a.UpDate());
  EXPECT_FALSE(a.DeleteRecord());
  a.FileClose();
  EXPECT_TRUE(c.IsOpen());
  EXPECT_TRUE(c.Go(2));
  EXPECT_EQ(c.GetData(2).toString(), "B2    ");
  EXPECT_EQ(t.bytes(), before);
}

TEST(DBFEdit, MalformedFilesFailOnOpenOrReadOnlyWhatIsThere) {
  const QByteArray good = Table(kThree, "\x1a");
  auto with = [&](int at, const QByteArray& bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  QByteArray manyFields;
  {
    QList<DbfFieldDef> f;
    for (int i = 0; i < 256; ++i) f.append({QStringLiteral("F%1").arg(i), 'C', 1, 0});
    manyFields = BuildEmptyTable(f);
  }
  const struct {
    const char* name;
    QByteArray bytes;
    qint32 records;  // -1: the open fails
  } cases[] = {
      {"empty file", {}, -1},
      {"shorter than a header", good.left(20), -1},
      {"descriptor cut off", good.left(32 + 32 + 10), -1},
      {"no terminator", good.left(32 + 32 * 4), -1},
      {"record length 0", with(10, QByteArray("\0\0", 2)), -1},
      {"record length below the fields", with(10, QByteArray("\x10\0", 2)), -1},
      {"record length negative", with(10, "\xff\xff"), -1},
      {"negative count", with(4, "\xff\xff\xff\xff"), -1},
      {"more than 255 fields", manyFields, -1},
      {"count far beyond the file", with(4, QByteArray("\x40\x42\x0f\0", 4)), -1},
      {"count 0x7FFFFFFF", with(4, "\xff\xff\xff\x7f"), -1},
      {"count one beyond the records", with(4, QByteArray("\x04\0\0\0", 4)), -1},
      {"last record cut short", good.left(good.size() - 10), -1},
      {"header only, count 2", with(4, QByteArray("\x02\0\0\0", 4)).left(161), -1},
      {"longer record length", with(10, QByteArray("\x22\0", 2)), -1},
      {"header length beyond the file", with(8, "\xff\xff"), -1},
      {"header length one byte past a header-only file", with(8, QByteArray("\xa2\0", 2)).left(161), -1},
      {"header length at the end of a header-only file",
       [&] {
         QByteArray b = with(8, QByteArray("\xa1\0", 2)).left(161);
         SetCount(b, 0);
         return b;
       }(),
       0},
  };
  for (const auto& c : cases) {
    TableFile t(c.bytes);
    DBFEdit db;
    const bool opened = db.FileOpen(t.path);
    EXPECT_EQ(opened, c.records >= 0) << c.name << ": " << db.LastError().toStdString();
    if (!opened) {
      EXPECT_TRUE(db.LastError().contains(t.path)) << c.name << ": " << db.LastError().toStdString();
      EXPECT_EQ(filenumbers::FreeFile(), 1) << c.name << ": the file is let go";
      EXPECT_EQ(t.bytes(), c.bytes) << c.name;
      continue;
    }
    EXPECT_EQ(db.NoRecords, c.records) << c.name;
    for (qint32 r = 1; r <= db.NoRecords; ++r) {
      ASSERT_TRUE(db.Go(r)) << c.name;
      for (int k = 1; k <= db.NoFields(); ++k) EXPECT_TRUE(db.GetData(k).isValid()) << c.name;
    }
  }
  // A file cut short is refused, naming where it ends; no record is read
  // with blanks for what it lacks.
  TableFile cut(good.left(good.size() - 10));
  DBFEdit db;
  EXPECT_FALSE(db.FileOpen(cut.path));
  EXPECT_EQ(db.LastError(), cut.path + " is not a usable table: the table is cut: its header counts 3 records, and "
                                       "the file ends after 24 of the 33 bytes of record 3");

  // A missing table is an error and is not created.
  ProgramFolder pf(false);
  EXPECT_FALSE(db.FileOpen(pf.file(QStringLiteral("KEMNONE.DBF"))));
  EXPECT_FALSE(db.LastError().isEmpty());
  EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("KEMNONE.DBF"))));
}

// A header that does not describe its records would have them read
// shifted (a longer record length) or not at all (a damaged first name
// byte ends the field list with no fields), and a sort or pack would write
// that back. The engine refuses the table with the words the download
// conversion gives, and nothing is written.
TEST(DBFEdit, AHeaderThatDoesNotDescribeItsRecordsIsRefusedWithTheConversionsWords) {
  const QByteArray good = Table(kThree, "\x1a");
  auto with = [&](int at, const QByteArray& bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* name;
    QByteArray bytes;
    const char* why;
  } cases[] = {
      {"record length 20 more than the fields", with(10, QByteArray("\x35\0", 2)),
       "record length does not match the fields"},
      {"first name byte below 32", with(32, QByteArray("\0", 1)), "terminator is not 0x0D"},
      {"first name byte 0x05", with(32, QByteArray("\x05", 1)), "terminator is not 0x0D"},
      {"terminator 0x00", with(32 + 4 * 32, QByteArray("\0", 1)), "terminator is not 0x0D"},
      {"a name byte below 32 before its end", with(32 + 32 + 2, QByteArray("\x01", 1)),
       "field 2 has a name with a byte below 32"},
      {"type byte 0", with(32 + 11, QByteArray("\0", 1)), "field 1 has the unknown type 0x00"},
      {"type X", with(32 + 32 + 11, "X"), "field 2 has the unknown type X"},
      {"field length 0", with(32 + 32 + 16, QByteArray("\0", 1)), "field 2 has a length of 0"},
  };
  for (const auto& c : cases) {
    TableFile t(c.bytes);
    DBFEdit db;
    EXPECT_FALSE(db.FileOpen(t.path)) << c.name;
    EXPECT_TRUE(db.LastError().contains(t.path)) << c.name << ": " << db.LastError().toStdString();
    EXPECT_TRUE(db.LastError().endsWith(QLatin1String(c.why))) << c.name << ": " << db.LastError().toStdString();
    EXPECT_FALSE(db.SortFile("C_SEARCH", 0)) << c.name;
    EXPECT_FALSE(db.ReIndex(t.path)) << c.name;
    EXPECT_EQ(t.bytes(), c.bytes) << c.name;
    // One check for both readers: the download conversion says the same.
    dbf::Header h;
    QString why;
    EXPECT_FALSE(ReadDbfHeader(c.bytes, &h, &why)) << c.name;
    EXPECT_EQ(why, QLatin1String(c.why)) << c.name;
  }
  // Blanks and zero bytes after a name, and every known type, are sound.
  QByteArray types = good;
  types[32 + 32 * 3 + 11] = 'L';
  TableFile t(types);
  DBFEdit db;
  EXPECT_TRUE(db.FileOpen(t.path)) << db.LastError().toStdString();
}

TEST(DBFEdit, SortFileMovesWholeRecordsWithTheirFlags) {
  auto r = [](char flag, const char* key, const char* code) { return Rec(flag, {key, code}); };
  const QList<QByteArray> records = {r(' ', "b", "1"), r('*', "A", "2"), r(' ', "10", "3"),
                                     r(' ', "9", "4"), r(' ', "a", "5")};
  const struct {
    qint16 descending;
    QList<int> order;
  } cases[] = {{0, {2, 3, 1, 4, 0}}, {-1, {0, 1, 4, 3, 2}}, {1, {2, 3, 1, 4, 0}}};
  for (const auto& c : cases) {
    TableFile t(Table(records, "\x1a"));
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    ASSERT_TRUE(db.SortFile("C_SEARCH", c.descending)) << db.LastError().toStdString();
    QList<QByteArray> sorted;
    for (int i : c.order) sorted << records[i];
    EXPECT_EQ(Show(t.bytes()), Show(Table(sorted, "\x1a"))) << c.descending;
    EXPECT_FALSE(QFile::exists(t.pf.file(QStringLiteral("DBFFiles/KEMCUST.idx"))));
    // The instance goes on with the sorted table.
    ASSERT_TRUE(db.Go(1));
    EXPECT_EQ(db.GetData("C_CODE").toString().trimmed(), QString::number(c.order[0] + 1));
    db.Go(-5);
    db.WriteData("C_CODE", "6");
    ASSERT_TRUE(db.UpDate());
  }
}

TEST(DBFEdit, SortFileKeepsWhatFollowsTheRecordsAndMakesUpNoBytesAFileCutShortLacks) {
  const QByteArray b = Rec(' ', {"b", "1"}), a = Rec(' ', {"a", "2"}), c = Rec(' ', {"c", "3", "12.50", "20040101"});
  const struct {
    const char* name;
    QByteArray table;
    QByteArray expected;
  } cases[] = {
      {"end mark and more", Table({b, a, c}, "\x1aXY"), Table({a, b, c}, "\x1aXY")},
      {"no end mark, more", Table({b, a, c}, "Q"), Table({a, b, c}, "\x1aQ")},
  };
  for (const auto& k : cases) {
    TableFile t(k.table);
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path)) << k.name;
    ASSERT_TRUE(db.SortFile("C_SEARCH", 0)) << k.name << ": " << db.LastError().toStdString();
    db.FileClose();
    EXPECT_EQ(Show(t.bytes()), Show(k.expected)) << k.name;
  }
  // Another program cuts the open table inside its last record: the sort
  // and the pack leave it as it is, naming the cut, and write no blanks
  // in place of what is missing.
  for (const bool sort : {true, false}) {
    QByteArray table = Table({b, a, c});
    TableFile t(table);
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    table.chop(5);
    {
      QFile other(t.path);
      ASSERT_TRUE(other.open(QIODevice::ReadWrite) && other.resize(table.size()));
    }
    EXPECT_FALSE(sort ? db.SortFile("C_SEARCH", 0) : db.ReIndex(t.path)) << sort;
    EXPECT_TRUE(db.LastError().contains(t.path + " is not a usable table: the table is cut: its header counts 3 "
                                                 "records, and the file ends after 28 of the 33 bytes of record 3"))
        << db.LastError().toStdString();
    db.FileClose();
    EXPECT_EQ(Show(t.bytes()), Show(table)) << sort;
  }
}

TEST(DBFEdit, SignatureBitmapFromAMemoBlock) {
  const struct {
    int v, blocks;
  } cases[] = {{1, 1}, {5, 5}, {10, 1}, {25, 3}, {200, 3}};
  for (const auto& c : cases) {
    ProgramFolder pf(false);
    QByteArray memo(512, 'x');  // block 0 is not a bitmap
    QByteArray block(512 * c.blocks, '\0');
    for (int i = 0; i < block.size(); ++i) block[i] = char(i * 7);
    block.replace(8, 3, "ink");
    block[5] = char(c.v);
    memo += block;
    const QString memoPath = pf.file(QStringLiteral("KEMORHDR.DBT"));
    ASSERT_TRUE(WriteAll(memoPath, memo));
    DBFEdit db;
    ASSERT_TRUE(db.GetDBTImage(memoPath, 1)) << db.LastError().toStdString();
    const QByteArray bmp = ReadAll(pf.file(QStringLiteral("temp.bmp")));
    const int bits = c.blocks * 512 - 106;
    ASSERT_EQ(bmp.size(), 54 + bits) << c.v;
    auto le = [&](int at, int width) {
      quint32 v = 0;
      for (int i = width - 1; i >= 0; --i) v = (v << 8) | quint8(bmp[at + i]);
      return v;
    };
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(le(2, 4), quint32(c.blocks * 512 - 44));
    EXPECT_EQ(bmp.mid(6, 2), block.mid(55, 2));
    EXPECT_EQ(bmp.mid(8, 2), block.mid(55, 2));
    EXPECT_EQ(le(10, 4), 62u);
    EXPECT_EQ(bmp.mid(14, 20), block.mid(65, 20));
    EXPECT_EQ(le(34, 4), quint32(bits));
    EXPECT_EQ(bmp.mid(38, 16), block.mid(89, 16));
    EXPECT_EQ(bmp.mid(54), block.mid(105, bits));

    QFile::remove(pf.file(QStringLiteral("temp.bmp")));
    EXPECT_FALSE(db.GetDBTImage(memoPath, 0)) << "no bitmap in block 0";
    EXPECT_TRUE(db.LastError().isEmpty());
    ASSERT_TRUE(WriteAll(memoPath, memo.left(memo.size() - 10)));
    EXPECT_FALSE(db.GetDBTImage(memoPath, 1)) << "a cut-off block";
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("temp.bmp"))));
  }
}

TEST(DBFEdit, AnOpenTableIsSeenInUseUntilClosed) {
  TableFile t(Table(kThree, "\x1a"));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  EXPECT_EQ(filelock::Test(t.path), filelock::State::Locked);
  // A second open of the same table by another object shares the table.
  DBFEdit other;
  ASSERT_TRUE(other.FileOpen(t.path));
  other.FileClose();
  EXPECT_EQ(filelock::Test(t.path), filelock::State::Locked);
  // Sorting replaces the file; the table stays in use under its new file.
  ASSERT_TRUE(db.SortFile("C_CODE", -1)) << db.LastError().toStdString();
  EXPECT_EQ(filelock::Test(t.path), filelock::State::Locked);
  db.FileClose();
  EXPECT_EQ(filelock::Test(t.path), filelock::State::Free);
}

// An open for writing would wait for another program's lease and then
// take it: a leased table opens for reading beside it, reads as ever, and
// refuses every write, saying why, with the file as it was.
TEST(DBFEdit, ATableAnotherProgramLeasesOpensForReadingAndRefusesEveryWrite) {
  TableFile t(Table(kThree, "\x1a"));
  const QByteArray before = t.bytes();
  const OtherProgram other(t.path, OtherProgram::Hold::Lease);
  ASSERT_TRUE(other.locked());
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path)) << db.LastError().toStdString();
  ASSERT_TRUE(db.Go(2));
  EXPECT_EQ(db.GetData("C_SEARCH").toString(), "BETA      ");
  const struct {
    const char* what;
    std::function<bool()> write;
  } writes[] = {
      {"a changed record", [&] { return db.WriteData(1, QStringLiteral("DELTA")) && db.UpDate(); }},
      {"a new record", [&] { return db.Go(-5) && db.UpDate(); }},
      {"a sort", [&] { return db.SortFile("C_CODE", -1); }},
      {"a pack", [&] { return db.ReIndex(t.path); }},  // closes the table
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    db.ClearError();
    EXPECT_FALSE(w.write());
    EXPECT_TRUE(db.LastError().contains(t.path) && db.LastError().contains(QStringLiteral("lease")))
        << db.LastError().toStdString();
  }
  db.FileClose();
  EXPECT_EQ(t.bytes(), before);
  EXPECT_FALSE(other.LeaseBroken());
}

TEST(DBFEdit, InstancesOnOneTableSeeEachOthersWritesAtOnce) {
  TableFile t(Table(kThree, "\x1a"));
  DBFEdit a, b;
  ASSERT_TRUE(a.FileOpen(t.path));
  ASSERT_TRUE(b.FileOpen(t.path));
  QList<QByteArray> expected = kThree;
  // Enough appends to fill several write blocks.
  constexpr int kAppends = 70000;
  ASSERT_TRUE(a.Go(-2));
  ASSERT_TRUE(a.KillEOFFlag());
  for (int i = 0; i < kAppends; ++i) {
    const QByteArray code = QByteArray::number(i);
    ASSERT_TRUE(a.Go(-5));
    a.WriteData("C_CODE", QString::fromLatin1(code));
    ASSERT_TRUE(a.UpDate());
    expected << Rec(' ', {"", code});
    if (i % 9973 == 0) {
      // Another instance opening now counts and reads every record so far.
      b.FileClose();
      ASSERT_TRUE(b.FileOpen(t.path));
      ASSERT_EQ(b.NoRecords, 3 + i + 1);
      ASSERT_TRUE(b.Go(-2));
      EXPECT_EQ(b.GetData("C_CODE").toString().trimmed(), QString::fromLatin1(code));
      // The file on disk never counts a record it does not hold yet.
      const QByteArray disk = t.bytes();
      const qint64 counted = quint8(disk[4]) | quint8(disk[5]) << 8 | quint8(disk[6]) << 16;
      EXPECT_LE(32 * 5 + 1 + counted * 33, disk.size()) << i;
    }
  }
  // Updates either way, of records on disk and of records not yet written.
  ASSERT_TRUE(b.Go(1));
  b.WriteData("C_SEARCH", "FROM B");
  ASSERT_TRUE(b.UpDate());
  ASSERT_TRUE(a.Go(1));
  EXPECT_EQ(a.GetData("C_SEARCH").toString(), "FROM B    ");
  const qint32 late = b.NoRecords;  // appended after most of the others
  ASSERT_TRUE(a.Go(late));
  a.WriteData("C_SEARCH", "FROM A");
  ASSERT_TRUE(a.UpDate());
  ASSERT_TRUE(b.Go(late));
  EXPECT_EQ(b.GetData("C_SEARCH").toString(), "FROM A    ");
  expected[0] = Rec(' ', {"FROM B", "A1", "1.5", "20030805"});
  expected[late - 1] = Rec(' ', {"FROM A", QByteArray::number(late - 4)});
  // b's count is its own, from its open: it appends after a's last record.
  b.FileClose();
  ASSERT_TRUE(b.FileOpen(t.path));
  ASSERT_TRUE(b.Go(-5));
  b.WriteData("C_CODE", "LAST");
  ASSERT_TRUE(b.UpDate());
  expected << Rec(' ', {"", "LAST"});
  a.FileClose();
  b.FileClose();
  // Another program reads every record once both are closed.
  EXPECT_TRUE(t.bytes() == Table(expected, "\x1a"));
  DBFEdit c;
  ASSERT_TRUE(c.FileOpen(t.path));
  EXPECT_EQ(c.NoRecords, kAppends + 4);
}

TEST(DBFEdit, AChangeToATableAnotherProgramShortenedIsWrittenWithoutEndingTheProgram) {
  // Records over several pages, so that a change lands past the end of the
  // shortened file.
  QList<QByteArray> records;
  for (int i = 0; i < 400; ++i) records << Rec(' ', {"NAME", QByteArray::number(i)});
  TableFile t(Table(records, "\x1a"));
  DBFEdit db;
  ASSERT_TRUE(db.FileOpen(t.path));
  ASSERT_TRUE(db.Go(1));
  db.WriteData("C_SEARCH", "FIRST");
  ASSERT_TRUE(db.UpDate());
  const QByteArray header = t.bytes().left(32 * 5 + 1);
  {
    QFile other(t.path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.resize(header.size()));
  }
  ASSERT_TRUE(db.Go(400));
  db.WriteData("C_SEARCH", "LAST");
  EXPECT_TRUE(db.UpDate()) << db.LastError().toStdString();
  db.FileClose();
  const QByteArray disk = t.bytes();
  ASSERT_GE(disk.size(), header.size() + 400 * 33);
  // The fields written land in their place (the file between is a hole).
  EXPECT_EQ(disk.mid(header.size() + 399 * 33 + 1, 32), Rec(' ', {"LAST", "399"}).mid(1));
}

TEST(DBFEdit, SortFileOrdersWindowsLettersAsTheirTextWithoutCase) {
  // Letters whose case pairs lie apart in Windows-1252, and look-alikes.
  const QList<QByteArray> keys = {"\xff" "a", "\x9f" "b", "\xb5", "\xe9", "\xc9" "x", "\x9a", "\x8a", "E",
                                  "e",        "\xdf", "ss",        "Z",  "\x80", "~",  "\xa0", "\x81", "a",
                                  // alike in their first eight letters
                                  "ABCDEFGHjb", "abcdefghIa", "abcdefghi"};
  QList<QByteArray> records;
  for (int i = 0; i < keys.size(); ++i) records << Rec(' ', {keys[i], QByteArray::number(i)});
  for (qint16 descending : {qint16(0), qint16(-1)}) {
    TableFile t(Table(records, "\x1a"));
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(t.path));
    ASSERT_TRUE(db.SortFile("C_SEARCH", descending)) << db.LastError().toStdString();
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    auto text = [&](int i) { return ansi::Decode(keys[i].leftJustified(10, ' ')); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const int c = text(a).compare(text(b), Qt::CaseInsensitive);
      return descending == -1 ? c > 0 : c < 0;
    });
    QList<QByteArray> sorted;
    for (int i : order) sorted << records[i];
    EXPECT_EQ(Show(t.bytes()), Show(Table(sorted, "\x1a"))) << descending;
  }
}

// A nearly full disk: the table reserves room a block ahead, and where the
// disk has less than that left, an append whose own bytes fit is still
// written. One that does not fit is refused with the disk's reason and
// leaves the file as it was; every append that reported success before it
// is in the file once it is closed.
TEST(DBFEdit, AnAppendThatFitsANearlyFullDiskIsWrittenAndOneThatDoesNotChangesNothing) {
  const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
  const struct {
    const char* disk;
    qint64 free;
    qint32 fit;  // the appends whose bytes the free room takes
  } cases[] = {
      {"256 KB free", 256 << 10, (256 << 10) / 33},
      {"room for one record", 33, 1},
      {"less than a record", 32, 0},
      {"none", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disk);
    TableFile file(Table(kThree, "\x1a"));
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(file.path));
    qint32 appended = 0;
    QString refused;
    {
      const diskrefusal::LeftFree nearlyFull(c.free);
      while (refused.isEmpty() && appended <= c.fit) {
        t.BlankRecord();
        t.WriteData(2, QString::number(appended));
        if (t.AppendRecord()) ++appended;
        else refused = t.LastError();
      }
      EXPECT_EQ(appended, c.fit);
      EXPECT_TRUE(refused.endsWith(noSpace)) << refused.toStdString();
      // The refusal took nothing that was written before it.
      t.ClearError();
      t.FileClose();
      EXPECT_TRUE(t.LastError().isEmpty()) << t.LastError().toStdString();
    }
    QList<QByteArray> records = kThree;
    for (qint32 i = 0; i < appended; ++i) records << Rec(' ', {"", QByteArray::number(i)});
    const QByteArray expected = Table(records, "\x1a");
    EXPECT_TRUE(file.bytes() == expected) << "the file holds exactly the appends that were done";
  }
}

// Appends are gathered into blocks; a block the disk refuses takes with it
// records whose appends had succeeded. Even once the disk takes more again,
// no later write may fill the gap: each fails with the first error, the
// close reports it, and the file as left counts only whole records.
TEST(DBFEdit, AGatheredBlockTheDiskRefusesFailsEveryLaterWriteAndTheClose) {
  TableFile file(Table(kThree));
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(file.path));
  // Room for the first block and half the second.
  auto limit = std::make_unique<FileSizeLimit>(rlim_t(file.bytes().size() + (3 << 19)));
  qint32 appended = 0;
  QString first;
  for (int i = 0; i < 200000 && first.isEmpty(); ++i) {
    t.BlankRecord();
    t.WriteData(2, QString::number(i));
    if (t.AppendRecord()) ++appended;
    else first = t.LastError();
  }
  ASSERT_FALSE(first.isEmpty());
  EXPECT_GT(appended, 30000);  // the first block reached the disk
  EXPECT_EQ(t.WriteFailure(), first);
  limit.reset();

  const struct {
    const char* write;
    std::function<bool()> run;
  } writes[] = {
      {"an append", [&] { t.BlankRecord(); return t.AppendRecord(); }},
      {"a new record", [&] { return t.Go(-5); }},
      {"a change to a record on disk", [&] { return t.Go(1) && t.WriteData(2, QStringLiteral("Z9")) && t.UpDate(); }},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.write);
    t.ClearError();
    EXPECT_FALSE(w.run());
    EXPECT_EQ(t.LastError(), first);
  }
  t.ClearError();
  t.FileClose();
  EXPECT_EQ(t.LastError(), first);

  // Closed, the file holds whole records of the refused block beyond its
  // count, which every reader refuses to pass over until the start counts
  // them in; then it takes writes again and holds its records in their
  // order, record 1 unchanged.
  DBFEdit again;
  EXPECT_FALSE(again.FileOpen(file.path));
  EXPECT_TRUE(again.LastError().contains("records beyond the")) << again.LastError().toStdString();
  QString settled;
  ASSERT_EQ(tabletail::Settle(file.path, &settled), tabletail::Outcome::Settled) << settled.toStdString();
  ASSERT_TRUE(again.FileOpen(file.path)) << again.LastError().toStdString();
  EXPECT_TRUE(again.WriteFailure().isEmpty());
  ASSERT_GE(again.NoRecords, 3);
  EXPECT_LT(again.NoRecords, 3 + appended);
  EXPECT_GE(file.bytes().size(), BuildEmptyTable(SmallFields()).size() + qint64(again.NoRecords) * 33);
  const char* kCodes[] = {"A1", "B2", "C3"};
  for (qint32 r = 1; r <= again.NoRecords; ++r) {
    ASSERT_TRUE(again.Go(r));
    ASSERT_EQ(again.GetData(2).toString().trimmed(),
              r <= 3 ? QString::fromLatin1(kCodes[r - 1]) : QString::number(r - 4))
        << "record " << r;
  }
  again.BlankRecord();
  EXPECT_TRUE(again.AppendRecord());
  again.FileClose();
  EXPECT_TRUE(again.LastError().isEmpty()) << again.LastError().toStdString();
}
