/*
 * Checks how the main window lays itself out and reacts to the mouse: panel places after a resize,
 * the turning Tools pages, the hover border, the title bars and the menu names. Most tests call
 * the window's handlers directly or send it made-up mouse moves, then read its public widgets.
 * Places and sizes are computed in twips and compared in pixels, with Px between the two. The
 * trace ring is shared by the program and read from its newest entry.
 */
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "platform/SysColors.h"
#include "forms/MainLayout.h"
#include "forms/MainWidgets.h"
#include "mainwindow/frmMain1.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "configurator/ConfiguratorState.h"
#include "storage/Trace.h"

namespace {

// 15 twips to the pixel, as at 96 dots per inch: 12000 gives 800. Halves round up, so 52.5 gives
// 3.5 and then 4.
int Px(double twips) { return qRound(twips / 15.0); }

// Sent straight to the widget, without a button pressed. Neither the real mouse nor anything lying
// on top of the widget plays a part.
void MoveOver(QWidget* w) {
  QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Sets the outer size in twips, frame included.
void SetOuterSize(QWidget& w, int width, int height) {
  // resize takes the size without the frame. With a frame 16 pixels wide, an outer width of 12000
  // twips is 800 pixels and the call gets 784.
  const QSize frame = w.frameGeometry().size() - w.size();
  w.resize(Px(width) - frame.width(), Px(height) - frame.height());
  // Several rounds, because handling one resize can post further events, such as another resize.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    basCommon::LoadTrace();
    w.PreparePanels();
    w.show();
    QApplication::processEvents();
  }
  // The n newest entries, newest first; n must not be greater than the ring.
  QStringList Trace(int n) const {
    QStringList out;
    for (int i = 0; i < n; ++i) out << basCommon::TraceRing[i];
    return out;
  }
  ProgramFolder pf;
  frmMain1 w;
};

TEST_F(MainWindow, ResizePlacesThePanelsAndSnapsToTheMinimum) {
  configurator::State().CompanyName = QStringLiteral("Acme Foods");
  const struct {
    int askW, askH, W, H;
  } cases[] = {{11000, 8000, 12000, 8550}, {12000, 8550, 12000, 8550}, {16000, 12000, 16000, 12000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.askW);
    SetOuterSize(w, c.askW, c.askH);
    // The bound is the smaller of the asked and the expected size: 11000 for the first case, 16000
    // for the last.
    ASSERT_GE(w.OuterWidth(), std::min(c.W, c.askW));
    ASSERT_GE(w.OuterHeight(), std::min(c.H, c.askH));
    // Computed from the size the window really has, so the places below hold even where the
    // desktop gave it another size than asked.
    const mainlayout::PanelPlaces p = mainlayout::PlacePanels(w.OuterWidth(), w.OuterHeight());
    EXPECT_EQ(w.Frame1->pos(), QPoint(Px(p.qbLeft), Px(p.qbTop)));
    EXPECT_EQ(w.Frame2->pos(), QPoint(Px(p.toolsLeft), Px(p.toolsTop)));
    EXPECT_EQ(w.Frame3->pos(), QPoint(Px(p.hhLeft), Px(p.hhTop)));
    EXPECT_EQ(w.Frame4->pos(), QPoint(Px(p.matrixLeft), Px(p.matrixTop)));
    EXPECT_EQ(w.imgLogo->geometry().right() + 1, w.Frame3->geometry().right() + 1);
    EXPECT_EQ(w.windowTitle(), "Acme Foods");
  }
}

TEST_F(MainWindow, MinimisedWindowKeepsCaptionAndLayout) {
  configurator::State().CompanyName = QStringLiteral("Acme Foods");
  SetOuterSize(w, 16000, 12000);
  const QPoint before = w.Frame3->pos();
  w.setWindowState(Qt::WindowMinimized);
  // The name changes while the window is minimised, so a caption that stays the same shows that
  // Form_Resize did nothing.
  configurator::State().CompanyName = QStringLiteral("Other");
  w.Form_Resize();
  EXPECT_EQ(w.windowTitle(), "Acme Foods");
  EXPECT_EQ(w.Frame3->pos(), before);
  w.setWindowState(Qt::WindowNoState);
  // Once the window is back to normal the same call takes up the new name.
  w.Form_Resize();
  EXPECT_EQ(w.windowTitle(), "Other");
}

TEST_F(MainWindow, ToolsPagesTurnBothWays) {
  EXPECT_EQ(w.ToolsPage, "QuickStart");
  EXPECT_EQ(w.lblRemoteSync->text(), "QuickStart");
  // The pages go round: QuickStart, Tools, System Summary and back to QuickStart, with Prev the
  // other way. Each turn also has to hide the controls of the page it leaves.
  w.lblNext_Click();
  EXPECT_EQ(w.ToolsPage, "Tools");
  EXPECT_EQ(w.lblRemoteSync->text(), "Tools");
  EXPECT_TRUE(w.lblSetupPC->isVisible());
  EXPECT_FALSE(w.lblDemoInstall->isVisible());
  w.lblNext_Click();
  EXPECT_EQ(w.ToolsPage, "System Summary");
  EXPECT_TRUE(w.lblSysCust1->isVisible());
  EXPECT_FALSE(w.lblSetupPC->isVisible());
  w.lblNext_Click();
  EXPECT_EQ(w.ToolsPage, "QuickStart");
  EXPECT_TRUE(w.lblHelpCompany->isVisible());
  EXPECT_FALSE(w.lblSysCust->isVisible());
  w.lblPrev_Click();
  EXPECT_EQ(w.ToolsPage, "System Summary");
  EXPECT_EQ(w.lblRemoteSync->text(), "System Summary");
  w.lblPrev_Click();
  EXPECT_EQ(w.ToolsPage, "Tools");
  EXPECT_EQ(Trace(1), QStringList({"frmMain1:lblPrev_Click"}));
  // A name outside the round: Next changes neither the page nor what is visible, and
  // SetLLQStandard is what brings QuickStart back.
  w.ToolsPage = QStringLiteral("Elsewhere");
  w.lblNext_Click();
  EXPECT_EQ(w.ToolsPage, "Elsewhere");
  EXPECT_TRUE(w.lblSetupPC->isVisible());
  w.SetLLQStandard();
  EXPECT_EQ(w.ToolsPage, "QuickStart");
  EXPECT_FALSE(w.lblSetupPC->isVisible());
  EXPECT_TRUE(w.lblNext->isVisible());
}

TEST_F(MainWindow, SystemSummaryCountsAreReadOnEveryVisit) {
  QDir().mkpath(storage::Folders().DBFPath);
  // The folder is made first, as QFile::copy creates none. Only the customer table is there, which
  // lets the items line show the count for a missing one.
  ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMCUST.DBF", storage::Folders().DBFPath + "KEMCUST.DBF"));
  w.lblPrev_Click();  // QuickStart to System Summary
  EXPECT_EQ(w.lblSysCust1->text(), "0 Customers");
  EXPECT_EQ(w.lblSysItems1->text(), "0 Items");  // no such table yet
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(storage::Folders().DBFPath + "KEMCUST.DBF"));
    // This step is what takes the count from 0 to 1; the table is closed again before the window
    // reads it.
    ASSERT_TRUE(t.Go(-5));
    t.FileClose();
  }
  // Three turns go once round and back to the same page, so the new count can only come from
  // reading the table again.
  w.lblNext_Click();
  w.lblNext_Click();
  w.lblNext_Click();
  EXPECT_EQ(w.ToolsPage, "System Summary");
  EXPECT_EQ(w.lblSysCust1->text(), "1 Customers");
}

