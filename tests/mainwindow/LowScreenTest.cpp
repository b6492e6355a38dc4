// The main window, the install window and the question of Update PC Hotsync
// Users on a screen lower than they are: a 1 920 x 1 080 screen at scale 2,
// 960 x 540 pixels. The process starts on that screen whatever platform it
// was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <functional>

#include "ButtonReach.h"
#include "HHStatusFixture.h"
#include "TextFit.h"
#include "Waits.h"
#include "forms/Forms.h"
#include "forms/frmMessage.h"
#include "mainwindow/ConduitRegistration.h"
#include "platform/NCMetrics.h"
#include "runtime/Registry.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheld/frmHHInstall.h"
#include "mainwindow/frmMain1.h"
#include "hhstatus/HHButtons.h"

namespace {

const bool onLowScreen = [] {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KEM_LOW_SCREEN);
  return true;
}();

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

// The install window keeps every control in sight without scrolling: the
// frames give up the room they keep beyond their controls, so that the
// window and a title bar of the desktop's height fit the screen. So it is
// idle, waiting for the HotSync and while it runs.
TEST_F(LowScreen, TheInstallWindowFitsTheScreenWithEveryControlInSight) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  AddLinks(FiftyIds());
  auto* w = forms::Load<frmHHInstall>();
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::processEvents();
  EXPECT_TRUE(OnItsScreen(w)) << w->frameGeometry().x() << "," << w->frameGeometry().y();
  EXPECT_LE(w->height() + ncm::FramePixels().height(), free.height());
  // The frames lie side by side and apart, inside the client.
  const QList<QFrame*> frames{w->fr1, w->fr2, w->fr3, w->fr4};
  for (int i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(w->rect().contains(QRect(frames[i]->mapTo(w, QPoint(0, 0)), frames[i]->size()))) << i;
    for (int j = i + 1; j < frames.size(); ++j)
      EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry())) << i << " " << j;
  }
  const std::function<void()> states[] = {[] {}, [w] { w->SetActive(); }, [w] {
                                            w->HSUserName = "Sales 50";
                                            w->SetActiveSync();
                                          }};
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state);
    states[state]();
    QApplication::processEvents();
    EXPECT_EQ(UnreachedControls(w).join("; ").toStdString(), "");
    EXPECT_EQ(CutTexts(w).join("; ").toStdString(), "");
    EXPECT_EQ(LayoutFaultsOnEveryPage(w).join("; ").toStdString(), "");
    for (QFrame* f : frames)
      for (QWidget* c : f->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c->isVisibleTo(w)) {
          EXPECT_TRUE(f->rect().contains(c->geometry())) << c->objectName().toStdString();
        }
      }
  }
  w->SetInactive();
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Reachable(w, w->cmdHHHSID->Element(i)));
  }
}

// The question of Update PC Hotsync Users, whose first paragraph wraps over
// several lines: every line shows whole above the buttons, which a click
// reaches.
TEST_F(LowScreen, TheUpdateQuestionShowsEveryLineWhole) {
  const QString palm = pf.path() + "Palm";
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
  handheldsim::HotSyncUser user;
  QString error;
  ASSERT_TRUE(handheldsim::AddUser(palm, "Bob", &user, &error)) << error.toStdString();
  QObject waits;
  QString cut = "not asked", unreached;
  bool onScreen = false;
  testwait::WhenThere<frmMessage>(
      &waits,
      [] {
        frmMessage* box = forms::Find<frmMessage>();
        return box && box->isVisible() ? box : nullptr;
      },
      [&](frmMessage* box) {
        QApplication::processEvents();
        cut = CutTexts(box).join("; ");
        unreached = UnreachedControls(box).join("; ");
        onScreen = OnItsScreen(box);
        box->cmdNo->click();
      });
  basCommon::UpdateHotSyncRegistration(nullptr);
  EXPECT_EQ(cut.toStdString(), "");
  EXPECT_EQ(unreached.toStdString(), "");
  EXPECT_TRUE(onScreen);
}

}  // namespace
