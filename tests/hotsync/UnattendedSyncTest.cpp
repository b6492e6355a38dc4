// The unattended HotSync engine served by the simulated HotSync Manager:
// the gate, the transfer queue, the end step and what stays on the PC.
#include <QDir>
#include <QLabel>

#include "UnattendedFixture.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "platform/ResStrings.h"

namespace {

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
    out << QStringLiteral("%1 %2").arg(t.upload ? "up" : "down", QDir(basCommon::AppPath).relativeFilePath(t.path));
  return out;
}

TEST_F(Unattended, AFullQueueForBobRunsInOrderAndMergesThePCsOrdersAfterHis) {
  const auto bob = AddHandheld(QStringLiteral("Bob"), "  bob ", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates("Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n",
            "Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=0\r\n",
            "Customers=0\r\nItems=0\r\nSetup Tables=1\r\n");
  frmMainSync* engine = Start();
  ASSERT_EQ(basCommon::RemoteSyncActive, -1);
  Watch watch(engine);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));

  EXPECT_EQ(Names(engine->QueuedTransfers()),
            QStringList({"up DBFFiles/HHTotals/Bob/KEMLINK.DBF", "up DBFFiles/KEMORHDR.DBF", "up DBFFiles/KEMORLIN.DBF",
                         "up DBFFiles/HHTotals/Bob/KEMAUDHH.DBF", "down DBFEmpty/KEMORHDR.DBF",
                         "down DBFEmpty/KEMORLIN.DBF", "down DBFFiles/KEMSETUP.DBF", "down DBFFiles/KEMCOMP.DBF",
                         "down DBFFiles/KEMHELP.DBF", "down DBFFiles/KEMPRINT.DBF", "down DBFFiles/KEMSTAX.DBF",
                         "down DBFFiles/KEMPAY.DBF", "down DBFFiles/KEMLINK.DBF"}));
  ASSERT_EQ(watch.statuses.count(3), 13);
  ASSERT_EQ(watch.statuses.last(), 2);
  EXPECT_EQ(watch.states[watch.states.size() - 2], "C>D");
  EXPECT_EQ(engine->SyncState, "End");
  EXPECT_EQ(QDir(basCommon::BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

  // The handheld's orders first, then the PC's earlier ones, each once.
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList({"11", "12", "13", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(tableset::KEMORLIN), "L_ORDCODE").size(), 6 + 4);
  EXPECT_TRUE(DapFiles().isEmpty());
  palmdb::Table onHandheld;
  ASSERT_TRUE(hotsync::ReadHandheldTable(Handheld(bob), QStringLiteral("KEMORHDR"), &onHandheld, nullptr));
  EXPECT_TRUE(onHandheld.records.isEmpty());
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_EVENT").value(0), "UPLOAD-ADD");
  EXPECT_EQ(Column(Data(tableset::KEMTOTALPC), "TP_CURHEAD").value(0), "3");
  EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_LSTONUM").value(0), "3");
  EXPECT_EQ(basCommon::SyncLastOrder, "13");
  EXPECT_EQ(Letter(QStringLiteral("bob")), "G");
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(engine->Label(i)->text(), "") << i;
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  EXPECT_EQ(basCommon::RemoteSyncActive, -1);
}

TEST_F(Unattended, AnUnknownUserIsRefusedOnceAndEndsTheMode) {
  AddHandheld(QStringLiteral("Bob"), "Ann", 1);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "");
  frmMainSync* engine = Start();
  const auto before = Snapshot(basCommon::DBFPath);
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(responder->prompts(), QStringList({LoadResString(131)}));
  EXPECT_EQ(LoadResString(131),
            "Hotsync ID for handheld currently being synchronized cannot be found in the Links table! KEM Plovix "
            "Hotsync process will not be performed.");
  EXPECT_EQ(basCommon::RemoteSyncActive, 0);
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(engine->QueuedTransfers().isEmpty());
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(responder->prompts().size(), 1);
  EXPECT_EQ(Snapshot(basCommon::DBFPath), before);
  EXPECT_EQ(engine->SyncState, "Begin");
}

TEST_F(Unattended, AHotSyncOfAnotherApplicationChangesNothing) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "Setup Tables=1\r\n");
  frmMainSync* engine = Start();
  Watch watch(engine);
  const auto before = Snapshot(basCommon::DBFPath);
  hotsync::SessionOptions other;
  other.creatorId = 0x4D454D4F;  // "MEMO"
  ASSERT_TRUE(Press(QStringLiteral("Bob"), other));
  EXPECT_EQ(watch.statuses, QList<int>({1, 2}));
  EXPECT_EQ(watch.states, QStringList({"Begin", "Begin"}));
  EXPECT_EQ(engine->PendingTransfers, 0);
  EXPECT_EQ(Snapshot(basCommon::DBFPath), before);
  EXPECT_TRUE(QDir(basCommon::BackupPath).isEmpty());
  EXPECT_TRUE(responder->prompts().isEmpty());
}

}  // namespace
