/*
 * Exercises the handheld install window against a simulated HotSync Manager and checks what lands
 * in the install queue, on the handheld and in the install record. A test loads the window, arms
 * the fixture's press timer and clicks an install button; the timer fires from the event loop that
 * runs during the click, so the results can be checked on the next line. The order matters:
 * presses are armed before the click, and the queue is captured in a press condition because the
 * HotSync empties it. The tests share process-wide state (HotSync flags, the manager, the system
 * metrics), so what a test changes there is put back. The later tests drive the same window
 * without an install and check its hints, captions, layout, animations and cut texts.
 */
#include <QTest>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <QToolTip>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "OtherProgram.h"
#include "Pointer.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "hhstatus/HHStatusState.h"
#include "hotsync/HotSyncState.h"
#include "HandheldFixture.h"
#include "TextFit.h"
#include "Waits.h"
#include "handheld/HandheldWindows.h"
#include "handheld/InstallFiles.h"
#include "handheld/InstallFolder.h"
#include "handheld/frmHHInstall.h"
#include "forms/Controls.h"
#include "hotsync/PendingMerge.h"
#include "forms/HTMLHelp.h"
#include "platform/Animation.h"
#include "platform/HelpWindow.h"
#include "platform/WinApi.h"
#include "platform/MsgBox.h"
#include "platform/NCMetrics.h"
#include "platform/Screen.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "handheldsim/HandheldTool.h"
#include "hhstatus/InstallStatus.h"
#include "forms/MainWidgets.h"
#include "hhstatus/HHButtons.h"
#include "ButtonReach.h"

namespace {

// The program's own flag that an install has queued its files and waits for the button. FlushWaits
// asks the manager instead, about a wait for a flush. The tests use the two as press conditions,
// which ties each press to the right stage of an install.
bool Waiting() { return hotsync::State().InstallWaiting; }
bool FlushWaits() { return handheldsim::Manager::Instance().FlushWaiting(); }

// Adds the handheld windows to the base fixture, and helpers that read results from outside the
// window: the queue folder, the handheld tool and the stored install record.
class InstallWindow : public HandheldTest {
 protected:
  // The base SetUp sets the progress linger to 0, so the 30 has to be set after it. With a linger,
  // a progress window remains for a while after a HotSync, and PressInTurn must wait for it to go
  // before the next press.
  void SetUp() override {
    HandheldTest::SetUp();
    handheldsim::Manager::Instance().SetProgressLinger(30);
    RegisterHandheldWindows();
  }
  // The manager is a single instance that outlives the test, so the linger goes back to 0 before
  // the base fixture unloads the windows.
  void TearDown() override {
    handheldsim::Manager::Instance().SetProgressLinger(0);
    HandheldTest::TearDown();
  }
  // Files only, so subfolders of the queue are not listed. The order ignores case, as Sorted does,
  // which lets the two lists be compared directly.
  QStringList InstallQueue() const {
    return QDir(handheldsim::InstallDir(palm, sales1)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  }
  // Runs the handheld tool in this process on the test's Palm folder. Error output is appended to
  // normal output, so a failed command shows up in the text that a check prints.
  QString Tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    handheldsim::RunHandheldTool(QStringList{QStringLiteral("--palm"), palm} + args, o, e);
    return out + err;
  }
  // Takes the list by value and sorts the copy, leaving the caller's order alone. It must use the
  // same case rule as InstallQueue, or equal sets of files would compare as different.
  QStringList Sorted(QStringList l) const {
    l.sort(Qt::CaseInsensitive);
    return l;
  }
  // Reads the stored record anew at each call, so a check sees what was saved and not what the
  // window's list happens to show.
  QList<basCommon::InstallEntry> Store() const {
    QList<basCommon::InstallEntry> e;
    basCommon::ReadInstallStore(&e);
    return e;
  }
};

TEST_F(InstallWindow, TheUserListHoldsHotSyncUsersWithALinksRecordInTheManagersOrder) {
  // Removes the fixture's user "Sales 1", so that only the three users added below exist.
  QDir(palm).removeRecursively();
  QString error;
  handheldsim::HotSyncUser bob, ann, cid;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Bob"), &bob, &error));
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Ann"), &ann, &error));
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Cid"), &cid, &error));
  // The records differ from the user names in case and in surrounding blanks, and BOB is there
  // twice. Bob and Ann must still match, Bob only once, while Cid has no record and drops out: two
  // entries in all.
  WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {{{"LK_HOTSYNC", QStringLiteral(" ann ")}},
                                                                    {{"LK_HOTSYNC", QStringLiteral("BOB")}},
                                                                    {{"LK_HOTSYNC", QStringLiteral("BOB")}}}));
  frmHHInstall* f = forms::Load<frmHHInstall>();
  ASSERT_EQ(f->cboHSUsers->count(), 2);
  // Bob comes first because he was added first. Both the alphabet and the links table would put
  // Ann first, so this order can only come from the manager.
  EXPECT_EQ(f->cboHSUsers->itemText(0), QStringLiteral("Bob"));
  EXPECT_EQ(f->cboHSUsers->itemText(1), QStringLiteral("Ann"));
  // Loading alone selects the first entry and fills the window's user fields from it; nothing was
  // picked in the box.
  EXPECT_EQ(f->HSUserID, bob.id);
  EXPECT_EQ(f->HSUserName, QStringLiteral("Bob"));
  EXPECT_EQ(f->HSUserFolder, bob.folder);
  EXPECT_TRUE(f->cmdDemo->isEnabled());
}

