// The system information window and the event log viewer driven as the
// operator uses them: mail, print, Program Log.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include "SupportFixture.h"
#include "TextFit.h"
#include "Waits.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "forms/Controls.h"
#include "support/frmAbout.h"
#include "support/frmEventLog.h"

using SupportWindows = SupportFixture;

TEST_F(SupportWindows, SystemInformationIsMailedAsTenLines) {
  auto* about = forms::Load<frmAbout>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->lblKEMVer1->text(), "Version 3.07.b5");
  EXPECT_EQ(about->lblDataOutPath1->text(), storage::Folders().DataOutPath);
  EXPECT_EQ(about->lblPalmDTVer1->text(), "Version ");  // no Palm Desktop here
  {
    // The responder answers the question box for as long as it lives. The block ends the No before
    // the Yes below takes over.
    vbmsg::ScopedResponder no([](const vbmsg::Call&) { return vbmsg::vbNo; });
    about->cmdEMail->click();
    EXPECT_TRUE(links.isEmpty());
    EXPECT_TRUE(hooks.messages.isEmpty());
  }
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  about->cmdEMail->click();
  ASSERT_EQ(links.size(), 1);
  const QUrlQuery query(links[0]);
  EXPECT_EQ(links[0].path(), "support@kemsystems.example");
  EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), "KEM Plovix PC System Information");
  const QStringList body = query.queryItemValue("Body", QUrl::FullyDecoded).split("\r\n");
  // The heading and nine values make ten lines; a line break after the last value would make split
  // return an eleventh, empty one.
  ASSERT_EQ(body.size(), 10);
  EXPECT_EQ(body[0], "KEM Plovix PC System Information:");
  // The labels are padded to 30 columns so that the values line up: \"KEM Version:\" has 12
  // characters and gets 18 blanks.
  EXPECT_EQ(body[1], "KEM Version:" + QString(18, ' ') + "Version 3.07.b5");
  EXPECT_EQ(body[3].left(30), "Operating System Version:     ");
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_EQ(hooks.messages[0], "KEM Plovix PC|" + LoadResString(1028));

  // A desktop without a mail program: no success message.
  mailAccepts = false;
  about->cmdEMail->click();
  // The opener still receives the link, but its false turns the message from 1028 into 1029.
  EXPECT_EQ(hooks.messages.last(), "KEM Plovix PC|" + LoadResString(1029));
}

TEST_F(SupportWindows, SystemInformationPrintsElevenLines) {
  auto* about = forms::Load<frmAbout>();
  about->cmdPrint->click();
  // The printout has the same heading and nine values as the mail, with an empty line between
  // them, which makes eleven.
  ASSERT_EQ(printed.size(), 11);
  EXPECT_EQ(printed[0].text, "KEM Plovix PC System Information");
  EXPECT_EQ(printed[0].family, "Courier New");
  EXPECT_EQ(printed[0].points, 12);
  EXPECT_TRUE(printed[0].bold && printed[0].underline);
  EXPECT_EQ(printed[1].text, "");
  // The loop starts at the empty line, so the change from the heading's font must come before that
  // line and not after it.
  for (int i = 1; i < 11; ++i) EXPECT_TRUE(printed[i].points == 10 && !printed[i].bold && !printed[i].underline);
  EXPECT_EQ(printed[10].text, "DataOut (Export) Path:" + QString(8, ' ') + storage::Folders().DataOutPath);
  EXPECT_EQ(hooks.messages.last(), "KEM Plovix PC|" + LoadResString(1031));

  // The first printout's lines are dropped, so that an empty list below proves the second one
  // printed nothing.
  printed.clear();
  printerPresent = false;
  about->cmdPrint->click();
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(hooks.messages.last(), "KEM Plovix PC|" + LoadResString(1030));
  // A failed printout leaves the window open, so the operator can try again.
  EXPECT_TRUE(about->IsLoaded());
}

// A data folder as deep as a long home folder's: each folder shows whole or
// shortened in its middle (both ends read), its whole path in the tool tip,
// nothing cut; the printout keeps the whole paths.
TEST_F(SupportWindows, LongFolderPathsShowTheirEndsAndPrintWhole) {
  pf.reset();  // the old folder's end resets the folder variables
  // The old folder has to go in a step of its own. A single assignment would build the new folder
  // first and destroy the old one afterwards, which would reset the variables just set.
  pf = std::make_unique<ProgramFolder>(true, 100);
  storage::FolderPaths folders = storage::Folders();
  folders.DBFPath = pf->path() + "DBFFiles/";
  folders.DataInPath = pf->path() + "DataIn/";
  folders.DataOutPath = pf->path() + "DataOut/";
  storage::ReplaceFolders(folders);
  // Without a path this long the labels might show it whole, and the checks on the shortened text
  // would have nothing to look at.
  ASSERT_GE(storage::Folders().DataOutPath.size(), 100);
  auto* about = forms::Load<frmAbout>();
  ASSERT_NE(about, nullptr);
  about->show();
  const QList<QPair<QLabel*, QString>> paths = {{about->lblAppPath1, storage::Folders().AppPath},
                                                {about->lblDBFPath1, storage::Folders().DBFPath},
                                                {about->lblDataInPath1, storage::Folders().DataInPath},
                                                {about->lblDataOutPath1, storage::Folders().DataOutPath}};
  for (const auto& [label, path] : paths) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QString shown = label->text();
    ASSERT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // Section 0 is the text before the ellipsis and section 1 the text after it. Both must be real
    // ends of the path, so a shortening that altered a letter would fail here.
    EXPECT_TRUE(path.startsWith(shown.section(QChar(0x2026), 0, 0)));
    EXPECT_TRUE(path.endsWith(shown.section(QChar(0x2026), 1)));
    // Eight characters are just enough for \"DataOut/\" with its closing slash.
    EXPECT_GE(shown.section(QChar(0x2026), 1).size(), 8);  // the folder's own name reads
    EXPECT_EQ(label->toolTip(), path);
  }
  EXPECT_EQ(CutTexts(about).join("; ").toStdString(), "");
  // Whatever letters the shortened path ends on, it fits its label.
  for (const QChar c : {QChar('W'), QChar('i'), QChar('m'), QChar('/')}) {
    for (int n = 1; n <= 12; ++n) {
      // Wide and narrow letters in twelve lengths move the point where the text is cut, so a fit
      // that is off by a few pixels shows up in one of the 48 cases.
      forms::SetElidedText(about->lblDataOutPath1, storage::Folders().DataOutPath + QString(n, c), Qt::ElideMiddle);
      ASSERT_EQ(CutTexts(about).join("; ").toStdString(), "") << n << " x " << c.toLatin1();
    }
  }
  // The real path goes back into the label before the printout is compared with the folder.
  forms::SetElidedText(about->lblDataOutPath1, storage::Folders().DataOutPath, Qt::ElideMiddle);
  about->cmdPrint->click();
  ASSERT_EQ(printed.size(), 11);
  EXPECT_EQ(printed[10].text, "DataOut (Export) Path:" + QString(8, ' ') + storage::Folders().DataOutPath);
}

