// A merge that waits never waits for nothing: a value that no longer fits
// goes back as it stood or fitted, a damaged record says it is damaged and
// how to go on while the program goes on with the tables it cannot need, a
// group is merged whole or not at all, and the upload is counted once, when
// its orders are in, whoever finishes the merge.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "DbfFixture.h"
#include "FileSizeLimit.h"
#include "OrderExports.h"
#include "OtherProgram.h"
#include "TotalsWatcher.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "hhstatus/StatusDetails.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmUploadSelect.h"
#include "dbf/DiskRefusal.h"
#include "import/ImportEngine.h"
#include "runtime/FileLock.h"
#include "runtime/MergeJournal.h"
#include "storage/DBFEdit.h"
#include "mainwindow/StartUp.h"
#include "runtime/ResStrings.h"
#include "storage/Backup.h"
#include "storage/Clock.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;
using pendingmerge::Action;

class MergeStory : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
  }

  // Nothing said yet.
  void ForgetSaid() {
    responder.reset();
    responder = std::make_unique<vbmsg::ScopedResponder>();
  }
  // The data folder as the set-up left it, nothing said yet.
  void Fresh() {
    forms::UnloadAllExcept({});
    ForgetSaid();
    QFile::remove(Data(ts::PendingMergeRecord));
    for (const QString& f : DapFiles()) QFile::remove(Data(f));
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      QFile::remove(Data(f));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + f, Data(f)));
    }
  }

  // What a refused merge leaves: the PC's orders (pcs, two lines each, of
  // the given prices) only in the saved copies, the tables holding the
  // uploaded orders, and the record naming entries.
  void Leave(const QStringList& pcs, const QStringList& uploaded, const QList<pendingmerge::Entry>& entries,
             const QList<QByteArray>& prices = {}, const std::optional<mergejournal::Count>& count = {}) {
    const QByteArray emptyHeaders = ReadAll(Data(ts::KEMORHDR)), emptyLines = ReadAll(Data(ts::KEMORLIN));
    for (qsizetype i = 0; i < pcs.size(); ++i) {
      const QByteArray c = pcs[i].toLatin1(), price = prices.value(i, "1.00");
      AddRecords(Data(ts::KEMORHDR), {{{"H_ORDCODE", c}}});
      AddRecords(Data(ts::KEMORLIN), {{{"L_ORDCODE", c}, {"L_TOTPRICE", price}}, {{"L_ORDCODE", c}, {"L_TOTPRICE", price}}});
    }
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORHDR), Data("KEMORHDR.DAP")));
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORLIN), Data("KEMORLIN.DAP")));
    Write(Data(ts::KEMORHDR), emptyHeaders);
    Write(Data(ts::KEMORLIN), emptyLines);
    for (const QString& u : uploaded) {
      AddRecords(Data(ts::KEMORHDR), {{{"H_ORDCODE", u.toLatin1()}}});
      AddRecords(Data(ts::KEMORLIN), {{{"L_ORDCODE", u.toLatin1()}, {"L_TOTPRICE", "2.00"}},
                                      {{"L_ORDCODE", u.toLatin1()}, {"L_TOTPRICE", "2.00"}}});
    }
    QString why;
    ASSERT_TRUE(pendingmerge::Begin(entries, &why, count)) << why.toStdString();
  }
  static QList<pendingmerge::Entry> AppendOrders() {
    return {{Action::Append, QString(ts::KEMORHDR)}, {Action::Append, QString(ts::KEMORLIN)}};
  }
  void Restart() {
    forms::UnloadAllExcept({});
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
  }
  QString Said() const { return responder->prompts().join(QStringLiteral("\n---\n")); }
  bool Waits() const { return QFileInfo::exists(Data(ts::PendingMergeRecord)); }
  // The "UPLOAD-ADD" records of the PC totals.
  static int UploadCounts() {
    return int(Column(Data(ts::KEMTOTALPC), "TP_EVENT").filter(QStringLiteral("UPLOAD-ADD")).size());
  }
  // An import of two customers, which needs none of the order tables.
  static bool ImportCustomers() {
    const QString file = storage::Folders().DataInPath + "new.csv";
    EXPECT_TRUE(QDir().mkpath(storage::Folders().DataInPath));
    EXPECT_TRUE(WriteAll(file, "N1,Name\r\nN2,Name\r\n"));
    import::ImportSettings s;
    s.tablePath = Data(ts::KEMCUST);
    s.dataFilePath = file;
    s.delimiter = import::Delimiter::Csv;
    s.fields = QStringList{"C_CODE", "C_NAME"};
    import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
    import::ImportEngine e(s);
    e.ImportDataFile();
    return Column(Data(ts::KEMCUST), "C_CODE") == QStringList({"N1", "N2"});
  }
};

// Values a PC line may hold that the engine would not write ("-", a comma
// for the point) go back as they stood: the merge is done at the start and
// says nothing, where it used to refuse at every finish for good.
TEST_F(MergeStory, AValueTheEngineWouldRefuseNeverMakesTheMergeWait) {
  Leave({"PC1", "PC2"}, {"H1"}, AppendOrders(), {"-", "1,5"});
  Restart();
  EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
  EXPECT_FALSE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_TOTPRICE"), QStringList({"2.00", "2.00", "-", "-", "1,5", "1,5"}));
  EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
}