TEST_F(InstallWindow, ADemonstrationInstallGivesTheHandheldTheDemoCompanyAndIsRecorded) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  QStringList queued;
  // The condition doubles as a probe: it runs right before the press, the last moment at which the
  // queued files can still be seen. It copies them only once the install waits, when the queue is
  // complete.
  PressInTurn({{[&] {
                 if (!Waiting()) return false;
                 queued = InstallQueue();
                 return true;
               },
                sales1.name, {}}});
  f->cmdDemo->click();
  ASSERT_EQ(pressedCount, 1);
  // The names queued before the HotSync must be the full demo set, and the queue must be empty
  // afterwards, since the HotSync takes the files to the handheld.
  EXPECT_EQ(queued, Sorted(InstallFiles::DemoInstallFiles()));
  EXPECT_EQ(InstallFiles::DemoInstallFiles().size(), 47);
  EXPECT_TRUE(InstallQueue().isEmpty());
  const QString installed = Tool({QStringLiteral("installed"), sales1.name});
  EXPECT_TRUE(installed.contains(QStringLiteral("application\tPlovix.prc"))) << installed.toStdString();
  EXPECT_TRUE(installed.contains(QStringLiteral("database\tEKEM20000_KEMCUST.pdb")));
  EXPECT_TRUE(Tool({QStringLiteral("dump"), sales1.name, QStringLiteral("KEMCUST")}).contains(QStringLiteral("D1001")));
  // One links record gives one stored entry, and entry 0 belongs to it.
  const QList<basCommon::InstallEntry> store = Store();
  ASSERT_EQ(store.size(), 1);
  EXPECT_EQ(store[0].status, QStringLiteral("S"));
  EXPECT_FALSE(store[0].date.isEmpty());
  EXPECT_EQ(store[0].kind, QStringLiteral("Demo Company"));
  ASSERT_EQ(f->FGTot->rowCount(), 1);
  EXPECT_EQ(f->FGTot->item(0, 2)->text(), QStringLiteral("Demo Company"));
  EXPECT_FALSE(hotsync::State().InstallWaiting);
}

TEST_F(InstallWindow, OpenedForTheDemonstrationInstallItTellsWhatToDoAtEachShowing) {
  const QString hint = LoadResString(26034);
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo);
    vbmsg::ScopedResponder answers;
    // The request travels with Open, which also shows the window. For the demo request the hint
    // therefore comes once here and once more at the Show below, which makes 2; without it the
    // count stays 0.
    forms::Open<frmHHInstall>(InstallRequest{demo});
    frmHHInstall* f = forms::Find<frmHHInstall>();
    ASSERT_NE(f, nullptr);
    f->Hide();
    f->Show();
    EXPECT_EQ(answers.prompts().count(hint), demo ? 2 : 0);
    // Unloaded so that the next round opens a new window with its own request instead of finding
    // this one.
    ASSERT_TRUE(f->Unload());
  }
}

TEST_F(InstallWindow, TheListShowsTheNewestInstallFirst) {
  WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {{{"LK_HOTSYNC", QStringLiteral("A")}},
                                                                    {{"LK_HOTSYNC", QStringLiteral("B")}},
                                                                    {{"LK_HOTSYNC", QStringLiteral("C")}},
                                                                    {{"LK_HOTSYNC", QStringLiteral("D")}}}));
  // Comes after the links table is rewritten: the fixture's SetUp made its status calls while the
  // table held a single record, and the entries set below need four.
  basCommon::GetHHStatusInst();
  // Entry i belongs to the i-th links record, A to D. By date the order is B (2026), A (March
  // 2024), C (January 2024), which differs from the table's order. D has no date and gets no row,
  // hence three rows for four records.
  const QStringList dates = {"2024-03-02 10:00:00", "2026-12-15 18:04:51", "2024-01-20 08:00:00", ""};
  for (int i = 1; i <= 4; ++i) {
    // Entries count from 1 and the list of dates from 0, hence the i - 1. An empty date is stored
    // as an empty string and is not sent through the date conversion.
    basCommon::SetHHEntry(hhstatus::State().HHInstDate, i, dates[i - 1].isEmpty() ? QString() : vb::GeneralDate(QDateTime::fromString(dates[i - 1], "yyyy-MM-dd HH:mm:ss")));
    basCommon::SetHHEntry(hhstatus::State().HHInstKind, i, QString::fromLatin1(i == 2 ? "Program Only" : "Live Data"));
  }
  basCommon::UpdateHHStatusInst();
  frmHHInstall* f = forms::Load<frmHHInstall>();
  ASSERT_EQ(f->FGTot->rowCount(), 3);
  EXPECT_EQ(f->FGTot->item(0, 0)->text(), QStringLiteral("B"));
  EXPECT_EQ(f->FGTot->item(1, 0)->text(), QStringLiteral("A"));
  EXPECT_EQ(f->FGTot->item(2, 0)->text(), QStringLiteral("C"));
  // The longest date and kind show whole in their columns.
  f->show();
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");
  // Reset empties the list on the window, but the store keeps its four entries with their HotSync
  // ids, so the link between entry and handheld survives.
  f->cmdReset->click();
  EXPECT_EQ(f->FGTot->rowCount(), 0);
  EXPECT_EQ(Store().size(), 4);
  EXPECT_EQ(Store()[1].syncId, QStringLiteral("B"));
}

