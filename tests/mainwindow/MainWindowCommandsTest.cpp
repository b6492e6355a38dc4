#include <QKeyEvent>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ProgramFolder.h"
#include "TargetStandIns.h"
#include "Waits.h"
#include "platform/HelpEngine.h"
#include "platform/HelpWindow.h"
#include "platform/Keyboard.h"
#include "platform/MsgBox.h"
#include "runtime/Registry.h"
#include "runtime/ResStrings.h"
#include "mainwindow/MainCommands.h"
#include "forms/MainWidgets.h"
#include "mainwindow/frmMain1.h"
#include "forms/Forms.h"
#include "forms/HTMLHelp.h"
#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {

class MainWindowCommands : public ::testing::Test {
 protected:
  // Declared before the window, so the folder is there when the window is built and still there
  // when it is destroyed.
  ProgramFolder pf;
  frmMain1 w;
  void SetUp() override {
    RegisterTargetStandIns();
    w.PreparePanels();
    w.show();
    QApplication::processEvents();
  }
  // The window is a member and still alive here. Objects given to deleteLater would wait for an
  // event loop, so their deletion is forced before the help viewer is reset.
  void TearDown() override {
    forms::UnloadAllExcept({});
    hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetHelpViewer();
  }
  // Void because ASSERT needs it; a failed copy ends only this function and the calling test goes
  // on.
  void InstallHelp() {
    for (const char* f : {"Plovix_Help.chm", "Plovix_Help.txt"})
      ASSERT_TRUE(QFile::copy(BuildAppDir() + "/" + f, pf.file(f)));
  }
  // Null when the viewer's handle leads to no HelpWindow, which is why the tests assert it before
  // asking for a topic.
  static hh::HelpWindow* HelpShown() {
    return qobject_cast<hh::HelpWindow*>(winapi::WidgetOf(HelpViewer().HHWndHandle()));
  }
  // The loaded forms without frmMainSync, so that what is left can be compared with the one form
  // an entry should open.
  static QStringList Others() {
    QStringList l = forms::LoadedNames();
    l.removeAll(QStringLiteral("frmMainSync"));
    return l;
  }
};

TEST_F(MainWindowCommands, EveryMenuEntryOpensItsWindowAndNothingElse) {
  for (const maincmd::MenuTarget& m : maincmd::MenuTargets()) {
    SCOPED_TRACE(m.control.toStdString());
    QAction* a = w.MenuEntry(m.control);
    ASSERT_NE(a, nullptr);
    // Opened before each entry so that there is something to close: the list expected below holds
    // the entry's target alone.
    forms::Show(QStringLiteral("frmConvert"));
    QStringList seen;
    // For these two the trigger does not return until the form is closed, so the list has to be
    // taken, and the form unloaded, from a wait set up beforehand.
    const bool modal = m.control == "mnuMainAbout" || m.control == "mnuViewSign";
    QObject scope;  // the wait ends with this entry
    if (modal) UnloadModalTargetWhenShown(&scope, m.target, &seen, Others);
    a->trigger();
    if (!modal) seen = Others();
    EXPECT_EQ(seen, QStringList{m.target});
    // Leaves nothing open for the next entry; a target still loaded would turn up in its list.
    forms::Unload(m.target);
  }
}

TEST_F(MainWindowCommands, UpdateHotsyncUsersRunsFromTheToolsMenuAsFromItsHotspot) {
  // With an empty path the command ends in message 127, which makes each run of it visible as one
  // prompt.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, ""));
  vbmsg::ScopedResponder box;
  w.MenuEntry("mnuUpdateReg")->trigger();
  EXPECT_EQ(box.prompts(), QStringList{LoadResString(127)});
  emit w.lblUpdateHSUsers->clicked();
  // The responder keeps adding up, so the second way in makes it two equal prompts.
  EXPECT_EQ(box.prompts(), QStringList(2, LoadResString(127)));
}

TEST_F(MainWindowCommands, F1OpensTheHelpContentsAndCountsAsReleasedAfter) {
  InstallHelp();
  vbmsg::ScopedResponder box;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  ASSERT_NE(HelpShown(), nullptr);
  EXPECT_EQ(HelpShown()->CurrentTopic(), "INTRODUCTION.htm");
  // Reads as released although the release event is only sent below: the key table is cleared by
  // opening the help itself.
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), 0);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
  EXPECT_TRUE(box.calls().isEmpty());
}