// A saved copy of another structure than the uploaded table: each value
// goes into the uploaded table's field in that field's form (its decimals,
// a day there is), and every value that went in otherwise is named in the
// one message, the rest not.
TEST_F(MergeStory, AValueInAnotherFieldTakesThatFieldsFormAndIsNamed) {
  Leave({"PC1"}, {"H1"}, AppendOrders());
  const QList<DbfFieldDef> older = {{"H_ORDCODE", 'C', 15, 0}, {"H_ORDDATE", 'C', 10, 0}, {"H_TOTTOTAL", 'N', 12, 5}};
  QByteArray copy = BuildEmptyTable(older);
  SetCount(copy, 4);
  for (const QList<QByteArray>& r : QList<QList<QByteArray>>{{"PC1", "not a date", "1.23456"},
                                                            {"PC2", "20241345", "2.00000"},
                                                            {"PC3", "20240305", "3.5"},
                                                            {"PC4", "", "-0.004"}})
    copy += Rec(' ', r, older);
  Write(Data("KEMORHDR.DAP"), copy);
  // The record names the copy as it is now.
  QFile::remove(Data(ts::PendingMergeRecord));
  QString why;
  ASSERT_TRUE(pendingmerge::Begin(AppendOrders(), &why)) << why.toStdString();
  Restart();
  EXPECT_FALSE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1", "PC2", "PC3", "PC4"}));
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_TOTTOTAL"), QStringList({"", "1.23", "2.00", "3.5", "0.00"}));
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDDATE"), QStringList({"", "", "", "20240305", ""}));
  ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
  const QString said = responder->prompts().first();
  EXPECT_TRUE(said.startsWith(LoadResString(2122).section('%', 0, 0))) << said.toStdString();
  for (const char* named : {"\"1.23456\" became \"1.23\"", "\"not a date\" became blank", "\"20241345\" became blank",
                            "\"2.00000\" became \"2.00\"", "\"-0.004\" became \"0.00\""})
    EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in " << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("20240305"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("3.5"))) << said.toStdString();
}

// A record whose lines repeat (as an editor's paste may leave it) names
// each table once: the merge is done once, at once.
TEST_F(MergeStory, ARecordThatRepeatsItsLinesIsMergedOnce) {
  Leave({"PC1", "PC2"}, {"H1"}, AppendOrders());
  QByteArray record = ReadAll(Data(ts::PendingMergeRecord));
  const QByteArray lines = record.mid(record.indexOf('\n') + 1);
  for (int i = 0; i < 1000; ++i) record += lines;
  Write(Data(ts::PendingMergeRecord), record);
  Restart();
  EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
  EXPECT_FALSE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE").size(), 6);
}

