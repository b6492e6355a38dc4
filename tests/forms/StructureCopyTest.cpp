/*
 * Checks how frmCopyDBF moves the records of one DBF table into another structure, both when a
 * folder of new structures is taken over in one go and when a single table is restored from a
 * backup. The fixture lays out live tables with known customer records; a test then puts a new
 * structure or a backup in place, runs the copy and reads the live file back, as raw bytes and
 * through DBFEdit. Messages raised on the way are gathered in hooks, so a refused table shows both
 * by its unchanged bytes and by what was told.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "DbfFixture.h"
#include "LiveTables.h"
#include "ProgramFolder.h"
#include "ServiceHooks.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "forms/frmCopyDBF.h"

using namespace basCommon;

namespace {

QList<DbfFieldDef> FieldsOf(const QString& path) {
  dbf::Header h;
  QString error;
  // EXPECT and not ASSERT, because ASSERT can stand only in a function that returns void.
  EXPECT_TRUE(ReadDbfHeader(ReadAll(path), &h, &error)) << error.toStdString();
  return FieldDefs(h);
}

// field name -> trimmed value, per record
QList<QMap<QString, QString>> Contents(const QString& path) {
  QList<QMap<QString, QString>> out;
  DBFEdit t;
  EXPECT_TRUE(t.FileOpen(path));
  // GetData reads the record the table stands on, so the move to the first record must come before
  // the loop and Go(-4) must end each pass; r merely counts the passes.
  t.Go(-1);
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    QMap<QString, QString> rec;
    for (int k = 1; k <= t.NoFields(); ++k) {
      QString name = t.FieldName(k);
      // The name is cut at its first zero byte, or the map's keys would not equal plain names. The
      // keys tell capitals from small letters, so c_code and C_CODE are different entries.
      name.truncate(name.indexOf(QChar(0)) < 0 ? name.size() : name.indexOf(QChar(0)));
      rec[name] = t.GetData(k).toString().trimmed();
    }
    out << rec;
    t.Go(-4);
  }
  t.FileClose();
  return out;
}

void LoadAndUnload() { frmCopyDBF::UpgradeTables(); }

class StructureCopyTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  ServiceHooks hooks;
  // A byte above 0x7F and a line break inside the value: both have to survive the copy byte for
  // byte.
  const QByteArray awkward = QByteArray("Caf\xa5 North\r\nDock");
  void SetUp() override {
    InstallLiveTables(pf);
    ASSERT_TRUE(QDir().mkpath(storage::Folders().DBFNewPath));
    AddRecords(Live("KEMCUST.DBF"), {{{"C_SEARCH", "ACME"}, {"C_CODE", "A1"}, {"C_PHONE", "555"}, {"C_NAME", awkward}}});
    // The record with the deletion mark lies between two good ones, so skipping it must not end
    // the copy early.
    AddRecords(Live("KEMCUST.DBF"), {{{"C_CODE", "GONE"}}}, '*');
    AddRecords(Live("KEMCUST.DBF"), {{{"C_CODE", "B2"}, {"C_NAME", "  Bee  "}}});
  }
  // The customer table as a new installation delivers it: C_PHONE dropped,
  // a new number field, C_CODE in small letters behind a field whose name
  // it begins.
  QByteArray NewCustomerStructure() {
    QList<DbfFieldDef> fields;
    for (DbfFieldDef f : FieldsOf(pf.file(QStringLiteral("Install/KEMCUST.DBF")))) {
      if (f.name == QLatin1String("C_PHONE")) continue;
      if (f.name == QLatin1String("C_CODE")) {
        // The longer name goes in first: a search content with the beginning of a name would put
        // the codes into C_CODE2.
        fields.append({QStringLiteral("C_CODE2"), 'C', 8, 0});
        f.name = QStringLiteral("c_code");
      }
      fields.append(f);
    }
    fields.append({QStringLiteral("C_NEWNUM"), 'N', 8, 0});
    QByteArray t = BuildEmptyTable(fields);
    // The DBF header takes 32 bytes and so does each field descriptor, which begins with the name:
    // field 2 starts at 32 + 32 * 2 = 96. Six letters replace six, so nothing behind them moves.
    for (int k = 0; k < fields.size(); ++k)  // names are written in capitals
      if (fields[k].name == QLatin1String("c_code")) t.replace(32 + 32 * k, 6, "c_code");
    return t;
  }
};

}  // namespace

TEST_F(StructureCopyTest, ANewStructureTakesTheLiveRecordsByName) {
  const QByteArray structure = NewCustomerStructure();
  ASSERT_TRUE(WriteAll(storage::Folders().DBFNewPath + QStringLiteral("KEMCUST.dbf"), structure));
  // A table that is new to the set, and a file that is no table.
  ASSERT_TRUE(
      WriteAll(storage::Folders().DBFNewPath + QStringLiteral("KEMXTRA.DBF"), BuildEmptyTable({{"X_ONE", 'C', 4, 0}})));
  ASSERT_TRUE(WriteAll(storage::Folders().DBFNewPath + QStringLiteral("KEMITEM.DBF"), "not a table at all"));
  const QByteArray items = ReadAll(Live("KEMITEM.DBF"));

  LoadAndUnload();

  const QByteArray live = ReadAll(Live("KEMCUST.DBF"));
  EXPECT_EQ(live.left(4), structure.left(4));
  // Bytes 4 to 7 are left out of the comparison: they hold the record count, 0 in the delivered
  // structure and 2 in the live table by now.
  EXPECT_EQ(live.mid(8, structure.size() - 8), structure.mid(8)) << "the new structure's header";
  const auto recs = Contents(Live("KEMCUST.DBF"));
  ASSERT_EQ(recs.size(), 2) << "the deleted record stays behind";
  EXPECT_EQ(recs[0]["c_code"], "A1");
  // A missing key would read as empty too; that the field is there follows from the header
  // compared above.
  EXPECT_EQ(recs[0]["C_CODE2"], "");
  EXPECT_EQ(recs[0]["C_SEARCH"], "ACME");
  EXPECT_EQ(recs[0]["C_NAME"].toLatin1(), awkward);
  EXPECT_EQ(recs[0]["C_NEWNUM"], "");
  EXPECT_FALSE(recs[0].contains("C_PHONE"));
  EXPECT_EQ(recs[1]["c_code"], "B2");
  EXPECT_EQ(recs[1]["C_NAME"], "Bee");

  EXPECT_EQ(ReadAll(Live("KEMXTRA.DBF")), BuildEmptyTable({{"X_ONE", 'C', 4, 0}}));
  // A structure that was taken over leaves the folder; the one that failed stays in it.
  EXPECT_EQ(QDir(storage::Folders().DBFNewPath).entryList(QDir::Files), QStringList({"KEMITEM.DBF"}));
  EXPECT_EQ(ReadAll(Live("KEMITEM.DBF")), items);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_TRUE(hooks.messages[0].contains(QStringLiteral("KEMITEM.DBF could not be carried"))) << hooks.messages[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(Live("DBFCOPY.TXT")));
  // No DBFNEW file and no other DBFCOPY file may be left beside the live tables, just the text
  // file.
  EXPECT_EQ(QDir(storage::Folders().DBFPath).entryList({"DBFCOPY.*", "DBFNEW.*"}, QDir::Files),
            QStringList({"DBFCOPY.TXT"}));
}

TEST_F(StructureCopyTest, WithNothingWaitingNothingChanges) {
  const QByteArray before = ReadAll(Live("KEMCUST.DBF"));
  // The folder itself goes, not just its content, so the upgrade has to cope with a path that does
  // not exist.
  QDir(storage::Folders().DBFNewPath).removeRecursively();
  LoadAndUnload();
  EXPECT_EQ(ReadAll(Live("KEMCUST.DBF")), before);
  EXPECT_TRUE(hooks.messages.isEmpty());
}

// Restoring by name carries each number whole into the live structure: a
// blank stays blank, and a number the live field is too narrow for stops
// the copy, told, with the live table as it was.
TEST_F(StructureCopyTest, RestoredNumbersArriveWholeOrTheTableStaysAsItWas) {
  const QList<DbfFieldDef> old = {{"L_ORDCODE", 'C', 6, 0}, {"L_QTY", 'N', 12, 2}, {"L_STRATE", 'N', 8, 4}};
  // L_QTY is 12 wide in the backup and 10 in the live table: 2.50 fits both, 123456789.50 with its
  // 12 characters fits just the old one.
  const QList<DbfFieldDef> now = {{"L_ORDCODE", 'C', 6, 0}, {"L_QTY", 'N', 10, 2}, {"L_STRATE", 'N', 8, 4}};
  const QString backup = pf.file(QStringLiteral("Backup/30805140709/KEMORLIN.DBF"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).path()));
  const QString target = Live("KEMORLIN.DBF");
  const QByteArray live = Table({Rec(' ', {"LIVE", "1", "0.05"}, now)}, "\x1a", now);

  ASSERT_TRUE(WriteAll(backup, Table({Rec(' ', {"A", "2.50", ""}, old)}, "\x1a", old)));
  ASSERT_TRUE(WriteAll(Live("KEMORLIN.DBF"), live));
  frmCopyDBF::CopyTable(backup, target);
  auto recs = Contents(Live("KEMORLIN.DBF"));
  ASSERT_EQ(recs.size(), 1);
  EXPECT_EQ(recs[0]["L_QTY"], "2.50");
  EXPECT_EQ(recs[0]["L_STRATE"], "") << "a blank number stays blank";
  EXPECT_TRUE(hooks.messages.isEmpty());

  // The number that does not fit stands in the second record, so a copy that wrote records
  // straight into the live table would already have replaced it with A.
  ASSERT_TRUE(WriteAll(backup, Table({Rec(' ', {"A", "2.50", ""}, old), Rec(' ', {"B", "123456789.50", "0.0825"}, old)},
                                     "\x1a", old)));
  ASSERT_TRUE(WriteAll(Live("KEMORLIN.DBF"), live));
  frmCopyDBF::CopyTable(backup, target);
  EXPECT_EQ(ReadAll(Live("KEMORLIN.DBF")), live);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_TRUE(hooks.messages[0].contains("123456789.50") && hooks.messages[0].contains("L_QTY"))
      << hooks.messages[0].toStdString();
}

TEST_F(StructureCopyTest, OneTableModeKeepsTheLiveStructure) {
  // The backup holds the old structure with its records; the live table
  // has the new one and other records.
  const QString backup = pf.file(QStringLiteral("Backup/30805140709/"));
  ASSERT_TRUE(QDir().mkpath(backup));
  ASSERT_TRUE(QFile::copy(Live("KEMCUST.DBF"), backup + QStringLiteral("KEMCUST.DBF")));
  const QByteArray structure = NewCustomerStructure();
  ASSERT_TRUE(WriteAll(Live("KEMCUST.DBF"), structure));
  AddRecords(Live("KEMCUST.DBF"), {{{"c_code", "LIVE"}}});

  frmCopyDBF::CopyTable(backup + QStringLiteral("KEMCUST.DBF"), Live("KEMCUST.DBF"));
  const auto recs = Contents(Live("KEMCUST.DBF"));
  // Two records, not three: the copy replaces what the live table held, so LIVE is gone, and the
  // deleted record is not brought back.
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(recs[0]["c_code"], "A1");
  EXPECT_EQ(recs[1]["c_code"], "B2");
  EXPECT_EQ(ReadAll(Live("KEMCUST.DBF")).mid(8, structure.size() - 8), structure.mid(8));

  // An empty source leaves the structure with no records.
  frmCopyDBF::CopyTable(pf.file(QStringLiteral("Install/KEMCUST.DBF")), Live("KEMCUST.DBF"));
  EXPECT_TRUE(Contents(Live("KEMCUST.DBF")).isEmpty());
  // Equal to the last byte, so the record count is back at 0 as well.
  EXPECT_EQ(ReadAll(Live("KEMCUST.DBF")), structure);

  // A backup table that is no table: the live table stays as it is.
  AddRecords(Live("KEMCUST.DBF"), {{{"c_code", "KEEP"}}});
  const QByteArray before = ReadAll(Live("KEMCUST.DBF"));
  // The first byte is that of a real DBF file, but the header length in bytes 8 and 9 reads 0x0303
  // = 771, far beyond the 40 bytes there are.
  ASSERT_TRUE(WriteAll(backup + QStringLiteral("KEMCUST.DBF"), QByteArray(40, '\x03')));
  frmCopyDBF::CopyTable(backup + QStringLiteral("KEMCUST.DBF"), Live("KEMCUST.DBF"));
  EXPECT_EQ(ReadAll(Live("KEMCUST.DBF")), before);
  EXPECT_EQ(hooks.messages.size(), 1);
}
