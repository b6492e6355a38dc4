/*
 * Drives the help layer from the caller's side. A test sets fields on the shared HTMLHelp object,
 * calls one of its display or registration methods, and then reads the outcome from the help
 * window behind the kept handle, the engine's record of the last popup, or the prompts a scripted
 * message box collected. Viewer, windows and popup record outlive a single test, so the fixture
 * clears them in its teardown. The last two tests leave the viewer aside and check the help
 * archive itself: its topics, and how damaged data is refused.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ProgramFolder.h"
#include "platform/HelpEngine.h"
#include "platform/HelpFile.h"
#include "platform/HelpWindow.h"
#include "runtime/MachineRegistry.h"
#include "platform/MsgBox.h"
#include "platform/NCMetrics.h"
#include "platform/WinApi.h"
#include "forms/HTMLHelp.h"
#include "forms/frmMessage.h"

namespace {

// Tail of the warning for a file that isn't there; the tests put "The file " and the full path in
// front.
const QString kMissing = QStringLiteral(
    " does not exist.\nPlease make sure the correct path and file name have been specified.");

class HTMLHelpTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the program folder and the message box
  // responder still exist while the windows close. The deferred deletes are flushed by hand
  // because no event loop is running here to carry them out; without that, closed windows would
  // live on into the next test.
  void TearDown() override {
    hh::HtmlHelp(0, QString(), hh::HH_CLOSE_ALL);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hh::ClearLastPopup();
    basCommon::ResetHelpViewer();
  }
  // QFile::copy refuses to overwrite, so this works once per test and only while neither file is
  // in the folder yet.
  void InstallHelp() {
    ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.chm", pf.file("Plovix_Help.chm")));
    ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Plovix_Help.txt", pf.file("Plovix_Help.txt")));
  }
  // Gives null when the widget is not a HelpWindow, so tests check the result before using it.
  hh::HelpWindow* Window(winapi::HWND h) { return qobject_cast<hh::HelpWindow*>(winapi::WidgetOf(h)); }

  // path() already ends in a separator, so file names are appended to it directly; BuildAppDir()
  // needs the slash added.
  ProgramFolder pf;
  // Collects prompts in order over the whole test, so later checks use last(), a remembered offset
  // or the total.
  vbmsg::ScopedResponder box;
  HTMLHelp& help = basCommon::HelpViewer();
};

TEST_F(HTMLHelpTest, HelpFilesAndTheFileNameTest) {
  EXPECT_EQ(help.HHSetHelpFile(1), pf.path() + "Plovix_Help.chm");
  EXPECT_EQ(help.HHSetHelpFile(2), pf.path() + "Plovix_Help.txt");
  // Only 1 and 2 name a help file; a number on either side of them gives an empty name, which the
  // display call then turns down with a prompt.
  for (qint16 other : {0, 3}) {
    help.CHMFile = help.HHSetHelpFile(other);
    EXPECT_EQ(help.CHMFile, "");
    help.HHDisplayContents();
  }
  EXPECT_EQ(box.prompts(), QStringList({" is not a valid HTML Help file.", " is not a valid HTML Help file."}));
  EXPECT_EQ(box.calls()[0].title, "HTML Help Class");
  EXPECT_EQ(box.calls()[0].buttons, vbmsg::vbExclamation);

  // The test looks at the last three letters only: these pass it and fail
  // on the missing file instead.
  for (const QString& name : {QStringLiteral("PLOVIX_HELP.CHM"), QStringLiteral("helpchm")}) {
    help.CHMFile = pf.path() + name;
    help.HHDisplayContents();
    EXPECT_EQ(box.prompts().last(), "The file " + pf.path() + name + kMissing);
  }
}

TEST_F(HTMLHelpTest, AMissingHelpFileWarnsTwicePerHelpButton) {
  basCommon::ShowHelpTopic("Notes.htm");
  const QString warning = "The file " + pf.path() + "Plovix_Help.chm" + kMissing;
  EXPECT_EQ(box.prompts(), QStringList({warning, warning}));
  // The warnings must not leave an empty help window behind.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<hh::HelpWindow*>(w), nullptr);
  // Asks the engine directly, without the viewer's own file check: it too opens nothing and
  // reports that with a zero handle.
  EXPECT_EQ(hh::HtmlHelp(0, pf.path() + "Plovix_Help.chm", hh::HH_DISPLAY_TOC), 0);
}

TEST_F(HTMLHelpTest, AFileThatIsNotAHelpFileIsRefused) {
  // The file exists and has the right extension, so here it is the content that gets it refused.
  WriteAll(pf.file("Plovix_Help.chm"), "ITSF old help data");
  basCommon::ShowHelpTopic("Notes.htm");
  ASSERT_EQ(box.prompts().size(), 2);
  EXPECT_EQ(box.prompts()[0], pf.path() + "Plovix_Help.chm is not a valid HTML Help file.");
  EXPECT_EQ(ReadAll(pf.file("Plovix_Help.chm")), "ITSF old help data");  // untouched
}

TEST_F(HTMLHelpTest, ContentsThenTopicUseTheOneWindow) {
  InstallHelp();
  help.CHMFile = "Plovix_Help.chm";  // no folder: completed to the program folder
  help.HHDisplayContents();
  EXPECT_EQ(help.CHMFile, pf.path() + "Plovix_Help.chm");
  const winapi::HWND first = help.HHWndHandle();
  hh::HelpWindow* w = Window(first);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CurrentTopic(), "INTRODUCTION.htm");
  EXPECT_EQ(w->windowTitle(), "KEM Plovix PC Help");

  help.HHTopicURL = "introduction.htm";  // topic names are found without regard to case
  help.HHDisplayTopicURL();
  help.HHTopicURL = "Handheld_Status.htm";
  help.HHDisplayTopicURL();
  // An unchanged handle shows that the topics were loaded into the window the contents call
  // opened.
  EXPECT_EQ(help.HHWndHandle(), first);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->CurrentTopic(), "Handheld_Status.htm");
  EXPECT_TRUE(w->browser->toPlainText().contains("Status Details"));

  w->close();
  // The window has to be really gone before the handle is asked for again, hence the flush.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The repeated line is deliberate. The first query finds the window closed, says so and forgets
  // the handle; the second has no handle left and gives the other message.
  EXPECT_EQ(help.HHWndHandle(), 0);
  EXPECT_EQ(help.HHWndHandle(), 0);
  EXPECT_EQ(box.prompts(), QStringList({"The last HTML Help window opened has been closed.",
                                        "No HTML Help window handle to retrieve."}));
}

// The help window keeps its design size where the screen has room for it,
// and else fits the screen's free area with its frame (as on a 1 920 x
// 1 080 screen at twice the scale, CMakeLists.txt).
TEST_F(HTMLHelpTest, TheWindowFitsItsScreen) {
  InstallHelp();
  help.CHMFile = "Plovix_Help.chm";
  help.HHTopicURL = "Processing_Upload.htm";
  help.HHDisplayTopicURL();
  hh::HelpWindow* w = Window(help.HHWndHandle());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  const QRect free = w->screen()->availableGeometry();
  // pos() includes the window frame but size() does not, so the frame is added to get the outer
  // rectangle.
  const QRect outer(w->pos(), w->size() + ncm::FramePixels());
  EXPECT_TRUE(free.contains(outer)) << outer.width() << "x" << outer.height() << " at " << outer.x() << ","
                                    << outer.y() << " on " << free.width() << "x" << free.height();
  // The design size is only demanded where 940 x 680 is free. A 1920 x 1080 screen at twice the
  // scale offers at most 960 x 540: wide enough, but too low, so only the fit above is checked.
  if (free.width() >= 900 + 40 && free.height() >= 620 + 60) {
    EXPECT_EQ(w->size(), QSize(900, 620));
  }
}

// Help asked for in a question box opens above it and takes input while
// the question waits; a minimised help window comes back on every request.
TEST_F(HTMLHelpTest, HelpFromAQuestionBoxIsUsableAndAMinimisedHelpComesBack) {
  InstallHelp();
  hh::HelpWindow* w = nullptr;
  int tabAfterClick = -1;
  // Queued before the question opens, because MessageFormAsk blocks; the lambda then runs inside
  // the question's own event loop. Its local box is the question form and hides the fixture's
  // responder of that name.
  QTimer::singleShot(0, [&] {
    auto* box = forms::Find<frmMessage>();
    ASSERT_NE(box, nullptr);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &f1);
    w = Window(help.HHWndHandle());
    if (w) {
      QTabBar* bar = w->tabs->tabBar();
      const QPoint at = bar->mapTo(w, bar->tabRect(1).center());
      // Clicks through the native window instead of sending the event to the tab bar, so that a
      // window blocked by the question would not get the click. The point is therefore in window
      // coordinates.
      QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
      tabAfterClick = w->tabs->currentIndex();
    }
    // Answers the question; without it MessageFormAsk would go on waiting.
    box->cmdNo->click();
  });
  EXPECT_EQ(basCommon::MessageFormAsk("Go on?", 139, 140, "Notes.htm", nullptr), 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CurrentTopic(), "Notes.htm");
  EXPECT_EQ(tabAfterClick, 1);

  // The first round asks for Notes.htm, the topic already on show, and the second for another one,
  // so the window must come back whether or not the topic changes.
  for (int request = 0; request < 2; ++request) {
    w->showMinimized();
    ASSERT_TRUE(w->isMinimized());
    basCommon::ShowHelpTopic(request ? "Handheld_Status.htm" : "Notes.htm");
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
  }
  EXPECT_TRUE(box.calls().isEmpty());
}

TEST_F(HTMLHelpTest, WindowTypesIndexAndSearch) {
  InstallHelp();
  help.CHMFile = help.HHSetHelpFile(1);
  help.HHWindow = "   ";  // blank: the file's default window, and no handle kept
  help.HHDisplayIndex();
  EXPECT_EQ(help.HHWndHandle(), 0);
  EXPECT_EQ(box.prompts(), QStringList({"No HTML Help window handle to retrieve."}));
  // HHWindow is still blank, yet the contents call does keep its handle. The index call after it
  // switches the tab of that same window.
  help.HHDisplayContents();
  const winapi::HWND main = help.HHWndHandle();
  EXPECT_EQ(Window(main)->tabs->currentIndex(), 0);
  help.HHDisplayIndex();
  EXPECT_EQ(Window(main)->tabs->currentIndex(), 1);
  help.HHWindow = " popup";  // passed on untrimmed: a window of its own, whose handle is kept
  help.HHDisplayIndex();
  EXPECT_NE(help.HHWndHandle(), main);
  EXPECT_NE(Window(help.HHWndHandle()), nullptr);

  help.HHWindow.clear();
  help.HHDisplaySearch();
  hh::HelpWindow* w = Window(help.HHWndHandle());
  EXPECT_EQ(w->tabs->currentIndex(), 2);
  // value(0) gives an empty string when nothing is found, so a failed search shows up as a
  // mismatch instead of an index error.
  EXPECT_EQ(w->Search("backup restore").value(0), "Restoring_PC_Tables_from_Backup_.htm");
  EXPECT_TRUE(w->Search("nosuchwordanywhere").isEmpty());
  // The one prompt is from the handle query near the top; the rest of the test raises none.
  EXPECT_EQ(box.calls().size(), 1);
}

TEST_F(HTMLHelpTest, PopupsAndTheirFont) {
  InstallHelp();
  help.HHPopupTextSize = "8";
  // The style part comes last and may be empty, but its separator stays, hence the trailing blank.
  EXPECT_EQ(help.PopupFontText(), "Arial, 8, ascii, ");
  help.HHPopupTextBold = -1;
  help.HHPopupTextUnderline = -1;
  EXPECT_EQ(help.PopupFontText(), "Arial, 8, ascii, Bold Underline");

  // Type 4 without text: nothing shown, nothing reset.
  help.HHPopupType = 4;
  help.HHPopupText.clear();
  help.HHPopupTextColor = 255;
  help.HHPopupTextFont = "Courier";
  // Reports success even though no popup was made.
  EXPECT_TRUE(help.HHDisplayPopup());
  hh::Popup p;
  EXPECT_FALSE(hh::LastPopup(&p));
  EXPECT_EQ(help.HHPopupTextColor, 255);
  EXPECT_EQ(help.HHPopupTextFont, "Courier");

  // A topic of the popup source, with the engine's default colours.
  help.HHPopupType = 1;
  help.CHMFile = help.HHSetHelpFile(1);
  help.HHPopupFile = help.HHSetHelpFile(2);
  help.HHPopupCustomColors = -1;
  help.HHPopupCustomBackColor = -1;
  help.HHPopupCustomTextColor = -1;
  help.HHPopupTextFont.clear();
  help.HHPopupTextSize = "8";
  help.HHPopupTextBold = help.HHPopupTextUnderline = 0;
  help.HHPopupID = 17043;
  ASSERT_TRUE(help.HHDisplayPopup());
  ASSERT_TRUE(hh::LastPopup(&p));
  EXPECT_TRUE(p.text.startsWith("Shows the PC totals"));
  EXPECT_EQ(p.font, "Arial, 8, ascii, ");
  EXPECT_EQ(p.fore, -1);
  EXPECT_EQ(p.back, -1);
  // Showing a popup puts colours, font and size back to their defaults: the size goes from 8 to
  // 10. Callers must set them again before each popup that needs others.
  EXPECT_EQ(help.HHPopupTextColor, 0);
  EXPECT_EQ(help.HHPopupCustomBackColor, 0);
  EXPECT_EQ(help.HHPopupTextFont, "Arial");
  EXPECT_EQ(help.HHPopupTextSize, "10");
  EXPECT_EQ(help.HHPopupID, 17043);  // not reset

  // An unknown id in a popup file still shows a popup, with a fixed text; with type 2, further
  // down, the call fails instead.
  help.HHPopupID = 99999;
  help.HHDisplayPopup();
  hh::LastPopup(&p);
  EXPECT_EQ(p.text, "No Help topic is associated with this item.");

  // Type 4 text, and type 2 with an id the string table lacks.
  help.HHPopupType = 4;
  help.HHPopupText = "HHSubclass message:\nline two";
  EXPECT_TRUE(help.HHDisplayPopup());
  hh::LastPopup(&p);
  EXPECT_EQ(p.text, "HHSubclass message:\nline two");
  help.HHPopupType = 2;
  help.HHPopupID = 99999;
  EXPECT_FALSE(help.HHDisplayPopup());
  help.HHPopupType = 1;
  help.HHPopupFile = pf.path() + "popups.dat";
  help.HHDisplayPopup();
  EXPECT_EQ(box.prompts().last(), "The file specified as the text popup source, '" + pf.path() +
                                       "popups.dat', is not a valid popup file.");
}

TEST_F(HTMLHelpTest, RegistrationAndVersions) {
  InstallHelp();
  QString name = "Plovix_Help.chm";
  help.HHUnRegister(name);
  EXPECT_EQ(box.prompts().last(), "The file Plovix_Help.chm is not registered.  "
                                  "HHUnRegister will not be run as no action need be taken.");
  // Refusing to unregister must not write anything to the registry either.
  EXPECT_TRUE(machinereg::Values(machinereg::Hive::LocalMachine, "Software\\Microsoft\\Windows\\HTML Help").isEmpty());

  QString full = pf.path() + "Plovix_Help.chm";
  help.HHRegister(full);
  // HHRegister shortens the caller's variable to the bare name, and that is what HHUnRegister gets
  // later on.
  EXPECT_EQ(full, "Plovix_Help.chm");
  help.HHCheckRegistry("Plovix_Help.chm");
  EXPECT_EQ(help.HHRegFileName(), "Plovix_Help.chm");
  EXPECT_EQ(help.HHRegFilePath(), pf.path());
  EXPECT_EQ(help.HHRegFileExists(), -1);
  // A bare name is now completed to the registered folder.
  QString bare = "plovix_help.chm";
  EXPECT_EQ(help.EnsureFileExists(bare), -1);
  // The argument is rewritten in place, and takes the registered spelling as well as the folder.
  EXPECT_EQ(bare, pf.path() + "Plovix_Help.chm");
  help.HHUnRegister(full);
  EXPECT_EQ(help.HHRegFileName(), "");

  // Marks where the earlier prompts end, so that mid() picks out the two raised by the version
  // check.
  const int before = static_cast<int>(box.calls().size());
  EXPECT_EQ(help.HHVerifyMinConfig(27, 256), 0);
  EXPECT_EQ(help.HHVersion(), "unknown");  // a failed reading leaves the text as it was
  EXPECT_EQ(box.prompts().mid(before, 2),
            QStringList({"Hhctrl.ocx is not registered.  Please install HTML Help.",
                         "Shdocvw.dll is not registered.  Please install Internet Explorer."}));
  EXPECT_EQ(help.HHFriendlyName(), "unknown");
}

TEST_F(HTMLHelpTest, EveryTopicTheWindowsOpenIsAPageWithText) {
  helpfile::Archive a;
  // Reads the copy in the build's Install folder, not one placed in the test's program folder.
  ASSERT_TRUE(helpfile::Read(BuildAppDir() + "/Install/Plovix_Help.chm", &a));
  const QStringList topics = {
      "_Tools_.htm", "Auditing_Sales_Orders.htm", "Change_the_Setup_Tables_to_Match_Your_Company._.htm",
      "Clearing_PC_Tables_.htm", "Configurator_.htm", "Customer_Signatures.htm",
      "DOWNLOADING_TABLES_TO_HANDHELD_UNITS.htm", "EXPORTING_SALES_ORDERS_TO_ACCOUNTING_SYSTEM.htm",
      "HANDHELD_TABLES.htm", "Handheld_Status.htm", "IMPORTING_DATA_FILES_TO_PC.htm", "INTRODUCTION.htm",
      "Introduction.htm", "Initial_Installation_KEM_Plovix_on_Handheld_Unit_.htm", "Master_Tables.htm",
      "Notes.htm", "Options_Download.htm", "Payments.htm", "Printers.htm", "Printing_Sales_Orders.htm",
      "Processing_Upload.htm", "Purging_Backup_PC_Tables.htm", "QUICK_START_ENTERING_SALES_ORDERS_.htm",
      "QUICK_START_SETUP_YOUR_COMPANY_DATA_.htm", "Quality_Check_.htm", "QuickButtons.htm", "QuickStart.htm",
      "Recent_Uploaded_Orders.htm", "Restoring_PC_Tables_from_Backup_.htm", "SOFTWARE_UPDATES.htm",
      "Sales_Tax.htm", "Scanning_Bar_Codes.htm", "Setup_Download.htm", "Setup_Export.htm", "Setup_Import.htm",
      "Setup_Upload.htm", "System_Summary.htm", "Transaction_Tables.htm",
      "UPLOADING_SALES_ORDERS_FROM_HANDHELD_UNITS.htm", "Unattended_Hotsync_.htm", "Update_Hotsync_Users.htm",
      "VIEW_TOTALS_Screen.htm"};
  for (const QString& t : topics) {
    // Stops at the first absent topic, since the checks below need its content.
    ASSERT_TRUE(a.Has(t)) << t.toStdString();
    // A title equal to the file name counts as no title.
    EXPECT_NE(a.TopicTitle(t), t) << t.toStdString();
    // simplified() collapses runs of white space, so padding can't lift a nearly empty page over
    // 200 characters.
    EXPECT_GT(helpfile::PlainText(a.File(t)).simplified().size(), 200) << t.toStdString();
  }
  EXPECT_FALSE(a.contents.isEmpty());
  EXPECT_FALSE(a.index.isEmpty());
  EXPECT_FALSE(helpfile::PopupText(a.File("Plovix_Help.txt"), 17043).isEmpty());
}

TEST(HelpFile, DamagedFilesAreRefused) {
  // The "#title" entry supplies the archive's title.
  const QByteArray good = helpfile::Build({{"#title", "T"}, {"a.htm", "<p>x</p>"}});
  helpfile::Archive a;
  ASSERT_TRUE(helpfile::Parse(good, &a));
  EXPECT_EQ(a.title, "T");
  // In turn: no data, a wrong header, a good archive cut three bytes short, an entry that
  // announces 99 bytes but has only a few, and an entry line without a size.
  for (const QByteArray& bad : {QByteArray(), QByteArray("MZ\x90"), good.left(good.size() - 3),
                                QByteArray("KEMHELP 1\na.htm\t99\nshort\n"), QByteArray("KEMHELP 1\nnosize\n")}) {
    // Fresh for each case, so a reason left by the one before can't satisfy the check.
    QString why;
    EXPECT_FALSE(helpfile::Parse(bad, &a, &why)) << bad.toStdString();
    EXPECT_FALSE(why.isEmpty());
  }
}

}  // namespace
