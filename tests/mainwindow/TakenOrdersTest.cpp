// What the PC took of a handheld that was not cleared comes once, on every
// road: an order the PC still holds, or sent in an export, leaves the
// handheld's next upload; one a restore took out of the PC comes again; a
// handheld emptied of its orders has nothing of them listed; a repeat that
// cannot be taken out puts the upload back; a repeat with a line the PC
// lacks keeps that line.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileBytes.h"
#include "OrderExports.h"
#include "TotalsWatcher.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "editing/EditingWindows.h"
#include "editing/frmChgLink.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "handheld/HandheldWindows.h"
#include "handheld/frmTableSelect.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncUsers.h"
#include "hhstatus/StatusDetails.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/TakenOrders.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmRemoteSync.h"
#include "maintenance/BackupList.h"
#include "maintenance/RestoreTables.h"
#include "mainwindow/StartUp.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;

std::string Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list.join(QLatin1Char(' ')).toStdString();
}
QString Opening(int id) { return LoadResString(id).section(QLatin1Char('%'), 0, 0).left(60); }

// The records a table file holds, flagged deleted or not.
int StoredRecords(const QString& path) {
  DBFEdit t;
  const int n = t.FileOpenToRead(path) ? t.NoRecords : -1;
  t.FileClose();
  return n;
}

// Transfers of a HotSync of the orders with their clear: 1 links, 2 and 3
// the orders, 4 the handheld's totals, 5 and 6 the clear.
constexpr int kClearHeaders = 5, kClearLines = 6;
// Its events: 1 the start, then one a transfer. After the handheld's
// totals the clear is queued; after the first of the clear the handheld
// holds its order lines alone.
constexpr int kClearQueued = 5, kHeadersCleared = 6;

class TakenOrders : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().ImagesPath, storage::Folders().DataOutPath,
                               storage::Folders().ExportTemplatePath, storage::Folders().QuickButtonsPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterHandheldWindows();
    RegisterQuickButtonWindows();
    RegisterEditingWindows();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });
    hh = AddHandheld(user, user.toLatin1(), 3);
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    QString error;
    ASSERT_TRUE(handheldsim::MachineIdOf(hh, &machine, &error)) << error.toStdString();
  }
  void TearDown() override {
    configurator::SetQualityGateChecks({});
    Unattended::TearDown();
  }

  QStringList Codes(int from, int to) const {
    QStringList out;
    for (int n = from; n <= to; ++n) out << machine + QString::number(n);
    return out;
  }
  QStringList Headers() const { return Column(Data(ts::KEMORHDR), "H_ORDCODE"); }
  QStringList Lines() const { return Column(Data(ts::KEMORLIN), "L_ORDCODE"); }
  // Each of codes twice: the lines of orders of two lines.
  static QStringList Twice(const QStringList& codes) { return codes + codes; }
  QString Said() const { return responder->prompts().join(QStringLiteral("\n---\n")); }

  QStringList Export() {
    orderexports::WriteDayActivity();
    return orderexports::ByQuickButton();
  }
  // The unattended mode stopped, the engine left loaded, for the
  // operator's own work.
  static void Stop() {
    if (hotsync::State().RemoteSyncActive) UnattendedMode::cmdStopRemoteSync_Click();
  }
  void Sync(const handheldsim::SessionOptions& o = {}) {
    if (!hotsync::State().RemoteSyncActive) Start();
    ASSERT_TRUE(Press(user, o));
  }
  // A HotSync whose clear of the order tables fails: the handheld keeps
  // what the PC took.
  void SyncWithAFailedClear() {
    Templates(kOrdersOnly, kClearOrders, "");
    handheldsim::SessionOptions failing;
    failing.failures.insert(kClearHeaders, handheldsim::Failure::Reported);
    failing.failures.insert(kClearLines, handheldsim::Failure::Reported);
    Sync(failing);
    ASSERT_EQ(OrdersOnHandheld(Handheld(hh)), 3);
    ASSERT_EQ(Sorted(Headers()), Sorted(QStringList{"PC1", "PC2"} + Codes(1, 3)));
  }
  // The unattended HotSync killed (kill -9) once the engine has handled its
  // event at, then the program's start.
  void StopAt(int at) {
    Templates(kOrdersOnly, kClearOrders, "");
    const QStringList tempBefore = TempEntries();
    KillHotSyncAt(user, at);
    // What the killed process left in the temporary folder, as the system
    // clears it after a power cut.
    const QDir temp(QDir::tempPath());
    for (const QString& f : TempEntries())
      if (!tempBefore.contains(f)) {
        QFile::remove(temp.filePath(f));
        QDir(temp.filePath(f)).removeRecursively();
      }
    forms::UnloadAllExcept({});
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
    ASSERT_FALSE(pendingmerge::Pending()) << Said().toStdString();
  }
  static QStringList TempEntries() {
    return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  }
  // File > Restore of the order tables from the one backup there is.
  void RestoreTheBackup() {
    const QStringList backups = QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(backups.size(), 1);
    const QString folder = storage::Folders().BackupPath + backups[0] + "/";
    ASSERT_TRUE(restoretables::Restore(folder, BackupList::OrderTables(folder), restoretables::PlainCarry).restored);
  }
  // Clear Tables on Handheld with the order tables chosen, the HotSync
  // button pressed once the flush waits.
  void ClearOnHandheld() {
    auto* f = forms::Load<frmTableSelectCL>(forms::TemplateRequest{});
    ASSERT_TRUE(f);
    f->SetBoxes({1, 0, 0});
    QObject scope;
    testwait::WhenTrue(
        &scope,
        [] {
          handheldsim::Manager& m = handheldsim::Manager::Instance();
          return m.FlushWaiting() && !m.SessionRunning();
        },
        [this] {
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(user, {}, &error)) << error.toStdString();
        });
    f->cmdOK->click();  // the warning answered Yes
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
  }
  void AddOrders(int count) {
    QString error;
    ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(hh), hh, count, 2, nullptr, &error)) << error.toStdString();
  }

  QString user = QStringLiteral("Sales 1");
  handheldsim::HotSyncUser hh;
  QString machine;
};