// A record that cannot be read says it is damaged, where its copies are and
// how to go on; nothing it may need is changed, and the rest of the program
// goes on. An editor's CR LF is no damage.
TEST_F(MergeStory, ADamagedRecordSaysSoAndHowToGoOnAndTheRestGoesOn) {
  const struct {
    const char* name;
    QByteArray record;  // what the record holds instead of what the merge wrote
    bool crlf;          // or: what it wrote, each line ending CR LF
    const char* why;    // nullptr: no damage, the merge is done
  } cases[] = {
      {"empty", "", false, "it is empty"},
      {"cut short", "KEM pending merge 2\nappend\tKEMORHDR.DBF\t1", false, "cut short"},
      {"another version", "KEM pending merge 4\nappend\tKEMORHDR.DBF\nappend\tKEMORLIN.DBF\n", false,
       "another version"},
      {"an unknown step", "KEM pending merge 2\nmerge\tKEMORHDR.DBF\t1\t0\n", false, "step it cannot hold"},
      {"one table, two steps", "KEM pending merge 1\nappend\tKEMORHDR.DBF\nputback\tKEMORHDR.DBF\n", false, "twice"},
      // Never rewritten without the line it cannot read, nor the lines
      // taken for unheld.
      {"a table's name damaged", "KEM pending merge 2\nupload\tKEMORHDR.DBF\t-1\t0\nupload\tKEMORL(IN.DBF\t-1\t0\n", false,
       "KEMORL(IN.DBF"},
      {"CR LF line ends", "", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Leave({"PC1"}, {"H1"}, AppendOrders());
    QByteArray record = c.record;
    if (c.crlf) record = ReadAll(Data(ts::PendingMergeRecord)).replace("\n", "\r\n");
    Write(Data(ts::PendingMergeRecord), record);
    const auto before = Snapshot(storage::Folders().DBFPath);
    Restart();
    if (!c.why) {
      EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
      EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1"}));
      EXPECT_FALSE(Waits());
      continue;
    }
    ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
    const QString said = responder->prompts().first();
    EXPECT_TRUE(said.startsWith(LoadResString(2120).section('%', 0, 0))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String(c.why))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("KEMORHDR.DAP"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Close the program"))) << said.toStdString();
    EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
    // What needs none of the copies goes on; what changes a table they
    // belong to is refused with the same reason.
    ForgetSaid();
    EXPECT_TRUE(ImportCustomers());
    EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
    EXPECT_EQ(ReadAll(Data(ts::KEMORHDR)), before.value(Data(ts::KEMORHDR)));
    // The way out the message names: the record moved aside, the tables are
    // used as they are.
    ASSERT_TRUE(QFile::rename(Data(ts::PendingMergeRecord), pf.path() + "/KEMMERGE.PND.aside"));
    ForgetSaid();
    Restart();
    EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
    QFile::remove(pf.path() + "/KEMMERGE.PND.aside");
  }
}

// The record there twice in names that differ only in case (a copy from
// another computer): one message names both, nothing is merged and both
// stay, at every finish, until the operator moves one out; then the other
// is finished, once.
TEST_F(MergeStory, ARecordThereTwiceIsNamedOnceAndNothingIsMergedTwice) {
  Leave({"PC1"}, {"H1"}, AppendOrders());
  ASSERT_TRUE(QFile::copy(Data(ts::PendingMergeRecord), Data("kemmerge.pnd")));
  const auto before = Snapshot(storage::Folders().DBFPath);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ForgetSaid();
    Restart();
    ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
    const QString said = responder->prompts().first();
    EXPECT_TRUE(said.startsWith(LoadResString(2140).section('%', 0, 0))) << said.toStdString();
    for (const char* named : {"KEMMERGE.PND", "kemmerge.pnd", "KEMORHDR.DAP", "KEMORLIN.DAP"})
      EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in " << said.toStdString();
    EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  }
  ASSERT_TRUE(QFile::rename(Data("kemmerge.pnd"), pf.path() + "/kemmerge.pnd.aside"));
  ForgetSaid();
  Restart();
  EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
  EXPECT_FALSE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1"}));
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE"), QStringList({"H1", "H1", "PC1", "PC1"}));
  EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
}

// A waiting merge's saved copy there twice, in names that differ only in
// case (a copy from another computer), whether or not one of them is
// under its own name: the start says so and how to go on, and merges,
// puts back and drops nothing, however often it runs; moving the other
// one out, as it says, has the PC's orders added back once.
TEST_F(MergeStory, ASavedCopyThereTwiceIsToldAsThereTwiceAndNothingIsLost) {
  const QList<pendingmerge::Entry> uploads{{Action::Upload, QString(ts::KEMORHDR)},
                                           {Action::Upload, QString(ts::KEMORLIN)}};
  const struct {
    const char* name;
    QList<pendingmerge::Entry> entries;
    const char *copy, *other;  // the PC's copy of the headers, and its twin
  } cases[] = {
      {"neither under its own name", AppendOrders(), "Kemorhdr.dap", "kemorhdr.DAP"},
      {"one under its own name", AppendOrders(), "KEMORHDR.DAP", "kemorhdr.dap"},
      {"an upload under way", uploads, "KEMORHDR.DAP", "kemorhdr.dap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const QString& f : QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.dap")}, QDir::Files))
      QFile::remove(Data(f));
    Leave({"PC1"}, {"H1"}, c.entries);
    if (QLatin1String(c.copy) != QLatin1String("KEMORHDR.DAP")) {
      ASSERT_TRUE(QFile::rename(Data("KEMORHDR.DAP"), Data(c.copy)));
    }
    ASSERT_TRUE(QFile::copy(storage::Folders().DBFEmptyPath + ts::KEMORHDR, Data(c.other)));
    const auto before = Snapshot(storage::Folders().DBFPath);
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      ForgetSaid();
      Restart();
      ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
      const QString said = responder->prompts().first();
      EXPECT_TRUE(said.startsWith(LoadResString(2119).section('%', 0, 0))) << said.toStdString();
      for (const char* named : {"twice", c.copy, c.other})
        EXPECT_TRUE(said.contains(QLatin1String(named))) << named << " in " << said.toStdString();
      EXPECT_FALSE(said.contains(QStringLiteral("missing"))) << said.toStdString();
      EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
    }
    ASSERT_TRUE(QFile::rename(Data(c.other), pf.path() + "/twin.aside"));
    ForgetSaid();
    Restart();
    EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
    EXPECT_FALSE(Waits());
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1"}));
    EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE"), QStringList({"H1", "H1", "PC1", "PC1"}));
    EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
    QFile::remove(pf.path() + "/twin.aside");
  }
}

