// The hint box of a window (forms/HoverHint.h), driven by the pointer as
// the window system moves it: a frame holding a hinted button, a label
// without a hint and a list, a disabled hinted button, and the window's
// bare background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "forms/HoverHint.h"

namespace {

// Lays out the controls and reports what the box says after a pointer move. They are children of
// window, directly or through frame, so Qt deletes them along with it and the raw pointers need no
// delete.
struct HintWindow {
  explicit HintWindow(bool withDefault = true) {
    window.setGeometry(40, 40, 300, 220);
    box = new QLabel(&window);
    box->setObjectName("box");
    box->setGeometry(10, 170, 280, 40);
    frame = new QGroupBox(&window);
    frame->setObjectName("frame");
    frame->setGeometry(10, 10, 200, 90);
    inFrame = new QPushButton(frame);
    inFrame->setObjectName("inFrame");
    inFrame->setGeometry(5, 20, 40, 20);
    plain = new QLabel(QStringLiteral("plain"), frame);
    plain->setObjectName("plain");
    plain->setGeometry(60, 20, 60, 20);
    list = new QListWidget(frame);
    list->setObjectName("list");
    list->setGeometry(130, 15, 60, 70);
    lone = new QPushButton(&window);
    lone->setObjectName("lone");
    lone->setGeometry(10, 120, 60, 20);
    lone->setEnabled(false);
    hints = new forms::HoverHint(box, &window);
    // The callback reads inFrameHint through this when it is called, so a test can change the text
    // after construction. The object must therefore stay where it was built.
    hints->Watch({frame, inFrame, list}, [this](const QObject* w) {
      return w == frame ? QStringLiteral("frame") : w == list ? QStringLiteral("list") : inFrameHint;
    });
    hints->Add(lone, QStringLiteral("lone"));
    if (withDefault) hints->SetDefault(QStringLiteral("window"));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The pointer onto the middle of w (a frame: a bare point of its top),
  // the box showing "start" before.
  QString PointAt(QWidget* w) {
    // Parking on the background can itself write the default hint, so "start" is set only
    // afterwards; any other text then comes from the second move.
    QTest::mouseMove(&window, Background());
    box->setText(QStringLiteral("start"));
    // The list begins at y 15 and the other two children at y 20, so (150, 5) meets the frame
    // alone.
    const QPoint at = w == frame ? QPoint(150, 5) : w->rect().center();
    QTest::mouseMove(&window, w->mapTo(&window, at));
    return box->text();
  }
  QString PointAtBackground() {
    // Starting from lone makes the move an arrival on the background even if the pointer was
    // already there.
    QTest::mouseMove(&window, lone->mapTo(&window, lone->rect().center()));
    box->setText(QStringLiteral("start"));
    QTest::mouseMove(&window, Background());
    return box->text();
  }
  // Clear of every control: frame ends at x 210, lone at x 70, and the box begins at y 170.
  static QPoint Background() { return {250, 130}; }

  QWidget window;
  QLabel* box;
  QGroupBox* frame;
  QPushButton* inFrame;
  QLabel* plain;
  QListWidget* list;
  QPushButton* lone;
  forms::HoverHint* hints;
  QString inFrameHint = QStringLiteral("button");
};

TEST(HoverHint, TheControlUnderThePointerDecidesTheHint) {
  HintWindow w;
  EXPECT_EQ(w.PointAt(w.inFrame), "button") << "an enabled button, which passes the move on to its frame";
  EXPECT_EQ(w.PointAt(w.lone), "lone") << "a disabled button";
  EXPECT_EQ(w.PointAt(w.frame), "frame") << "the frame's own surface";
  EXPECT_EQ(w.PointAt(w.plain), "start") << "a control without a hint leaves the box alone";
  EXPECT_EQ(w.PointAt(w.list), "list") << "a list, over the view it is built of";
  EXPECT_EQ(w.PointAtBackground(), "window");
  EXPECT_EQ(w.PointAt(w.box), "start") << "the box itself has no hint";
}

TEST(HoverHint, AHintIsReadAsItIsWhenThePointerArrives) {
  HintWindow w;
  // Set after Watch was given its callback, so a text copied at that time would still read
  // "button".
  w.inFrameHint = QStringLiteral("changed");
  EXPECT_EQ(w.PointAt(w.inFrame), "changed");
  w.hints->Add(w.lone, QString());
  EXPECT_EQ(w.PointAt(w.lone), "") << "an empty hint empties the box";
}

TEST(HoverHint, AWindowWithoutAHintOfItsOwnLeavesTheBoxOverItsBackground) {
  HintWindow w(false);
  // SetDefault was not called here, so "start" must survive, while the button's own hint works as
  // before.
  EXPECT_EQ(w.PointAtBackground(), "start");
  EXPECT_EQ(w.PointAt(w.inFrame), "button");
}

}  // namespace
