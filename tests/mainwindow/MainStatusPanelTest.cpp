// The main window's Handheld Status and Recent Uploaded Orders panels,
// driven through its own buttons, and the simulated HotSync Manager's
// progress window placed by its timers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "storage/StorageState.h"
#include "mainwindow/MainWindowState.h"
#include "HHStatusFixture.h"
#include "Waits.h"
#include "platform/MsgBox.h"
#include "runtime/Registry.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/StatusDetails.h"
#include "hhstatus/frmHHStatus.h"
#include "ButtonReach.h"
#include "LinksEditorProbe.h"
#include "forms/MainWidgets.h"
#include "mainwindow/frmMain1.h"
#include "forms/Controls.h"
#include "forms/Forms.h"
#include "hhstatus/SystemSummary.h"

using namespace basCommon;

namespace {

// Fixture for the tests that need the main window on screen. The window is built anew for each
// test, so button counts, timers and labels start from its own initial state.
class MainStatusPanelTest : public ShellTest {
 protected:
  // The base set-up comes first, so that the window is built on whatever it prepares.
  void SetUp() override {
    ShellTest::SetUp();
    main = std::make_unique<frmMain1>();
    main->show();
  }
  // Forms opened by a test are unloaded while the main window still exists, and only then is the
  // window destroyed.
  void TearDown() override {
    forms::UnloadAllExcept({});
    main.reset();
  }
  std::unique_ptr<frmMain1> main;
};

TEST_F(MainStatusPanelTest, FiftyHandheldsCanEachBeReachedAndResetAndPCTotalsStayClear) {
  // Registered before any click, so that the form found later under frmChgLink is a probe the cast
  // below can recognise and ask for its record.
  RegisterLinksEditorProbe();
  const QStringList ids = FiftyIds();
  AddLinks(ids);
  GetHHBricksStd();
  // One more than the number of handhelds, because their buttons start at index 1: fifty ids take
  // elements 1 to 50.
  ASSERT_EQ(main->cmdHHHSIDStd->Count(), 51);
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = main->cmdHHHSIDStd->Element(i);
    // An ASSERT, since with something else on top the click below would land there and the record
    // check would tell nothing about this button.
    ASSERT_EQ(WhatAClickReaches(main.get(), b), b);
    // Reset and PC Totals are never under a button, whichever row shows.
    EXPECT_TRUE(Uncovered(main.get(), main->cmdReset));
    EXPECT_TRUE(Uncovered(main.get(), main->cmdPCTotals));
    ClickAt(main.get(), b);
    auto* editor = dynamic_cast<LinksEditorProbe*>(forms::Find("frmChgLink"));
    ASSERT_TRUE(editor);
    // Button i opens record i, in the order the ids were given to AddLinks.
    EXPECT_EQ(editor->ShownRecord(), i);
  }

  // The upload-check view: every handheld's Status Details come up.
  QStringList lines;
  for (const QString& id : ids) {
    lines << FormatHHStatusLine(id, "G", "");
    const QString totals = HandheldTotalsFile(id);
    // QFile::copy makes no folders and does not overwrite, so the path has to exist first and the
    // totals file must be new for each handheld.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(totals).absolutePath()));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMAUDHH.DBF", totals));
    AddRecords(totals, {{1, 2, 3.5}});
  }
  // The last line gets its line end too. The file has to be whole before GetHHBricks builds the
  // buttons from it.
  ASSERT_TRUE(WriteAll(StatusFile(), (lines.join("\r\n") + "\r\n").toLatin1()));
  GetHHBricks();
  ASSERT_EQ(main->cmdHHHSID->Count(), 51);
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    // Owns the wait below, which therefore ends with this turn of the loop and cannot answer for
    // the next handheld.
    QObject scope;
    bool shown = false;
    // Armed before the click, because the details have to be seen and closed while ClickAt is
    // still running: shown is checked as soon as it returns.
    testwait::WhenTrue(&scope, [] { return forms::Find<frmHHStatus>() && forms::Find<frmHHStatus>()->isVisible(); },
                       [&] {
                         // The form is looked up again and tested for null instead of relying on
                         // the condition still holding when this runs.
                         auto* details = forms::Find<frmHHStatus>();
                         shown = details && details->isVisible();
                         if (details) details->cmdOK->click();
                       });
    ClickAt(main.get(), main->cmdHHHSID->Element(i));
    EXPECT_TRUE(shown);
  }
}

