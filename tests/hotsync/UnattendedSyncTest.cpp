// The unattended HotSync engine served by the simulated HotSync Manager:
// the gate, the transfer queue, the end step and what stays on the PC.
#include <QDir>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <memory>
#include <sys/stat.h>

#include "OtherProgram.h"
#include "UnattendedFixture.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "runtime/ResStrings.h"
#include "handheldsim/Handheld.h"
#include "storage/StorageState.h"

namespace {

// The machine id the simulated handheld of a user gets.
QString MachineOf(const handheldsim::HotSyncUser& user) {
  QString machine, error;
  EXPECT_TRUE(handheldsim::MachineIdOf(user, &machine, &error)) << error.toStdString();
  return machine;
}

// Records the engine's state after each event it handles.
struct Watch {
  QList<int> statuses;
  QStringList states;
  explicit Watch(frmMainSync* engine) {
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, engine, [this, engine](int status, int) {
      statuses << status;
      states << engine->SyncState;
    });
  }
};

QStringList Names(const QList<UnattendedQueue::Transfer>& transfers) {
  QStringList out;
  for (const auto& t : transfers)
    out << QStringLiteral("%1 %2").arg(t.upload ? "up" : "down",
                                       QDir(storage::Folders().AppPath).relativeFilePath(t.path));
  return out;
}

TEST_F(Unattended, AFullQueueForBobRunsInOrderAndMergesThePCsOrdersAfterHis) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "  bob ", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates("Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n",
            "Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=0\r\n",
            "Customers=0\r\nItems=0\r\nSetup Tables=1\r\n");
  frmMainSync* engine = Start();
  ASSERT_TRUE(hotsync::State().RemoteSyncActive);
  Watch watch(engine);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));

  EXPECT_EQ(Names(engine->QueuedTransfers()),
            QStringList({"up DBFFiles/HHTotals/Bob/KEMLINK.DBF", "up DBFFiles/KEMORHDR.DBF", "up DBFFiles/KEMORLIN.DBF",
                         "up DBFFiles/HHTotals/Bob/KEMAUDHH.DBF", "down DBFEmpty/KEMORHDR.DBF",
                         "down DBFEmpty/KEMORLIN.DBF", "down DBFFiles/KEMSETUP.DBF", "down DBFFiles/KEMCOMP.DBF",
                         "down DBFFiles/KEMHELP.DBF", "down DBFFiles/KEMPRINT.DBF", "down DBFFiles/KEMSTAX.DBF",
                         "down DBFFiles/KEMPAY.DBF", "down DBFFiles/HHTotals/Bob/ToHandheld/KEMLINK.DBF"}));
  ASSERT_EQ(watch.statuses.count(3), 13);
  ASSERT_EQ(watch.statuses.last(), 2);
  EXPECT_EQ(watch.states[watch.states.size() - 2], "C>D");
  EXPECT_EQ(engine->SyncState, "End");
  EXPECT_EQ(QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

  // The handheld's orders first, then the PC's earlier ones, each once.
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"),
            QStringList({"9000011", "9000012", "9000013", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(tableset::KEMORLIN), "L_ORDCODE").size(), 6 + 4);
  EXPECT_TRUE(DapFiles().isEmpty());
  palmdb::Table onHandheld;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(bob), QStringLiteral("KEMORHDR"), &onHandheld, nullptr));
  EXPECT_TRUE(onHandheld.records.isEmpty());
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_EVENT").value(0), "UPLOAD-ADD");
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_CURHEAD").value(0), "3");
  EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_LSTONUM").value(0), "3");
  EXPECT_EQ(storage::State().SyncLastOrder, "9000013");
  EXPECT_EQ(Letter(QStringLiteral("bob")), "G");
  EXPECT_EQ(engine->UploadedGroups(), AppendGroups{});
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  EXPECT_TRUE(hotsync::State().RemoteSyncActive);
}

