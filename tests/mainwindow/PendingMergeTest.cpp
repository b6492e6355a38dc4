// A merge refused because another program took a table after the upload
// had replaced it: the PC's earlier orders wait in their saved copies
// (.DAP) while the tables hold the handheld's. Whatever the operator does
// next (an attended upload, the unattended mode, a restart), every PC order
// ends in the tables exactly once, the handheld's as often as its uploads
// brought them, and the copies go only once their records are back.
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "OtherProgram.h"
#include "TotalsWatcher.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/TakenOrders.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmUploadSelect.h"
#include "mainwindow/StartUp.h"
#include "runtime/ResStrings.h"

namespace {

namespace ts = tableset;

enum class Next { AttendedUpload, UnattendedHotSync, Restart };

class PendingMerge : public Unattended, public ::testing::WithParamInterface<Next> {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    ASSERT_TRUE(QDir().mkpath(storage::Folders().UploadTemplatePath));
    bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    Templates(kOrdersOnly, kClearOrders, "");
  }
  void TearDown() override {
    other.reset();
    Unattended::TearDown();
  }

  // The codes the handheld numbers its orders with.
  QStringList BobsCodes() const {
    QString machine, error;
    EXPECT_TRUE(handheldsim::MachineIdOf(bob, &machine, &error)) << error.toStdString();
    return {machine + "1", machine + "2", machine + "3"};
  }
  // How often each of codes stands in the headers, and whether the lines
  // hold two for each header (as both sides wrote them).
  void ExpectOrders(int bobs, int pcs) {
    const QStringList headers = Column(Data(ts::KEMORHDR), "H_ORDCODE");
    const QStringList lines = Column(Data(ts::KEMORLIN), "L_ORDCODE");
    for (const QString& c : BobsCodes()) {
      EXPECT_EQ(headers.count(c), bobs) << c.toStdString() << " in " << headers.join(' ').toStdString();
      EXPECT_EQ(lines.count(c), 2 * bobs) << c.toStdString();
    }
    for (const char* c : {"PC1", "PC2"}) {
      EXPECT_EQ(headers.count(c), pcs) << c << " in " << headers.join(' ').toStdString();
      EXPECT_EQ(lines.count(c), 2 * pcs) << c;
    }
    EXPECT_EQ(headers.size(), 3 * bobs + 2 * pcs);
  }
  bool Waits() const { return QFileInfo::exists(Data(ts::PendingMergeRecord)); }

  // File > Upload with Orders, and Bob's HotSync button once the flush
  // waits; act runs once the merge window shows (nullptr: nothing).
  void AttendedUpload(const std::function<void()>& onMergeWindow = {}) {
    TotalsWatcher totals;
    AttendedUploadOf<frmAppend>({1, 0, 0, 0, 0, 0}, QStringLiteral("Bob"), onMergeWindow);
  }
  void LockHeaders() {
    other = std::make_unique<OtherProgram>(Data(ts::KEMORHDR), false, true);
    EXPECT_TRUE(other->locked());
  }
  void Go(Next next) {
    // The first upload's summary comes when its merge is finished.
    TotalsWatcher totals;
    switch (next) {
      case Next::AttendedUpload: AttendedUpload(); break;
      case Next::UnattendedHotSync:
        if (!hotsync::State().RemoteSyncActive) Start();
        ASSERT_TRUE(Press(QStringLiteral("Bob")));
        break;
      case Next::Restart:
        forms::UnloadAllExcept({});
        startup::RecoverInterruptedWork();
        startup::FinishPendingMerge();
        break;
    }
  }
  QString Said() const { return responder->prompts().join(QStringLiteral("\n")); }

  handheldsim::HotSyncUser bob;
  std::unique_ptr<OtherProgram> other;
};

// Attended: the other program takes the headers once the merge window is
// up; the merge is refused and waits, and an upload tried while the lock
// stays is refused before anything is taken.
TEST_P(PendingMerge, ARefusedAttendedMergeIsFinishedByWhatComesNext) {
  const Next next = GetParam();
  {
    forms::Load<frmMainSync>();
    const QByteArray pcHeaders = ReadAll(Data(ts::KEMORHDR)), pcLines = ReadAll(Data(ts::KEMORLIN));
    AttendedUpload([this] { LockHeaders(); });
    ASSERT_TRUE(other && other->locked());
    EXPECT_TRUE(Said().contains(LoadResString(2003))) << Said().toStdString();
    ExpectOrders(1, 0);
    EXPECT_EQ(ReadAll(Data("KEMORHDR.DAP")), pcHeaders);
    EXPECT_EQ(ReadAll(Data("KEMORLIN.DAP")), pcLines);
    EXPECT_TRUE(Waits());

    // Still held: the next upload says why it cannot go on, takes nothing
    // and keeps the copies as they are.
    const auto before = Snapshot(storage::Folders().DBFPath);
    const int said = responder->prompts().size();
    AttendedUpload();
    ASSERT_EQ(responder->prompts().size(), said + 1);
    EXPECT_TRUE(responder->prompts().last().contains(LoadResString(2116).section('%', 0, 0)))
        << responder->prompts().last().toStdString();
    EXPECT_TRUE(responder->prompts().last().contains(ts::KEMORHDR)) << responder->prompts().last().toStdString();
    EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);

    other.reset();
    Go(next);
    // The second upload, attended or not, brought Bob's orders again (his
    // handheld was not cleared after the first): the PC holds them, and
    // takes them once.
    ExpectOrders(1, 1);
    EXPECT_FALSE(Waits());
    EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
  }
}