// A desktop without a default printer: each printout asks in the print
// dialog and goes where the operator says, a PDF file included; a
// cancelled dialog prints nothing and says nothing.
TEST_F(SupportWindows, WithoutADefaultPrinterEachPrintoutAsksAndCanGoToAPdfFile) {
  // The dialog is asked for where no default printer exists, so on a machine that has one this
  // test has nothing to check.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  // Removes the fixture's recording printer, which would otherwise take the lines before the print
  // dialog came up.
  lineprint::SetPrinterFactory({});
  QStringList asked;
  bool choose = true;
  const QString pdf = pf->path() + "printout.pdf";
  // Stands in for the operator: it either sends the printout to the PDF file and returns true, or
  // returns false as a cancelled dialog does. The document name is noted before that choice, so
  // cancelled dialogs count too.
  lineprint::SetPrintDialog([&](QPrinter* printer, QWidget*) {
    asked << printer->docName();
    if (!choose) return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return true;
  });
  const struct {
    const char* window;
    const char* title;
    int done;
  } cases[] = {{"frmAbout", "KEM Plovix PC System Information", 1031},
               {"frmEventLog", "KEM Plovix PC Event Log", 1209},
               {"frmNotes", "KEM Plovix PC Notes", 56022}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    Form* w = forms::Load(QLatin1String(c.window));
    ASSERT_NE(w, nullptr);
    auto* print = w->findChild<QPushButton*>("cmdPrint");
    ASSERT_NE(print, nullptr);
    // The turn before left this false, so it is set again for the window's first printout.
    choose = true;
    asked.clear();
    hooks.messages.clear();
    // The file of the window before must be gone, or its PDF would pass for this window's.
    QFile::remove(pdf);
    print->click();
    EXPECT_EQ(asked, QStringList{c.title});
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
    EXPECT_EQ(hooks.messages, QStringList{"KEM Plovix PC|" + LoadResString(c.done)});

    choose = false;
    hooks.messages.clear();
    QFile::remove(pdf);
    print->click();
    // The list was not cleared after the first printout, so two entries mean that the second one
    // asked again instead of keeping the first answer.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join("; ").toStdString();
    forms::Unload(QLatin1String(c.window));
  }
  // TearDown clears the dialog as well, but this lambda refers to locals of the test and is taken
  // out while they still exist.
  lineprint::SetPrintDialog({});
}

TEST_F(SupportWindows, TheEventLogIsShownAndPrintedWithoutTouchingIt) {
  // Puts an entry in the log, so that there is something to show and print.
  basCommon::TraceProc("frmMain1:mnuMainAbout_Click");
  const QByteArray before = ReadAll(storage::Folders().AppPath + "Events.log");
  ASSERT_FALSE(before.isEmpty());
  auto* about = forms::Load<frmAbout>();
  frmEventLog* shown = nullptr;
  QObject scope;  // the wait ends with the test
  // Set up before the click, because the click does not return while the viewer is open. The
  // checks run from inside the viewer's event loop, and the last of them closes it and so lets the
  // test go on.
  testwait::WhenTrue(&scope, [] { return forms::Find<frmEventLog>() && forms::Find<frmEventLog>()->isVisible(); }, [&] {
    shown = forms::Find<frmEventLog>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->rtbEvents->toPlainText().startsWith("frmMain1:mnuMainAbout_Click") ||
                shown->rtbEvents->toPlainText().startsWith("frmAbout:Form_Load"));
    EXPECT_FALSE(shown->cmdEMail->isVisible());
    shown->cmdPrint->click();
    shown->cmdOK->click();
  });
  // Taken after the about window was loaded, since loading adds an entry of its own, and right
  // before the click, so that a change made by viewing or printing would show.
  const QByteArray beforeButton = ReadAll(storage::Folders().AppPath + "Events.log");
  about->cmdEventLog->click();  // modal: returns when the viewer closes
  EXPECT_EQ(ReadAll(storage::Folders().AppPath + "Events.log"), beforeButton);
  // The lines up to index 2 are read below, and a shorter printout must end the test before that.
  ASSERT_GE(printed.size(), 3);
  EXPECT_EQ(printed[0].text, "KEM Plovix PC Event Log");
  EXPECT_EQ(printed[2].text, "frmAbout:Form_Load");
  EXPECT_EQ(hooks.messages.last(), "KEM Plovix PC|" + LoadResString(1209));
}
