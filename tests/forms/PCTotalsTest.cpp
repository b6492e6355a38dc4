/*
 * Checks the rows that program events leave in the PC totals table, KEMTOTALPC.DBF. A test fills
 * the live order tables, sets the previous counts in storage::State() or in a TotalsFigures value,
 * records an event and reads the table back, newest row first. Some events come in two phases, the
 * second completing the row of the first. Failures must leave the table byte for byte as it was
 * and reach the user through the message hook. The last test compares the table writer with a
 * plain record-by-record shift built on DBFEdit.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "DbfFixture.h"
#include "LiveTables.h"
#include "ProgramFolder.h"
#include "ServiceHooks.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/PCTotals.h"
#include "forms/frmProgress.h"

using namespace basCommon;

namespace {

// Reads the table from its first record to its last, with fields numbered from 1. Values are
// trimmed, so the tests compare contents and not the padding of fixed-width fields.
QList<QStringList> TotalsRecords() {
  QList<QStringList> out;
  DBFEdit t;
  EXPECT_TRUE(t.FileOpen(Live("KEMTOTALPC.DBF")));
  t.Go(-1);
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    QStringList rec;
    for (int k = 1; k <= t.NoFields(); ++k) rec << t.GetData(k).toString().trimmed();
    out << rec;
    t.Go(-4);
  }
  t.FileClose();
  return out;
}

// One order line per price, with only the line total filled in; an empty price still makes a line
// that is counted.
QList<RawRecord> Lines(const QList<QByteArray>& prices) {
  QList<RawRecord> out;
  for (const QByteArray& p : prices) out << RawRecord{{"L_TOTPRICE", p}};
  return out;
}

// Headers are only counted, so n identical records will do.
QList<RawRecord> Headers(int n) { return QList<RawRecord>(n, RawRecord{{"H_ORDCODE", "X"}}); }

// Gives each test fresh tables and the same last upload: user, last order and backup time. Tests
// that need other module values set them after SetUp.
class PCTotalsTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  ServiceHooks hooks;
  void SetUp() override {
    InstallLiveTables(pf);
    // The name differs from LastHSUser in case and in surrounding blanks, yet rows are expected to
    // carry M1: the lookup has to ignore both.
    AddRecords(Live("KEMLINK.DBF"), {{{"LK_HOTSYNC", " SALES 1  "}, {"LK_MACH_ID", "M1"}}});
    storage::State().LastHSUser = QStringLiteral("Sales 1");
    storage::State().SyncLastOrder = QStringLiteral("M1-0042");
    storage::State().BackupTime = QDateTime(QDate(2003, 8, 5), QTime(14, 7, 9));
  }
  // One event recorded in the progress window, which is gone afterwards.
  void Request(PCTotalsEvent event) {
    // The result is not checked, because tests of failing events come through here too; they look
    // at the table and the messages instead.
    RecordPCTotals(event);
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmProgress")));
  }
};

}  // namespace

TEST_F(PCTotalsTest, WithoutARequestTheWindowOnlyShowsProgress) {
  // Comparing the raw bytes also catches a row rewritten with the same values or a touched header.
  const QByteArray before = ReadAll(Live("KEMTOTALPC.DBF"));
  frmProgress* f = forms::Load<frmProgress>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Progress Indicator"));
  EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Processing data, please wait...."));
  EXPECT_EQ(f->Maximum(), 2);
  EXPECT_EQ(f->Value(), 0);
  // The maximum is 2, so the third step has no effect. Raising it to 5 lets the count go on from 2
  // to 3.
  for (int i = 0; i < 3; ++i) f->Step();
  EXPECT_EQ(f->Value(), 2);  // the steps stop at the maximum
  f->SetMaximum(5);
  f->Step();
  EXPECT_EQ(f->Value(), 3);
  forms::Unload(QStringLiteral("frmProgress"));
  EXPECT_EQ(ReadAll(Live("KEMTOTALPC.DBF")), before);
}

TEST_F(PCTotalsTest, UploadAddRecordsWhatTheUploadBrought) {
  AddRecords(Live("KEMORHDR.DBF"), Headers(12));
  // 46 lines of 10 and one of 150.50 make 610.5. The row holds the changes first and the present
  // figures after them: 12 - 10 = 2 headers, 47 - 40 = 7 lines, 610.5 - 500 = 110.5.
  QList<QByteArray> prices(46, "10");
  prices << "150.50";
  AddRecords(Live("KEMORLIN.DBF"), Lines(prices));
  storage::State().PrevHdrCount = 10;
  storage::State().PrevLinCount = 40;
  storage::State().PrevLinTotal = 500.0;
  Request(PCTotalsEvent::UploadAdd);
  EXPECT_EQ(TotalsRecords(), QList<QStringList>({{"2", "7", "110.5", "12", "47", "610.5", "M1", "UPLOAD-ADD",
                                                  "8/5/2003 2:07:09 PM", "Sales 1", "M1-0042"}}));
  EXPECT_EQ(storage::State().CurLinTotal, 610.5);
  EXPECT_EQ(storage::State().PrevLinTotal, 500.0) << "the calculation clears nothing";
}

TEST_F(PCTotalsTest, AnUploadsOwnFiguresGivenAsAValueMakeTheSameRowAndLeaveTheModuleValues) {
  // An upload whose count waited: another handheld has synchronized since.
  AddRecords(Live("KEMLINK.DBF"), {{{"LK_HOTSYNC", "Sales 2"}, {"LK_MACH_ID", "M2"}}});
  AddRecords(Live("KEMORHDR.DBF"), Headers(12));
  QList<QByteArray> prices(46, "10");
  prices << "150.50";
  AddRecords(Live("KEMORLIN.DBF"), Lines(prices));
  storage::State().LastHSUser = QStringLiteral("Sales 2");
  // A wrong value on purpose: if the module count were read in place of waited.prevHeaders, the
  // change would be 12 - 99 and not 2.
  storage::State().PrevHdrCount = 99;
  TotalsFigures waited;
  waited.prevHeaders = 10;
  waited.prevLines = 40;
  waited.prevTotal = 500.0;
  waited.user = QStringLiteral("Sales 1");
  waited.lastOrder = QStringLiteral("M1-0042");
  waited.backupTime = QDateTime(QDate(2003, 8, 5), QTime(14, 7, 9));
  // With the figures passed in, the user comes from them as well, so the row names M1 although the
  // module state already says Sales 2.
  ASSERT_TRUE(RecordPCTotals(PCTotalsEvent::UploadAdd, true, nullptr, &waited));
  EXPECT_EQ(TotalsRecords(), QList<QStringList>({{"2", "7", "110.5", "12", "47", "610.5", "M1", "UPLOAD-ADD",
                                                  "8/5/2003 2:07:09 PM", "Sales 1", "M1-0042"}}));
  EXPECT_EQ(waited.curHeaders, 12) << "the tables are counted into the figures";
  EXPECT_EQ(waited.curTotal, 610.5);
  EXPECT_EQ(storage::State().LastHSUser, QStringLiteral("Sales 2"));
  EXPECT_EQ(storage::State().PrevHdrCount, 99);
  EXPECT_EQ(storage::State().CurHdrCount, 0) << "the module values are never set";

  // Once counted, its figures alone make its row again.
  QString kind = PCTotalsKind(PCTotalsEvent::UploadAdd);
  // The counts from the call above are still in waited, so this adds a second row without counting
  // again; rows 0 and 1 must then be equal.
  ASSERT_TRUE(RecordCountedTotals(kind, nullptr, &waited));
  EXPECT_EQ(TotalsRecords().value(0), TotalsRecords().value(1));
}

TEST_F(PCTotalsTest, NewestFirstAndOneRecordPerEvent) {
  AddRecords(Live("KEMTOTALPC.DBF"), {{{"TP_EVENT", "A"}, {"TP_HOTSYNC", " old "}}, {{"TP_EVENT", "B"}}, {{"TP_EVENT", "C"}}});
  AddRecords(Live("KEMORHDR.DBF"), Headers(2));
  // 12.50 and 7 add up to 19.5; the blank price adds nothing to the sum but counts as the third
  // line.
  AddRecords(Live("KEMORLIN.DBF"), Lines({"12.50", "   7", ""}));
  Request(PCTotalsEvent::Export);
  QList<QStringList> recs = TotalsRecords();
  ASSERT_EQ(recs.size(), 4);
  // The previous figures are still zero, so the changes equal the present figures. An export row
  // leaves the machine field empty, unlike the restore row below.
  EXPECT_EQ(recs[0], QStringList({"2", "3", "19.5", "2", "3", "19.5", "", "EXPORT", "8/5/2003 2:07:09 PM", "Sales 1",
                                  "M1-0042"}));
  EXPECT_EQ(recs[1][7], "A");
  EXPECT_EQ(recs[1][9], "old");
  EXPECT_EQ(recs[1].mid(0, 6), QStringList(6, QString())) << "a moved record's blank numbers stay blank";
  EXPECT_EQ(recs[3][7], "C");

  // A null backup time is written as the bare time "12:00:00 AM", with no date.
  storage::State().BackupTime = QDateTime();
  Request(PCTotalsEvent::Restore);
  recs = TotalsRecords();
  ASSERT_EQ(recs.size(), 5);
  EXPECT_EQ(recs[0].mid(6, 3), QStringList({"M1", "RESTORE", "12:00:00 AM"}));
  EXPECT_EQ(recs[1][7], "EXPORT");
}

TEST_F(PCTotalsTest, ClearThenClear2MakeOneRecordOfBeforeAndAfter) {
  AddRecords(Live("KEMORHDR.DBF"), Headers(3));
  AddRecords(Live("KEMORLIN.DBF"), Lines({"1.25", "2"}));
  Request(PCTotalsEvent::Clear);
  for (const char* t : {"KEMORHDR.DBF", "KEMORLIN.DBF"}) {
    // QFile::copy does not overwrite an existing file, so the filled table has to go before the
    // empty one from Install can take its place.
    ASSERT_TRUE(QFile::remove(Live(t)));
    ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/")) + QLatin1String(t), Live(t)));
  }
  Request(PCTotalsEvent::Clear2);
  // One row for both phases: 3 headers, 2 lines and 3.25 were taken away, and nothing is left.
  EXPECT_EQ(TotalsRecords(), QList<QStringList>({{"3", "2", "3.25", "0", "0", "0", "M1", "CLEAR",
                                                  "8/5/2003 2:07:09 PM", "Sales 1", "M1-0042"}}));
}

TEST_F(PCTotalsTest, SecondPhaseOnAnEmptyTableWritesNothing) {
  const QByteArray before = ReadAll(Live("KEMTOTALPC.DBF"));
  // These events complete the row a first phase wrote. With no row there is nothing to complete,
  // and that is not reported as an error.
  for (PCTotalsEvent event : {PCTotalsEvent::Clear2, PCTotalsEvent::Import2Replace, PCTotalsEvent::Import2Add}) {
    Request(event);
    EXPECT_EQ(ReadAll(Live("KEMTOTALPC.DBF")), before);
  }
  EXPECT_TRUE(hooks.messages.isEmpty());
}

TEST_F(PCTotalsTest, ATotalTooLongForItsFieldIsReportedAndChangesNothing) {
  AddRecords(Live("KEMTOTALPC.DBF"), {{{"TP_EVENT", "A"}}});
  // Taken with record A already in place, so the comparison also shows that a failed write has not
  // shifted the older rows.
  const QByteArray before = ReadAll(Live("KEMTOTALPC.DBF"));
  AddRecords(Live("KEMORHDR.DBF"), Headers(1));
  // 101 lines of the widest line total make a 15-digit sum; TP_CURDOL holds 14.
  AddRecords(Live("KEMORLIN.DBF"), Lines(QList<QByteArray>(101, "999999999999")));
  Request(PCTotalsEvent::Export);
  EXPECT_EQ(ReadAll(Live("KEMTOTALPC.DBF")), before);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_TRUE(hooks.messages[0].contains("TP_CURDOL")) << hooks.messages[0].toStdString();
  EXPECT_TRUE(hooks.messages[0].contains("100999999999899")) << hooks.messages[0].toStdString();
}

TEST_F(PCTotalsTest, AnUnreadableOrderTableIsReportedAndChangesNothing) {
  AddRecords(Live("KEMTOTALPC.DBF"), {{{"TP_EVENT", "A"}}});
  const QByteArray before = ReadAll(Live("KEMTOTALPC.DBF"));
  // Plain text in place of the table makes the open or the read fail while the order lines are
  // being totalled.
  ASSERT_TRUE(WriteAll(Live("KEMORLIN.DBF"), "not a table"));
  Request(PCTotalsEvent::ImportReplace);
  EXPECT_EQ(ReadAll(Live("KEMTOTALPC.DBF")), before);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_TRUE(hooks.messages[0].startsWith(QStringLiteral("KEM Plovix PC|The PC totals could not be recorded")));
  EXPECT_FALSE(frmProgress::LastTotalsError().isEmpty());
}

namespace {

// The shift as the engine does it record by record, each value trimmed and
// carried one place on: the bytes a new totals record must give.
QByteArray ShiftedRecordByRecord(const QByteArray& table, const QVariantList& fields, const QString& scratch) {
  // Works on a scratch copy so that the live table stays free for the code under test. The checks
  // are EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(WriteAll(scratch, table));
  DBFEdit t;
  EXPECT_TRUE(t.FileOpen(scratch));
  if (t.NoRecords > 0) {
    t.Go(-2);
    t.KillEOFFlag();
  }
  // Adds a blank record at the end and moves onto it; NoRecords counts it from here on.
  t.Go(-5);
  t.Go(-2);
  const int n = t.NoFields();
  // Runs from the end towards the start so that a record is copied on before it is overwritten.
  // Three records become four after the append: 3 goes to 4, 2 to 3, 1 to 2, and the position ends
  // on record 1, ready for the new values.
  for (qint32 i = 1; i < t.NoRecords; ++i) {
    t.Go(-3);
    QVariantList values;
    for (int k = 1; k <= n; ++k) values << vb::CStr(t.GetData(k)).trimmed();
    t.Go(-4);
    for (int k = 1; k <= n; ++k) t.CarryData(k, values[k - 1].toString());
    t.UpDate();
    t.Go(-3);
  }
  // The list counts from 0 and the fields from 1. An invalid QVariant skips its field, which keeps
  // what record 1 held before.
  for (int k = 0; k < fields.size(); ++k)
    if (fields[k].isValid()) t.WriteData(k + 1, fields[k]);
  t.UpDate();
  t.FileClose();
  return ReadAll(scratch);
}

}  // namespace

TEST_F(PCTotalsTest, ANewRecordMovesTheOthersAsTheRecordByRecordShiftDid) {
  const QString totals = Live("KEMTOTALPC.DBF");
  // Values the move trims or carries as they are, flags that stay in their
  // places.
  const QList<QByteArray> odd = {"  12", "\t7\r", "\xa0" "5\xa0", "", "abc", "1e5", "&H1F", "-.5", "5.",
                                 "+3", " x y ", "\x85\x81", "1,5", "..", "0012"};
  // With the flag byte in front, a record is 1 + 8 + 6 + 7 = 22 bytes long; the cut for the
  // one-record case below relies on that.
  const QList<DbfFieldDef> own = {{QStringLiteral("D_WHEN"), 'D', 8, 0}, {QStringLiteral("N_LOW"), 'n', 6, 1},
                                  {QStringLiteral("C_TEXT"), 'C', 7, 0}};
  QByteArray custom = BuildEmptyTable(own);
  const QList<QByteArray> dates = {"20030805", "8/5/2003", "", " 2003-08-05", "13/13/2003", "x"};
  // Written into the first byte of a record, where a DBF file keeps its deletion mark: a blank for
  // a live record, an asterisk for a deleted one. The other two are unusual values that must be
  // handled as the plain shift handles them.
  const QList<char> flags = {' ', '*', '\x1a', '\0'};
  struct Case {
    const char* name;
    QByteArray table;
    QVariantList fields;
  };
  QList<Case> cases;
  {
    QList<RawRecord> records;
    for (int i = 0; i < 40; ++i)
      records << RawRecord{{"TP_CURHEAD", odd[i % odd.size()]}, {"TP_CURDOL", odd[(i + 3) % odd.size()]},
                           {"TP_MACHINE", odd[(i + 5) % odd.size()]}, {"TP_EVENT", "EXPORT"},
                           {"TP_LSTONUM", QByteArray::number(i)}};
    AddRecords(totals, records);
    QByteArray t = ReadAll(totals);
    // Bytes 10 and 11 of a DBF header hold the record length, low byte first.
    const int rl = quint8(t[10]) | quint8(t[11]) << 8;
    // Counts back from the end of the file to the first byte of record i, which is right only
    // while no end mark follows the records. The case with the mark therefore adds it afterwards.
    for (int i = 0; i < 40; ++i) t[t.size() - (40 - i) * rl] = flags[i % flags.size()];
    cases.append({"the supplied structure", t, {1, 2, 3.25, 4, 5, 6.5, "M1", "EXPORT", "8/5/2003", "Sales", "7"}});
    cases.append({"an end mark after the records", t + '\x1a', {QVariant(), 9}});
  }
  {
    QByteArray t = custom;
    for (int i = 0; i < 30; ++i) {
      QByteArray rec(1, flags[i % flags.size()]);
      // The last argument cuts longer values, so " 2003-08-05" becomes " 2003-08" and the records
      // keep their fixed length.
      rec += dates[i % dates.size()].leftJustified(8, ' ', true);
      rec += odd[i % odd.size()].leftJustified(6, ' ', true);
      rec += odd[(i + 7) % odd.size()].leftJustified(7, ' ', true);
      t += rec;
    }
    SetCount(t, 30);
    cases.append({"dates, a lower-case type", t + '\x1a', {QDate(2024, 2, 29), "-4.5", 5}});
    SetCount(t, 1);
    // Drops 29 of the 30 records and sets the count to 1 to match. The end mark went only into the
    // copy above, so t still ends with its last record.
    cases.append({"one record", t.left(t.size() - 29 * 22) + '\x1a', {QVariant(), QVariant(), "one"}});
  }
  for (const Case& c : cases) {
    // Computed before the live table is written, from the same bytes, so both ways start from an
    // identical table.
    const QByteArray expected = ShiftedRecordByRecord(c.table, c.fields, pf.file(QStringLiteral("scratch.dbf")));
    ASSERT_TRUE(WriteAll(totals, c.table));
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord(c.fields, true, &error)) << c.name << ": " << error.toStdString();
    // Hex text makes a differing byte readable in the failure output, control characters and zero
    // bytes included.
    EXPECT_EQ(ReadAll(totals).toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << c.name;
  }
}