// A record whose count line is damaged, then Sales 1's HotSyncs: the
// attended upload, the unattended one that uploads and clears, and one
// that only sends the customers. Each that would upload is refused as the
// damage it is, with its way on (no table is locked), before anything is
// backed up or copied aside; the handheld keeps its orders, and no HotSync
// leaves a saved copy for the damaged record to hold.
TEST_F(MergeStory, ADamagedRecordAtAHotSyncIsToldAsDamagedAndLeavesNoCopy) {
  const QString user = QStringLiteral("Sales 1");
  const QString handheld = Handheld(AddHandheld(user, user.toLatin1(), 3));
  AddPCOrders({QStringLiteral("PC1")});
  const QByteArray damaged = "KEM pending merge 2\ncount\t1\t2\n";
  Write(Data(ts::PendingMergeRecord), damaged);
  const QByteArray headers = ReadAll(Data(ts::KEMORHDR)), lines = ReadAll(Data(ts::KEMORLIN));
  const struct {
    const char* name;
    bool attended;
    QByteArray upload, clear, download;
  } cases[] = {
      {"the attended upload", true, {}, {}, {}},
      {"an unattended upload and clear", false, kOrdersOnly, kClearOrders, {}},
      {"an unattended download alone", false, {}, {}, "Setup Tables=0\r\nItems=0\r\nCustomers=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSaid();
    if (c.attended) {
      AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, user);
    } else {
      Templates(c.upload, c.clear, c.download);
      Start();
      ASSERT_TRUE(Press(user));
      UnattendedMode::cmdStopRemoteSync_Click();
    }
    if (c.attended || !c.upload.isEmpty()) {
      ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
      const QString said = responder->prompts().first();
      EXPECT_TRUE(said.contains(LoadResString(2120).section('%', 0, 0))) << said.toStdString();
      EXPECT_TRUE(said.contains(QStringLiteral("line 2 is not a count"))) << said.toStdString();
      EXPECT_TRUE(said.contains(QStringLiteral("KEMMERGE.PND out of the folder"))) << said.toStdString();
      for (int locked : {144, 46024}) {
        EXPECT_FALSE(said.contains(LoadResString(locked))) << said.toStdString();
      }
    }
    EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
    EXPECT_EQ(ReadAll(Data(ts::PendingMergeRecord)), damaged);
    EXPECT_EQ(ReadAll(Data(ts::KEMORHDR)), headers);
    EXPECT_EQ(ReadAll(Data(ts::KEMORLIN)), lines);
    EXPECT_EQ(OrdersOnHandheld(handheld), 3);
  }
}

// A record or a set of copies that would merge or put back one table of a
// pair and not the other is refused, naming the files, and nothing of the
// group is merged: the tables, the copies and the record, its upload's
// count in it, stay byte for byte.
TEST_F(MergeStory, HalfAGroupIsNeverMerged) {
  const struct {
    const char* name;
    QList<pendingmerge::Entry> entries;
    std::function<void()> then;  // what the operator did after
    const char* named;
  } cases[] = {
      {"the headers alone", {{Action::Append, QString(ts::KEMORHDR)}}, {}, "without KEMORLIN.DBF"},
      {"the lines' copy deleted", AppendOrders(), [] { QFile::remove(Data("KEMORLIN.DAP")); }, "KEMORLIN.DAP"},
      {"the lines' copy replaced",
       AppendOrders(),
       [] {
         QFile::remove(Data("KEMORLIN.DAP"));
         QFile::copy(storage::Folders().DBFEmptyPath + ts::KEMORLIN, Data("KEMORLIN.DAP"));
       },
       "KEMORLIN.DAP"},
      {"added to and put back", {{Action::Append, QString(ts::KEMORHDR)}, {Action::PutBack, QString(ts::KEMORLIN)}}, {},
       "put back"},
      {"the headers alone put back", {{Action::PutBack, QString(ts::KEMORHDR)}}, {}, "without KEMORLIN.DBF"},
      {"the headers alone uploaded", {{Action::Upload, QString(ts::KEMORHDR)}}, {}, "without KEMORLIN.DBF"},
  };
  mergejournal::Count count;
  count.headers = 1;
  count.lines = 2;
  count.total = 2;
  count.user = QStringLiteral("Bob");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Leave({"PC1"}, {"H1"}, c.entries, {}, count);
    if (c.then) c.then();
    const auto before = Snapshot(storage::Folders().DBFPath);
    Restart();
    ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
    const QString said = responder->prompts().first();
    EXPECT_TRUE(said.contains(QLatin1String(c.named))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("move"))) << said.toStdString();
    // A group all of whose entries put back is told as a put-back.
    const bool putBack = std::all_of(c.entries.begin(), c.entries.end(),
                                     [](const pendingmerge::Entry& e) { return e.action == Action::PutBack; });
    EXPECT_TRUE(said.startsWith(LoadResString(putBack ? 2153 : 2121).section('%', 0, 0))) << said.toStdString();
    EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  }
}

// The start's purge after a finish refused with 2121: the backup the
// message sends the operator to stays while the record waits; a record
// that names none keeps every backup, since which one is meant cannot be
// told; once the operator has moved the record out, the purge goes on.
TEST_F(MergeStory, ThePurgeKeepsTheBackupAWaitingMergeSendsTheOperatorTo) {
  const QDateTime named = basCommon::Now().addDays(-20), other = basCommon::Now().addDays(-30);
  auto backup = [](const QDateTime& t) {
    return storage::Folders().BackupPath + basCommon::BackupStamp(t) + QStringLiteral("/");
  };
  const struct {
    const char* name;
    bool countNamesTheBackup, recordMovedOut;
    bool namedKept, otherKept;
  } cases[] = {
      {"its count names the backup", true, false, true, false},
      {"the record names none", false, false, true, true},
      {"the record moved out", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const QDateTime& t : {named, other}) {
      ASSERT_TRUE(QDir().mkpath(backup(t)));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORHDR, backup(t) + ts::KEMORHDR));
      Write(backup(t) + "Backup.txt", ("UPLOAD-ADD\r\n" + basCommon::BackupTimeText(t) + "\r\n").toLatin1());
    }
    std::optional<mergejournal::Count> count;
    if (c.countNamesTheBackup) {
      count.emplace();
      count->user = QStringLiteral("Bob");
      count->backupTime = named.toString(Qt::ISODateWithMs);
    }
    Leave({"PC1"}, {"H1"}, AppendOrders(), {}, count);
    ASSERT_TRUE(QFile::remove(Data("KEMORLIN.DAP")));  // a saved copy lost
    Restart();
    EXPECT_TRUE(Said().contains(QStringLiteral("(File > Restore)"))) << Said().toStdString();
    ASSERT_TRUE(Waits());
    if (c.recordMovedOut) {
      ASSERT_TRUE(QFile::remove(Data(ts::PendingMergeRecord)));
    }

    storage::State().PurgeDays = 7;
    basCommon::DeleteBackupTables();
    EXPECT_EQ(QFileInfo::exists(backup(named) + ts::KEMORHDR), c.namedKept);
    EXPECT_EQ(QFileInfo::exists(backup(other) + ts::KEMORHDR), c.otherKept);
    QDir(backup(named)).removeRecursively();
    QDir(backup(other)).removeRecursively();
  }
}

