/*
 * Builds small dBASE tables byte by byte in the program's table folder, runs the master-table
 * sorts and the bar-code index rebuild on them, and compares the resulting files with expected
 * bytes or decoded records. Make starts from an installed empty table and Put writes its result;
 * Records and Column read a table back without the engine under test. The host passed to a routine
 * carries the window name, the progress sink and an optional check called with row numbers,
 * through which tests force a failure partway. Tests of refused runs also hold the old file's
 * bytes or size and look for leftover working files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProgramFolder.h"
#include "dbf/DbfStructure.h"
#include "runtime/GridSort.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"

using namespace tableprep;

namespace {

// One record as Make takes it: the flag byte stands before the fields in the file, a blank for a
// live record and '*' for a deleted one.
struct Rec {
  char flag = ' ';
  QStringList values;  // from field 1; missing ones blank
};

// Remembers what a routine reported.
class RecordingProgress : public PrepProgress {
 public:
  void Begin(const QString& t) override { text = t, ++begun; }
  void SetMax(double m) override { max = m; }
  void Step() override { ++steps; }
  void End() override { ++ended; }
  QString text;
  // Stays -1 until SetMax is called, so a routine that never reports a maximum fails the
  // comparison with 4 or 13.
  double max = -1;
  int steps = 0, begun = 0, ended = 0;
};

class TablePrep : public ::testing::Test {
 protected:
  // Runs before each test body, once the members are constructed. mkpath creates missing parent
  // folders too and succeeds when the folder already exists.
  void SetUp() override { QDir().mkpath(storage::Folders().DBFPath); }

  // The two parts are joined without a separator, so DBFPath has to end in one.
  QString Path(const QString& table) const { return storage::Folders().DBFPath + table; }

  // The installed empty table with records appended, as another program
  // writes it: an end-of-file mark after the last record.
  QByteArray Make(const QString& table, const QList<Rec>& recs) {
    QByteArray bytes = ReadAll(BuildAppDir() + "/Install/" + table);
    dbf::Header h;
    EXPECT_TRUE(ReadDbfHeader(bytes, &h, nullptr)) << table.toStdString();
    for (const Rec& r : recs) {
      QByteArray rec(1, r.flag);
      // Each value is padded with blanks to its field's width and cut there if longer, so the
      // record has exactly the length the fields add up to. value(k) gives an empty text past the
      // end of the list, which becomes a blank field.
      for (int k = 0; k < h.fields.size(); ++k)
        rec += r.values.value(k).toLatin1().leftJustified(h.fields[k].length, ' ', true);
      bytes += rec;
    }
    const qint32 n = qint32(recs.size());
    // The record count lies in bytes 4 to 7, lowest byte first: 400 records (0x190) give 0x90,
    // 0x01, 0, 0.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char((n >> (8 * i)) & 0xFF);
    // With no records no end mark is added, so apart from the count the installed table's bytes
    // are returned as they are.
    if (!recs.isEmpty()) bytes += char(0x1A);
    return bytes;
  }

  // The fatal assertion leaves only Put when the write fails; the calling test body still runs on.
  void Put(const QString& table, const QList<Rec>& recs) { ASSERT_TRUE(WriteAll(Path(table), Make(table, recs))); }

  // The records of a table file: flag then raw field texts.
  QList<QStringList> Records(const QString& table) {
    const QByteArray bytes = ReadAll(Path(table));
    dbf::Header h;
    QString err;
    EXPECT_TRUE(ReadDbfHeader(bytes, &h, &err)) << err.toStdString();
    QList<QStringList> out;
    for (qint32 r = 0; r < h.count; ++r) {
      // Records follow the header without gaps, so record r starts r record lengths after it. The
      // loop goes by the header's count, which keeps the end mark from being read as a record.
      int at = h.headerLength + r * h.recordLength;
      // The flag takes position 0 of the list, which makes field numbers count from 1: value(1) is
      // the table's first field.
      QStringList rec{QString(QLatin1Char(bytes[at++]))};
      for (const auto& f : h.fields) {
        rec.append(QString::fromLatin1(bytes.mid(at, f.length)));
        at += f.length;
      }
      out.append(rec);
    }
    return out;
  }

  // Trimming hides the padding and the alignment of a value, and turns a live record's blank flag
  // into an empty text when field 0 is asked for. Tests that care about either compare Records or
  // the raw bytes instead.
  QStringList Column(const QString& table, int field) {
    QStringList out;
    for (const auto& r : Records(table)) out.append(r.value(field).trimmed());
    return out;
  }

  QStringList LeftOvers() const {
    return QDir(storage::Folders().DBFPath).entryList({"*.tmp", "*.idx", "*.kemnew"}, QDir::Files);
  }

  ProgramFolder pf_{false};  // the installed tables are read from the build
  QuietProgress quiet_;
  // Holds the address of quiet_, which must therefore be declared first: members are built in
  // order of declaration and destroyed in reverse.
  PrepHost host_{QStringLiteral("frmConfig"), &quiet_, {}};
};

}  // namespace

// Keys keep only digits and letters, in capitals: " ab-12.c " becomes AB12C and " -./ " becomes
// empty. The two empty keys, c2 and c7, lead in their record order, and "10" comes before "9"
// because the comparison goes character by character.
TEST_F(TablePrep, CustomerAndItemKeysAreCleanedAndSortedAsText) {
  const QList<Rec> recs = {{' ', {"B", "c1"}},  {' ', {"", "c2"}},           {' ', {"10", "c3"}},
                           {' ', {" 9 ", "c4"}}, {' ', {"a1", "c5"}},        {' ', {" ab-12.c ", "c6"}},
                           {' ', {" -./ ", "c7"}}};
  const QStringList keys = {"", "", "10", "9", "A1", "AB12C", "B"};
  const QStringList codes = {"c2", "c7", "c3", "c4", "c5", "c6", "c1"};
  for (const QString table : {"KEMCUST.DBF", "KEMITEM.DBF"}) {
    Put(table, recs);
    const PrepResult r = table == "KEMCUST.DBF" ? SortCustFile(Path(table), host_) : SortItemFile(Path(table), host_);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Column(table, 1), keys) << table.toStdString();
    EXPECT_EQ(Column(table, 2), codes) << table.toStdString();
  }
}

TEST_F(TablePrep, SalesTaxCodesAreTrimmedOnlyAndTheFileIsRewrittenWhole) {
  // The three flags are blank, '*' and 0x1A, the byte that elsewhere marks the end of the file.
  // All three records must survive, so neither a deletion flag nor an end mark in the flag
  // position may drop one.
  Put("KEMSTAX.DBF", {{' ', {" tx ", "A", "Texas", "  8.25"}},
                      {'*', {"T-1", "B", "flagged", ""}},
                      {0x1A, {"TA", "", "", "x"}}});
  ASSERT_TRUE(SortSTaxFile(Path("KEMSTAX.DBF"), host_).ok);
  // Header as installed with the count, every record live and trimmed, the
  // numbers left-aligned and otherwise as they were (a blank stays blank,
  // a rate that is no number stays for the check to name), then the end
  // mark.
  QByteArray want = ReadAll(BuildAppDir() + "/Install/" + "KEMSTAX.DBF");
  want[4] = 3;
  // Each record is 50 bytes: the flag, then fields of 10, 1, 30 and 8. "T-1" precedes "TA" since
  // '-' sorts before the letters, and both precede "tx", which keeps its small letters here,
  // unlike a customer or item key.
  want += " T-1       B" + QByteArray("flagged").leftJustified(30) + "        ";
  want += " TA         " + QByteArray(30, ' ') + "x       ";
  want += " tx        A" + QByteArray("Texas").leftJustified(30) + "8.25    ";
  want += '\x1a';
  EXPECT_EQ(ReadAll(Path("KEMSTAX.DBF")), want);
}

// One case-blind order everywhere: "_" and "[" sort between the digits
// and the letters, as their codes stand beside the small letters'.
TEST_F(TablePrep, TheSortsOrderAsTheTableEngineAndTheGridsDo) {
  const QStringList codes = {"AB", "A_", "A1", "a[", "Ab"};
  // With letters taken as small ones, the second characters rank as 1 (0x31), [ (0x5B), _ (0x5F)
  // and b (0x62). "AB" and "Ab" are equal under that rule, so they stay in record order.
  const QStringList want = {"A1", "a[", "A_", "AB", "Ab"};
  QList<Rec> recs;
  for (const QString& c : codes) recs.append({' ', {c}});
  Put("KEMSTAX.DBF", recs);
  ASSERT_TRUE(SortSTaxFile(Path("KEMSTAX.DBF"), host_).ok);
  EXPECT_EQ(Column("KEMSTAX.DBF", 1), want);

  // The unsorted records are written again; otherwise the engine's sort would start from the order
  // the first sort had already made.
  Put("KEMSTAX.DBF", recs);
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(Path("KEMSTAX.DBF")));
  ASSERT_TRUE(t.SortFile(QStringLiteral("ST_CODE"), 0)) << t.LastError().toStdString();
  t.FileClose();
  EXPECT_EQ(Column("KEMSTAX.DBF", 1), want);

  QVector<int> order;
  // Order fills in row indexes, not texts: here 2, 3, 1, 0, 4, which the loop below turns back
  // into codes. With a single sort key the callback can ignore its column argument.
  ASSERT_TRUE(gridsort::Order(int(codes.size()), {gridsort::SortKey{}}, [&](int r, int) { return codes[r]; }, &order));
  QStringList grid;
  for (int r : order) grid.append(codes[r]);
  EXPECT_EQ(grid, want);
}

// "x2", "X2" and "x-2" all clean to X2, so their order rests on the sort being stable, and the '*'
// record comes back live. The second run starts from cleaned, ordered records and must reproduce
// the file byte for byte.
TEST_F(TablePrep, ASecondRunChangesNothing) {
  Put("KEMITEM.DBF", {{' ', {"x2", "second", "", "", "", " 1.5"}},
                      {' ', {"X2", "third"}},
                      {'*', {"x-2", "fourth"}},
                      {' ', {"a", "first"}}});
  ASSERT_TRUE(SortItemFile(Path("KEMITEM.DBF"), host_).ok);
  EXPECT_EQ(Column("KEMITEM.DBF", 2), (QStringList{"first", "second", "third", "fourth"}));
  EXPECT_EQ(Column("KEMITEM.DBF", 0), (QStringList{"", "", "", ""}));
  EXPECT_EQ(Column("KEMITEM.DBF", 6), (QStringList{"", "1.5", "", ""})) << "blank prices stay blank";
  const QByteArray once = ReadAll(Path("KEMITEM.DBF"));
  ASSERT_TRUE(SortItemFile(Path("KEMITEM.DBF"), host_).ok);
  EXPECT_EQ(ReadAll(Path("KEMITEM.DBF")), once);
}

TEST_F(TablePrep, BarcodeIndexFollowsTheItemTable) {
  // The third value is the bar code, and the index refers to an item by its row counted from 0.
  // The blank code of row 1 comes first, then "100" of row 2, then "20" of row 0, compared as text
  // and not as numbers.
  Put("KEMITEM.DBF", {{' ', {"A", "i1", " 20"}}, {' ', {"B", "i2", ""}}, {' ', {"C", "i3", "100 "}}});
  // Stale rows of an earlier item table go.
  Put("KEMBARIN.DBF", {{' ', {"9", "7"}}, {' ', {"8", "6"}}, {' ', {"5", "5"}}, {' ', {"4", "4"}}});
  const QByteArray items = ReadAll(Path("KEMITEM.DBF"));
  RecordingProgress p;
  PrepHost host;
  host.progress = &p;
  ASSERT_TRUE(RebuildItemIndex(host).ok);
  // Records gives untrimmed fields, so these rows also pin the layout: bar codes padded to 20
  // characters, row numbers left-aligned in 8.
  const QList<QStringList> want = {{" ", QString(20, ' '), "1       "},
                                   {" ", QString("100").leftJustified(20), "2       "},
                                   {" ", QString("20").leftJustified(20), "0       "}};
  EXPECT_EQ(Records("KEMBARIN.DBF"), want);
  EXPECT_EQ(ReadAll(Path("KEMITEM.DBF")), items);
  EXPECT_EQ(p.text, LoadResString(28001));
  // Three items give 13, where the same routine gives 4 for an empty item table.
  EXPECT_EQ(p.max, 13);
}

TEST_F(TablePrep, EmptyTablesKeepTheirHeader) {
  // All four tables must be in place before the cases run, as the index rebuild needs the item
  // table besides its own. QFile::copy does not overwrite, so an existing target would fail the
  // assertion.
  for (const QString table : {"KEMCUST.DBF", "KEMITEM.DBF", "KEMSTAX.DBF", "KEMBARIN.DBF"})
    ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Install/" + table, Path(table)));
  const struct { QString table; int text; std::function<PrepResult(const PrepHost&)> run; } cases[] = {
      {"KEMCUST.DBF", 28003, [&](const PrepHost& h) { return SortCustFile(Path("KEMCUST.DBF"), h); }},
      {"KEMITEM.DBF", 28004, [&](const PrepHost& h) { return SortItemFile(Path("KEMITEM.DBF"), h); }},
      {"KEMSTAX.DBF", 28006, [&](const PrepHost& h) { return SortSTaxFile(Path("KEMSTAX.DBF"), h); }},
      {"KEMBARIN.DBF", 28001, [](const PrepHost& h) { return RebuildItemIndex(h); }},
  };
  for (const auto& c : cases) {
    RecordingProgress p;
    PrepHost host;
    host.progress = &p;
    ASSERT_TRUE(c.run(host).ok) << c.table.toStdString();
    EXPECT_EQ(ReadAll(Path(c.table)), ReadAll(BuildAppDir() + "/Install/" + c.table)) << c.table.toStdString();
    EXPECT_EQ(p.text, LoadResString(c.text));
    // The maximum is 4 even without records, while Step is not called once; End must still come
    // exactly one time.
    EXPECT_EQ(p.max, 4);
    EXPECT_EQ(p.steps, 0);
    EXPECT_EQ(p.ended, 1);
  }
  EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
}

TEST_F(TablePrep, AFailedRewriteLeavesTheTableAsItWas) {
  Put("KEMCUST.DBF", {{' ', {"C"}}, {' ', {"B"}}, {'*', {"A"}}});
  Put("KEMITEM.DBF", {{' ', {"A", "i1", "3"}}, {' ', {"B", "i2", "2"}}, {' ', {"C", "i3", "1"}}});
  Put("KEMBARIN.DBF", {{' ', {"old", "0"}}});
  const QByteArray cust = ReadAll(Path("KEMCUST.DBF"));
  const QByteArray index = ReadAll(Path("KEMBARIN.DBF"));
  PrepHost host;
  RecordingProgress p;
  host.progress = &p;
  // Accepts rows below 2 and refuses the rest, so with three records the rewrite fails after it
  // has begun, not before its first row.
  host.storeCheck = [](qint32 row) { return row < 2; };

  PrepResult r = SortCustFile(Path("KEMCUST.DBF"), host);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.startsWith(LoadResString(28042))) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains("KEMCUST.DBF")) << r.message.toStdString();
  EXPECT_EQ(ReadAll(Path("KEMCUST.DBF")), cust);

  r = RebuildItemIndex(host);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("KEMBARIN.DBF")) << r.message.toStdString();
  EXPECT_EQ(ReadAll(Path("KEMBARIN.DBF")), index);
  // The same recorder serves both calls, so 2 means that each failed run still closed its progress
  // display.
  EXPECT_EQ(p.ended, 2);
  EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
}

// One damaged header field: a record length 20 bytes more than the
// fields' sum would have every record read shifted (C_SEARCH "CUSTO..."),
// a first field-name byte below 32 a table of no fields whose values the
// sort blanks. The master sort refuses both with the header's fault and
// leaves the table byte for byte.
TEST_F(TablePrep, AHeaderThatDoesNotDescribeItsRecordsIsRefusedAndTheTableKept) {
  const QList<Rec> recs = {{' ', {"CUSTOMER B", "c1"}}, {' ', {"CUSTOMER A", "c2"}}, {' ', {"CUSTOMER C", "c3"}}};
  const QByteArray sound = Make("KEMCUST.DBF", recs);
  // Bytes 10 and 11 hold the record length, low byte first. The casts through quint8 keep a byte
  // of 0x80 or more from being sign-extended where char is signed.
  const quint32 rl = quint8(sound[10]) | quint32(quint8(sound[11])) << 8;
  QByteArray longer = sound;
  longer[10] = char((rl + 20) & 0xFF);
  longer[11] = char((rl + 20) >> 8);
  QByteArray noFields = sound;
  // Byte 32 begins the first field descriptor, right after the fixed part of the header. A value
  // below 32 there ends the field list, and since it is not 0x0D the terminator is what gets
  // reported.
  noFields[32] = '\x01';
  const struct {
    const char* name;
    QByteArray bytes;
    const char* why;
  } cases[] = {{"record length 20 more", longer, "record length does not match the fields"},
               {"first name byte below 32", noFields, "terminator is not 0x0D"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteAll(Path("KEMCUST.DBF"), c.bytes));
    const PrepResult r = SortCustFile(Path("KEMCUST.DBF"), host_);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(r.message.contains("KEMCUST.DBF") && r.message.contains(QLatin1String(c.why)))
        << c.name << ": " << r.message.toStdString();
    EXPECT_EQ(ReadAll(Path("KEMCUST.DBF")), c.bytes) << c.name;
    EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
  }
}

// Another program shortens the customer table while it is being sorted:
// the sort stops and says so, and nothing it read past the new end is
// written anywhere.
TEST_F(TablePrep, ATableShortenedWhileItIsSortedIsToldAndNotReplaced) {
  QList<Rec> recs;
  // Keys run down from K999 to K600, so sorting has to reverse the whole table.
  for (int i = 0; i < 400; ++i) recs.append({' ', {"K" + QString::number(999 - i), "c" + QString::number(i)}});
  Put("KEMCUST.DBF", recs);
  const QString path = Path("KEMCUST.DBF");
  ASSERT_GT(QFileInfo(path).size(), 16 * 4096);
  PrepHost host = host_;
  // The first call with a row of 0 or 1 cuts the file to 4096 bytes and returns whether that
  // worked, so storing goes on and the sort itself has to notice the loss. Rows above 1
  // short-circuit and leave the file alone.
  host.storeCheck = [&path](qint32 row) { return row > 1 || QFile(path).resize(4096); };
  const PrepResult r = SortCustFile(path, host);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("the table changed while it was read")) << r.message.toStdString();
  // Still the shortened size: no sorted copy has taken the table's place.
  EXPECT_EQ(QFileInfo(path).size(), 4096);
  EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
}

// A bar-code index whose row number field is too narrow for the item
// count (eleven items number their rows up to 10) gets no cut row
// numbers: the rebuild is refused, told.
TEST_F(TablePrep, ARowNumberTooLongForTheIndexLeavesItAsItWas) {
  QList<Rec> items;
  for (int i = 1; i <= 11; ++i) items.append({' ', {QString::number(i), "i", "b" + QString::number(i)}});
  Put("KEMITEM.DBF", items);
  // One digit holds rows 0 to 9, so of the eleven items just the last one, row 10, does not fit.
  const QByteArray index = BuildEmptyTable({{"BARCODE", 'C', 20, 0}, {"ROWNUM", 'N', 1, 0}});
  ASSERT_TRUE(WriteAll(Path("KEMBARIN.DBF"), index));
  const PrepResult r = RebuildItemIndex(host_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("KEMBARIN.DBF") && r.message.contains("ROWNUM")) << r.message.toStdString();
  EXPECT_EQ(ReadAll(Path("KEMBARIN.DBF")), index);
  EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
}

TEST_F(TablePrep, BadTablesAreReportedAndLeftAlone) {
  // One sound record with its end mark is the base for the damaged copies. Cutting at 32 + 32 * 4
  // leaves the fixed header and four field descriptors but no terminator; cutting 6 bytes off the
  // end removes the end mark and 5 of the last field's 8 bytes.
  const QByteArray good = Make("KEMSTAX.DBF", {{' ', {"TX"}}});
  const struct { const char* what; QByteArray bytes; } cases[] = {
      {"cut inside the header", good.left(40)},
      {"no field terminator", good.left(32 + 32 * 4)},
      {"record length 0", [&] { QByteArray b = good; b[10] = 0, b[11] = 0; return b; }()},
      {"header length beyond the file", [&] { QByteArray b = good; b[8] = char(0xff), b[9] = char(0xff); return b; }()},
      {"more whole records than its count", [&] { QByteArray b = good; b[4] = 0; return b; }()},
      {"last record cut short", good.left(good.size() - 6)},
      {"more counted than held", [&] { QByteArray b = good; b[4] = 5; return b; }()},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteAll(Path("KEMSTAX.DBF"), c.bytes));
    const PrepResult r = SortSTaxFile(Path("KEMSTAX.DBF"), host_);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.message.contains("KEMSTAX.DBF")) << c.what;
    EXPECT_EQ(ReadAll(Path("KEMSTAX.DBF")), c.bytes) << c.what;
  }
  QFile::remove(Path("KEMSTAX.DBF"));
  EXPECT_FALSE(SortSTaxFile(Path("KEMSTAX.DBF"), host_).ok);
  EXPECT_FALSE(QFile::exists(Path("KEMSTAX.DBF"))) << "a missing table must not be made";
  // Neither the item table nor the index was written in this test, so the rebuild has nothing to
  // read and must report failure.
  EXPECT_FALSE(RebuildItemIndex(host_).ok);
  EXPECT_TRUE(LeftOvers().isEmpty()) << LeftOvers().join(' ').toStdString();
}

TEST_F(TablePrep, EachWindowTracesItsOwnCopy) {
  Put("KEMSTAX.DBF", {});
  Put("KEMITEM.DBF", {});
  Put("KEMBARIN.DBF", {});
  // The window name selects the prefix of the trace entry. It is matched exactly, and
  // frmConfigSTax is traced as frmConfigStax, with a small t.
  const struct { QString window, want; std::function<PrepResult(const PrepHost&)> run; } cases[] = {
      {"frmConfig", "frmConfig:SortSTaxFile",
       [&](const PrepHost& h) { return SortSTaxFile(Path("KEMSTAX.DBF"), h); }},
      {"frmConfigSTax", "frmConfigStax:SortSTaxFile",
       [&](const PrepHost& h) { return SortSTaxFile(Path("KEMSTAX.DBF"), h); }},
      {"frmQuickStart4", "frmQuickStart4:RebuildItemIndex", [](const PrepHost& h) { return RebuildItemIndex(h); }},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so an entry left by the case before cannot satisfy the search.
    basCommon::ResetTrace();
    PrepHost host = host_;
    host.window = c.window;
    ASSERT_TRUE(c.run(host).ok);
    // Its own entry comes before the table object's.
    const auto& ring = basCommon::TraceRing;
    const auto at = std::find(ring.begin(), ring.end(), c.want);
    ASSERT_NE(at, ring.end()) << c.want.toStdString();
    // Searches the stretch past the match, which holds the older entries when the ring keeps its
    // newest first.
    EXPECT_TRUE(std::none_of(at + 1, ring.end(), [](const QString& s) { return s.startsWith("DBFEdit:"); }));
  }
}

TEST_F(TablePrep, TablesAreFoundWithoutRegardToCaseAndKeepTheirNames) {
  ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + "KemItem.dbf",
                       Make("KEMITEM.DBF", {{' ', {"b", "i1", "7"}}, {' ', {"a", "i2", "5"}}})));
  ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + "kembarin.DBF", Make("KEMBARIN.DBF", {})));
  // Sorting has to come before the rebuild because the index stores row positions. Once sorted,
  // "a" with bar code 5 is row 0 and "b" with 7 is row 1, giving 0, 1; an index built on the
  // unsorted table would read 1, 0.
  ASSERT_TRUE(SortItemFile(Path("KEMITEM.DBF"), host_).ok);
  ASSERT_TRUE(RebuildItemIndex(host_).ok);
  QStringList names = QDir(storage::Folders().DBFPath).entryList(QDir::Files);
  names.sort();
  // The exact list shows that the rewrites went to the names found on disk and that no second file
  // in capitals appeared beside them.
  EXPECT_EQ(names, (QStringList{"KemItem.dbf", "kembarin.DBF"}));
  EXPECT_EQ(Column("KemItem.dbf", 2), (QStringList{"i2", "i1"}));
  EXPECT_EQ(Column("kembarin.DBF", 2), (QStringList{"0", "1"}));
}
