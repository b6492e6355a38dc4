/*
 * Checks the conversion of rich text to HTML, then the window that shows updatereadme.RTF from the
 * program's folder and takes the operator's answer. The answer is left in
 * mainwindow::State().UpdateMsgCancel, which outlasts the window, so a test must know the flag's
 * value before it loads one. The fixture records the help calls through a hook instead of opening
 * any help.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "ProgramFolder.h"
#include "runtime/ResStrings.h"
#include "mainwindow/MainHelp.h"
#include "runtime/RichText.h"
#include "mainwindow/frmUpdateMsg.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/Trace.h"

using namespace basCommon;

TEST(RichText, ReadsTextStylesAndCharactersAndPassesOverTables) {
  struct Case {
    QByteArray rtf;
    QString html;
  };
  const QList<Case> cases = {
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 Hello\\par World}",
       "Hello<br>World"},
      {"{\\rtf1 a \\b bold\\b0  c {\\i it} d}", "a <b>bold</b> c <i>it</i> d"},
      {"{\\rtf1 caf\\'e9 \\u8364?, 1 < 2 \\{x\\}}", QString::fromUtf8("café €, 1 &lt; 2 {x}")},
      {"{\\rtf1 {\\*\\generator Writer;}x\\tab y}", "x&nbsp;&nbsp;&nbsp;&nbsp;y"},
  };
  for (const Case& c : cases) {
    QString html;
    ASSERT_TRUE(richtext::RtfToHtml(c.rtf, &html)) << c.rtf.toStdString();
    EXPECT_EQ(html, c.html) << c.rtf.toStdString();
  }
  // No rich text header, groups left open, an escape that is not hexadecimal, and nothing at all.
  // Each has to fail without touching the caller's string.
  for (const QByteArray& bad : {QByteArray("plain text"), QByteArray("{\\rtf1 cut {\\b off"),
                               QByteArray("{\\rtf1 bad \\'zz}"), QByteArray()}) {
    QString html = "kept";
    EXPECT_FALSE(richtext::RtfToHtml(bad, &html)) << bad.toStdString();
    EXPECT_EQ(html, "kept");
  }
}

class UpdateMsgTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  QStringList help;
  void SetUp() override {
    ResetTrace();
    mainhelp::SetHook([this](const QString& call, const QString& topic) { help << call + ":" + topic; });
  }
  // The hook holds this fixture's pointer, so it must be gone before the fixture is.
  void TearDown() override { mainhelp::SetHook({}); }
  void WriteReadMe(const QByteArray& bytes) { WriteAll(storage::Folders().AppPath + "updatereadme.RTF", bytes); }
};

TEST_F(UpdateMsgTest, AReadMeThatCannotBeShownCountsAsCancel) {
  // The empty entry writes no file, so the first pass has no read-me at all and the second has one
  // that is not rich text.
  for (const QByteArray& content : {QByteArray(), QByteArray("not rich text")}) {
    if (!content.isEmpty()) WriteReadMe(content);
    // Reset in each pass, so that the true below can come only from this load.
    mainwindow::State().UpdateMsgCancel = false;
    EXPECT_EQ(forms::Load<frmUpdateMsg>(), nullptr);
    EXPECT_FALSE(forms::IsLoaded(frmUpdateMsg::kName));
    EXPECT_TRUE(mainwindow::State().UpdateMsgCancel);
  }
}

TEST_F(UpdateMsgTest, ShowsTheReadMeAndAnswersByItsButtons) {
  WriteReadMe("{\\rtf1 Version \\b 2\\b0  is here.}");
  frmUpdateMsg* w = forms::Load<frmUpdateMsg>();
  ASSERT_NE(w, nullptr);
  // The newest trace entry is at 0, so Form_Load, one step older, is at 1.
  EXPECT_EQ(TraceRing[1], "frmUpdateMsg:Form_Load");
  EXPECT_EQ(TraceRing[0], "basCommon:SetButtonBackgroundGenLeft");  // the Help face
  EXPECT_EQ(w->cmdHelp->text(), "");
  EXPECT_FALSE(w->imgHelp->pixmap().isNull());
  EXPECT_EQ(w->windowTitle(), LoadResString(39001));
  EXPECT_EQ(w->cmdOK->text(), LoadResString(39002));
  EXPECT_EQ(w->cmdCancel->text(), LoadResString(39003));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->RTB1->toPlainText(), "Version 2 is here.");

  w->cmdHelp->click();
  EXPECT_EQ(help, (QStringList{"contents:", "topic:SOFTWARE_UPDATES.htm"}));
  EXPECT_TRUE(forms::IsLoaded(frmUpdateMsg::kName));

  // Begins the wait that a caller of this window would be in; the answer has to leave
  // ChildFormOpen false, or that caller would go on waiting.
  forms::BeginChildWait();
  w->cmdCancel->click();
  EXPECT_TRUE(mainwindow::State().UpdateMsgCancel);
  EXPECT_FALSE(forms::State().ChildFormOpen);
  EXPECT_FALSE(forms::IsLoaded(frmUpdateMsg::kName));

  // Continue keeps an earlier answer.
  forms::Load<frmUpdateMsg>()->cmdOK->click();
  EXPECT_EQ(TraceRing[0], "frmUpdateMsg:cmdOK_Click");
  EXPECT_FALSE(forms::IsLoaded(frmUpdateMsg::kName));
  EXPECT_TRUE(mainwindow::State().UpdateMsgCancel);
}
