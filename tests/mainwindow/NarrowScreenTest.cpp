// The main window on a screen narrower and lower than its panels: a
// 1 280 x 800 screen at scale 2, 640 x 400 pixels. The process starts on
// that screen whatever platform it was given.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>

#include "ButtonReach.h"
#include "HHStatusFixture.h"
#include "TextFit.h"
#include "forms/Forms.h"
#include "forms/MainWidgets.h"
#include "hhstatus/HHButtons.h"
#include "mainwindow/frmMain1.h"

namespace {

const bool onNarrowScreen = [] {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KEM_NARROW_SCREEN);
  return true;
}();

class NarrowScreen : public ShellTest {
 protected:
  void TearDown() override { forms::UnloadAllExcept({}); }
};

TEST_F(NarrowScreen, ThePanelsKeepApartAndEveryControlCanBeReachedByScrolling) {
  ASSERT_TRUE(onNarrowScreen);
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(free.size(), QSize(640, 400));
  AddLinks(FiftyIds());
  frmMain1 w;
  w.PreparePanels();
  w.show();
  QApplication::processEvents();
  basCommon::GetHHBricksStd();
  // Dragged as small as it goes: it stops at the screen's free area.
  SetOuterSize(w, 6000, 4000);
  EXPECT_LE(w.frameGeometry().width(), free.width());
  EXPECT_LE(w.frameGeometry().height(), free.height());
  const QList<QFrame*> panels{w.Frame1, w.Frame2, w.Frame3, w.Frame4};
  for (int i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(panels[i]->objectName().toStdString());
    EXPECT_TRUE(w.client->rect().contains(panels[i]->geometry()));
    for (int j = i + 1; j < panels.size(); ++j) EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry()));
  }
  EXPECT_EQ(OverlappingTexts(&w).join("; ").toStdString(), "");
  EXPECT_EQ(CoveredTexts(&w).join("; ").toStdString(), "");
  // Whatever the operator clicks on the panels can be scrolled to and hit.
  int checked = 0;
  for (QWidget* c : w.client->findChildren<QWidget*>()) {
    const bool clickable = qobject_cast<Hotspot*>(c) || qobject_cast<QAbstractButton*>(c) ||
                           qobject_cast<QTableWidget*>(c);
    if (!clickable || c->objectName().isEmpty() || !c->isVisibleTo(&w) || !c->isEnabled()) continue;
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_TRUE(Reachable(&w, c));
    ++checked;
  }
  EXPECT_GT(checked, 50);  // the fifty handhelds among them
}

}  // namespace