// Each message of a merge that waits says what waits as the tables then
// hold it: an add-back (the tables hold the uploaded orders alone, the PC's
// wait in the copies to go after them) or a put-back (the tables hold what
// arrived of a half upload, to be dropped for the PC's records); the true
// reason and its way out, making room on the disk only for a full one. The
// door's refusal of any other change says the same. Once the reason is
// gone, the start does what the message said.
TEST_F(MergeStory, EachMessageSaysWhatWaitsAsTheTablesHoldIt) {
  enum class Stop { Held, DiskFull, DiskFails, SizeLimit, CopyMissing };
  const struct {
    const char* name;
    Action step;
    Stop stop;
    const char* says;  // what only this message says
    bool makeRoom;
  } cases[] = {
      {"add-back, held", Action::Append, Stop::Held,
       "Close the program or window that holds the table; the records are added back", false},
      {"add-back, full disk", Action::Append, Stop::DiskFull, "once what the reason names is mended", true},
      {"add-back, failing disk", Action::Append, Stop::DiskFails, "once what the reason names is mended", false},
      {"add-back, copy missing", Action::Append, Stop::CopyMissing,
       "cannot be added back to KEMORHDR.DBF, KEMORLIN.DBF: its saved copy", false},
      {"put-back, held", Action::PutBack, Stop::Held,
       "Until then what arrived stays in KEMORHDR.DBF, KEMORLIN.DBF. Close the program", false},
      {"put-back, size limit", Action::PutBack, Stop::SizeLimit,
       "Until then what arrived stays in KEMORHDR.DBF, KEMORLIN.DBF. The tables are put back first", false},
      {"put-back, copy missing", Action::PutBack, Stop::CopyMissing,
       "cannot be dropped from KEMORHDR.DBF, KEMORLIN.DBF and the PC's records put back: its saved copy", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const bool putBack = c.step == Action::PutBack;
    Leave({"PC1"}, {"H1"}, {{c.step, QString(ts::KEMORHDR)}, {c.step, QString(ts::KEMORLIN)}});
    const QString door = mergejournal::Ask(Data(ts::KEMORHDR)).text;
    EXPECT_TRUE(door.contains(putBack ? "KEMORHDR.DBF waits to be put back from its saved copy first, dropping"
                                      : "wait in the saved copy KEMORHDR.DAP to be added back after the uploaded"))
        << door.toStdString();
    if (c.stop == Stop::CopyMissing) QFile::remove(Data("KEMORLIN.DAP"));
    QString holder;
    {
      std::unique_ptr<OtherProgram> other;
      if (c.stop == Stop::Held) {
        other = std::make_unique<OtherProgram>(Data(ts::KEMORHDR), false, true);
        ASSERT_TRUE(other->locked());
        ASSERT_EQ(filelock::Test(Data(ts::KEMORHDR), &holder), filelock::State::Locked);
        EXPECT_TRUE(holder.contains(QStringLiteral("process %1").arg(other->pid()))) << holder.toStdString();
      }
      std::optional<diskrefusal::Scope> disk;
      if (c.stop == Stop::DiskFull) disk.emplace(ENOSPC);
      if (c.stop == Stop::DiskFails) disk.emplace(EIO);
      std::optional<FileSizeLimit> limit;
      if (c.stop == Stop::SizeLimit) limit.emplace(64);
      Restart();
    }
    ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
    const QString said = responder->prompts().first();
    EXPECT_TRUE(said.contains(QLatin1String(c.says))) << said.toStdString();
    EXPECT_FALSE(said.contains(putBack ? "added back" : "put back")) << said.toStdString();
    EXPECT_EQ(said.contains("Make room on the disk") || said.contains("make room on it"), c.makeRoom)
        << said.toStdString();
    if (!holder.isEmpty()) {
      EXPECT_TRUE(said.contains(holder + ".\r\n")) << said.toStdString();
    }
    // As the message says: the tables hold the uploaded orders, or what
    // arrived, and the PC's wait in their copy.
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1"}));
    EXPECT_EQ(Column(Data("KEMORHDR.DAP"), "H_ORDCODE"), QStringList({"PC1"}));
    if (c.stop == Stop::CopyMissing) continue;
    ForgetSaid();
    Restart();
    EXPECT_TRUE(responder->prompts().isEmpty()) << Said().toStdString();
    EXPECT_FALSE(Waits());
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), putBack ? QStringList({"PC1"}) : QStringList({"H1", "PC1"}));
  }
}

