// F1 and Escape in every window of the program, as a desktop operator
// expects them: F1 opens the window's help topic in the help window, and
// Escape there closes the help window again; Escape in a window closes it
// (a question answers No or Cancel).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPointer>

#include "KeyPress.h"
#include "ProgramWindowsFixture.h"
#include "forms/HTMLHelp.h"
#include "platform/HelpEngine.h"
#include "platform/HelpWindow.h"

namespace {

// The windows shown only while a piece of work runs, which close
// themselves when it is done: Escape must not break the work, and F1 has
// no page of its own there.
const char* const kWorkWindow = "shows while its work runs and closes itself when the work is done";

// Windows where F1 opens no help topic, each with its reason.
const QMap<QString, const char*> kNoHelpTopic = {
    {"frmMain1", "F1 shows the popup help of the control in focus (the main window's own test)"},
    {"frmMainSync", "the HotSync engine's window works unseen: the operator never meets it"},
    {"frmMessage", "the question box's Help button and topic come with the question asked: F1 is tried on the "
                   "boxes that carry one (MessageBoxTest)"},
    {"frmAppend", kWorkWindow},
    {"frmAppendAudit", kWorkWindow},
    {"frmAppendIndex", kWorkWindow},
    {"frmCopyDBF", kWorkWindow},
    {"frmProgress", kWorkWindow},
};

// Windows that Escape does not close, each with its reason.
const QMap<QString, const char*> kStaysOnEscape = {
    {"frmMain1", "closing the main window ends the program: it has its close box and File, Exit for that"},
    {"frmMainSync", "the HotSync engine's window works unseen: the operator never meets it"},
    {"frmAppend", kWorkWindow},
    {"frmAppendAudit", kWorkWindow},
    {"frmAppendIndex", kWorkWindow},
    {"frmCopyDBF", kWorkWindow},
    {"frmProgress", kWorkWindow},
};

hh::HelpWindow* ShownHelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<hh::HelpWindow*>(w); h && h->isVisible()) return h;
  return nullptr;
}

class ProgramWindowKeys : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.chm", pf.file("Plovix_Help.chm")));
  }
  void TearDown() override {
    hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
    ProgramWindows::TearDown();
    basCommon::ResetHelpViewer();
  }
  static void Press(QWidget* window, int key) {
    PressKey(window->focusWidget() ? window->focusWidget() : window, key);
  }
};

TEST_F(ProgramWindowKeys, F1OpensEveryWindowsHelpTopicAndEscapeClosesTheHelpWindow) {
  ASSERT_NE(Start(), nullptr);
  for (const QString& name : forms::RegisteredNames()) {
    if (kNoHelpTopic.contains(name)) continue;
    SCOPED_TRACE(name.toStdString());
    QPointer<Form> f = LoadAndShow(name);
    if (!f) continue;  // unloaded itself while loading
    Press(f, Qt::Key_F1);
    hh::HelpWindow* help = ShownHelpWindow();
    EXPECT_NE(help, nullptr) << "F1 opened no help";
    if (help) {
      EXPECT_NE(help->CurrentTopic(), "") << "F1 opened the help on no topic";
      Press(help, Qt::Key_Escape);
      EXPECT_EQ(ShownHelpWindow(), nullptr) << "Escape left the help window open";
      hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
    }
    if (f && !StaysLoaded(name) && forms::IsLoaded(name)) forms::Unload(name);
  }
  EXPECT_TRUE(box.calls().isEmpty()) << box.prompts().join("|").toStdString();
}

TEST_F(ProgramWindowKeys, EscapeClosesEveryWindow) {
  ASSERT_NE(Start(), nullptr);
  for (const QString& name : forms::RegisteredNames()) {
    if (kStaysOnEscape.contains(name)) continue;
    SCOPED_TRACE(name.toStdString());
    QPointer<Form> f = LoadAndShow(name);
    if (!f) continue;  // unloaded itself while loading
    Press(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!f || !forms::IsLoaded(name) || !f->isVisible()) << "Escape left it open";
    if (f && !StaysLoaded(name) && forms::IsLoaded(name)) forms::Unload(name);
  }
}

}  // namespace
