#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <QPushButton>
#include <QTimer>

#include "KeyPress.h"
#include "ProgramFolder.h"
#include "Waits.h"
#include "platform/HelpEngine.h"
#include "platform/HelpWindow.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "forms/Forms.h"
#include "forms/HTMLHelp.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"
#include "forms/frmMessage.h"

namespace {

struct Layout {
  int yesLeft, noLeft, helpLeft, buttonsTop, labelHeight, boxHeight;
  bool helpVisible;
  QString helpText;
  bool painted;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other suites of this process register stand-ins under this name.
    forms::Register<frmMessage>();
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    basCommon::ResetHelpViewer();
    // Other tests of this program put their own window under the name.
    forms::Register<frmMessage>();
    basCommon::LoadTrace();
  }
  void TearDown() override {
    hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
    forms::UnloadAllExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    basCommon::ResetHelpViewer();
  }

  // Asks through the box and, once it is up, runs act on it.
  qint16 Ask(const QString& question, int yes, int no, const QString& topic, std::function<void(frmMessage*)> act) {
    QObject scope;  // the wait ends with the question
    testwait::WhenTrue(&scope, [] { return forms::Find<frmMessage>() && forms::Find<frmMessage>()->isVisible(); },
                       [act] { act(forms::Find<frmMessage>()); });
    return basCommon::MessageFormAsk(question, yes, no, topic);
  }

  static Layout Read(frmMessage* m) {
    return {screen::LeftOf(m->cmdYes), screen::LeftOf(m->cmdNo),  screen::LeftOf(m->cmdHelp),
            screen::TopOf(m->cmdYes),  screen::HeightOf(m->lblMessage), m->Height(),
            !m->cmdHelp->isHidden(),   m->cmdHelp->text(), m->cmdHelp->property("kem_face").isValid()};
  }

  ProgramFolder pf;
  vbmsg::ScopedResponder box;  // no message box may wait for a click
};

TEST_F(MessageBoxTest, ButtonsAndHeightFollowTheQuestion) {
  const int line = screen::ToTwips(QFontMetrics(frmMessage().font()).height());
  struct Case {
    QString question;
    QString topic;
    int lines;
  };
  const Case cases[] = {
      {"Do you want to continue?", "Quality_Check_.htm", 1},
      {"Do you want to continue?", "", 1},
      {"First.\r\n\r\nSecond.\nThird.", "Update_Hotsync_Users.htm", 4},
  };
  for (const Case& c : cases) {
    Layout l{};
    Ask(c.question, 137, 138, c.topic, [&](frmMessage* m) {
      l = Read(m);
      m->cmdYes->click();
    });
    SCOPED_TRACE(c.question.toStdString() + " / " + c.topic.toStdString());
    EXPECT_EQ(l.labelHeight, c.lines * line + 600);
    EXPECT_EQ(l.buttonsTop, 300 + l.labelHeight + 240);
    EXPECT_EQ(l.boxHeight, l.buttonsTop + 315 + 720);
    EXPECT_EQ(l.helpVisible, !c.topic.isEmpty());
    if (l.helpVisible) {
      EXPECT_EQ(l.yesLeft, 2820);
      EXPECT_EQ(l.noLeft, 4020);
      EXPECT_EQ(l.helpLeft, 5220);
      EXPECT_EQ(l.helpText, "");  // the caption went onto the painted face
      EXPECT_TRUE(l.painted);
    } else {
      EXPECT_EQ(l.yesLeft, 9120 / 2 - 1095 - 60);
      EXPECT_EQ(l.noLeft, 9120 / 2 + 60);
      EXPECT_EQ(l.noLeft - (l.yesLeft + 1095), 120);
    }
  }
  const QString log = QString::fromLatin1(ReadAll(pf.file("Events.log")));
  EXPECT_TRUE(log.startsWith("frmMessage:cmdYes_Click\r\nbasCommon:SetButtonBackgroundGenLeft\r\n"
                             "frmMessage:Form_GotFocus\r\nfrmMessage:Form_Load\r\n"))
      << log.left(200).toStdString();
}

