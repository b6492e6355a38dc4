// The main window on a screen lower than its minimum size: a 1 920 x 1 080
// screen at scale 2, 960 x 540 pixels. The process starts on that screen
// whatever platform it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "ButtonReach.h"
#include "ShellFixture.h"
#include "forms/Forms.h"
#include "mainwindow/frmMain1.h"
#include "shell/HHButtons.h"

namespace {

const bool onLowScreen = [] {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KEM_LOW_SCREEN);
  return true;
}();

int Px(double twips) { return qRound(twips / 15.0); }

// Sets the outer size in twips, frame included, as a drag would.
void SetOuterSize(QWidget& w, int width, int height) {
  const QSize frame = w.frameGeometry().size() - w.size();
  w.resize(Px(width) - frame.width(), Px(height) - frame.height());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class LowScreen : public ShellTest {
 protected:
  void TearDown() override { forms::UnloadAllExcept({}); }
};

TEST_F(LowScreen, TheMainWindowFitsTheScreenAndEveryHandheldStaysReachable) {
  ASSERT_TRUE(onLowScreen);
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(free.size(), QSize(960, 540));
  AddLinks(FiftyIds());
  frmMain1 w;
  w.show();
  QApplication::processEvents();
  basCommon::GetHHBricksStd();
  EXPECT_LE(w.frameGeometry().height(), free.height());
  // Dragged as small as it goes: it stops at the screen, not above it.
  SetOuterSize(w, 11000, 7000);
  EXPECT_EQ(w.OuterHeight(), 15 * free.height());
  EXPECT_EQ(w.OuterWidth(), 12000);
  EXPECT_LE(w.frameGeometry().height(), free.height());
  // The panels lie apart and inside the client.
  const QList<QFrame*> panels{w.Frame1, w.Frame2, w.Frame3, w.Frame4};
  for (int i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(panels[i]->objectName().toStdString());
    EXPECT_TRUE(w.client->rect().contains(panels[i]->geometry()));
    for (int j = i + 1; j < panels.size(); ++j) EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry()));
    EXPECT_TRUE(panels[i]->rect().contains(panels[i]->childrenRect()));
  }
  // Every handheld can still be brought into view and clicked, with Reset
  // and PC Totals clear of the buttons.
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = w.cmdHHHSIDStd->Element(i);
    EXPECT_EQ(WhatAClickReaches(&w, b), b);
    EXPECT_TRUE(Uncovered(&w, w.cmdReset));
    EXPECT_TRUE(Uncovered(&w, w.cmdPCTotals));
  }
}

}  // namespace