TEST_F(MainStatusPanelTest, TheButtonsOfTheMainWindowOpenWhatTheyShow) {
  RegisterLinksEditorProbe();
  AddLinks({"HH01", "HH02"});
  // HH01's line carries an S as its last field and HH02's is empty there; the standard view's
  // clicks further down differ by it.
  ASSERT_TRUE(WriteAll(StatusFile(), (FormatHHStatusLine("HH01", "G", "S") + "\r\n" +
                                      FormatHHStatusLine("HH02", "B", "") + "\r\n")
                                         .toLatin1()));
  GetHHBricks();
  ASSERT_EQ(main->cmdHHHSID->Count(), 3);
  {
    // Kept in a block of its own, so that it is gone before the second responder, which answers
    // Yes, takes over.
    vbmsg::ScopedResponder answers;
    main->cmdHHHSID->Element(2)->click();  // no totals from HH02
    EXPECT_EQ(answers.prompts(), QStringList({"Status Details not available for this ID."}));
  }
  GetHHBricksStd();
  main->cmdHHHSIDStd->Element(1)->click();  // sent: nothing opens
  EXPECT_FALSE(forms::IsLoaded("frmChgLink"));
  main->cmdHHHSIDStd->Element(2)->click();
  auto* editor = dynamic_cast<LinksEditorProbe*>(forms::Find("frmChgLink"));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->ShownRecord(), 2);

  // Answers Yes to whatever is asked; the count below makes sure that Reset asks exactly once.
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  main->cmdReset->click();
  EXPECT_EQ(yes.calls().size(), 1);
  // Reset leaves each line as the bare id filled with blanks to 60 characters, HH01 and 56 blanks
  // for instance, so the G, S and B are gone.
  EXPECT_EQ(ReadAll(StatusFile()),
            (QString("HH01").leftJustified(60) + "\r\n" + QString("HH02").leftJustified(60) + "\r\n").toLatin1());
  // The reset time is compared with the fixture's own clock, which keeps the test independent of
  // the real time.
  EXPECT_EQ(storage::State().LastReset, hooks.now);
}

TEST_F(MainStatusPanelTest, TheSystemSummaryCountsTheTables) {
  AddRecords(Table("KEMITEM.DBF"), {{"I1"}, {"I2"}});
  AddRecords(Table("KEMORHDR.DBF"), {{"O1"}});
  ShowSystemSummary();
  EXPECT_EQ(main->lblSysCust1->text(), "0 Customers");
  EXPECT_EQ(main->lblSysItems1->text(), "2 Items");
  EXPECT_EQ(main->lblSysOrders1->text(), "1 Orders");

  // A merge that waits: the orders there are the upload's alone, and the
  // count says a merge waits, in whole.
  ASSERT_TRUE(WriteAll(Table("KEMORHDR.DAP"), ReadAll(Table("KEMORHDR.DBF"))));
  // The table and its .DAP copy hold one order each, so the 1 expected below also rules out a sum
  // of the two.
  ASSERT_TRUE(WriteAll(Table("KEMMERGE.PND"), "KEM pending merge 1\nappend\tKEMORHDR.DBF\nappend\tKEMORLIN.DBF\n"));
  ShowSystemSummary();
  EXPECT_EQ(main->lblSysOrders1->text(), "1 Orders (a merge waits)");
  EXPECT_EQ(main->lblSysItems1->text(), "2 Items");
  // At least as wide as its size hint means that nothing of the longer text is cut off, and the
  // next check keeps it inside the Tools picture.
  EXPECT_GE(main->lblSysOrders1->width(), main->lblSysOrders1->sizeHint().width());
  EXPECT_LE(main->lblSysOrders1->geometry().right(), main->imgTools->geometry().right());
  // Less room than the text needs (a count of ten digits): a smaller size,
  // then the text cut at the edge and whole in its tool tip; the next
  // showing with room has it as before.
  const QFont given = main->lblSysOrders1->font();
  for (const int room : {140, 60}) {
    SCOPED_TRACE(room);
    // The edge is a coordinate in the label's parent, not a width, hence the label's own x is
    // added to the room.
    const int edge = main->lblSysOrders1->x() + room;
    basCommon::ShowSystemSummary(main->lblSysCust1, main->lblSysItems1, main->lblSysOrders1, edge);
    EXPECT_LE(main->lblSysOrders1->x() + main->lblSysOrders1->width(), edge);
    EXPECT_LT(main->lblSysOrders1->font().pointSizeF(), given.pointSizeF());
    EXPECT_EQ(main->lblSysItems1->font(), main->lblSysOrders1->font());  // the counts in one size
    // WholeText has to give the full count in both rooms, even where the label itself shows a cut
    // text.
    EXPECT_EQ(forms::WholeText(main->lblSysOrders1), "1 Orders (a merge waits)");
  }
  // Checked after the loop, when the label is still as the last room, 60, left it.
  EXPECT_NE(main->lblSysOrders1->text(), "1 Orders (a merge waits)");  // cut at 60 pixels
  // The window's own showing must undo all that the narrow ones did: font, text and tool tip.
  main->ShowSummaryCounts();
  EXPECT_EQ(main->lblSysOrders1->font(), given);
  EXPECT_EQ(main->lblSysOrders1->text(), "1 Orders (a merge waits)");
  EXPECT_TRUE(main->lblSysOrders1->toolTip().isEmpty());
  // The pending file alone decides on the note about the merge; the .DAP stays in place and the
  // note still goes.
  ASSERT_TRUE(QFile::remove(Table("KEMMERGE.PND")));
  ShowSystemSummary();
  EXPECT_EQ(main->lblSysOrders1->text(), "1 Orders");
}