TEST_F(InstallWindow, ProgramOnlyChecksTheHandheldsVersionFirst) {
  QDir(palm).removeRecursively();
  QString error;
  // The last argument gives this user's handheld the version 306, which the message below shows as
  // 3.06.
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 1"), &sales1, &error, QStringLiteral("306")));
  {
    vbmsg::ScopedResponder answers;
    frmHHInstall* f = forms::Load<frmHHInstall>();
    // One press is enough here: the version check needs a HotSync of its own, and the refusal
    // comes before any program file is queued.
    PressInTurn({{FlushWaits, sales1.name, {}}});
    f->cmdProgram->click();
    ASSERT_EQ(pressedCount, 1);
    ASSERT_EQ(answers.prompts().size(), 1);
    EXPECT_EQ(answers.prompts()[0],
              QStringLiteral("Version 3.06 on the handheld can not be upgraded to version 3.07.b5. Please install the new "
                             "version using the 'Demo Company' or 'Live Install' options."));
    EXPECT_TRUE(InstallQueue().isEmpty());
    // The store may be empty or hold an entry for the links record that has no kind yet. Both mean
    // that no install was recorded.
    EXPECT_TRUE(Store().isEmpty() || Store()[0].kind.isEmpty());
    EXPECT_FALSE(hotsync::State().InstallWaiting);
    f->Unload();
  }
  // Starts over with a user added without a version argument, so the check passes this time and
  // the install goes on.
  QDir(palm).removeRecursively();
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 1"), &sales1, &error));
  // A leftover version file in the program folder. It must neither disturb the check nor remain
  // afterwards, as the last checks on the program folder show.
  WriteAll(storage::Folders().AppPath + "EKEM20000_KEMVER.PDB", "x");
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  QStringList queued;
  QString between;  // what the window says before the second HotSync
  // The first press serves the version check, the second the install itself. The second condition
  // can simply return true, because PressInTurn takes the presses in order and holds back while a
  // HotSync runs or its progress window is up.
  PressInTurn({{FlushWaits, sales1.name, {}},
               {[&] {
                  queued = InstallQueue();
                  // isVisibleTo asks whether the label would show if the window did. The window is
                  // only loaded here, so isVisible could not be used.
                  if (f->lblInstallMsg->isVisibleTo(f)) between = f->lblInstallMsg->text();
                  return true;
                },
                sales1.name, {}}});
  f->cmdProgram->click();
  ASSERT_EQ(pressedCount, 2);
  EXPECT_TRUE(answers.prompts().isEmpty()) << answers.prompts().join('|').toStdString();
  EXPECT_EQ(queued, Sorted(InstallFiles::ProgramInstallFiles()));
  EXPECT_EQ(queued.size(), 22);
  EXPECT_EQ(between, LoadResString(26070));
  EXPECT_FALSE(QFileInfo::exists(storage::Folders().AppPath + "KEMVER.DBF"));
  EXPECT_FALSE(QFileInfo::exists(storage::Folders().AppPath + "EKEM20000_KEMVER.PDB"));
  ASSERT_FALSE(Store().isEmpty());
  EXPECT_EQ(Store()[0].kind, QStringLiteral("Program Only"));
}

