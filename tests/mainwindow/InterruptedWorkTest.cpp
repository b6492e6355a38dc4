// Work on the order tables killed at any moment, as kill -9 or a power cut
// would stop it (an export's emptying, a restore, a clear of the PC), and a
// set of tables cut short between its renames: the start's recovery
// (startup::RecoverInterruptedWork) leaves the tables of one whole set and
// no work file.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "EngineStandIn.h"
#include "KillRun.h"
#include "OrderSets.h"
#include "ProgramFolder.h"
#include "export/ExportRun.h"
#include "export/QuickButtonExport.h"
#include "handheld/HandheldInstall.h"
#include "import/ImportEngine.h"
#include "hotsync/PendingMerge.h"
#include "forms/Forms.h"
#include "mainwindow/StartUp.h"
#include "maintenance/BackupList.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "maintenance/RestoreTables.h"
#include "platform/MsgBox.h"
#include "storage/Backup.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "runtime/WorkFolder.h"

namespace {

namespace G = ClearPCTemplate;
using namespace basCommon;

// A program folder whose data folder and DBFEmpty hold the installed
// tables, the HotSync engine window's stand-in loaded and every question
// answered Yes.
class InterruptedWork : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& f : {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().ImagesPath,
                             storage::Folders().BackupPath, storage::Folders().DataOutPath,
                             storage::Folders().ClearPCTemplatePath})
      ASSERT_TRUE(QDir().mkpath(f));
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFPath + f));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFEmptyPath + f));
    }
    forms::Register<frmMainSyncStandIn>();
    forms::Load(QStringLiteral("frmMainSync"));
  }
  void TearDown() override { forms::UnloadAllExcept({}); }

  static QString Table(const QString& name) { return storage::Folders().DBFPath + name; }
  static QString Empty(const QString& name) { return storage::Folders().DBFEmptyPath + name; }
  // The work files of the data folder that match, and the backup folders
  // without Backup.txt: nothing of a write cut short is left once the
  // start-up has run.
  static QStringList Leftovers(const QStringList& work) {
    QStringList out = QDir(storage::Folders().DBFPath).entryList(work, QDir::Files);
    for (const QString& b : QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (!QFile::exists(storage::Folders().BackupPath + b + "/Backup.txt")) out << b;
    return out;
  }
  static QStringList OrderLeftovers() { return Leftovers({"*.rst", "*.emp", "*.REC", "*.new", "*.idx"}); }

  ProgramFolder folder_;
  vbmsg::ScopedResponder answers_{[](const vbmsg::Call& c) {
    return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
  }};
};

TEST_F(InterruptedWork, AnEmptyingAfterAnExportKilledAtAnyMomentLeavesTheOrderTablesWholeOrEmpty) {
  const OrderSet A{QStringLiteral("A"), 3};
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  KillRun kill;
  kill.Measure([] { exportrun::BackupAndEmptyOrderTables(); });
  ASSERT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "empty");
  for (int run = 0; run < 20; ++run) {
    ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    kill.Run([] { exportrun::BackupAndEmptyOrderTables(); });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    const std::string set = WhichSet(storage::Folders().DBFPath, {A});
    ASSERT_TRUE(set == "A" || set == "empty") << "run " << run << ": " << set;
    ASSERT_EQ(Leftovers({"*.emp", "*.REC", "*.new", "KEMOR*.DBF.*"}), QStringList()) << "run " << run;
  }
}

TEST_F(InterruptedWork, ARestoreKilledAtAnyMomentLeavesTheTablesOfOneBackup) {
  const OrderSet A{QStringLiteral("A"), 2}, B{QStringLiteral("B"), 1}, C{QStringLiteral("C"), 3};
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  const QString folders[2] = {PutBackup("00101000001", B), PutBackup("00101000002", C)};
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
    ASSERT_EQ(OrderLeftovers(), QStringList()) << "run " << run;
  }
  EXPECT_EQ(killed, kRuns);
  EXPECT_EQ(WhichSet(folders[0], {B}), "B");
  EXPECT_EQ(WhichSet(folders[1], {C}), "C");
}