TEST_F(Unattended, AnUnknownUserIsRefusedOnceAndEndsTheMode) {
  AddHandheld(QStringLiteral("Bob"), "Ann", 1);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "");
  frmMainSync* engine = Start();
  const auto before = Snapshot(storage::Folders().DBFPath);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(responder->prompts(), QStringList({LoadResString(2160).arg("Bob") + "\r\n\r\n" + LoadResString(131)}));
  EXPECT_EQ(LoadResString(131),
            "Hotsync ID for handheld currently being synchronized cannot be found in the Links table! KEM Plovix "
            "Hotsync process will not be performed.");
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(engine->QueuedTransfers().isEmpty());
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(responder->prompts().size(), 1);
  EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  EXPECT_EQ(engine->SyncState, "Begin");
}

TEST_F(Unattended, AHotSyncOfAnotherApplicationChangesNothing) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "Setup Tables=1\r\n");
  frmMainSync* engine = Start();
  Watch watch(engine);
  const auto before = Snapshot(storage::Folders().DBFPath);
  handheldsim::SessionOptions other;
  other.creatorId = 0x4D454D4F;  // "MEMO"
  ASSERT_TRUE(Press(QStringLiteral("Bob"), other));
  EXPECT_EQ(watch.statuses, QList<int>({1, 2}));
  EXPECT_EQ(watch.states, QStringList({"Begin", "Begin"}));
  EXPECT_EQ(engine->PendingTransfers, 0);
  EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  EXPECT_TRUE(QDir(storage::Folders().BackupPath).isEmpty());
  EXPECT_TRUE(responder->prompts().isEmpty());
}

TEST_F(Unattended, TwoHandheldsInOneSessionLeaveEveryOrderOnThePCOnce) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  const auto ann = AddHandheld(QStringLiteral("Ann"), "ANN", 2);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  Start();
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  ASSERT_TRUE(Press(QStringLiteral("Ann")));
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"),
            QStringList({"9000021", "9000022", "9000011", "9000012", "9000013", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(tableset::KEMORLIN), "L_ORDCODE").size(), 4 + 6 + 4);
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);
  EXPECT_EQ(OrdersOnHandheld(Handheld(ann)), 0);
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "G");
  EXPECT_EQ(Letter(QStringLiteral("Ann")), "G");
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_HOTSYNC").mid(0, 2), QStringList({"Ann", "Bob"}));
  EXPECT_TRUE(QFile::exists(storage::Folders().HHTotalsPath + "Ann/KEMAUDHH.DBF"));
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
}

// The links table sent with the setup tables carries the handheld's own
// identification of this HotSync; the PC's record takes it at the end step.
// Through HotSyncs without new orders the handheld's last order number stays
// what it is: on the handheld, in the PC's record and in the PC totals.
TEST_F(Unattended, TheLinksTableSentWithTheSetupTablesKeepsTheHandheldsLastOrderNumber) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);  // the PC's record: the HotSync name only
  AddRecords(Data(tableset::KEMLINK), {{{"LK_HOTSYNC", "Ann"}, {"LK_MACH_ID", "900005"}, {"LK_LSTONUM", "12"}}});
  Templates(kOrdersOnly, kClearOrders, "Customers=0\r\nItems=0\r\nSetup Tables=1\r\n");
  frmMainSync* engine = Start();
  QStringList pcWhileSending;
  QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, engine, [&](int status, int) {
    if (status == 3) pcWhileSending = Column(Data(tableset::KEMLINK), "LK_LSTONUM");
  });
  const QString machine = MachineOf(bob);
  for (int sync = 1; sync <= 3; ++sync) {
    SCOPED_TRACE(sync);
    ASSERT_TRUE(Press(QStringLiteral("Bob")));
    if (sync == 1) {
      EXPECT_EQ(pcWhileSending, QStringList({"", "12"}));
    }
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_MACH_ID"), QStringList({machine, "900005"}));
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_LSTONUM"), QStringList({"3", "12"}));
    EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_LSTONUM").value(0), machine + "3");
    EXPECT_EQ(storage::State().SyncLastOrder, machine + "3");
    palmdb::Table link;
    ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(bob), QStringLiteral("KEMLINK"), &link, nullptr));
    QStringList onHandheld;
    for (int r = 0; r < link.records.size(); ++r)
      onHandheld << link.Value(r, link.FieldIndex("LK_HOTSYNC")).trimmed() + " " +
                        link.Value(r, link.FieldIndex("LK_MACH_ID")).trimmed() + " " +
                        link.Value(r, link.FieldIndex("LK_LSTONUM")).trimmed();
    EXPECT_EQ(onHandheld, QStringList({"Bob " + machine + " 3", "Ann 900005 12"}));
    EXPECT_FALSE(QFileInfo::exists(hotsync::State().SyncUserPath + "ToHandheld"));
  }
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
}