TEST_F(MainWindow, HoverBorderFollowsTheMouse) {
  w.lblNext_Click();  // page Tools
  MoveOver(w.lblSetupPC);
  EXPECT_EQ(w.lblSetupPC->BorderStyle(), 1);
  // Only one label has the border at a time: entering the second takes it from the first.
  MoveOver(w.lblQC);
  EXPECT_EQ(w.lblQC->BorderStyle(), 1);
  EXPECT_EQ(w.lblSetupPC->BorderStyle(), 0);
  // Frames, title bars and buttons leave the border where it is.
  const QList<QWidget*> others{w.Frame2, w.picRemoteSync, w.cmdReset, w.imgToolsHelp};
  // The label entered last keeps its border through all of these, so the order of the list does
  // not matter.
  for (QWidget* other : others) {
    MoveOver(other);
    EXPECT_EQ(w.lblQC->BorderStyle(), 1) << other->objectName().toStdString();
  }
  // The page's background picture does clear the border, as do the client area and the loss of
  // focus below.
  MoveOver(w.imgTools);
  EXPECT_EQ(w.lblQC->BorderStyle(), 0);
  MoveOver(w.lblUA);
  MoveOver(w.client);
  EXPECT_EQ(w.lblUA->BorderStyle(), 0);
  MoveOver(w.lblImportBtn);
  w.Form_LostFocus();
  EXPECT_EQ(w.lblImportBtn->BorderStyle(), 0);
  // The count lines of System Summary have no hover.
  w.lblNext_Click();
  MoveOver(w.lblSysCust1);
  EXPECT_EQ(w.lblSysCust1->BorderStyle(), 0);
}