TEST_F(InstallWindow, ALiveInstallSendsTheLiveTablesInTheSecondHotSyncOfTheChosenUser) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  QStringList queued;
  // A live install takes two HotSyncs. The first delivers the queued files; the second is a flush
  // in which the live tables are sent, so its condition is FlushWaits and not Waiting.
  PressInTurn({{[&] {
                 if (!Waiting()) return false;
                 queued = InstallQueue();
                 return true;
               },
                sales1.name, {}},
               {FlushWaits, sales1.name, {}}});
  f->cmdLive->click();
  ASSERT_EQ(pressedCount, 2);
  // Compares the whole list, so it fixes both the order of the two messages and that no other one
  // appears.
  EXPECT_EQ(answers.prompts(), (QStringList{LoadResString(135), LoadResString(26025)}));
  EXPECT_EQ(queued, Sorted(InstallFiles::LiveInstallFiles()));
  QStringList sent;
  // LiveQueued holds paths; only the upper-case file names are compared with the table list, in
  // the order in which they were queued.
  for (const QString& p : f->LiveQueued()) sent << QFileInfo(p).fileName().toUpper();
  EXPECT_EQ(sent, InstallFiles::LiveTables());
  // C100 is a customer that the fixture wrote to the PC's table, so finding it on the handheld
  // shows that the PC's own data arrived.
  EXPECT_TRUE(Tool({QStringLiteral("dump"), sales1.name, QStringLiteral("KEMCUST")}).contains(QStringLiteral("C100")));
  ASSERT_FALSE(Store().isEmpty());
  EXPECT_EQ(Store()[0].kind, QStringLiteral("Live Data"));
  // The HotSync engine window has to be loaded again once an install is over, whether it succeeded
  // or was refused; the refusal tests check the same.
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