// Unattended: the lock comes after the clearing of the handheld was
// queued, so the handheld gives up its orders while the merge is refused.
// They are in the tables as the upload left them; the PC's wait in the
// copies, and the mode goes on.
TEST_P(PendingMerge, AMergeRefusedAfterTheHandheldWasClearedIsFinishedByWhatComesNext) {
  const Next next = GetParam();
  {
    const QByteArray pcHeaders = ReadAll(Data(ts::KEMORHDR));
    frmMainSync* engine = Start();
    int reported = 0;
    {
      QObject scope;
      // Transfers: 1 links, 2 and 3 the order tables, 4 the user's totals,
      // 5 and 6 the empty order tables that clear the handheld.
      QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
        if (status == 3 && ++reported == 5) LockHeaders();
      });
      ASSERT_TRUE(Press(QStringLiteral("Bob")));
    }
    ASSERT_TRUE(other && other->locked());
    EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 0);
    ExpectOrders(1, 0);
    EXPECT_EQ(ReadAll(Data("KEMORHDR.DAP")), pcHeaders);
    EXPECT_TRUE(Waits());
    EXPECT_TRUE(Said().contains(LoadResString(2104).arg("Bob"))) << Said().toStdString();
    EXPECT_TRUE(hotsync::State().RemoteSyncActive);

    // A HotSync while the lock stays is refused before anything is copied.
    const auto before = Snapshot(storage::Folders().DBFPath);
    ASSERT_TRUE(Press(QStringLiteral("Bob")));
    EXPECT_TRUE(responder->prompts().last().contains(LoadResString(2116).section('%', 0, 0)))
        << responder->prompts().last().toStdString();
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (it.key().startsWith(storage::Folders().HHTotalsPath)) continue;
      EXPECT_TRUE(ReadAll(it.key()) == it.value()) << it.key().toStdString() << " changed";
    }

    other.reset();
    if (next == Next::AttendedUpload) UnattendedMode::cmdStopRemoteSync_Click();
    Go(next);
    ExpectOrders(1, 1);
    EXPECT_FALSE(Waits());
    EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Next, PendingMerge,
                         ::testing::Values(Next::AttendedUpload, Next::UnattendedHotSync, Next::Restart),
                         [](const ::testing::TestParamInfo<Next>& info) {
                           switch (info.param) {
                             case Next::AttendedUpload: return std::string("ThenAnAttendedUpload");
                             case Next::UnattendedHotSync: return std::string("ThenTheUnattendedMode");
                             case Next::Restart: return std::string("ThenARestart");
                           }
                           return std::string();
                         });

// Copies every file under from into to (made anew), as the disk held it.
void TakeDisk(const QString& from, const QString& to) {
  QDir(to).removeRecursively();
  ASSERT_TRUE(CopyTree(from, to)) << from.toStdString();
}