// Sales 1's HotSync stopped after its clear was queued and before it ran;
// the start keeps the upload and lists the three orders. The operator
// restores the backup the HotSync made before its upload: the handheld's
// next HotSync brings the three again, and the export holds every order
// once.
TEST_F(TakenOrders, ARestoreAfterAStopBringsTheListedOrdersAgainAndEachIsExportedOnce) {
  StopAt(kClearQueued);
  ASSERT_EQ(OrdersOnHandheld(Handheld(hh)), 3);
  ASSERT_EQ(Sorted(takenorders::Read(user)), Sorted(Codes(1, 3)));
  RestoreTheBackup();
  ASSERT_EQ(Sorted(Headers()), Sorted({"PC1", "PC2"}));
  Sync();
  EXPECT_EQ(Sorted(Export()), Sorted(QStringList{"PC1", "PC2"} + Codes(1, 3))) << Said().toStdString();
  EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
}

// The same with a template that uploads without a clear: the list stands
// after every HotSync, and a restore of the last backup is made good by
// the next one.
TEST_F(TakenOrders, ARestoreBetweenUploadsWithoutAClearLosesNoOrder) {
  Templates(kOrdersOnly, "", "");
  Sync();
  ASSERT_EQ(Sorted(takenorders::Read(user)), Sorted(Codes(1, 3)));
  RestoreTheBackup();
  Sync();
  EXPECT_EQ(Sorted(Export()), Sorted(QStringList{"PC1", "PC2"} + Codes(1, 3))) << Said().toStdString();
  // Sent: the next HotSync takes them no more.
  Sync();
  EXPECT_EQ(Export(), QStringList()) << Said().toStdString();
}

