/*
 * Exercises the window, screen and message box replacements with real Qt widgets. Handles from the
 * window functions are checked against the widgets behind them, twips are converted by hand-picked
 * values, and message boxes are answered either by a scoped responder or by a timer that closes
 * the shown box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/MsgBox.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"

using namespace winapi;

TEST(WinApi, FindWindowSeesShownWindowsByExactTitleAndHandlesDie) {
  // Made on the heap because the test deletes it midway to see the handle die.
  auto* w = new QWidget;
  w->setWindowTitle("Hotsync Progress");
  EXPECT_EQ(FindWindow("Hotsync Progress"), 0);  // hidden counts as gone
  w->show();
  const HWND h = FindWindow("Hotsync Progress");
  ASSERT_NE(h, 0);
  EXPECT_EQ(h, HandleOf(w));
  // The title must match in case too.
  EXPECT_EQ(FindWindow("hotsync progress"), 0);
  EXPECT_TRUE(IsWindow(h));
  delete w;
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(FindWindow("Hotsync Progress"), 0);
}

TEST(WinApi, PlacementMovesWithoutResizingAndTopmostKeepsThePlace) {
  QWidget w;
  w.setGeometry(40, 50, 300, 120);
  w.show();
  const HWND h = HandleOf(&w);
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(GetWindowPlacement(h, wp));
  // The length Win32 gives this structure, in bytes.
  EXPECT_EQ(wp.length, 44);
  EXPECT_EQ(wp.showCmd, SW_SHOWNORMAL);
  const QSize size = wp.rcNormalPosition.size();
  wp.rcNormalPosition.moveTopLeft(QPoint(200, 210));
  ASSERT_TRUE(SetWindowPlacement(h, wp));
  WINDOWPLACEMENT back;
  GetWindowPlacement(h, back);
  EXPECT_EQ(back.rcNormalPosition, QRect(QPoint(200, 210), size));

  // Taken before the flag changes, so that a window made anew would show as a different id.
  const WId native = w.winId();
  EXPECT_TRUE(SetWindowPos(h, HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(IsTopmost(h));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.winId(), native);  // changed in place, never re-created
  EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(SetWindowPos(h, HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsTopmost(h));
  EXPECT_EQ(w.winId(), native);
  GetWindowPlacement(h, back);
  EXPECT_EQ(back.rcNormalPosition, QRect(QPoint(200, 210), size));
  // Handle 0 names no window, so the call reports failure.
  EXPECT_FALSE(SetWindowPos(0, HWND_TOPMOST, 0));
}

TEST(Screen, TwipsAreFifteenToAPixel) {
  EXPECT_EQ(screen::ToPixels(315), 21);
  // 7.5 / 15 is 0.5 and goes to the even 0; 22.5 / 15 is 1.5 and goes to the even 2.
  EXPECT_EQ(screen::ToPixels(7.5), 0);  // half to even
  EXPECT_EQ(screen::ToPixels(22.5), 2);
  EXPECT_EQ(screen::ToTwips(21), 315);
  QWidget w;
  screen::Place(&w, 2820, 4680, 1095, 315);
  // 2820, 4680, 1095 and 315 twips divided by 15.
  EXPECT_EQ(w.geometry(), QRect(188, 312, 73, 21));
  EXPECT_EQ(screen::LeftOf(&w), 2820);
}

TEST(MsgBox, AResponderAnswersAndRecords) {
  // The inner responder takes the calls while it lives; afterwards the outer one answers again,
  // and its record holds only the second prompt.
  vbmsg::ScopedResponder outer;
  {
    vbmsg::ScopedResponder r([](const vbmsg::Call& c) { return c.buttons & vbmsg::vbYesNo ? vbmsg::vbNo : vbmsg::vbOK; });
    EXPECT_EQ(vbmsg::MsgBox("Sure?", vbmsg::vbYesNo + vbmsg::vbQuestion, "T"), vbmsg::vbNo);
    ASSERT_EQ(r.calls().size(), 1);
    EXPECT_EQ(r.calls()[0].title, "T");
  }
  EXPECT_EQ(vbmsg::MsgBox("Done", vbmsg::vbOKOnly, "T"), vbmsg::vbOK);
  EXPECT_EQ(outer.prompts(), QStringList({"Done"}));
}

// A shown box with a short prompt is still as wide as its title needs, so
// that the window manager does not shorten "KEM Plovix PC".
TEST(MsgBox, AShortPromptKeepsTheWholeTitle) {
  int width = 0, need = 0;
  QTimer look;
  // MsgBox does not return while the box is open, so the timer measures and closes it from inside
  // that wait.
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    QFont bold = box->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The title in bold, plus five line heights for what else the title bar holds.
    need = fm.horizontalAdvance(box->windowTitle()) + 5 * fm.height();
    width = box->width();
    box->close();
  });
  look.start(10);
  EXPECT_EQ(vbmsg::MsgBox("Done.", vbmsg::vbOKOnly, "KEM Plovix PC"), vbmsg::vbOK);
  look.stop();
  // Still 0 if the timer never saw the box, which would make the width test below pass for
  // nothing.
  ASSERT_GT(need, 0);
  EXPECT_GE(width, need);
}