TEST_F(InstallWindow, ALiveInstallRefusesAnotherUsersHotSyncAndALockedTable) {
  QString error;
  handheldsim::HotSyncUser other;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Other"), &other, &error));
  {
    vbmsg::ScopedResponder answers;
    frmHHInstall* f = forms::Load<frmHHInstall>();
    // The chosen user presses for the first HotSync, another user for the second. Nothing may be
    // queued for that other user, and the message names the user who was expected.
    PressInTurn({{Waiting, sales1.name, {}}, {FlushWaits, QStringLiteral("Other"), {}}});
    f->cmdLive->click();
    ASSERT_EQ(pressedCount, 2);
    EXPECT_TRUE(f->LiveQueued().isEmpty());
    EXPECT_EQ(answers.prompts().last(), LoadResString(26051).arg(sales1.name));
    EXPECT_TRUE(Store().isEmpty() || Store()[0].kind.isEmpty());
    EXPECT_TRUE(forms::State().MainSyncLoaded);
    EXPECT_FALSE(hotsync::State().InstallWaiting);
    f->Unload();
  }
  vbmsg::ScopedResponder answers;
  // An flock lock belongs to the open file, not to the process, so a lock taken here also
  // conflicts with one tried through another open in the same program. A read-only descriptor is
  // enough for an exclusive lock, and closing it ends the lock.
  const int fd = ::open(QFile::encodeName(Pc(tableset::KEMCUST)).constData(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  frmHHInstall* f = forms::Load<frmHHInstall>();
  // No press is armed: the locked table stops the install before it waits for a HotSync.
  f->cmdLive->click();
  ::close(fd);
  EXPECT_EQ(answers.prompts().last(),
            QStringLiteral("File Error!\r\nTables are locked or opened by another application. Transfer aborted."));
  EXPECT_TRUE(InstallQueue().isEmpty());
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

// A merge that waits and cannot be finished (the customers' saved copy is
// gone) stops the live install before anything is queued or sent, with
// the merge's own message; the record waits on.
TEST_F(InstallWindow, ALiveInstallThatCannotFinishAWaitingMergeSendsNothing) {
  QString error;
  // Records a merge that is to put the customers' table back, without creating the saved copy it
  // needs. Every attempt to finish the merge must therefore fail.
  ASSERT_TRUE(pendingmerge::Begin({{pendingmerge::Action::PutBack, QString(tableset::KEMCUST)}}, &error))
      << error.toStdString();
  // Taken before the click and compared afterwards, to show that the handheld's customers were not
  // touched.
  const QString before = Tool({QStringLiteral("dump"), sales1.name, QStringLiteral("KEMCUST")});
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  // Pressed as an operator would, should the install wait for it.
  PressInTurn({{Waiting, sales1.name, {}}, {FlushWaits, sales1.name, {}}});
  f->cmdLive->click();
  // The two presses are still pending because the install never waited. They are withdrawn so that
  // the timer cannot fire during the rest of the test.
  StopPressing();
  ASSERT_EQ(answers.prompts().size(), 1) << answers.prompts().join('|').toStdString();
  EXPECT_TRUE(answers.prompts()[0].contains(QStringLiteral("KEMCUST.DAP"))) << answers.prompts()[0].toStdString();
  EXPECT_TRUE(answers.prompts()[0].contains(QStringLiteral("(File > Restore)"))) << answers.prompts()[0].toStdString();
  EXPECT_TRUE(answers.prompts()[0].endsWith(LoadResString(26082))) << answers.prompts()[0].toStdString();
  EXPECT_EQ(pressedCount, 0);
  EXPECT_TRUE(InstallQueue().isEmpty());
  EXPECT_TRUE(f->LiveQueued().isEmpty());
  EXPECT_EQ(Tool({QStringLiteral("dump"), sales1.name, QStringLiteral("KEMCUST")}), before);
  EXPECT_TRUE(pendingmerge::Pending());
  EXPECT_TRUE(Store().isEmpty() || Store()[0].kind.isEmpty());
  EXPECT_TRUE(forms::State().MainSyncLoaded);
  EXPECT_FALSE(hotsync::State().InstallWaiting);
}

// The PC's earlier orders wait to be added back after an upload, and
// another program holds the headers: Install Live Data says what waits and
// that nothing was installed, and stays ready. Once the table is free, the
// install runs.
TEST_F(InstallWindow, ALiveInstallRefusedWhileAMergeWaitsSaysNothingWasInstalledAndRunsOnceTheTableIsFree) {
  namespace ts = tableset;
  const QString headers = Pc(ts::KEMORHDR), lines = Pc(ts::KEMORLIN);
  // Here the saved copies exist, so the merge can be finished, and the lock that is taken next is
  // the only obstacle.
  ASSERT_TRUE(QFile::copy(headers, storage::Folders().DBFPath + ts::KEMORHDR_DAP));
  ASSERT_TRUE(QFile::copy(lines, storage::Folders().DBFPath + ts::KEMORLIN_DAP));
  QString error;
  ASSERT_TRUE(pendingmerge::Begin({{pendingmerge::Action::Append, QString(ts::KEMORHDR)},
                                   {pendingmerge::Action::Append, QString(ts::KEMORLIN)}},
                                  &error))
      << error.toStdString();
  frmHHInstall* f = forms::Load<frmHHInstall>();
  {
    vbmsg::ScopedResponder answers;
    // Lives only in this block. When the block ends the headers are free again, and the second
    // click below meets no lock.
    auto other = std::make_unique<OtherProgram>(headers, false, true);
    ASSERT_TRUE(other->locked());
    f->cmdLive->click();
    ASSERT_EQ(answers.prompts().size(), 1) << answers.prompts().join('|').toStdString();
    const QString said = answers.prompts()[0];
    // Compares only the text before the first placeholder of the resource string, so the check
    // does not depend on what is filled in there.
    EXPECT_TRUE(said.startsWith(LoadResString(2116).section(QLatin1Char('%'), 0, 0))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("\r\n\r\n") + LoadResString(26082))) << said.toStdString();
    EXPECT_TRUE(InstallQueue().isEmpty());
    EXPECT_TRUE(pendingmerge::Pending());
    EXPECT_FALSE(hotsync::State().InstallWaiting);
    EXPECT_TRUE(f->cmdLive->isEnabled());
  }
  vbmsg::ScopedResponder answers;
  PressInTurn({{Waiting, sales1.name, {}}, {FlushWaits, sales1.name, {}}});
  // The same window is used again without being reloaded. This click first finishes the merge,
  // which clears the pending record, and then runs both HotSyncs.
  f->cmdLive->click();
  EXPECT_EQ(pressedCount, 2) << answers.prompts().join('|').toStdString();
  EXPECT_FALSE(pendingmerge::Pending());
  EXPECT_EQ(f->LiveQueued().size(), InstallFiles::LiveTables().size());
  ASSERT_FALSE(Store().isEmpty());
  EXPECT_EQ(Store()[0].kind, QStringLiteral("Live Data"));
}

TEST_F(InstallWindow, CancelWithdrawsOnlyWhatTheRunQueued) {
  // A file that the install did not queue. It lies in the same folder as the demo files, and
  // Cancel must leave it there.
  WriteAll(handheldsim::InstallDir(palm, sales1) + "/Mine.prc", "operator's own");
  frmHHInstall* f = forms::Load<frmHHInstall>();
  QTimer::singleShot(0, [] {});
  PressInTurn({});
  // The timer is a child of the window and goes with it. It clicks Cancel from inside the Demo
  // click, as soon as the install waits, and stops first so that it cannot click a second time.
  auto* t = new QTimer(f);
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, [f, t] {
    if (!Waiting()) return;
    t->stop();
    f->cmdCancel->click();
  });
  t->start();
  f->cmdDemo->click();
  EXPECT_EQ(InstallQueue(), QStringList{"Mine.prc"});
  // Cancel closes the window during the Demo click, so f may no longer be used; the window is
  // looked up by name instead.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmHHInstall")));
}

// Cancel during Program Only's version check (a flush waiting for the
// HotSync) ends that wait as well: the window closes and HotSync Manager
// waits no more.
TEST_F(InstallWindow, CancelDuringTheVersionCheckClosesTheWindowAndEndsTheManagersWait) {
  frmHHInstall* f = forms::Load<frmHHInstall>();
  ASSERT_NE(f, nullptr);
  // Owner of the delayed callbacks. They capture locals by reference and must end when the test
  // does.
  QObject scope;
  bool cancelled = false;
  testwait::WhenTrue(&scope, FlushWaits, [&] {
    // A failed ASSERT inside the lambda leaves only the lambda. cancelled then stays false, and
    // the check after the click reports it.
    ASSERT_TRUE(f->cmdCancel->isVisibleTo(f) && f->cmdCancel->isEnabled());
    f->cmdCancel->click();
    cancelled = true;
    // Without the mend the click leaves the flush waiting for ever: the
    // test ends it after the bound and fails.
    testwait::WhenTrue(&scope, [] { return !FlushWaits(); }, [] {});
    QTimer::singleShot(testwait::kGenerousMs, &scope, [] {
      if (FlushWaits()) handheldsim::Manager::Instance().CancelWait();
    });
  });
  f->cmdProgram->click();
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(FlushWaits());
  // Asks for the manager's wait in general, beyond the flush, so no other kind of wait may remain
  // either.
  EXPECT_FALSE(handheldsim::Manager::Instance().Waiting());
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmHHInstall")));
  EXPECT_TRUE(InstallQueue().isEmpty());
  EXPECT_FALSE(hotsync::State().InstallWaiting);
}

// F1 opens the window's help topic, as its help pictures do.
TEST_F(InstallWindow, F1OpensTheInstallHelpTopic) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  ASSERT_NE(f, nullptr);
  f->show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // The key goes to the user box and not to the window, so the test also shows that F1 works from
  // a control inside it.
  QApplication::sendEvent(f->cboHSUsers, &press);
  auto* help = qobject_cast<hh::HelpWindow*>(winapi::WidgetOf(basCommon::HelpViewer().HHWndHandle()));
  // The topic opens, or the help object says that its file is missing.
  if (help) {
    EXPECT_EQ(help->CurrentTopic(), QStringLiteral("Initial_Installation_KEM_Plovix_on_Handheld_Unit_.htm"));
  } else {
    ASSERT_FALSE(answers.prompts().isEmpty());
    EXPECT_TRUE(answers.prompts()[0].contains("Plovix_Help.chm")) << answers.prompts()[0].toStdString();
  }
  basCommon::ResetHelpViewer();
  f->Unload();
}