// Sends a HotSync event to the engine once, when the first merge window
// shows: the engine is then inside its end step.
struct EventDuringMerge : QObject {
  frmMainSync* engine;
  int status;
  bool sent = false;
  QString stateThen;
  EventDuringMerge(frmMainSync* e, int s) : engine(e), status(s) { qApp->installEventFilter(this); }
  ~EventDuringMerge() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!sent && e->type() == QEvent::Show && o->objectName() == QLatin1String("frmAppend")) {
      sent = true;
      emit engine->SFMain->HotSyncStatus(status, 0);
      stateThen = engine->SyncState;
    }
    return false;
  }
};

TEST_F(Unattended, AnEventDuringTheEndStepWaitsUntilTheStepIsOver) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, "", "");
  frmMainSync* engine = Start();
  EventDuringMerge during(engine, 2);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  ASSERT_TRUE(during.sent);
  EXPECT_EQ(during.stateThen, "End");
  // A second end arriving inside the first is handled after it and merges
  // nothing again.
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList({"9000011", "9000012", "PC1"}));
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_EVENT").count("UPLOAD-ADD"), 1);
  EXPECT_EQ(hotsync::State().SyncUserName, "Bob");
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "G");
}

TEST_F(Unattended, StopTakesEffectOnceTheRunningHotSyncHasEnded) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  bool stopped = false;
  QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, engine, [&](int status, int) {
    if (status == 3 && !stopped) {
      stopped = true;
      UnattendedMode::cmdStopRemoteSync_Click();
    }
  });
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList({"9000011", "9000012", "9000013", "PC1"}));
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);

  // The next handheld is no longer served.
  QString error;
  ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(bob), bob, 1, 2, nullptr, &error));
  const auto before = Snapshot(storage::Folders().DBFPath);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 1);
}

TEST_F(Unattended, AnUploadThatDidNotArriveWholeIsPutBackAndTheHandheldKeepsItsOrders) {
  using handheldsim::Failure;
  struct Case {
    const char* what;
    handheldsim::SessionOptions options;
  };
  // Transfers: 1 links, 2 KEMORHDR, 3 KEMORLIN, 4 the user's totals.
  QList<Case> cases(3);
  cases[0] = {"lines failed", {}};
  cases[0].options.failures[3] = Failure::Reported;
  cases[1] = {"aborted after the headers", {}};
  cases[1].options.abortAfter = 2;
  cases[2] = {"the headers' report lost", {}};
  cases[2].options.failures[2] = Failure::Silent;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = QStringLiteral("Bob%1").arg(++n);
    const auto bob = AddHandheld(name, name.toLatin1(), 3);
    if (n == 1) {
      AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
      Templates(kOrdersOnly, kClearOrders, "");
      Start();
    }
    basCommon::MakeHHStatusFile();
    basCommon::GetHHStatus();
    const QByteArray hdr = ReadAll(Data(tableset::KEMORHDR)), lin = ReadAll(Data(tableset::KEMORLIN));
    ASSERT_TRUE(Press(name, c.options));
    EXPECT_EQ(ReadAll(Data(tableset::KEMORHDR)), hdr);
    EXPECT_EQ(ReadAll(Data(tableset::KEMORLIN)), lin);
    EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 3);
    EXPECT_EQ(Letter(name), "B");
    ASSERT_EQ(responder->prompts().size(), n);
    EXPECT_TRUE(responder->prompts().last().contains(LoadResString(2105).section('%', 0, 0)))
        << responder->prompts().last().toStdString();
    EXPECT_TRUE(hotsync::State().RemoteSyncActive);

    // Its next HotSync brings every order once.
    ASSERT_TRUE(Press(name));
    const QString machine = MachineOf(bob);
    EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE").mid(0, 3),
              QStringList({machine + "1", machine + "2", machine + "3"}));
    EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE").count("PC1"), 1);
    EXPECT_EQ(Letter(name), "G");
    EXPECT_EQ(responder->prompts().size(), n);
  }
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE").size(), 3 * 3 + 2);
}