// After a failed clear the handheld is replaced and emptied of its orders,
// by Clear Tables on Handheld or by a live install (which forgets the
// list): its counter starts again, and its two new orders, of the numbers
// the PC took before, come in.
TEST_F(TakenOrders, AnEmptiedHandheldsNewOrdersWithRecycledNumbersAreTaken) {
  const struct {
    const char* name;
    bool attendedClear;
  } cases[] = {{"Clear Tables on Handheld", true}, {"a live install", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Data(ts::KEMORHDR));
    QFile::remove(Data(ts::KEMORLIN));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORHDR, Data(ts::KEMORHDR)));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORLIN, Data(ts::KEMORLIN)));
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    QString error;
    ASSERT_TRUE(handheldsim::InitHandheld(Handheld(hh), hh, &error)) << error.toStdString();
    AddOrders(3);
    SyncWithAFailedClear();
    ASSERT_EQ(takenorders::Read(user).size(), 3);

    ASSERT_TRUE(handheldsim::InitHandheld(Handheld(hh), hh, &error)) << error.toStdString();
    if (c.attendedClear) {
      Stop();
      ClearOnHandheld();
    } else {
      ASSERT_TRUE(takenorders::Forget(user, &error)) << error.toStdString();
    }
    EXPECT_TRUE(takenorders::Read(user).isEmpty());
    AddOrders(2);
    Templates(kOrdersOnly, kClearOrders, "");
    Sync();
    EXPECT_EQ(Sorted(Headers()), Sorted(QStringList{"PC1", "PC2"} + Codes(1, 3) + Codes(1, 2))) << Said().toStdString();
    EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
    Stop();
  }
}

// Killed after the handheld's headers were cleared and before its lines
// were: the next HotSync brings the lines alone, which the PC took, and
// every order's lines stand once in the tables and in the export.
TEST_F(TakenOrders, AStopBetweenTheHeadersAndTheLinesClearBringsEachOrdersLinesOnce) {
  StopAt(kHeadersCleared);
  ASSERT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
  Sync();
  const QStringList every = QStringList{"PC1", "PC2"} + Codes(1, 3);
  EXPECT_EQ(Sorted(Headers()), Sorted(every));
  EXPECT_EQ(Sorted(Lines()), Sorted(Twice(every))) << Said().toStdString();
  EXPECT_EQ(Sorted(Export()), Sorted(every));
}

// The repeats cannot be taken out (the pack's work file cannot be
// written): nothing of that upload is merged, no record is left flagged
// deleted, the handheld keeps its orders, and the operator is told why.
// Once the disk is mended the next HotSync takes every order once.
TEST_F(TakenOrders, ARepeatDropThatCannotBeWrittenPutsTheUploadBackAndTheHandheldKeepsItsOrders) {
  SyncWithAFailedClear();
  AddOrders(1);
  const QStringList before = QStringList{"PC1", "PC2"} + Codes(1, 3);
  ASSERT_TRUE(QDir().mkpath(Data("KEMORLIN.idx")));
  const qsizetype said = responder->prompts().size();
  Sync();
  const QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
  EXPECT_TRUE(now.contains(Opening(2193))) << now.toStdString();
  EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 4);
  EXPECT_EQ(Sorted(Headers()), Sorted(before));
  EXPECT_EQ(Sorted(Lines()), Sorted(Twice(before)));
  EXPECT_EQ(StoredRecords(Data(ts::KEMORHDR)), 5);
  EXPECT_EQ(StoredRecords(Data(ts::KEMORLIN)), 10);

  ASSERT_TRUE(QDir().rmdir(Data("KEMORLIN.idx")));
  Sync();
  const QStringList every = QStringList{"PC1", "PC2"} + Codes(1, 4);
  EXPECT_EQ(Sorted(Headers()), Sorted(every)) << Said().toStdString();
  EXPECT_EQ(Sorted(Lines()), Sorted(Twice(every)));
  EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
}

// File > Upload reads what the PC took as the unattended HotSync does:
// after a failed clear, and after a template that uploads without one,
// every order stands once.
TEST_F(TakenOrders, FileUploadTakesOnceWhatThePCTookOfAHandheldThatWasNotCleared) {
  const struct {
    const char* name;
    bool clear;
  } cases[] = {{"a failed clear", true}, {"an upload without a clear", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.clear) {
      SyncWithAFailedClear();
    } else {
      Templates(kOrdersOnly, "", "");
      Sync();
    }
    AddOrders(1);
    Stop();
    TotalsWatcher totals;  // the upload's summary
    AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, user);
    const QStringList every = QStringList{"PC1", "PC2"} + Codes(1, 4);
    EXPECT_EQ(Sorted(Headers()), Sorted(every)) << Said().toStdString();
    EXPECT_EQ(Sorted(Lines()), Sorted(Twice(every)));
    EXPECT_EQ(Sorted(Export()), Sorted(every));
    // The next case begins with a handheld of three orders of its own.
    QString error;
    ASSERT_TRUE(handheldsim::InitHandheld(Handheld(hh), hh, &error)) << error.toStdString();
    ASSERT_TRUE(takenorders::Forget(user, &error));
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    AddOrders(3);
  }
}

