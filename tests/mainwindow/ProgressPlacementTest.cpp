/*
 * Calls the handlers Timer2_Timer and Timer3_Timer by hand and checks what each leaves behind:
 * where the HotSync progress window stands, whether the recent uploads panel shows, which of the
 * two timers runs next and what the main window's state records. A small view, registered with
 * mainstatus for the length of a test, gives the handlers a main window whose geometry is fixed.
 * Timer2's tick looks for the progress window and hands over to Timer3, whose tick waits for it to
 * go, brings the panel back and hands over to Timer2 again. The last two tests call
 * RenameSignatures directly on files in the images folder.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "mainwindow/MainWindowState.h"
#include "HHStatusFixture.h"
#include "forms/MainWidgets.h"
#include "handheld/frmHHInstall.h"
#include "platform/WinApi.h"
#include "hhstatus/MainStatusView.h"
#include "platform/Screen.h"
#include "mainwindow/ProgressPlacement.h"
#include "forms/Forms.h"

using namespace basCommon;

namespace {

// The main window's recent uploads panel and its two timers, shown as the
// main window shows them.
struct RecentUploadsPanel : mainstatus::View {
  // Stands before the widgets below because their initialisers use it as parent. It owns them
  // through that parent chain, so nothing here deletes them.
  QWidget main;
  QWidget* Frame4 = new QWidget(&main);
  QWidget* picMatrix = new QWidget(Frame4);
  QTableWidget* FGTot = new QTableWidget(Frame4);
  QTimer Timer2, Timer3;

  QWidget* Window() override { return &main; }
  void ShowButtons(mainstatus::Buttons, const mainstatus::Pictures&) override {}
  bool FillRecentUploads(QString*) override { return true; }
  void ShowSystemSummary() override {}
  // The anchor comes in two parts: the panel's place in the window, then the bar's place within
  // the panel. With the fixture's geometry the first is (30, 40).
  mainstatus::ProgressAnchor RecentUploadsAnchor() const override {
    return {Frame4->pos(), QPoint(screen::LeftOf(picMatrix), screen::TopOf(picMatrix))};
  }
  void ShowRecentUploads(bool shown) override {
    picMatrix->setVisible(shown);
    FGTot->setVisible(shown);
  }
  // One timer is stopped before the other starts, here and in the reverse switch below, so the
  // tests can read from isActive() which of the two states the view is in.
  void WatchForProgress() override {
    Timer3.stop();
    Timer2.start();
  }
  void WatchForProgressGone() override {
    Timer2.stop();
    Timer3.start();
  }
};

class ProgressPlacementTest : public ShellTest {
 protected:
  // Declared ahead of the references below, which are bound to its members in order of
  // declaration.
  RecentUploadsPanel panel;
  QWidget& main = panel.main;
  QWidget* Frame4 = panel.Frame4;
  QWidget* picMatrix = panel.picMatrix;
  QTableWidget* FGTot = panel.FGTot;
  QTimer &Timer2 = panel.Timer2, &Timer3 = panel.Timer3;
  QWidget progress;

  void SetUp() override {
    ShellTest::SetUp();
    // Without a frame W / C is exactly 15 twips a pixel and the spot is
    // plain to compute.
    main.setWindowFlag(Qt::FramelessWindowHint);
    main.setGeometry(100, 120, 800, 600);
    Frame4->setGeometry(30, 40, 330, 250);
    picMatrix->setGeometry(5, 6, 320, 20);
    FGTot->setGeometry(5, 30, 320, 200);
    main.show();
    mainstatus::Register(&panel);
    Timer2.setInterval(33);
    Timer3.setInterval(501);
    Timer2.start();
    // The window carries the HotSync title from the start but stays hidden until a test shows it,
    // so a test chooses when there is something to find.
    progress.setWindowTitle(kHotSyncProgressTitle);
    progress.setGeometry(10, 10, 250, 90);
  }
  void TearDown() override {
    // The panel was registered by address and dies with the fixture, so it is taken out first.
    mainstatus::Unregister(&panel);
    forms::UnloadAllExcept({});
  }
  // isHidden() tells only whether the widget itself was hidden, so a minimised main window does
  // not change the answer.
  bool PanelShown() const { return !picMatrix->isHidden() && !FGTot->isHidden(); }
  // The spot over a panel's title bar (the windows here have no frame).
  static QPoint Over(const QWidget* window, const QWidget* panel, const QWidget* bar) {
    // For the main window: (100, 120) + (30, 40) + (5, 6) + (32, 38) = (167, 204).
    return window->frameGeometry().topLeft() + panel->pos() + bar->pos() + QPoint(32, 38);
  }
};

TEST_F(ProgressPlacementTest, TheProgressWindowIsPlacedOverTheRecentUploadsUntilItGoes) {
  Timer2_Timer();  // no progress window yet
  EXPECT_TRUE(Timer2.isActive());
  EXPECT_TRUE(PanelShown());

  progress.show();
  // Keeping the progress window on top re-creates no native window: a
  // re-created main window would come back over the window the operator
  // works in.
  const WId mainId = main.winId(), progressId = progress.winId();
  Timer2_Timer();
  EXPECT_EQ(main.winId(), mainId);
  EXPECT_EQ(progress.winId(), progressId);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(main.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(mainwindow::State().HSWindowPlaced);
  EXPECT_FALSE(Timer2.isActive());
  EXPECT_TRUE(Timer3.isActive());
  EXPECT_EQ(progress.frameGeometry().topLeft(), Over(&main, Frame4, picMatrix));
  EXPECT_EQ(progress.size(), QSize(250, 90));
  EXPECT_EQ(QPoint(mainwindow::State().HSWinLeft, mainwindow::State().HSWinTop), Over(&main, Frame4, picMatrix));
  // Right and bottom are kept as left plus width and top plus height, one more than QRect::right()
  // and bottom() would give.
  EXPECT_EQ(mainwindow::State().HSWinRight - mainwindow::State().HSWinLeft, progress.frameGeometry().width());
  EXPECT_EQ(mainwindow::State().HSWinBottom - mainwindow::State().HSWinTop, progress.frameGeometry().height());
  EXPECT_TRUE(winapi::IsTopmost(winapi::HandleOf(&progress)));
  EXPECT_FALSE(winapi::IsTopmost(winapi::HandleOf(&main)));

  Timer3_Timer();  // still there
  EXPECT_TRUE(Timer3.isActive());
  EXPECT_FALSE(PanelShown());

  // Written before the window goes, because the tick that notices its absence also renames the
  // signatures that arrived.
  ASSERT_TRUE(WriteAll(storage::Folders().ImagesPath + "A17", "new"));
  progress.hide();
  Timer3_Timer();
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(mainwindow::State().HSWindowPlaced);
  EXPECT_TRUE(Timer2.isActive());
  EXPECT_FALSE(Timer3.isActive());
  EXPECT_EQ(ReadAll(storage::Folders().ImagesPath + "A17.bmp"), "new");
}

TEST_F(ProgressPlacementTest, AMinimisedMainWindowIsRestoredFirst) {
  main.showMinimized();
  progress.show();
  // The spot is the same as for a window never minimised, which needs the main window back at its
  // normal geometry before the progress window is placed.
  Timer2_Timer();
  EXPECT_FALSE(main.isMinimized());
  EXPECT_EQ(progress.frameGeometry().topLeft(), Over(&main, Frame4, picMatrix));
}

TEST_F(ProgressPlacementTest, AWaitingInstallTakesTheProgressWindowOverItsPanel) {
  auto* inst = forms::Load<frmHHInstall>();
  ASSERT_TRUE(inst);
  // Without a frame, as the main window here: the spot is plain to compute.
  inst->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  inst->move(400, 300);
  inst->show();
  hotsync::State().InstallWaiting = true;
  progress.show();
  Timer2_Timer();
  EXPECT_EQ(progress.frameGeometry().topLeft(), Over(inst, inst->fr4, inst->picMatrix));
  EXPECT_TRUE(mainwindow::State().HSWindowPlaced);
  EXPECT_FALSE(PanelShown());  // the main window's panel all the same
}

TEST_F(ProgressPlacementTest, TheQuickStartDemoInstallLeavesTheProgressWindowAlone) {
  hotsync::State().InstallWaiting = true;
  // With both flags set this one decides: the progress window is not moved and HSWindowPlaced
  // stays false. The panel is still hidden and Timer3 started, so the panel's return does not
  // depend on a placement.
  mainwindow::State().QSInstallWaiting = true;
  progress.show();
  const QPoint before = progress.frameGeometry().topLeft();
  Timer2_Timer();
  EXPECT_EQ(progress.frameGeometry().topLeft(), before);
  EXPECT_FALSE(mainwindow::State().HSWindowPlaced);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Timer3.isActive());
  progress.hide();
  Timer3_Timer();
  EXPECT_TRUE(PanelShown());
}

TEST_F(ShellTest, ArrivedSignaturesGetTheirExtension) {
  const QString img = storage::Folders().ImagesPath;
  ASSERT_TRUE(WriteAll(img + "A17", "a17"));
  ASSERT_TRUE(WriteAll(img + "B23.BMP", "b23"));
  ASSERT_TRUE(WriteAll(img + "C5", "c5 new"));
  ASSERT_TRUE(WriteAll(img + "C5.bmp", "c5 old"));
  ASSERT_TRUE(WriteAll(img + ".hidden", "h"));
  ASSERT_TRUE(QDir().mkpath(img + "Folder"));
  EXPECT_TRUE(RenameSignatures());
  // C5 replaces the older C5.bmp, B23.BMP keeps its capitals, and the dot file is left as it is.
  // QDir::Hidden is needed for that last one to be listed at all.
  EXPECT_EQ(QDir(img).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({".hidden", "A17.bmp", "B23.BMP", "C5.bmp"}));
  EXPECT_EQ(ReadAll(img + "A17.bmp"), "a17");
  EXPECT_EQ(ReadAll(img + "C5.bmp"), "c5 new");
  EXPECT_TRUE(QFileInfo(img + "Folder").isDir());
}

TEST_F(ShellTest, ASignatureThatCannotBeRenamedWaitsWithThoseAfterIt) {
  const QString img = storage::Folders().ImagesPath;
  for (const char* n : {"A1", "B2", "C3"}) ASSERT_TRUE(WriteAll(img + n, n));
  // A folder of the new name, not empty, cannot be replaced.
  ASSERT_TRUE(QDir().mkpath(img + "B2.bmp"));
  ASSERT_TRUE(WriteAll(img + "B2.bmp/x", "x"));
  EXPECT_FALSE(RenameSignatures());
  // A1 was done before the failure at B2, and C3 was not tried after it.
  EXPECT_EQ(QDir(img).entryList(QDir::Files, QDir::Name), QStringList({"A1.bmp", "B2", "C3"}));
  ASSERT_TRUE(QDir(img + "B2.bmp").removeRecursively());
  // A second call takes up what was left; A1.bmp already has its extension and stays.
  EXPECT_TRUE(RenameSignatures());
  EXPECT_EQ(QDir(img).entryList(QDir::Files, QDir::Name), QStringList({"A1.bmp", "B2.bmp", "C3.bmp"}));
}

}  // namespace