// The merge window refused by the disk says why in the system's words, and
// asks for room on the disk only where the disk is full; the start adds
// the records back once the disk takes them.
TEST_F(MergeStory, TheMergeWindowAsksForRoomOnlyForAFullDisk) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1")});
  ASSERT_TRUE(QDir().mkpath(storage::Folders().UploadTemplatePath));
  forms::Load<frmMainSync>();
  for (const int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    ForgetSaid();
    TotalsWatcher totals;  // the upload's summary, once its orders are in
    {
      std::optional<diskrefusal::Scope> disk;
      AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, QStringLiteral("Bob"), [&] { disk.emplace(error); });
      ASSERT_TRUE(disk.has_value());
    }
    ASSERT_TRUE(Waits());
    const QString said = Said();
    EXPECT_TRUE(said.contains(LoadResString(2003) + "\n\n")) << said.toStdString();
    // The system's reason on a line of its own, a sentence as the others.
    EXPECT_TRUE(said.contains(QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(".\r\n")) ||
                said.endsWith(QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(".")))
        << said.toStdString();
    EXPECT_EQ(said.contains("make room on it"), error == ENOSPC) << said.toStdString();
    EXPECT_FALSE(Column(Data(ts::KEMORHDR), "H_ORDCODE").contains(QStringLiteral("PC1")));
    ForgetSaid();
    Restart();
    EXPECT_FALSE(Waits()) << Said().toStdString();
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").count(QStringLiteral("PC1")), 1);
    forms::Load<frmMainSync>();
  }
}

// A table another program holds is named with that program and its
// process; one a window of ours holds, as ours. The reason ends before the
// advice begins.
TEST_F(MergeStory, AHeldTableIsNamedWithWhatHoldsIt) {
  enum class Holder { ExclusiveFlock, RecordLock, OurWindow };
  for (const Holder h : {Holder::ExclusiveFlock, Holder::RecordLock, Holder::OurWindow}) {
    SCOPED_TRACE(int(h));
    Fresh();
    Leave({"PC1"}, {"H1"}, AppendOrders());
    QString expected;
    {
      std::unique_ptr<OtherProgram> other;
      DBFEdit viewer;
      if (h == Holder::OurWindow) {
        ASSERT_TRUE(viewer.FileOpen(Data(ts::KEMORLIN)));
        expected = QStringLiteral("KEMORLIN.DBF is open in a window of this program (");
      } else {
        other = std::make_unique<OtherProgram>(Data(ts::KEMORHDR), h == Holder::RecordLock, true);
        ASSERT_TRUE(other->locked());
        expected = QStringLiteral("KEMORHDR.DBF is locked or opened by another application (%1, process %2).\r\n")
                       .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                       .arg(other->pid());
      }
      Restart();
      viewer.FileClose();
    }
    ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
    const QString said = responder->prompts().first();
    EXPECT_TRUE(said.startsWith(LoadResString(2116).section('%', 0, 0))) << said.toStdString();
    EXPECT_TRUE(said.contains(expected)) << said.toStdString();
    EXPECT_TRUE(said.contains(".\r\nUntil then the tables hold the uploaded records alone. Close the program"))
        << said.toStdString();
  }
}

// The orders sound and the audits named in half: the orders go in, the
// audits are refused, and the record keeps them and the upload's count, as
// the message says; nothing is counted.
TEST_F(MergeStory, ARecordRefusedInPartKeepsItsCount) {
  mergejournal::Count count;
  count.headers = 1;
  count.lines = 2;
  count.total = 2;
  count.user = QStringLiteral("Bob");
  Leave({"PC1"}, {"H1"}, AppendOrders(), {}, count);
  ASSERT_TRUE(QFile::copy(Data(ts::KEMAUDTH), Data("KEMAUDTH.DAP")));
  QString why;
  ASSERT_TRUE(pendingmerge::Begin({{Action::Append, QString(ts::KEMAUDTH)}}, &why)) << why.toStdString();
  const int before = UploadCounts();
  Restart();
  ASSERT_EQ(responder->prompts().size(), 1) << Said().toStdString();
  const QString said = responder->prompts().first();
  EXPECT_TRUE(said.startsWith(LoadResString(2121).section('%', 0, 0))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("KEMAUDTH.DBF without KEMAUDTL.DBF"))) << said.toStdString();
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"H1", "PC1"}));
  EXPECT_EQ(UploadCounts(), before);
  mergejournal::Record left;
  ASSERT_EQ(mergejournal::ReadRecord(storage::Folders().DBFPath, &left, &why), mergejournal::Read::Whole);
  ASSERT_EQ(left.entries.size(), 1);
  EXPECT_EQ(left.entries.first().table, QString(ts::KEMAUDTH));
  ASSERT_EQ(left.counts.size(), 1);
  EXPECT_EQ(left.counts.first(), count);
}