TEST_F(MainWindowCommands, HelpOpensThroughTheSharedHelpObject) {
  InstallHelp();
  vbmsg::ScopedResponder box;
  w.MenuEntry("mnuHelpContents")->trigger();
  ASSERT_NE(HelpShown(), nullptr);
  EXPECT_EQ(HelpShown()->CurrentTopic(), "INTRODUCTION.htm");
  EXPECT_EQ(HelpViewer().CHMFile, pf.path() + "Plovix_Help.chm");
  // The Tools icon follows the page shown; the help window is reused.
  const struct {
    const char* page;
    const char* topic;
  } pages[] = {{"Tools", "_Tools_.htm"}, {"System Summary", "System_Summary.htm"}, {"QuickStart", "QuickStart.htm"}};
  // The pages are turned until the name matches, so a page name the window does not know would
  // keep the inner loop going for ever.
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    while (w.ToolsPage != p.page) w.lblNext_Click();
    emit w.imgToolsHelp->clicked();
    // Asserted again on each page, as the next line uses the pointer.
    ASSERT_NE(HelpShown(), nullptr);
    EXPECT_EQ(HelpShown()->CurrentTopic(), p.topic);
  }
  emit w.imgHHStatusHelp->clicked();
  EXPECT_EQ(HelpShown()->CurrentTopic(), "Handheld_Status.htm");
  EXPECT_TRUE(box.calls().isEmpty());
  EXPECT_EQ(Others(), QStringList());  // help closes no window and opens no form
}

// Builds the active look by hand, with commands disabled and the Stop button shown, so that each
// check below tests something the click has to undo.
TEST_F(MainWindowCommands, StopReturnsThePanelToItsInactiveLook) {
  storage::State().UploadSelect = true;
  storage::State().UploadSelSettings = "Orders";
  storage::State().RemoteClearSettings = "Stored";  // off: shows no template
  hotsync::State().RemoteSyncActive = true;
  for (const char* m : {"mnuFile", "mnuTools"}) w.MenuEntry(m)->setEnabled(false);
  w.lblUploadBtn->setEnabled(false);
  w.cmdReset->setEnabled(false);
  w.cmdStopRemoteSync->show();
  w.cmdStopRemoteSync->click();
  // Copied from the newest end of the ring. The inactive look is loaded from within the Stop click
  // and traced after it, so it has the lower index, 0 against 1 for instance.
  const QStringList ring(TraceRing.begin(), TraceRing.begin() + 5);
  const auto stop = ring.indexOf("frmMain1:cmdStopRemoteSync_Click");
  ASSERT_GE(stop, 0);
  const auto inactive = ring.indexOf("frmMain1:LoadInactiveRemoteSync");
  // Needed beside the next check: indexOf gives -1 for a missing entry, and -1 would pass as less
  // than stop.
  EXPECT_GE(inactive, 0);
  EXPECT_LT(inactive, stop);  // newest first
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_FALSE(w.cmdStopRemoteSync->isVisible());
  EXPECT_TRUE(w.MenuEntry("mnuFile")->isEnabled());
  EXPECT_TRUE(w.MenuEntry("mnuTools")->isEnabled());
  EXPECT_TRUE(w.lblUploadBtn->isEnabled());
  EXPECT_TRUE(w.cmdReset->isEnabled());
  EXPECT_EQ(w.ToolsPage, "QuickStart");
  EXPECT_FALSE(w.lblDivideBy->isVisible());
  EXPECT_EQ(w.lblULActive->text(), LoadResString(36013));
  EXPECT_EQ(w.lblULTemplate->text(), "Orders");
  EXPECT_EQ(w.lblCLActive->text(), LoadResString(36014));
  EXPECT_EQ(w.lblCLTemplate->text(), "");
  EXPECT_FALSE(w.lblCLActive->isEnabled());
}

// Adds what OnHelp depends on: an installed help file, a known key table, an empty popup record
// and an empty trace. Message boxes are collected for the whole test.
class ContextHelp : public MainWindowCommands {
 protected:
  void SetUp() override {
    MainWindowCommands::SetUp();
    InstallHelp();
    hh::ClearLastPopup();
    const keyboard::KeyState none{};
    keyboard::SetKeyboardState(none);
    // Last, so that nothing traced during the set-up is left in the ring when a test looks at its
    // newest entry.
    ResetTrace();
  }
  void TearDown() override {
    hh::ClearLastPopup();
    MainWindowCommands::TearDown();
  }
  // Replaces the whole key table: a key not named counts as up and not toggled. In each byte 0x80
  // means down and 0x01 toggled, so 0x81 is both.
  static void Press(std::initializer_list<std::pair<int, std::uint8_t>> keys) {
    keyboard::KeyState s{};
    for (const auto& k : keys) s[k.first] = k.second;
    keyboard::SetKeyboardState(s);
  }
  // The marker tells no popup at all from a popup with an empty text.
  static QString PopupText() {
    hh::Popup p;
    return hh::LastPopup(&p) ? p.text : QString("<none>");
  }
  vbmsg::ScopedResponder box;
};