TEST_F(Unattended, AHotSyncSkippedOrWithoutBackupRecordsNoTotalsAndMergesNothing) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  const QByteArray totals = ReadAll(Data(tableset::KEMTOTALPC));

  hotsync::State().InstallWaiting = true;
  const auto before = Snapshot(storage::Folders().DBFPath);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_TRUE(engine->QueuedTransfers().isEmpty());
  EXPECT_EQ(Snapshot(storage::Folders().DBFPath).keys(), before.keys());  // no .DAP, no user folder files
  EXPECT_EQ(ReadAll(Data(tableset::KEMTOTALPC)), totals);
  EXPECT_FALSE(hotsync::State().InstallWaiting);
  EXPECT_EQ(engine->SyncState, "End");

  // A backup that cannot be made: the message, nothing replaced.
  ASSERT_TRUE(QDir(storage::Folders().BackupPath).removeRecursively());
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "Backup", "not a folder"));
  const QByteArray hdr = ReadAll(Data(tableset::KEMORHDR));
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  // Named as every notice is, where no window keeps notices; no table is
  // held, so no lock is told, and the system's reason follows on a line of
  // its own.
  const QString refused =
      LoadResString(2160).arg("Bob") + "\r\n\r\n" + LoadResString(143) + "\r\n" + LoadResString(2192) + "\r\n";
  EXPECT_TRUE(responder->prompts().value(0).startsWith(refused)) << responder->prompts().value(0).toStdString();
  EXPECT_GT(responder->prompts().value(0).size(), refused.size());
  EXPECT_EQ(engine->QueuedTransfers().size(), 1);  // the links table only
  EXPECT_EQ(engine->SyncState, "End");
  EXPECT_EQ(ReadAll(Data(tableset::KEMORHDR)), hdr);
  EXPECT_EQ(ReadAll(Data(tableset::KEMTOTALPC)), totals);
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "B");
}

