// The order tables replaced as one set by the restore and the PC clear:
// whatever stops them, the headers and their lines come from one set.
#include <QDir>

#include "KillRun.h"
#include "MaintenanceFixture.h"
#include "OrderSets.h"
#include "maintenance/BackupList.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "maintenance/RestoreTables.h"
#include "mainwindow/StartUp.h"
#include "storage/Backup.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"

namespace {

namespace G = ClearPCTemplate;
using namespace basCommon;

class OrderSetTest : public MaintenanceTest {
 protected:
  const OrderSet A{QStringLiteral("A"), 2}, B{QStringLiteral("B"), 1}, C{QStringLiteral("C"), 3};

  // A complete backup folder holding set s.
  static QString Backup(const QString& stamp, const OrderSet& s) {
    const QString folder = storage::Folders().BackupPath + stamp + QLatin1Char('/');
    QDir().mkpath(folder);
    for (const auto& t : tableset::BackupTables) WriteAll(folder + t, ReadAll(Empty(t)));
    EXPECT_TRUE(s.Put(storage::Folders().DBFEmptyPath, folder));
    WriteAll(folder + "Backup.txt", "CLEAR\r\n");
    return folder;
  }
  // Nothing of a write cut short is left once the start-up has run.
  static QStringList Leftovers() {
    QStringList out =
        QDir(storage::Folders().DBFPath).entryList({"*.rst", "*.emp", "*.REC", "*.new", "*.idx"}, QDir::Files);
    for (const QString& b : QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (!QFile::exists(storage::Folders().BackupPath + b + "/Backup.txt")) out << b;
    return out;
  }
  static QList<int> Chosen(const QList<int>& groups) {
    QList<int> v(G::GroupCount, 0);
    for (int g : groups) v[g] = 1;
    return v;
  }
};

TEST_F(OrderSetTest, ARestoreKilledAtAnyMomentLeavesTheTablesOfOneBackup) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  const QString folders[2] = {Backup("00101000001", B), Backup("00101000002", C)};
  // The restore as the window runs it: the "RESTORE" backup, then the tables.
  auto restore = [&](int i) {
    MakeBackup(QStringLiteral("RESTORE"));
    const QString& folder = folders[i % 2];
    restoretables::Restore(folder, BackupList::OrderTables(folder), restoretables::PlainCarry);
  };
  KillRun kill;
  kill.Measure([&] { restore(0); });
  ASSERT_EQ(WhichSet(storage::Folders().DBFPath, {A, B, C}), "B");
  constexpr int kRuns = 20;
  int killed = 0;
  for (int run = 0; run < kRuns; ++run) {
    killed += kill.Run([&] {
      for (int i = run;; ++i) restore(i);
    });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    const std::string set = WhichSet(storage::Folders().DBFPath, {A, B, C});
    ASSERT_TRUE(set == "A" || set == "B" || set == "C") << "run " << run << ": " << set;
    ASSERT_EQ(Leftovers(), QStringList()) << "run " << run;
  }
  EXPECT_EQ(killed, kRuns);
  EXPECT_EQ(WhichSet(folders[0], {B}), "B");
  EXPECT_EQ(WhichSet(folders[1], {C}), "C");
}

TEST_F(OrderSetTest, ABackupWithoutItsLinesRestoresNothing) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  const QString folder = Backup("00101000001", B);
  ASSERT_TRUE(QFile::remove(folder + "KEMORLIN.DBF"));
  const restoretables::Outcome out =
      restoretables::Restore(folder, BackupList::OrderTables(folder), restoretables::PlainCarry);
  EXPECT_FALSE(out.restored);
  EXPECT_EQ(out.failed, QStringList{"KEMORLIN.DBF"});
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "A");
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(OrderSetTest, APCClearKilledAtAnyMomentLeavesTheOrderTablesWholeOrEmpty) {
  const QList<int> values = Chosen({G::OrderTables, G::AuditTables});
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  KillRun kill;
  kill.Measure([&] { PCClear::Run(values); });
  ASSERT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "empty");
  for (int run = 0; run < 20; ++run) {
    ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    kill.Run([&] { PCClear::Run(values); });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    const std::string set = WhichSet(storage::Folders().DBFPath, {A});
    ASSERT_TRUE(set == "A" || set == "empty") << "run " << run << ": " << set;
    ASSERT_EQ(Leftovers(), QStringList()) << "run " << run;
  }
}

TEST_F(OrderSetTest, AClearThatCannotEmptyTheLinesLeavesTheHeadersToo) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  ASSERT_TRUE(QFile::remove(Empty("KEMORLIN.DBF")));
  const PCClear::Outcome out = PCClear::Run(Chosen({G::OrderTables}));
  EXPECT_EQ(out.failed, PCClear::Step::Copy);
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "A");
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_EQ(QDir(storage::Folders().ImagesPath).entryList(QDir::Files).size(),
            2);  // the signatures stay with their orders
}

TEST_F(OrderSetTest, ASetCutShortBetweenItsTablesIsCompletedAtTheNextStart) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  // The lines cannot take their place after the headers took theirs (a
  // folder stands where the table was), as when the program is killed
  // between the two renames.
  const QByteArray lines = ReadAll(Table("KEMORLIN.DBF"));
  ASSERT_TRUE(QFile::remove(Table("KEMORLIN.DBF")));
  ASSERT_TRUE(QDir().mkpath(Table("KEMORLIN.DBF/x")));
  QString why;
  EXPECT_FALSE(setcommit::EmptyTables({"KEMORHDR.DBF", "KEMORLIN.DBF"}, &why));
  QDir(Table("KEMORLIN.DBF")).removeRecursively();
  WriteAll(Table("KEMORLIN.DBF"), lines);
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "headers  with lines A1,A2,A2");
  EXPECT_TRUE(QFile::exists(Table("KEMORLIN.emp")));

  ASSERT_TRUE(startup::RecoverInterruptedWork());
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "empty");
  EXPECT_EQ(Leftovers(), QStringList());
}

}  // namespace
