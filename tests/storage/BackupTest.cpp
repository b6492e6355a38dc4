/*
 * Checks that MakeBackup copies the order tables into a folder named by the time, writes
 * Backup.txt beside them and leaves no partial backup when it fails, and that DeleteBackupTables
 * clears backups by age. MakeBackup answers -1 for success and 0 for failure. The fixture fills
 * the live tables, hooks.now sets the clock, and storage::State() carries the user, the running
 * totals and the purge age between test and code.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "LiveTables.h"
#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "ServiceHooks.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

using namespace basCommon;

namespace {

// The records give the figures Summary expects: 2 headers, 3 lines, and 12.50 + 7 + blank = 19.5.
class BackupTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  ServiceHooks hooks;
  void SetUp() override {
    InstallLiveTables(pf);
    AddRecords(Live("KEMORHDR.DBF"), {{{"H_ORDCODE", "A1"}}, {{"H_ORDCODE", "A2"}}});
    AddRecords(Live("KEMORLIN.DBF"), {{{"L_TOTPRICE", "12.50"}}, {{"L_TOTPRICE", "   7"}}});
    AddRecords(Live("KEMORLIN.DBF"), {{{"L_TOTPRICE", ""}}}, '*');  // deleted, still counted
    // The second row must match the user "Sales 1" despite its blanks and lower case, and its
    // machine comes out trimmed as "M1". The first row belongs to another user.
    AddRecords(Live("KEMLINK.DBF"), {{{"LK_HOTSYNC", "Other"}, {"LK_MACH_ID", "M9"}},
                                     {{"LK_HOTSYNC", "  sales 1"}, {"LK_MACH_ID", " M1 "}}});
    storage::State().LastHSUser = QStringLiteral("Sales 1");
    storage::State().SyncLastOrder = QStringLiteral("M1-0042");
  }
  // A stamp is the year's last digit, then two digits each for month, day, hour, minute and
  // second: 30805140709 is 2003-08-05 14:07:09.
  QString backup(const char* stamp) const {
    return storage::Folders().BackupPath + QLatin1String(stamp) + QLatin1Char('/');
  }
};

// The blanks around the three figures and the CRLF line ends are part of the expected bytes.
QByteArray Summary(const char* kind, const char* time, const char* machine) {
  return QByteArray(kind) + "\r\n" + time + "\r\n 2 \r\n 3 \r\n 19.5 \r\nSales 1\r\n" + machine + "\r\nM1-0042\r\n";
}

}  // namespace

TEST_F(BackupTest, CopiesTheOrderTablesAndWritesTheSummary) {
  // Starts from a nonzero count so that the zero checked below shows a reset by the backup.
  storage::State().CurHdrCount = 5;
  EXPECT_EQ(MakeBackup(QStringLiteral("EXPORT")), -1);
  const QString folder = backup("30805140709");
  for (const auto& t : tableset::BackupTables)
    EXPECT_EQ(ReadAll(folder + t), ReadAll(storage::Folders().DBFPath + t)) << QString(t).toStdString();
  EXPECT_EQ(ReadAll(folder + QStringLiteral("Backup.txt")), Summary("EXPORT", "8/5/2003 2:07:09 PM", ""));
  EXPECT_EQ(storage::State().BackupTime, hooks.now);
  EXPECT_EQ(storage::State().CurHdrCount, 0);
  EXPECT_EQ(storage::State().CurLinCount, 0);
  EXPECT_EQ(storage::State().CurLinTotal, 0);

  // Other kinds name the user's machine; a second backup in the same second
  // gets the next second's folder, matching its line 2.
  EXPECT_EQ(MakeBackup(QStringLiteral("export")), -1);
  EXPECT_EQ(MakeBackup(QStringLiteral("CLEAR")), -1);
  // Lower-case "export" still counts as an export, with no machine named, but is written as it was
  // given.
  EXPECT_EQ(ReadAll(backup("30805140710") + QStringLiteral("Backup.txt")), Summary("export", "8/5/2003 2:07:10 PM", ""));
  EXPECT_EQ(ReadAll(backup("30805140711") + QStringLiteral("Backup.txt")), Summary("CLEAR", "8/5/2003 2:07:11 PM", "M1"));
  EXPECT_EQ(ReadAll(folder + QStringLiteral("Backup.txt")), Summary("EXPORT", "8/5/2003 2:07:09 PM", ""));
}

TEST_F(BackupTest, AnOrderTableThatCannotBeReadFailsBeforeAnyCopy) {
  for (const char* how : {"missing", "not a file"}) {
    SCOPED_TRACE(how);
    QFile::remove(Live("KEMAUDHH.DBF"));
    if (QLatin1String(how) == QLatin1String("not a file")) {
      // A folder in the table's place exists by name yet cannot be read as a file.
      ASSERT_TRUE(QDir().mkpath(Live("KEMAUDHH.DBF")));
    }
    // The totals are cleared only by a backup that succeeds, so this 9 must survive the failure.
    storage::State().CurLinCount = 9;
    EXPECT_EQ(MakeBackup(QStringLiteral("UPLOAD-ADD")), 0);
    EXPECT_FALSE(QFileInfo::exists(storage::Folders().BackupPath));
    EXPECT_EQ(storage::State().CurLinCount, 9);
    QDir(Live("KEMAUDHH.DBF")).removeRecursively();
  }
}

TEST_F(BackupTest, AFailureAfterTheCopiesLeavesNoBackupFolder) {
  // The links table that names the machine cannot be read once the tables
  // are copied: nothing of the backup stays, so no folder ever holds tables
  // without its Backup.txt.
  ASSERT_TRUE(QFile::remove(Live("KEMLINK.DBF")));
  EXPECT_EQ(MakeBackup(QStringLiteral("CLEAR")), 0);
  // Hidden entries are listed too, so a leftover work folder with a dot name would show.
  EXPECT_EQ(QDir(storage::Folders().BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

TEST_F(BackupTest, AnOrderTableLockedByAnotherProgramFailsBeforeAnyCopy) {
  const struct {
    const char* how;
    bool record, exclusive;
  } cases[] = {{"shared flock", false, false}, {"exclusive flock", false, true}, {"record lock", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    OtherProgram other(Live("KEMAUDTL.DBF"), c.record, c.exclusive);
    // Without the lock actually held, the result below would say nothing about locking.
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(MakeBackup(QStringLiteral("UPLOAD-ADD")), 0);
    EXPECT_FALSE(QFileInfo::exists(storage::Folders().BackupPath));
  }
  // A table this program itself has open is no obstacle.
  DBFEdit viewer;
  ASSERT_TRUE(viewer.FileOpen(Live("KEMAUDTL.DBF")));
  EXPECT_EQ(MakeBackup(QStringLiteral("UPLOAD-ADD")), -1);
  viewer.FileClose();
}

TEST_F(BackupTest, EmptyOrderLinesSumToZero) {
  ASSERT_TRUE(QFile::remove(Live("KEMORLIN.DBF")));
  // QFile::copy does not overwrite, hence the removal first.
  ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/KEMORLIN.DBF")), Live("KEMORLIN.DBF")));
  EXPECT_EQ(MakeBackup(QStringLiteral("QUALCHECK")), -1);
  const QList<QByteArray> lines = ReadAll(backup("30805140709") + QStringLiteral("Backup.txt")).split('\n');
  EXPECT_EQ(lines[3], " 0 \r");
  EXPECT_EQ(lines[4], " 0 \r");
}

// With 7 days the limit is 26 December 2029, 10:00: the backup of 1 December is cleared, those of
// 31 December and 1 January stay. Their stamps start with 9 and 0, so comparing stamps as numbers
// would put the newest first in age.
TEST_F(BackupTest, PurgeAtADecadeChangeKeepsTheYoungBackups) {
  // Made over the turn of the decade, looked at on 2 January 2030.
  const QDateTime made[] = {{QDate(2029, 12, 1), QTime(12, 0)},
                            {QDate(2029, 12, 31), QTime(12, 0)},
                            {QDate(2030, 1, 1), QTime(9, 0)}};
  for (const QDateTime& t : made) {
    hooks.now = t;
    ASSERT_EQ(MakeBackup(QStringLiteral("UPLOAD-ADD")), -1);
  }
  // One without its summary (dated by its stamp) and one that is no backup.
  for (const char* name : {"91130080000", "Notes"}) {
    ASSERT_TRUE(QDir().mkpath(storage::Folders().BackupPath + QLatin1String(name)));
    ASSERT_TRUE(WriteAll(storage::Folders().BackupPath + QLatin1String(name) + QStringLiteral("/KEMORHDR.DBF"), "x"));
  }
  hooks.now = QDateTime(QDate(2030, 1, 2), QTime(10, 0));
  storage::State().PurgeDays = 7;
  DeleteBackupTables();

  auto entries = [&](const char* name) {
    return QDir(storage::Folders().BackupPath + QLatin1String(name)).entryList(QDir::Files);
  };
  // An old backup with a summary loses its tables but keeps Backup.txt; the one without a summary
  // goes altogether.
  EXPECT_EQ(entries("91201120000"), QStringList({"Backup.txt"}));
  EXPECT_FALSE(QFileInfo::exists(storage::Folders().BackupPath + QStringLiteral("91130080000")));
  EXPECT_EQ(entries("91231120000").size(), 6);
  EXPECT_EQ(entries("00101090000").size(), 6);
  // "Notes" is no stamp, so neither the folder nor its table is touched.
  EXPECT_EQ(entries("Notes"), QStringList({"KEMORHDR.DBF"}));
  EXPECT_TRUE(hooks.messages.isEmpty());

  // An age no setting can hold counts as a week; one day takes the
  // backup of 25 hours ago.
  for (qint16 days : {0, -30}) {
    storage::State().PurgeDays = days;
    DeleteBackupTables();
    EXPECT_EQ(entries("00101090000").size(), 6) << days;
  }
  // From 1 January 09:00 to 2 January 10:00 is 25 hours, just past the one-day limit.
  storage::State().PurgeDays = 1;
  DeleteBackupTables();
  EXPECT_EQ(entries("00101090000"), QStringList({"Backup.txt"}));
}