TEST_F(InstallWindow, ClearingAnInstallFolderStaysInsideTheHotSyncFolder) {
  const QString queue = handheldsim::InstallDir(palm, sales1);
  WriteAll(queue + "/a.prc", "a");
  QDir().mkpath(queue + "/Sub");
  WriteAll(queue + "/Sub/b.prc", "b");
  WriteAll(dir.path() + "/outside.prc", "keep");
  // An empty name would mean the HotSync folder itself, ".." its parent, "../x" a folder beside it
  // and "/tmp" an absolute path. None of them may lead to a deletion.
  for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("/tmp")})
    basCommon::ClearHSInstallDir(bad);
  EXPECT_TRUE(QFileInfo::exists(queue + "/a.prc"));
  // With a proper user folder the files directly in the install folder go, while a subfolder and
  // its contents stay.
  basCommon::ClearHSInstallDir(sales1.folder);
  EXPECT_FALSE(QFileInfo::exists(queue + "/a.prc"));
  EXPECT_TRUE(QFileInfo::exists(queue + "/Sub/b.prc"));
  EXPECT_TRUE(QFileInfo::exists(dir.path() + "/outside.prc"));
}

}  // namespace

// The hint box follows the mouse: each install button, the user label and
// Cancel (by the window's state) have their text; a frame has none.
TEST_F(InstallWindow, TheHintBoxTellsWhatTheControlUnderTheMouseDoes) {
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  // Sets a marker before each move, which tells two cases apart: the frame clears the box to an
  // empty text, while a control without a hint leaves the "-" standing.
  const auto hover = [&](QWidget* w) {
    f->lblMessage->setText(QStringLiteral("-"));
    EXPECT_TRUE(pointer::MoveOnto(f, w)) << w->objectName().toStdString();
    return f->lblMessage->text();
  };
  EXPECT_EQ(hover(f->cmdDemo), LoadResString(26016));
  EXPECT_EQ(hover(f->cmdLive), LoadResString(26017));
  EXPECT_EQ(hover(f->cmdProgram), LoadResString(26018));
  EXPECT_EQ(hover(f->lblUser), LoadResString(26022));
  EXPECT_EQ(hover(f->cmdCancel), LoadResString(26020));
  EXPECT_EQ(hover(f->fr2), QString());
  // Sets the flag by hand in place of a real install, to get Cancel's other text. The flag is
  // shared beyond this window, so it is cleared again below.
  hotsync::State().InstallWaiting = true;
  EXPECT_EQ(hover(f->cmdCancel), LoadResString(26021));
  // A control without a hint leaves the box as it is.
  EXPECT_EQ(hover(f->cmdLinks), QStringLiteral("-"));
  hotsync::State().InstallWaiting = false;
  f->Unload();
}