TEST_F(MainStatusPanelTest, HotSyncManagersProgressWindowGoesOverTheRecentUploads) {
  QTemporaryDir palmRoot;
  const QString palm = palmRoot.path() + "/Palm";
  // Set before the session starts. The path names the program inside the same Palm folder that the
  // user is added to.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
  handheldsim::HotSyncUser user;
  QString error;
  ASSERT_TRUE(handheldsim::AddUser(palm, "Sales 1", &user, &error)) << error.toStdString();
  // With no linger the progress window needs only a turn of the event loop to go, so the wait at
  // the end stays short.
  handheldsim::Manager::Instance().SetProgressLinger(0);
  // Written without an extension; after the session an ORD7.bmp has to exist in the same folder.
  ASSERT_TRUE(WriteAll(storage::Folders().ImagesPath + "ORD7", "signature"));

  EXPECT_TRUE(main->Timer2->isActive());
  EXPECT_FALSE(main->Timer3->isActive());
  // A tick of each timer while the session shows its progress window.
  SFrmAX40 control;
  control.Enabled = true;
  bool placedDuringSession = false;
  // Runs inside PressHotSync, since the flag it sets is read right after that call. A failed
  // ASSERT in here leaves only the lambda, not the test.
  QObject::connect(&control, &SFrmAX40::HotSyncStatus, [&](int status, int) {
    if (status != 1) return;
    // Called directly instead of waiting for real ticks. The order matters: Timer2 watches while
    // no window is placed, and Timer3 is the one left running once it is.
    main->Timer2_Timer();
    main->Timer3_Timer();
    placedDuringSession = mainwindow::State().HSWindowPlaced && main->FGTot->isHidden() && main->Timer3->isActive();
    QWidget* progress = handheldsim::ProgressWindow();
    ASSERT_TRUE(progress);
    EXPECT_EQ(QPoint(mainwindow::State().HSWinLeft, mainwindow::State().HSWinTop), progress->frameGeometry().topLeft());
    // The right side is left plus width, not QRect's right(): a window at 100 that is 300 wide
    // gives 400, where right() gives 399.
    EXPECT_EQ(mainwindow::State().HSWinRight - mainwindow::State().HSWinLeft, progress->frameGeometry().width());
  });
  ASSERT_TRUE(handheldsim::Manager::Instance().PressHotSync("Sales 1", {}, &error)) << error.toStdString();
  EXPECT_TRUE(placedDuringSession);
  // The progress window goes once the event loop has had its turn.
  testwait::Until([] { return !handheldsim::ProgressWindow(); });
  ASSERT_FALSE(handheldsim::ProgressWindow());
  // One tick with the progress window gone puts everything back: the panel shows, the placed flag
  // clears, and Timer2 alone runs as at the start.
  main->Timer3_Timer();
  EXPECT_FALSE(main->FGTot->isHidden());
  EXPECT_FALSE(main->picMatrix->isHidden());
  EXPECT_FALSE(mainwindow::State().HSWindowPlaced);
  EXPECT_TRUE(main->Timer2->isActive());
  EXPECT_FALSE(main->Timer3->isActive());
  EXPECT_TRUE(QFile::exists(storage::Folders().ImagesPath + "ORD7.bmp"));
}

}  // namespace