TEST_F(MessageBoxTest, AnswersByButtonAndCaption) {
  struct Case {
    int yesId, noId;
    const char* press;
    qint16 want;
  };
  const Case cases[] = {
      {137, 138, "cmdYes", -1}, {137, 138, "cmdNo", 0}, {139, 140, "cmdYes", -1},
      {139, 140, "cmdNo", 0},   {137, 139, "cmdNo", -1},  // a No button captioned "Ok" means go ahead
  };
  for (const Case& c : cases) {
    forms::State().MsgAnswerYes = !c.want;
    const qint16 got = Ask("Sure?", c.yesId, c.noId, "", [&](frmMessage* m) {
      m->findChild<QPushButton*>(QString::fromLatin1(c.press))->click();
    });
    EXPECT_EQ(got, c.want) << c.yesId << "/" << c.noId << " " << c.press;
    EXPECT_FALSE(forms::IsLoaded("frmMessage"));
  }
}

TEST_F(MessageBoxTest, ABoxClosedWithoutAButtonAnswersNo) {
  forms::State().MsgAnswerYes = true;  // an earlier Yes
  const qint16 got = Ask("Sure?", 137, 138, "", [](frmMessage* m) {
    QCloseEvent e;
    QApplication::sendEvent(m, &e);
  });
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(forms::IsLoaded("frmMessage"));
}

// The two questions that carry a Help button, as the Quality Check and
// Update PC Hotsync Users ask them: the box belongs to the window that asks
// (above it, not above every other window), F1 opens its topic while it
// waits, and Escape answers as its No or Cancel button does, after an
// earlier Yes too.
TEST_F(MessageBoxTest, TheQuestionsWithHelpGoWithTheirWindowAndTakeF1AndEscape) {
  ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.chm", pf.file("Plovix_Help.chm")));
  QWidget asker;
  asker.setWindowTitle("asker");
  asker.show();
  asker.activateWindow();
  ASSERT_TRUE(testwait::Until([&] { return QApplication::activeWindow() == &asker; }));
  const struct {
    int yesId, noId;
    const char* topic;
  } cases[] = {{137, 138, "Quality_Check_.htm"}, {139, 140, "Update_Hotsync_Users.htm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    forms::State().MsgAnswerYes = true;  // an earlier Yes
    bool onTop = true, belongs = false, stayed = false, escapeClosed = false;
    QString shown;
    QObject scope;
    testwait::WhenTrue(&scope, [] { return forms::Find<frmMessage>() && forms::Find<frmMessage>()->isVisible(); },
                       [&] {
                         frmMessage* m = forms::Find<frmMessage>();
                         onTop = winapi::IsTopmost(winapi::HandleOf(m)) ||
                                 m->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
                         belongs = m->windowHandle()->transientParent() == asker.windowHandle();
                         QWidget* focus = m->focusWidget() ? m->focusWidget() : m;
                         PressKey(focus, Qt::Key_F1);
                         for (QWidget* w : QApplication::topLevelWidgets())
                           if (auto* h = qobject_cast<hh::HelpWindow*>(w); h && h->isVisible())
                             shown = h->CurrentTopic();
                         stayed = forms::IsLoaded("frmMessage");
                         PressKey(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
                         escapeClosed = !forms::IsLoaded("frmMessage");
                         if (!escapeClosed) m->cmdNo->click();  // the box must not stay up for ever
                       });
    EXPECT_EQ(basCommon::MessageFormAsk("Go on?", c.yesId, c.noId, QLatin1String(c.topic), &asker), 0);
    EXPECT_FALSE(onTop);
    EXPECT_TRUE(belongs);
    EXPECT_EQ(shown, QLatin1String(c.topic));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(escapeClosed);
    hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
  }
}

TEST_F(MessageBoxTest, HelpButtonOpensTheTopicOrActsAsCancel) {
  // Without a topic the Help button cancels.
  forms::State().MsgAnswerYes = true;
  EXPECT_EQ(Ask("Sure?", 137, 138, "", [](frmMessage* m) {
              m->cmdHelp->show();
              m->cmdHelp->click();
            }),
            0);

  ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.chm", pf.file("Plovix_Help.chm")));
  QString shown;
  bool stayed = false, onTop = true;
  const qint16 got = Ask("Check all?", 137, 138, "Quality_Check_.htm", [&](frmMessage* m) {
    m->cmdHelp->click();
    stayed = forms::IsLoaded("frmMessage");
    onTop = winapi::IsTopmost(winapi::HandleOf(m));
    if (auto* w = qobject_cast<hh::HelpWindow*>(winapi::WidgetOf(basCommon::HelpViewer().HHWndHandle())))
      shown = w->isVisible() ? w->CurrentTopic() : QString();
    m->cmdNo->click();
  });
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(onTop);
  EXPECT_EQ(shown, "Quality_Check_.htm");
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(box.calls().isEmpty()) << box.prompts().join("|").toStdString();
}

TEST_F(MessageBoxTest, AHelpButtonWithAnotherCaptionKeepsItAndGetsNoIcon) {
  frmMessage* m = forms::Load<frmMessage>();
  m->lblMessage->setText("x");
  m->cmdHelp->setText("More");
  bool painted = true;
  QString text;
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    painted = m->cmdHelp->property("kem_face").isValid();
    text = m->cmdHelp->text();
    m->cmdYes->click();
  });
  m->Show(Form::Modal);
  EXPECT_EQ(text, "More");
  EXPECT_FALSE(painted);
}

