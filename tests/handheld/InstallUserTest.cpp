// An installation waits for the HotSync of the user chosen in the window:
// HotSync Manager shows the wait, and another user's HotSync neither
// records the install nor passes unsaid.
#include <QLabel>
#include <QPushButton>

#include "HandheldFixture.h"
#include "handheld/HandheldWindows.h"
#include "handheld/frmHHInstall.h"
#include "hotsync/HotSyncState.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "hhstatus/InstallStatus.h"

namespace {

// Read from the shared HotSync state, so a press can be held back until the install has begun to
// wait.
bool Waiting() { return hotsync::State().InstallWaiting; }
// This wait is asked of the manager instead of the shared state; the program-only install below is
// pressed on it.
bool FlushWaits() { return handheldsim::Manager::Instance().FlushWaiting(); }

class InstallUser : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    RegisterHandheldWindows();
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Other"), &other, &error)) << error.toStdString();
  }
  // Looks only in the folder of sales1, so files queued for Other would not show here.
  QStringList InstallQueue() const { return QDir(handheldsim::InstallDir(palm, sales1)).entryList(QDir::Files); }
  // Gives the kind of the first recorded install, or an empty string when none is recorded.
  QString Kind() const {
    QList<basCommon::InstallEntry> e;
    basCommon::ReadInstallStore(&e);
    return e.isEmpty() ? QString() : e[0].kind;
  }
  // How HotSync Manager's window looks while the install waits.
  struct Look {
    bool minimised = true;
    QString waitLine, focused;
  };
  // Without a window the defaults stand: minimised, with no wait line and no focus.
  static Look Manager() {
    Look l;
    QWidget* w = handheldsim::Manager::Instance().Window();
    if (!w) return l;
    l.minimised = w->isMinimized();
    if (auto* wait = w->findChild<QLabel*>(QStringLiteral("lblWait"))) l.waitLine = wait->text();
    if (QWidget* f = w->focusWidget()) l.focused = f->objectName();
    return l;
  }
  handheldsim::HotSyncUser other;
};

TEST_F(InstallUser, ADemonstrationWaitsOnPastAnotherUsersHotSyncAndTheManagerShowsTheWait) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  ASSERT_NE(handheldsim::Manager::Instance().Window(), nullptr);
  // Minimised beforehand, so that a window found open during the wait was brought up by the
  // install, and the last check can see it go back.
  handheldsim::Manager::Instance().Window()->showMinimized();
  QList<Look> looks;
  QStringList queuedAfterOther;
  // The presses are set up before the click, since the checks right after it need both to have
  // happened. Each condition also takes its snapshot just before it returns true.
  PressInTurn({{[&] {
                 if (!Waiting()) return false;
                 looks << Manager();
                 return true;
               },
                QStringLiteral("Other"), {}},
               {[&] {
                 // Waiting alone already held before the first press; a message answered as well
                 // shows that Other's HotSync has been dealt with.
                 if (!Waiting() || answers.calls().isEmpty()) return false;
                 queuedAfterOther = InstallQueue();
                 EXPECT_FALSE(f->lblInstallMsg->isHidden());  // waiting, not synchronising
                 EXPECT_TRUE(f->lblSyncMsg->isHidden());
                 looks << Manager();
                 return true;
               },
                sales1.name, {}}});
  f->cmdDemo->click();
  ASSERT_EQ(pressedCount, 2);
  EXPECT_EQ(answers.prompts(), QStringList{LoadResString(26081).arg(sales1.name, "Other")});
  EXPECT_EQ(queuedAfterOther.size(), 47);  // still waiting for Sales 1
  EXPECT_TRUE(InstallQueue().isEmpty());
  EXPECT_EQ(Kind(), QStringLiteral("Demo Company"));
  // Without this count an empty list would let the loop below pass unchecked.
  ASSERT_EQ(looks.size(), 2);
  for (const Look& l : looks) {
    EXPECT_FALSE(l.minimised);
    EXPECT_EQ(l.waitLine, "Waiting for a HotSync: Synchronizing KEM Plovix data...");
    // The focus stays on the button of sales1 in both looks, also after Other's HotSync.
    EXPECT_EQ(l.focused, QStringLiteral("cmdHotSync%1").arg(sales1.id));
  }
  EXPECT_TRUE(Manager().minimised);  // back as it was once nothing waits
}

TEST_F(InstallUser, AProgramOnlyInstallRefusedForAnotherUsersHotSyncSaysSo) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  PressInTurn({{FlushWaits, QStringLiteral("Other"), {}}});
  f->cmdProgram->click();
  ASSERT_EQ(pressedCount, 1);
  EXPECT_EQ(answers.prompts(), QStringList{LoadResString(26051).arg(sales1.name)});
  EXPECT_TRUE(InstallQueue().isEmpty());
  EXPECT_TRUE(Kind().isEmpty());
  // Here the refusal ends the wait, while the demonstration install above waits on for its own
  // user.
  EXPECT_FALSE(hotsync::State().InstallWaiting);
}

}  // namespace