TEST_F(ContextHelp, ControlsShowTheirTopicInASmallPopup) {
  // The tag holds the topic's number as text. An empty tag still gives a popup, with the message
  // in emptyTag.
  forms::SetTag(w.cmdPCTotals, "17043");
  forms::SetTag(w.cmdReset, "");
  auto* other = new QPushButton;  // a control of another loaded window
  forms::Show(QStringLiteral("frmConvert"));
  Form* f = forms::Find(QStringLiteral("frmConvert"));
  ASSERT_NE(f, nullptr);
  // The form owns the button from here on and deletes it with itself.
  other->setParent(f);
  forms::SetTag(other, "17043");
  const QString emptyTag = "HHSubclass message:\nYou need to yell at the Help author for "
                           "not creating a Help topic for this item!";
  const struct {
    QWidget* control;
    bool startsWithTotals;
    QString exact;
  } cases[] = {{w.cmdPCTotals, true, {}}, {w.cmdReset, false, emptyTag}, {other, true, {}},
               {w.lblQB, false, "<none>"}};  // a label has no handle of its own
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    // Without this the popup of the case before could pass for this one's, above all for the
    // label, which must show none.
    hh::ClearLastPopup();
    w.OnHelp(winapi::HandleOf(c.control));
    hh::Popup p;
    if (c.startsWithTotals) {
      ASSERT_TRUE(hh::LastPopup(&p));
      EXPECT_TRUE(p.text.startsWith("Shows the PC totals")) << p.text.toStdString();
      EXPECT_EQ(p.font, "Arial, 8, ascii, ");
      // In HTML Help, -1 stands for the default colour.
      EXPECT_EQ(p.fore, -1);
      EXPECT_EQ(p.back, -1);
      // The main window owns the popup even for the button that sits on the other form.
      EXPECT_EQ(p.owner, winapi::HandleOf(&w));
    } else {
      EXPECT_EQ(PopupText(), c.exact);
    }
  }
  // The last topic shown came from the third case, so the label after it, which gives no popup,
  // has left the number alone.
  EXPECT_EQ(HelpViewer().HHPopupID, 17043);
  EXPECT_EQ(TraceRing[0], "frmMain1:OnHelp");
  EXPECT_EQ(box.prompts(), QStringList());
  for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<hh::HelpWindow*>(t), nullptr);
  w.OnHelp(0);  // no control at all
  EXPECT_EQ(PopupText(), "<none>");
}

TEST_F(ContextHelp, F1HeldOpensTheContentsAndEveryKeyIsReleasedAfter) {
  // F1 down (with or without its toggle); Caps Lock on, another key down.
  for (std::uint8_t f1 : {std::uint8_t(0x80), std::uint8_t(0x81)}) {
    // F1 is down in both rounds and toggled only in the second, so the test has to look at the
    // 0x80 bit and not at the whole value.
    Press({{keyboard::VK_F1, f1}, {keyboard::VK_CAPITAL, 1}, {'A', 0x80}});
    // F1 wins over the control: the contents open and no popup appears.
    w.OnHelp(winapi::HandleOf(w.cmdPCTotals));
    ASSERT_NE(HelpShown(), nullptr);
    EXPECT_EQ(HelpShown()->CurrentTopic(), "INTRODUCTION.htm");
    EXPECT_EQ(PopupText(), "<none>");
    EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), 0);
    // Caps Lock keeps its toggle, 1, while F1 and A go back to 0.
    EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);
    EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_NUMLOCK), 0);
    EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_SCROLL), 0);
    EXPECT_EQ(keyboard::GetKeyState('A'), 0);
  }
  // A lock key held down leaves its entry as the last call set it.
  Press({{keyboard::VK_CAPITAL, 0x80}});
  w.OnHelp(0);
  // The 1 comes from the earlier calls, not from the 0x80 just set, whose toggle bit is clear.
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);
}

TEST_F(ContextHelp, AMissingHelpFileWarnsAndStillReleasesTheKeys) {
  QFile::remove(pf.file("Plovix_Help.chm"));
  // A topic that would give a popup if the file were there, so its absence alone explains the
  // missing popup.
  forms::SetTag(w.cmdPCTotals, "17043");
  Press({{'A', 0x80}});
  w.OnHelp(winapi::HandleOf(w.cmdPCTotals));
  EXPECT_EQ(PopupText(), "<none>");
  // An ASSERT, because the next line takes the first prompt. That one is compared by its ending
  // only, whatever stands before it.
  ASSERT_FALSE(box.prompts().isEmpty());
  EXPECT_TRUE(box.prompts()[0].endsWith(" does not exist.\nPlease make sure the correct path and file name have "
                                        "been specified."));
  EXPECT_EQ(keyboard::GetKeyState('A'), 0);
}


}  // namespace