// The program stopped (killed, or the power cut) in the middle of an
// unattended HotSync, after k transfers were reported: 1 the links table
// (the uploads are queued), 2 and 3 the order tables, 4 the user's totals,
// 5 and 6 the empty order tables that clear the handheld. The data folder
// and the handheld are as they were at that moment; the next start finds
// what arrived and keeps every order once: the handheld's, once its clear
// was queued (the handheld may hold them no more), and the PC's earlier
// ones. Until then the handheld holds what it sent, and what arrived of it
// is put back for its next HotSync to bring once.
class StoppedHotSync : public Unattended, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedHotSync, TheNextStartKeepsWhatArrivedAndThePcsOrdersOnce) {
  const int k = GetParam();
  RegisterAppendWindows();
  RegisterUnattendedWindows();
  const auto bob = AddHandheld(QStringLiteral("Bob"), "Bob", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  QTemporaryDir disk;
  frmMainSync* engine = Start();
  int reported = 0;
  {
    QObject scope;
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
      if (status != 3 || ++reported != k) return;
      TakeDisk(storage::Folders().DBFPath, disk.filePath("data"));
      TakeDisk(Handheld(bob), disk.filePath("handheld"));
    });
    ASSERT_TRUE(Press(QStringLiteral("Bob")));
  }
  ASSERT_EQ(reported, 6);
  forms::UnloadAllExcept({});
  basCommon::ResetModuleVariables();
  storage::SetFolders(pf.path());
  TakeDisk(disk.filePath("data"), QDir::cleanPath(storage::Folders().DBFPath));
  TakeDisk(disk.filePath("handheld"), Handheld(bob));

  ASSERT_TRUE(startup::RecoverInterruptedWork());
  startup::FinishPendingMerge();
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  QString machine, error;
  ASSERT_TRUE(handheldsim::MachineIdOf(bob, &machine, &error)) << error.toStdString();
  const QStringList headers = Column(Data(ts::KEMORHDR), "H_ORDCODE");
  const QStringList bobs = k >= 4 ? QStringList{machine + "1", machine + "2", machine + "3"} : QStringList();
  EXPECT_EQ(headers, bobs + QStringList({"PC1", "PC2"}));
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE").size(), 2 * headers.size());
  EXPECT_FALSE(QFileInfo::exists(Data(ts::PendingMergeRecord)));
  // The order tables' copies are gone with their records back, and the
  // start drops those of the tables the HotSync did not upload, which no
  // record names.
  EXPECT_EQ(DapFiles(), QStringList());
  // Until its clear was queued, the handheld kept its orders.
  if (k < 4) {
    EXPECT_EQ(OrdersOnHandheld(Handheld(bob)), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(AfterTransfer, StoppedHotSync, ::testing::Range(1, 7));

// A HotSync stopped once both order tables had arrived, told by a record
// of the last release (it names no user and nothing of the clear): the
// start merges what arrived, as that release did. Told by one of this
// release that names the HotSync user and no clear queued, the handheld
// still holds what it sent: what arrived is put back, for it to bring once.
TEST_F(Unattended, AStoppedHotSyncsRecordIsReadAsTheReleaseThatWroteItMeantIt) {
  const struct {
    const char* name;
    QString user;
    QStringList headers;
  } cases[] = {{"of the last release", QString(), {"E1", "PC1"}}, {"of this release", "Sales 1", {"PC1"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
      QFile::remove(Data(t));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
    }
    AddPCOrders({QStringLiteral("PC1")});
    for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
      const QString copy = Data(QString(t).replace(QStringLiteral(".DBF"), QStringLiteral(".DAP")));
      QFile::remove(copy);
      ASSERT_TRUE(QFile::copy(Data(t), copy));
    }
    QString why;
    ASSERT_TRUE(pendingmerge::BeginUploads({QString(ts::KEMORHDR), QString(ts::KEMORLIN)}, &why, c.user))
        << why.toStdString();
    // What arrived: the handheld's order alone.
    for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
      QFile::remove(Data(t));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
    }
    AddPCOrders({QStringLiteral("E1")});
    ASSERT_EQ(pendingmerge::Finish().outcome, pendingmerge::Outcome::Finished);
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), c.headers);
    EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE").size(), 2 * c.headers.size());
    EXPECT_FALSE(pendingmerge::Pending());
  }
}

// A HotSync stopped once its orders arrived whole and its clear was
// queued, whose record's taken line lost the end of its order codes (a
// disk that kept part of its last write): the record is damaged, said so
// (2120), and nothing is merged, put back or taken from what is left of
// the line, which would let the codes it no longer names come again.
TEST_F(Unattended, AStoppedHotSyncsTakenLineCutShortIsDamagedAndNothingIsMerged) {
  const QString user = QStringLiteral("Sales 1");
  AddPCOrders({QStringLiteral("PC1")});
  for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
    const QString copy = Data(QString(t).replace(QStringLiteral(".DBF"), QStringLiteral(".DAP")));
    ASSERT_TRUE(QFile::copy(Data(t), copy));
  }
  QString why;
  ASSERT_TRUE(pendingmerge::BeginUploads({QString(ts::KEMORHDR), QString(ts::KEMORLIN)}, &why, user))
      << why.toStdString();
  for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
    QFile::remove(Data(t));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
  }
  AddPCOrders({QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")});
  ASSERT_TRUE(pendingmerge::NoteTaken({user, {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}, {"E1", "E2", "E3"}, {}},
                                      &why))
      << why.toStdString();
  // The line cut after its first code, and ended as a line again.
  const QByteArray record = ReadAll(Data(ts::PendingMergeRecord));
  const qsizetype codes = record.indexOf("\tE1,");
  ASSERT_GT(codes, 0);
  Write(Data(ts::PendingMergeRecord), record.left(codes + 3) + '\n');
  const QMap<QString, QByteArray> before = Snapshot(storage::Folders().DBFPath);

  const pendingmerge::Result r = pendingmerge::Finish();
  EXPECT_EQ(r.outcome, pendingmerge::Outcome::Refused);
  EXPECT_TRUE(r.message.startsWith(LoadResString(2120).section(QLatin1Char('%'), 0, 0))) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(QStringLiteral("not what a Hotsync took"))) << r.message.toStdString();
  EXPECT_EQ(Snapshot(storage::Folders().DBFPath), before);
  EXPECT_EQ(takenorders::Read(user), QStringList());
}

}  // namespace