TEST_F(MessageBoxTest, AWindowsHelpButtonOpensItsTopic) {
  ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.chm", pf.file("Plovix_Help.chm")));
  Form f(QStringLiteral("frmFindNotes"));
  auto* cmdHelp = new QPushButton("Help", &f);
  screen::Place(cmdHelp, 10740, 7620, 975, 375);
  f.SetHelpButton(cmdHelp, "Notes.htm");
  f.SetHelpButton(cmdHelp, "Notes.htm");  // painted again, still one click handler
  EXPECT_EQ(cmdHelp->text(), "");
  EXPECT_TRUE(cmdHelp->property("kem_face").isValid());
  cmdHelp->click();
  auto* w = qobject_cast<hh::HelpWindow*>(winapi::WidgetOf(basCommon::HelpViewer().HHWndHandle()));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CurrentTopic(), "Notes.htm");
  f.SetHelpTopic(cmdHelp, "Payments.htm");
  cmdHelp->click();
  EXPECT_EQ(w->CurrentTopic(), "Payments.htm");
  EXPECT_TRUE(box.calls().isEmpty());
}

}  // namespace

// The message box on the screen, if one is.
static QMessageBox* ShownBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
  return nullptr;
}

// The system box belongs to the window that shows it: its transient parent
// is that window, and it has no minimise button of its own, so that it
// cannot be minimised apart from the window and leave the program blocked
// with nothing on the screen.
TEST(SystemBoxOwner, TheBoxBelongsToTheWindowThatAsksAndCannotBeMinimisedAlone) {
  QWidget asker;
  asker.setWindowTitle(QStringLiteral("asker"));
  asker.resize(300, 200);
  asker.show();
  asker.activateWindow();
  QWidget* owner = vbmsg::BoxOwner();
  ASSERT_EQ(owner, &asker);
  QObject scope;
  QWindow* parent = nullptr;
  Qt::WindowFlags flags;
  testwait::WhenThere<QMessageBox>(
      &scope,
      ShownBox,
      [&](QMessageBox* b) {
        parent = b->windowHandle() ? b->windowHandle()->transientParent() : nullptr;
        flags = b->windowHandle() ? b->windowHandle()->flags() : b->windowFlags();
        b->button(QMessageBox::Ok)->click();
      });
  EXPECT_EQ(vbmsg::MsgBox(QStringLiteral("Question"), vbmsg::vbOKOnly, QStringLiteral("Title")), vbmsg::vbOK);
  EXPECT_EQ(parent, asker.windowHandle());
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  // No active window: the newest shown window owns it.
  QWidget later;
  later.show();
  QApplication::setActiveWindow(nullptr);
  if (!QApplication::activeWindow()) {
    EXPECT_EQ(vbmsg::BoxOwner(), &later);
  }
}

// Before any window is on the screen (the start) the box has no window to
// go with: it is a plain window with its own entry in the window list, so
// that minimised it can be found again, not a dialog of the window
// system's hidden leader.
TEST(SystemBoxOwner, ABoxBeforeAnyWindowStandsAlone) {
  ASSERT_EQ(vbmsg::BoxOwner(), nullptr);
  QObject scope;
  Qt::WindowType type = Qt::Widget;
  QWindow* parent = nullptr;
  testwait::WhenThere<QMessageBox>(
      &scope,
      ShownBox,
      [&](QMessageBox* b) {
        type = b->windowHandle()->type();
        parent = b->windowHandle()->transientParent();
        b->button(QMessageBox::Ok)->click();
      });
  EXPECT_EQ(vbmsg::MsgBox(QStringLiteral("Starting"), vbmsg::vbOKOnly, QStringLiteral("Title")), vbmsg::vbOK);
  EXPECT_EQ(type, Qt::Window);
  EXPECT_EQ(parent, nullptr);
}