// A desktop with taller window captions: the title bars take their height
// and caption font, the frames' contents move down below them and the
// window grows, so nothing overlaps; each bar's help image is centred.
TEST_F(InstallWindow, TheTitleBarsTakeTheDesktopsCaptionHeightAndFont) {
  ncm::NONCLIENTMETRICS m;
  m.iBorderWidth = 2;
  m.iCaptionHeight = 30;
  m.lfCaptionFont.SetFaceName("DejaVu Sans");
  m.lfCaptionFont.lfHeight = -20;
  m.lfCaptionFont.lfWeight = 700;
  // Must come before the window is loaded, so that the title bars are laid out with these values.
  ncm::SetSystemMetrics(m, ncm::LOGFONT());
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  // Caption height plus three times the border on both sides: 30 + 3 * 2 = 36 pixels, times 15
  // twips per pixel is 540 twips, which is 36 pixels again at 96 per inch.
  const int H = screen::ToPixels(15 * (30 + 3 * 2));
  for (QWidget* bar : std::initializer_list<QWidget*>{f->picQB, f->picHHStatus, f->picRemoteSync, f->picMatrix})
    EXPECT_EQ(bar->height(), H) << bar->objectName().toStdString();
  // A negative lfHeight gives the character height in pixels: 20 * 72 / 96 = 15 points.
  EXPECT_DOUBLE_EQ(f->lblHHInstall->font().pointSizeF(), 15.0);  // 20 pixels at 96 per inch
  EXPECT_TRUE(f->lblHHInstall->font().bold());
  EXPECT_GE(f->cboHSUsers->y(), f->picQB->geometry().bottom());
  EXPECT_GE(f->FGTot->y(), f->picMatrix->geometry().bottom());
  EXPECT_GT(f->fr3->y(), f->fr1->geometry().bottom());
  EXPECT_TRUE(f->rect().contains(f->fr4->geometry()));
  EXPECT_FALSE(f->imgQBHelp->pixmap().isNull());
  // The 540 twips of the bar less 2 * 60 and the image's 240 leave 180; half of that is 90 twips,
  // or 6 pixels at 96 per inch.
  EXPECT_EQ(f->imgQBHelp->y(), screen::ToPixels((15 * 36 - 60 * 2 - 240) / 2));
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");
  f->Unload();
  // The metrics hold for the whole process, so later tests would otherwise get the tall captions
  // too.
  ncm::ResetSystemMetrics();
}

TEST_F(InstallWindow, FiftyHandheldsCanEachBeReachedAndResetStaysClear) {
  QList<QList<std::pair<const char*, QString>>> rows;
  for (const QString& id : FiftyIds()) rows.append({{"LK_HOTSYNC", id}});
  WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), rows));
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  // Fifty handhelds and element 0 make 51, so the buttons in use run from 1 to 50.
  ASSERT_EQ(f->cmdHHHSID->Count(), 51);
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = f->cmdHHHSID->Element(i);
    // Asks which widget a click at the button's place would hit. Being visible is not enough,
    // since a neighbour could lie on top.
    ASSERT_EQ(WhatAClickReaches(f, b), b);
    EXPECT_TRUE(Uncovered(f, f->cmdReset));
    int clicks = 0;
    // Ends the connection with each round, because the slot writes to a counter that lives only
    // that long.
    QObject scope;
    QObject::connect(b, &QPushButton::clicked, &scope, [&] { ++clicks; });
    ClickAt(f, b);
    EXPECT_EQ(clicks, 1);
  }
  f->Unload();
}

// While an install waits for the HotSync button the small animation plays;
// once files transfer, the wide one does; idle, neither. A playing
// animation stands on the window's background, and no text of the state is
// covered.
TEST_F(InstallWindow, TheHotSyncAnimationsFollowTheWindowsState) {
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  const QColor ground = f->palette().color(QPalette::Window);
  // Reads the four corner pixels of the drawn control. If all four have the window's colour, the
  // animation brings no box of its own in another colour.
  const auto corners = [](QWidget* w) {
    const QImage shot = w->grab().toImage();
    const int r = shot.width() - 1, b = shot.height() - 1;
    return QList<QColor>{shot.pixelColor(0, 0), shot.pixelColor(r, 0), shot.pixelColor(0, b), shot.pixelColor(r, b)};
  };
  EXPECT_FALSE(animation::IsPlaying(f->aniHSWait));
  // Puts the window into its waiting state directly; no install runs and no HotSync is needed.
  f->SetActive();
  EXPECT_TRUE(animation::IsPlaying(f->aniHSWait));
  EXPECT_TRUE(animation::OpenedFile(f->aniHSWait).endsWith("SingleHotsync.avi", Qt::CaseInsensitive));
  EXPECT_EQ(corners(f->aniHSWait), QList<QColor>(4, ground));
  EXPECT_EQ(LayoutFaultsOnEveryPage(f).join("; ").toStdString(), "");
  // Switching to the transfer state has to stop the small animation as well as start the wide one,
  // so both are checked.
  f->SetActiveSync();
  EXPECT_FALSE(animation::IsPlaying(f->aniHSWait));
  EXPECT_TRUE(animation::IsPlaying(f->aniHS));
  EXPECT_TRUE(animation::OpenedFile(f->aniHS).endsWith("syncKEMwhite.avi", Qt::CaseInsensitive));
  EXPECT_EQ(corners(f->aniHS), QList<QColor>(4, ground));
  EXPECT_EQ(LayoutFaultsOnEveryPage(f).join("; ").toStdString(), "");
  f->SetInactive();
  EXPECT_FALSE(animation::IsPlaying(f->aniHS));
  EXPECT_FALSE(f->aniHS->isVisibleTo(f));
  f->Unload();
}