TEST_F(MainWindow, TitleBarsFitTheCaptionAndAreShaded) {
  const int qbTop = w.picQB->y();
  w.FitTitleBars(1, 18);  // 315: the design height stays
  EXPECT_EQ(w.picQB->y(), qbTop);
  EXPECT_EQ(w.picQB->height(), Px(315));
  // 420 twips are 28 pixels against 21 for 315, so each bar becomes 7 pixels higher.
  w.FitTitleBars(1, 25);  // 420: each bar grows by 105 upwards
  for (PictureBox* bar : {w.picQB, w.picHHStatus, w.picRemoteSync, w.picMatrix})
    EXPECT_EQ(bar->height(), Px(420)) << bar->objectName().toStdString();
  // The top moves up by the same 7 pixels, which keeps the lower edge of the bar where it was.
  EXPECT_EQ(w.picQB->y(), qbTop - Px(105));
  // Half of the growth, 52.5 twips, keeps the icon in the middle of the bar; it comes to 4 pixels.
  EXPECT_EQ(w.imgQBHelp->y(), Px(52.5));
  EXPECT_EQ(w.imgHHStatusHelp->y(), Px(52.5));
  EXPECT_EQ(w.imgToolsHelp->y(), 0);
  // A system colour has red in its lowest byte and blue in its third: 0x00FF8000 is red 0, green
  // 128 and blue 255.
  const auto sys = [](int index) {
    const qint32 c = syscolors::GetSysColor(index);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  };
  const QColor S = sys(syscolors::COLOR_ACTIVECAPTION), E = sys(syscolors::COLOR_GRADIENTACTIVECAPTION);
  const QImage shade = w.picQB->Image().toImage();
  // The shade runs from left to right. Its first column is the start colour, and the last is
  // compared with what ShadeColumn gives for that column.
  EXPECT_EQ(QColor(shade.pixel(0, 3)), S);
  EXPECT_EQ(QColor(shade.pixel(shade.width() - 1, 3)),
            mainlayout::ShadeColumn(S, E, w.picQB->width(), w.picQB->width() - 1));
  EXPECT_EQ(basCommon::TraceRing[0], "frmMain1:ShadeObject");
}

TEST_F(MainWindow, MenusCarryTheirNames) {
  for (const char* name : {"mnuFile", "mnuMainImport", "mnuDownloadSelect", "mnuClearSelect", "mnuExit",
                           "mnuChgComp", "mnuChgItems", "mnuTblCust", "mnuViewSign", "mnuTblHHTotals",
                           "mnuTblPRN", "mnuViewTotals", "mnuPCSetup", "mnuUpdateReg", "mnuQC",
                           "mnuSetupInitial", "mnuHelpContents", "mnuMainAbout"})
    EXPECT_NE(w.MenuEntry(QString::fromLatin1(name)), nullptr) << name;
  // These two entries exist but stay hidden, so they can still be looked up by name.
  EXPECT_FALSE(w.MenuEntry("mnuHelpIndex")->isVisible());
  EXPECT_FALSE(w.MenuEntry("mnuHelpSearch")->isVisible());
  // The button bears no text, which leaves the tool tip to say what it does.
  EXPECT_EQ(w.lblImportBtn->toolTip(), "Import data");
  EXPECT_TRUE(w.lblImportBtn->text().isEmpty());
}

}  // namespace