// The file that stands at path (its inode): a table replaced by rename is
// another file, whatever bytes it holds.
// Another program takes its lock once the mode waits: the tables are tested
// again before the handheld sends any of them, nothing is queued (neither
// the uploads nor the clearing, so the handheld keeps its orders), and no
// table is replaced, also one that no backup covers. The links record still
// takes the handheld's identification, as after every refused upload, so
// that a later download of the links table gives the handheld no older last
// order number.
TEST_F(Unattended, ALockTakenBeforeTheHotSyncStopsItsUploadAndClearing) {
  const QByteArray ordersAndCustomers =
      "Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=1\r\nItems=0\r\n";
  const struct {
    const char* what;
    QLatin1String table;
    QByteArray upload;
  } cases[] = {{"the order headers", tableset::KEMORHDR, kOrdersOnly},
               {"the customers, which no backup covers", tableset::KEMCUST, ordersAndCustomers}};
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "Setup Tables=1\r\n");
  frmMainSync* engine = Start();
  ASSERT_TRUE(hotsync::State().RemoteSyncActive);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = QStringLiteral("Bob%1").arg(++n);
    const auto bob = AddHandheld(name, name.toLatin1(), 3);
    palmdb::Table customers;
    customers.fields = handheldsim::SuppliedFields(QStringLiteral("KEMCUST"));
    customers.SetValue(customers.AppendBlank(), customers.FieldIndex(QLatin1String("C_CODE")), QStringLiteral("HH1"));
    QString error;
    ASSERT_TRUE(handheldsim::WriteHandheldTable(Handheld(bob), QStringLiteral("KEMCUST"), customers, &error));
    Write(storage::Folders().UploadTemplatePath + "Up.ust", c.upload);
    basCommon::MakeHHStatusFile();
    basCommon::GetHHStatus();
    const auto before = Snapshot(storage::Folders().DBFPath);
    const QStringList backups = QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const ino_t table = FileAt(Data(c.table));
    {
      OtherProgram other(Data(c.table), false, true);
      ASSERT_TRUE(other.locked());
      ASSERT_TRUE(Press(name));
      EXPECT_EQ(FileAt(Data(c.table)), table);
    }
    ASSERT_EQ(responder->prompts().size(), n) << responder->prompts().join('\n').toStdString();
    const QString said = responder->prompts().last();
    EXPECT_TRUE(said.startsWith(LoadResString(2160).arg(name) + "\r\n\r\n" + LoadResString(143) + "\r\n" +
                                LoadResString(144) + "\r\n"))
        << said.toStdString();
    EXPECT_TRUE(said.contains(c.table)) << said.toStdString();
    EXPECT_EQ(engine->QueuedTransfers().size(), 1);  // the links table only
    EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 3);
    EXPECT_EQ(QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), backups);
    EXPECT_EQ(Letter(name), "B");
    const auto after = Snapshot(storage::Folders().DBFPath);
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (it.key() == Data(tableset::KEMLINK)) continue;
      EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
    }
    for (const QString& f : after.keys())
      EXPECT_TRUE(before.contains(f) || f.startsWith(storage::Folders().HHTotalsPath)) << f.toStdString();
    EXPECT_TRUE(hotsync::State().RemoteSyncActive);

    // Once the other program has let go, the next HotSync brings every
    // order once and clears the handheld.
    ASSERT_TRUE(Press(name));
    const QString machine = MachineOf(bob);
    const QStringList headers = Column(Data(tableset::KEMORHDR), "H_ORDCODE");
    EXPECT_EQ(headers.mid(0, 3), QStringList({machine + "1", machine + "2", machine + "3"}));
    EXPECT_EQ(headers.count("PC1"), 1);
    EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);
    EXPECT_EQ(Letter(name), "G");
    EXPECT_EQ(responder->prompts().size(), n);
  }
}

// The lock comes once the uploads are queued, before the headers are sent:
// the HotSync cannot replace a table another program holds, so that
// transfer fails; the group is put back, the handheld is not cleared, and
// its next HotSync brings every order once.
TEST_F(Unattended, ALockTakenOnceTheUploadsAreQueuedFailsThatTransferAndKeepsTheHandheldsOrders) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  const QByteArray hdr = ReadAll(Data(tableset::KEMORHDR)), lin = ReadAll(Data(tableset::KEMORLIN));
  const ino_t table = FileAt(Data(tableset::KEMORHDR));
  std::unique_ptr<OtherProgram> other;
  {
    QObject scope;
    // After the engine's own handler: the links table's report queues the
    // uploads.
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
      if (status == 3 && !other) other = std::make_unique<OtherProgram>(Data(tableset::KEMORHDR), false, true);
    });
    ASSERT_TRUE(Press(QStringLiteral("Bob")));
  }
  ASSERT_TRUE(other && other->locked());
  EXPECT_EQ(FileAt(Data(tableset::KEMORHDR)), table);
  EXPECT_EQ(ReadAll(Data(tableset::KEMORHDR)), hdr);
  EXPECT_EQ(ReadAll(Data(tableset::KEMORLIN)), lin);
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 3);
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "B");
  EXPECT_TRUE(responder->prompts().join('\n').contains(LoadResString(2105).section('%', 0, 0)))
      << responder->prompts().join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(Data(tableset::PendingMergeRecord)));
  other.reset();

  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  const QString machine = MachineOf(bob);
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"),
            QStringList({machine + "1", machine + "2", machine + "3", "PC1", "PC2"}));
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "G");
}