// The HotSync user under "Synchronizing" shows whole: a short name at the
// design size, one of 40 characters at a smaller one; a name no size lets
// stand whole ends in an ellipsis, whole in its tool tip. Each HotSync
// starts again from the design size.
TEST_F(InstallWindow, TheHotSyncUsersNameShowsWholeOrMarkedAsCut) {
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  // Taken before a name has been fitted, as the size to which the last part of the test must
  // return.
  const QFont design = f->lblHSID->font();
  // Keeps only the faults that name the user label, so that a fault elsewhere in the window does
  // not fail this test.
  const auto ours = [](const QStringList& faults) {
    QStringList out;
    for (const QString& fault : faults)
      if (fault.contains(QLatin1String("lblHSID"))) out << fault;
    return out.join(QLatin1Char('\n')).toStdString();
  };
  const struct {
    QString user;
    bool whole;
  } cases[] = {{QStringLiteral("Bob"), true},
               {QStringLiteral("Sales Representative Northwest Region 17"), true},
               {QString(90, QLatin1Char('W')), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    f->SetActive();
    // The name is set before SetActiveSync, the step that fits it into the label.
    f->HSUserName = c.user;
    f->SetActiveSync();
    QApplication::processEvents();
    EXPECT_EQ(ours(CutTexts(f)), "");
    EXPECT_EQ(f->lblHSID->text() == c.user, c.whole);
    // Even where the label shows a cut text, the full name must remain available through
    // WholeText.
    EXPECT_EQ(forms::WholeText(f->lblHSID), c.user);
    if (!c.whole) {
      EXPECT_TRUE(f->lblHSID->text().endsWith(QChar(0x2026)));
    }
    EXPECT_EQ(ours(LayoutFaultsOnEveryPage(f)), "");
    f->SetInactive();
  }
  // The last case was the 90-letter name, which needed the most shrinking. A short name right
  // after it shows that neither the smaller font nor the tool tip is carried over.
  f->SetActive();
  f->HSUserName = QStringLiteral("Bob");
  f->SetActiveSync();
  EXPECT_EQ(f->lblHSID->font(), design);
  EXPECT_EQ(f->lblHSID->toolTip(), QString());
  f->Unload();
}

// A HotSync id as long as its links record holds (30 characters) ends in an
// ellipsis in the user box and stands whole in the tool tip that the
// pointer brings up; a HotSync user name of 40 (the handheld allows it) has
// no links record that could hold it and is not offered.
TEST_F(InstallWindow, ALongHotSyncIdInTheUserBoxIsMarkedAsCutAndWholeInItsToolTip) {
  const QString id30 = QStringLiteral("Northern Regional Sales Team 1");
  const QString id40 = QStringLiteral("Northern Regional Sales Team 1 East 0017");
  ASSERT_EQ(id30.size(), 30);
  ASSERT_EQ(id40.size(), 40);
  QString error;
  handheldsim::HotSyncUser u30, u40;
  ASSERT_TRUE(handheldsim::AddUser(palm, id30, &u30, &error)) << error.toStdString();
  ASSERT_TRUE(handheldsim::AddUser(palm, id40, &u40, &error)) << error.toStdString();
  // The third record shares its first 30 characters with the 40-character name and then differs. A
  // comparison of the beginning alone would offer that user.
  WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {{{"LK_HOTSYNC", QStringLiteral(" sales 1")}},
                                                                    {{"LK_HOTSYNC", id30}},
                                                                    {{"LK_HOTSYNC", id40.left(30) + "x"}}}));
  frmHHInstall* f = forms::Load<frmHHInstall>();
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  QComboBox* box = f->cboHSUsers;
  EXPECT_EQ(box->findText(id40), -1);
  box->setCurrentIndex(box->findText(id30));
  ASSERT_EQ(box->currentText(), id30);
  QApplication::processEvents();
  QStringList faults;
  for (const QString& fault : CutTexts(f))
    if (fault.contains(QLatin1String("cboHSUsers"))) faults << fault;
  EXPECT_EQ(faults.join('\n').toStdString(), "");
  EXPECT_EQ(box->toolTip(), id30);
  ASSERT_TRUE(pointer::MoveOnto(f, box));
  // A tool tip appears only after a delay, so the test waits for it and checks its text in the
  // same condition, in case another tip is still showing.
  EXPECT_TRUE(testwait::Until([&] { return QToolTip::isVisible() && QToolTip::text() == id30; }))
      << QToolTip::text().toStdString();
  QToolTip::hideText();
  // Back to a short name, which fits: the tool tip must go, since it is there only for a name that
  // is cut.
  box->setCurrentIndex(box->findText(sales1.name));
  EXPECT_EQ(box->toolTip(), QString());
  f->Unload();
}