// An upload-only template: the handheld's totals count the orders it sends
// again, the PC's what the upload added; a repeat left out is no
// difference, and the handheld stays good.
TEST_F(TakenOrders, RepeatsOfAnUploadOnlyTemplateLeaveTheStatusGoodAndStatusDetailsEven) {
  Templates(kOrdersOnly, "", "");
  Sync();
  EXPECT_EQ(Letter(user), QStringLiteral("G")) << Said().toStdString();
  AddOrders(1);
  Sync();
  EXPECT_EQ(Sorted(Headers()), Sorted(QStringList{"PC1", "PC2"} + Codes(1, 4)));
  EXPECT_EQ(Letter(user), QStringLiteral("G")) << Said().toStdString();
  basCommon::StatusDetails details;
  ASSERT_EQ(basCommon::ReadStatusDetails(user, &details), basCommon::DetailsOutcome::Shown);
  EXPECT_EQ(details.handheld.orders, details.pc.orders);
  EXPECT_EQ(details.handheld.lines, details.pc.lines);
  EXPECT_EQ(details.handheld.amount, details.pc.amount);
  EXPECT_EQ(details.pc.orders, QStringLiteral("1"));
}

// The handheld's HotSync user renamed in the links editor (and in HotSync
// Manager) between a failed clear and its next HotSync: what the PC took
// of it stays its own, and every order stands once.
TEST_F(TakenOrders, ARenamedHotSyncUserKeepsWhatThePCTookOfItsHandheld) {
  SyncWithAFailedClear();
  Stop();
  const QString renamed = QStringLiteral("Sales 9");
  auto* editor = forms::Load<frmChgLink>(forms::RequestFor(forms::Table::Links, 1));
  ASSERT_TRUE(editor);
  editor->txtHotSync->setText(renamed);
  editor->cmdOK->click();
  QList<handheldsim::HotSyncUser> users;
  QString error;
  ASSERT_TRUE(handheldsim::ReadUsers(palm, &users, &error)) << error.toStdString();
  for (handheldsim::HotSyncUser& u : users)
    if (u.id == hh.id) u.name = renamed;
  ASSERT_TRUE(handheldsim::WriteUsers(palm, users, &error)) << error.toStdString();
  user = renamed;
  AddOrders(1);
  Sync();
  const QStringList every = QStringList{"PC1", "PC2"} + Codes(1, 4);
  EXPECT_EQ(Sorted(Headers()), Sorted(every)) << Said().toStdString();
  EXPECT_EQ(Sorted(Lines()), Sorted(Twice(every)));
}

// A repeat that comes back with a line the PC lacks: the PC keeps the
// order it took and adds that line, and the operator is told which order
// differed.
TEST_F(TakenOrders, ARepeatWithALineThePCLacksKeepsThatLineAndNamesTheOrder) {
  SyncWithAFailedClear();
  palmdb::Table lines;
  QString error;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(hh), QStringLiteral("KEMORLIN"), &lines, &error));
  const int code = lines.FieldIndex(QStringLiteral("L_ORDCODE"));
  const int price = lines.FieldIndex(QStringLiteral("L_TOTPRICE"));
  int first = -1;
  for (int r = 0; r < lines.records.size() && first < 0; ++r)
    if (lines.Value(r, code).trimmed() == Codes(2, 2).first()) first = r;
  ASSERT_GE(first, 0);
  lines.records.append(lines.records[first]);
  lines.SetValue(int(lines.records.size()) - 1, price, QStringLiteral("9.99"));
  ASSERT_TRUE(handheldsim::WriteHandheldTable(Handheld(hh), QStringLiteral("KEMORLIN"), lines, &error));
  const qsizetype said = responder->prompts().size();
  Sync();
  const QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
  const QStringList every = QStringList{"PC1", "PC2"} + Codes(1, 3);
  EXPECT_EQ(Sorted(Headers()), Sorted(every));
  EXPECT_EQ(Sorted(Lines()), Sorted(Twice(every) + Codes(2, 2))) << now.toStdString();
  EXPECT_TRUE(now.contains(LoadResString(2194).arg(Codes(2, 2).first(), user))) << now.toStdString();
}

}  // namespace