// Attended, the audits' merge refused while the orders' went in: the upload
// is counted then, its summary shown once; the finish of the audits at the
// next start counts nothing again.
TEST_F(MergeStory, AnUploadIsCountedWhenItsOrdersAreInNotWhenItsAuditsAre) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  AddRecords(Data(ts::KEMAUDTH), {{{"A_ORDCODE", "PC1"}}});
  AddRecords(Data(ts::KEMAUDTL), {{{"A_KEY", "PC1"}}});
  ASSERT_TRUE(QDir().mkpath(storage::Folders().UploadTemplatePath));
  forms::Load<frmMainSync>();
  std::unique_ptr<OtherProgram> other;
  TotalsWatcher totals;
  AttendedUploadOf<frmAppendAudit>({1, 1, 0, 0, 0, 0}, QStringLiteral("Bob"), [&] {
    other = std::make_unique<OtherProgram>(Data(ts::KEMAUDTH), false, true);
  });
  ASSERT_TRUE(other && other->locked());
  EXPECT_TRUE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").filter(QStringLiteral("PC")).size(), 2);
  EXPECT_FALSE(Column(Data(ts::KEMAUDTH), "A_ORDCODE").contains(QStringLiteral("PC1")));
  EXPECT_EQ(UploadCounts(), 1);
  EXPECT_EQ(totals.shown.size(), 1) << totals.shown.join('\n').toStdString();

  other.reset();
  Restart();
  EXPECT_FALSE(Waits());
  EXPECT_TRUE(Column(Data(ts::KEMAUDTH), "A_ORDCODE").contains(QStringLiteral("PC1")));
  EXPECT_EQ(UploadCounts(), 1);
  EXPECT_EQ(totals.shown.size(), 1) << totals.shown.join('\n').toStdString();
}

// The orders' merge refused: the upload is counted by whatever finishes it,
// once: attended with its summary, unattended without a window.
TEST_F(MergeStory, AnUploadWhoseOrdersWaitedIsCountedOnceByTheFinish) {
  for (const bool attended : {true, false}) {
    SCOPED_TRACE(attended ? "attended" : "unattended");
    Fresh();
    mergejournal::Count count;
    count.headers = 2;
    count.lines = 4;
    count.total = 4;
    count.user = QStringLiteral("Bob");
    count.attended = attended;
    Leave({"PC1", "PC2"}, {"H1"}, AppendOrders(), {}, count);
    TotalsWatcher totals;
    const int before = UploadCounts();
    Restart();
    Restart();
    EXPECT_FALSE(Waits());
    EXPECT_EQ(UploadCounts(), before + 1);
    EXPECT_EQ(totals.shown.size(), attended ? 1 : 0) << totals.shown.join('\n').toStdString();
    // A finish stopped between the totals record and the record's rewrite
    // finds its count already there, and counts it no second time.
    QString why;
    ASSERT_TRUE(pendingmerge::Begin({}, &why, count)) << why.toStdString();
    ASSERT_TRUE(Waits());
    Restart();
    EXPECT_FALSE(Waits());
    EXPECT_EQ(UploadCounts(), before + 1);
    if (attended) {
      EXPECT_TRUE(totals.shown.value(0).endsWith(QStringLiteral("Bob"))) << totals.shown.value(0).toStdString();
    }
  }
}

// The PC totals table held by another program through three attended
// uploads: each upload waits with its own count, a later one never taken
// into an earlier one, and the message names the holder, not the disk or
// the saved copies. Once the table is free each is counted once with its
// own figures and its own Summary of Totals.
TEST_F(MergeStory, UploadsWhileThePCTotalsAreHeldAreEachCountedOnceWithTheirOwnFigures) {
  const QStringList users{QStringLiteral("Sales 1"), QStringLiteral("Sales 2"), QStringLiteral("Sales 3")};
  const int orders[] = {3, 2, 1};
  QString machine[3], error;
  for (int h = 0; h < 3; ++h) {
    const auto u = AddHandheld(users[h], users[h].toLatin1(), orders[h]);
    ASSERT_TRUE(handheldsim::MachineIdOf(u, &machine[h], &error)) << error.toStdString();
  }
  ASSERT_TRUE(QDir().mkpath(storage::Folders().UploadTemplatePath));
  forms::Load<frmMainSync>();
  auto other = std::make_unique<OtherProgram>(Data(ts::KEMTOTALPC), false);
  ASSERT_TRUE(other->locked());
  TotalsWatcher totals;
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(users[h].toStdString());
    ForgetSaid();
    AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, users[h]);
    const QString said = Said();
    EXPECT_TRUE(said.contains(LoadResString(2135).section('%', 0, 0))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("KEMTOTALPC.DBF is locked or opened by another application")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral(".DAP")) || said.contains(QStringLiteral("room on the disk")))
        << said.toStdString();
  }
  EXPECT_EQ(UploadCounts(), 0);
  EXPECT_TRUE(totals.shown.isEmpty()) << totals.shown.join('\n').toStdString();

  other.reset();
  Restart();
  Restart();
  EXPECT_FALSE(Waits());
  // Each one's own orders, lines and amount, the newest record first; the
  // summaries in the order of the uploads.
  const QStringList codes = Column(Data(ts::KEMORLIN), "L_ORDCODE"), prices = Column(Data(ts::KEMORLIN), "L_TOTPRICE");
  double amount[3] = {};
  for (qsizetype i = 0; i < codes.size(); ++i)
    for (int h = 0; h < 3; ++h)
      if (codes[i].startsWith(machine[h])) amount[h] += prices[i].toDouble();
  const auto money = [](double d) { return QString::number(d, 'f', 2); };
  const char* fields[] = {"TP_HOTSYNC", "TP_CURHEAD", "TP_CURLINE", "TP_NUMHEAD", "TP_CURDOL"};
  QStringList expected[5], summaries;
  int held = 0;
  double sum = 0;
  for (int h = 0; h < 3; ++h) {
    ASSERT_GT(amount[h], 0);
    held += orders[h];
    sum += amount[h];
    const QString mine[5] = {users[h], QString::number(orders[h]), QString::number(2 * orders[h]),
                             QString::number(held), money(amount[h])};
    for (int f = 0; f < 5; ++f) expected[f].prepend(mine[f]);
    summaries << QStringLiteral("%1/%2/%3 | %4/%5/%6 | %7")
                     .arg(mine[1], mine[2], mine[4], mine[3], QString::number(2 * held), money(sum), users[h]);
  }
  EXPECT_EQ(UploadCounts(), 3);
  for (int f = 0; f < 5; ++f) {
    QStringList got = Column(Data(ts::KEMTOTALPC), fields[f]).mid(0, 3);
    if (f == 4)
      for (QString& d : got) d = money(d.toDouble());
    EXPECT_EQ(got, expected[f]) << fields[f];
  }
  EXPECT_EQ(totals.shown, summaries);
}