// The headers arrived and the lines not, and another program took the
// headers after they came: they cannot be put back, and the HotSync's box
// says that what arrived waits to be put back, not that the tables are as
// before; the next HotSync puts them back first and brings every order once.
TEST_F(Unattended, AHalfUploadThatCannotBePutBackSaysWhatWaits) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  std::unique_ptr<OtherProgram> other;
  {
    QObject scope;
    int reported = 0;
    // Transfers: 1 links, 2 KEMORHDR, then the cradle is pulled.
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
      if (status == 3 && ++reported == 2) other = std::make_unique<OtherProgram>(Data(tableset::KEMORHDR), false, true);
    });
    handheldsim::SessionOptions o;
    o.abortAfter = 2;
    ASSERT_TRUE(Press(QStringLiteral("Bob"), o));
  }
  ASSERT_TRUE(other && other->locked());
  ASSERT_EQ(responder->prompts().size(), 1) << responder->prompts().join("\n---\n").toStdString();
  const QString said = responder->prompts().first();
  EXPECT_TRUE(said.contains(LoadResString(2128).section('%', 1, 1).mid(1))) << said.toStdString();
  EXPECT_TRUE(said.contains(tableset::KEMORHDR)) << said.toStdString();
  EXPECT_FALSE(said.contains(LoadResString(2105).section('%', 1, 1).mid(1))) << said.toStdString();
  EXPECT_TRUE(QFileInfo::exists(Data(tableset::PendingMergeRecord)));
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 3);
  other.reset();

  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  const QString machine = MachineOf(bob);
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"),
            QStringList({machine + "1", machine + "2", machine + "3", "PC1", "PC2"}));
  EXPECT_FALSE(QFileInfo::exists(Data(tableset::PendingMergeRecord)));
}

// The lock is taken on the uploaded headers once they and the lines have
// arrived, before the merge puts the PC's earlier orders after them: the
// merge is refused rather than replace the locked table, and nothing of
// either side is lost: the handheld's orders are in the tables as the
// upload left them, the PC's in the kept saved copies, which the pending
// merge keeps until it is finished. The handheld is cleared all the same:
// the PC holds what it sent, and keeping it there would bring those orders
// a second time with its next HotSync.
TEST_F(Unattended, ALockTakenBeforeTheMergeKeepsEveryOrderAndClearsTheHandheld) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  const QByteArray pcHeaders = ReadAll(Data(tableset::KEMORHDR));
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  std::unique_ptr<OtherProgram> other;
  ino_t table = 0;
  QByteArray uploaded;
  int reported = 0;
  QObject scope;
  QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
    // Transfers: 1 links, 2 KEMORHDR, 3 KEMORLIN, 4 the user's totals.
    if (status != 3 || ++reported != 3) return;
    other = std::make_unique<OtherProgram>(Data(tableset::KEMORHDR), false, true);
    table = FileAt(Data(tableset::KEMORHDR));
    uploaded = ReadAll(Data(tableset::KEMORHDR));
  });
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  ASSERT_TRUE(other && other->locked());
  other.reset();
  const QString machine = MachineOf(bob);
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList({machine + "1", machine + "2", machine + "3"}));
  EXPECT_EQ(ReadAll(Data("KEMORHDR.DAP")), pcHeaders);
  EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);
  EXPECT_EQ(Names(engine->QueuedTransfers()).filter("down"),
            QStringList({"down DBFEmpty/KEMORHDR.DBF", "down DBFEmpty/KEMORLIN.DBF"}));
  // One box for the HotSync's problems, the refused merge among them.
  ASSERT_EQ(responder->prompts().size(), 1) << responder->prompts().join("\n---\n").toStdString();
  EXPECT_TRUE(responder->prompts().join('\n').contains(tableset::KEMORHDR)) << responder->prompts().join('\n').toStdString();
  EXPECT_TRUE(responder->prompts().join('\n').contains(LoadResString(2104).arg("Bob")))
      << responder->prompts().join('\n').toStdString();
  // The merge waits, its copies kept from every later HotSync: the mode
  // goes on.
  EXPECT_TRUE(QFileInfo::exists(Data(tableset::PendingMergeRecord)));
  EXPECT_TRUE(hotsync::State().RemoteSyncActive);
  EXPECT_EQ(ReadAll(Data(tableset::KEMORHDR)), uploaded);
  EXPECT_EQ(FileAt(Data(tableset::KEMORHDR)), table);
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "B");
}

}  // namespace