TEST_F(InterruptedWork, APCClearKilledAtAnyMomentLeavesTheOrderTablesWholeOrEmpty) {
  const OrderSet A{QStringLiteral("A"), 2};
  QList<int> values(G::GroupCount, 0);
  values[G::OrderTables] = values[G::AuditTables] = 1;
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
    ASSERT_EQ(OrderLeftovers(), QStringList()) << "run " << run;
  }
}

// The merge of an upload finished while it waited (a table was held) and
// killed at any moment, at the start or in the HotSync that finishes it:
// the next start finds it either still waiting or done, and ends with the
// uploaded orders followed by the PC's earlier ones, each exactly once.
TEST_F(InterruptedWork, APendingMergeKilledAtAnyMomentIsDoneOnceAtTheNextStart) {
  const OrderSet uploaded{QStringLiteral("U"), 3}, earlier{QStringLiteral("P"), 2};
  const auto leavePending = [&] {
    ASSERT_TRUE(earlier.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    for (const char* t : {"KEMORHDR", "KEMORLIN"})
      ASSERT_TRUE(QFile::rename(Table(QString(t) + ".DBF"), Table(QString(t) + ".DAP")));
    ASSERT_TRUE(uploaded.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    QString why;
    ASSERT_TRUE(pendingmerge::Begin(pendingmerge::ToMerge({true, false, false}), &why)) << why.toStdString();
  };
  KillRun kill;
  leavePending();
  kill.Measure([] { pendingmerge::Finish(); });
  for (int run = 0; run < 20; ++run) {
    leavePending();
    kill.Run([] { pendingmerge::Finish(); });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
    ASSERT_EQ(TableColumn(Table("KEMORHDR.DBF"), "H_ORDCODE"), uploaded.Headers() + earlier.Headers()) << "run " << run;
    ASSERT_EQ(TableColumn(Table("KEMORLIN.DBF"), "L_ORDCODE"), uploaded.Lines() + earlier.Lines()) << "run " << run;
    ASSERT_FALSE(pendingmerge::Pending()) << "run " << run;
    ASSERT_EQ(Leftovers({"*.DAP", "*.mrg", "*.REC", "*.new", "*.TXT"}), QStringList()) << "run " << run;
    ASSERT_TRUE(answers_.prompts().isEmpty()) << answers_.prompts().join('\n').toStdString();
  }
}

// The export and the import finish a merge that waits before they change a
// table: killed at any moment of that finish or of their own work, the
// next start leaves the merge done once, and an export file, when there is
// one, holds every order once.
TEST_F(InterruptedWork, AnExportOrImportThatFinishesAWaitingMergeKilledAtAnyMomentLeavesItToDoOrDone) {
  const OrderSet uploaded{QStringLiteral("U"), 3}, earlier{QStringLiteral("P"), 2};
  const QString exported = storage::Folders().DataOutPath + "Q.txt";
  const auto leavePending = [&] {
    ASSERT_TRUE(earlier.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    for (const char* t : {"KEMORHDR", "KEMORLIN"}) {
      QFile::remove(Table(QString(t) + ".DAP"));
      ASSERT_TRUE(QFile::rename(Table(QString(t) + ".DBF"), Table(QString(t) + ".DAP")));
    }
    ASSERT_TRUE(uploaded.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
    QString why;
    ASSERT_TRUE(pendingmerge::Begin(pendingmerge::ToMerge({true, false, false}), &why)) << why.toStdString();
    QFile::remove(exported);
  };
  ASSERT_TRUE(QDir().mkpath(storage::Folders().ExportTemplatePath));
  ASSERT_TRUE(QDir().mkpath(storage::Folders().DataInPath));
  ASSERT_TRUE(WriteAll(storage::Folders().ExportTemplatePath + "QB.xor", "Filename=Q\r\nTAB\r\nHDR=0\r\nFilter:None\r\nH_ORDCODE\r\n"));
  QByteArray csv;
  for (int i = 0; i < 2000; ++i) csv += "N" + QByteArray::number(i) + ",Name\r\n";
  ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "new.csv", csv));
  const struct {
    const char* name;
    std::function<void()> work;
  } cases[] = {
      {"the Export QuickButton",
       [] {
         qbexport::State s;
         if (!qbexport::OpenTemplate(s, exporttemplate::PathOf(storage::Folders().ExportTemplatePath, "QB")) ||
             !qbexport::DisplayData(s))
           return;
         exportrun::Settings settings;
         if (!exporttemplate::ToRunSettings(s.Template, storage::Folders().DataOutPath, &settings)) return;
         exportrun::Hooks h;
         h.pauseSeconds = 0;
         QList<exportrun::Notice> notices;
         qbexport::ExportOrders(s, settings, h, &notices);
       }},
      {"the import",
       [] {
         import::ImportSettings s;
         s.tablePath = storage::Folders().DBFPath + "KEMCUST.DBF";
         s.dataFilePath = storage::Folders().DataInPath + "new.csv";
         s.delimiter = import::Delimiter::Csv;
         s.fields = QStringList{"C_CODE", "C_NAME"};
         import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
         import::ImportEngine(s).ImportDataFile();
       }},
  };
  const QStringList all = uploaded.Headers() + earlier.Headers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KillRun kill;
    leavePending();
    kill.Measure(c.work);
    ASSERT_FALSE(pendingmerge::Pending());
    for (int run = 0; run < 15; ++run) {
      leavePending();
      kill.Run(c.work);
      ASSERT_TRUE(startup::RecoverInterruptedWork());
      startup::FinishPendingMerge();
      ASSERT_EQ(TableColumn(Table("KEMORHDR.DBF"), "H_ORDCODE"), all) << "run " << run;
      ASSERT_EQ(TableColumn(Table("KEMORLIN.DBF"), "L_ORDCODE"), uploaded.Lines() + earlier.Lines()) << "run " << run;
      ASSERT_FALSE(pendingmerge::Pending()) << "run " << run;
      ASSERT_EQ(Leftovers({"*.DAP", "*.mrg", "*.REC", "*.new", "*.TXT"}), QStringList()) << "run " << run;
      if (QFile::exists(exported)) {
        ASSERT_EQ(ReadAll(exported), (all.join("\r\n") + "\r\n").toLatin1()) << "run " << run;
      }
      ASSERT_TRUE(answers_.prompts().isEmpty()) << answers_.prompts().join('\n').toStdString();
    }
  }
}

// The live install's work folder, made and held as its HotSync holds it,
// killed at any moment: once the start has run no such folder is left in
// the program folder, and the operator's folder of a like name stays.
TEST_F(InterruptedWork, ALiveInstallKilledAtAnyMomentLeavesNoWorkFolderAfterTheStart) {
  const QString mine = storage::Folders().AppPath + "LiveInstall.backup";
  ASSERT_TRUE(QDir().mkpath(mine));
  ASSERT_TRUE(WriteAll(mine + "/KEMORHDR.DBF", "x"));
  const auto left = [] {
    return QDir(storage::Folders().AppPath).entryList({QStringLiteral("*.kemwork")}, QDir::Dirs | QDir::Hidden);
  };
  const auto install = [] {
    workfolder::Folder work;
    QString why;
    return handheldinstall::MakeLiveWorkFolder(work, &why);
  };
  KillRun kill;
  kill.Measure([&] { ASSERT_TRUE(install()); });
  ASSERT_EQ(left(), QStringList());
  constexpr int kRuns = 20;
  int killed = 0;
  for (int run = 0; run < kRuns; ++run) {
    killed += kill.Run([&] {
      while (install()) {
      }
    });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    ASSERT_EQ(left(), QStringList()) << "run " << run;
  }
  EXPECT_EQ(killed, kRuns);
  EXPECT_TRUE(QFile::exists(mine + "/KEMORHDR.DBF"));
}

TEST_F(InterruptedWork, ASetCutShortBetweenItsTablesIsCompletedAtTheNextStart) {
  const OrderSet A{QStringLiteral("A"), 2};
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
  EXPECT_EQ(OrderLeftovers(), QStringList());
}

}  // namespace