// The unattended mode while another program holds the PC totals: each
// handheld's orders come in and it is cleared, though the counts before
// its own still wait (a count alone holds no table); once the table is
// free, each upload is counted once with its own orders.
TEST_F(MergeStory, UnattendedHotSyncsWhileThePCTotalsAreHeldEachUploadAndAreCountedOnce) {
  const QStringList users{QStringLiteral("Sales 1"), QStringLiteral("Sales 2"), QStringLiteral("Sales 3")};
  const int orders[] = {3, 2, 1};
  QStringList handhelds;
  for (int h = 0; h < 3; ++h) handhelds << Handheld(AddHandheld(users[h], users[h].toLatin1(), orders[h]));
  Templates(kOrdersOnly, kClearOrders, "");
  Start();
  auto other = std::make_unique<OtherProgram>(Data(ts::KEMTOTALPC), false);
  ASSERT_TRUE(other->locked());
  int held = 0;
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(users[h].toStdString());
    ForgetSaid();
    ASSERT_TRUE(Press(users[h]));
    held += orders[h];
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").size(), held) << Said().toStdString();
    EXPECT_EQ(OrdersOnHandheld(handhelds[h]), 0) << Said().toStdString();
    EXPECT_TRUE(Said().contains(LoadResString(2135).section('%', 0, 0))) << Said().toStdString();
  }
  EXPECT_EQ(UploadCounts(), 0);
  other.reset();
  Restart();
  EXPECT_FALSE(Waits());
  ASSERT_EQ(UploadCounts(), 3);
  // The newest record first.
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_HOTSYNC").mid(0, 3),
            QStringList({users[2], users[1], users[0]}));
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_CURHEAD").mid(0, 3), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_NUMHEAD").mid(0, 3), QStringList({"6", "5", "3"}));
}

// An unattended upload whose merge waited (another program held the
// headers), another handheld's HotSync meanwhile, then the export that
// finishes the merge: the waited upload's Status Details and status letter
// are its own, and the export's row goes under the handheld that
// synchronized last.
TEST_F(MergeStory, AWaitedUploadsStatusIsItsOwnAndTheExportIsTheLastHotSyncUsers) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddHandheld(QStringLiteral("Ann"), "Ann");
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, "", "");
  Write(storage::Folders().UnattendedHotsyncPath + "Idle.uhs",
        "Download=False\r\nDownloadTemplate=Send\r\nUpload=False\r\nUploadTemplate=Up\r\nClear=False\r\n"
        "ClearTemplate=Wipe\r\n");
  frmMainSync* engine = Start();
  std::unique_ptr<OtherProgram> other = PressWithTheHeadersTaken(engine, QStringLiteral("Bob"));
  ASSERT_TRUE(other && other->locked());
  ASSERT_TRUE(Waits());
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "B");
  Start(QStringLiteral("Idle"));
  ASSERT_TRUE(Press(QStringLiteral("Ann")));
  other.reset();

  RegisterExportWindows();
  for (const QString& dir : {storage::Folders().DataOutPath, storage::Folders().ExportTemplatePath})
    ASSERT_TRUE(QDir().mkpath(dir));
  orderexports::FromTheMenu();
  ASSERT_TRUE(QFile::exists(storage::Folders().DataOutPath + "ORDERS.txt"));
  EXPECT_FALSE(Waits());
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_EVENT").mid(0, 2), QStringList({"EXPORT", "UPLOAD-ADD"}));
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_HOTSYNC").mid(0, 2), QStringList({"Ann", "Bob"}));
  basCommon::StatusDetails details;
  ASSERT_EQ(basCommon::ReadStatusDetails(QStringLiteral("Bob"), &details), basCommon::DetailsOutcome::Shown);
  EXPECT_EQ(details.pc.orders, "3");
  EXPECT_EQ(details.pc.lines, "6");
  EXPECT_TRUE(basCommon::TotalsAgree(details.handheld, details.pc))
      << details.handheld.amount.toStdString() << " against " << details.pc.amount.toStdString();
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "G");
}

}  // namespace
