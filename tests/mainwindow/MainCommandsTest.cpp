#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "hotsync/HotSyncState.h"
#include "configurator/ConfiguratorState.h"
#include "HHStatusFixture.h"
#include "TargetStandIns.h"
#include "Waits.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHStatus.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MainHelp.h"
#include "forms/Forms.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "forms/frmMessage.h"
#include "handheld/frmHHInstall.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {

// An open operation window that notes whether its unload already sees the
// viewer opened from the menu (-1) or not yet (0).
class OpenWindow : public Form {
 public:
  static constexpr char kName[] = "frmOpenOperation";
  OpenWindow() : Form(QString::fromLatin1(kName)) {}
  // Static, so that a test can read it after the window is gone. 99 is neither of the two results
  // and shows that no unload has run yet.
  static inline qint16 fromMenuAtUnload = 99;

 protected:
  void Form_Unload(int&) override {
    // The cast gives null when no viewer is loaded, so a missing viewer and one without the menu
    // flag both count as 0.
    const auto* viewer = dynamic_cast<TargetStandIn*>(forms::Find(QStringLiteral("frmViewData")));
    fromMenuAtUnload = viewer && viewer->request.FromMainMenu ? -1 : 0;
  }
};

// The newest trace stands at index 0, so counting down from n - 1 returns the entries oldest
// first. With two entries, Traces(4) skips the empty slots 3 and 2 and gives slot 1, then slot 0.
// The ring must hold at least n slots.
QStringList Traces(int n) {
  QStringList out;
  for (int i = n - 1; i >= 0; --i)
    if (!TraceRing[i].isEmpty()) out << TraceRing[i];
  return out;
}

class MainCommandsTest : public ShellTest {
 protected:
  maincmd::Env env;
  QStringList help;
  int borders = 0;
  int updateReg = 0;
  int bricks = 0;
  // The toolsPage callback reads this when it is called, so a test can change the page between two
  // commands.
  QString page = QStringLiteral("Tools");

  void SetUp() override {
    ShellTest::SetUp();
    ResetTrace();
    RegisterTargetStandIns();
    // SetUp runs before each test, so the form is registered only when its name is not yet known.
    if (!forms::IsRegistered(OpenWindow::kName)) forms::Register<OpenWindow>();
    env.resetHotspotBorders = [this] { ++borders; };
    env.updateReg = [this] { ++updateReg; };
    env.toolsPage = [this] { return page; };
    env.rebuildBricks = [this] { ++bricks; };
    // Each help call becomes one string, "call:topic"; a call without a topic ends in the colon,
    // as in "contents:".
    mainhelp::SetHook([this](const QString& call, const QString& topic) { help << call + ":" + topic; });
  }
  void TearDown() override {
    // The hook captures this fixture and must be taken out before the fixture is destroyed, or a
    // later help call would write into a dead object.
    mainhelp::SetHook({});
    forms::UnloadAllExcept({});
  }
  // The windows open besides the main window and the HotSync engine window.
  static QStringList Others() {
    QStringList l = forms::LoadedNames();
    l.removeAll(QStringLiteral("frmMain1"));
    l.removeAll(QStringLiteral("frmMainSync"));
    return l;
  }
};

TEST_F(MainCommandsTest, EveryMenuEntryClosesTheOpenWindowAndOpensOnlyItsTarget) {
  for (const maincmd::MenuTarget& m : maincmd::MenuTargets()) {
    SCOPED_TRACE(m.control.toStdString());
    forms::Show(QStringLiteral("frmExport1"));
    // This entry gets a second open window, so that there is one besides frmExport1 for it to
    // close.
    if (m.control == "mnuMainExport") forms::Show(QStringLiteral("frmView"));
    const bool modal = m.control == "mnuMainAbout" || m.control == "mnuViewSign";
    QStringList seenModal;
    QObject scope;  // the wait ends with this entry
    // Run does not return from a modal target until that window is closed, so the wait has to be
    // set up first. It notes the open windows while the target shows and then unloads it, which is
    // why the check below uses seenModal for these two entries.
    if (modal) UnloadModalTargetWhenShown(&scope, m.target, &seenModal, Others);
    ASSERT_TRUE(maincmd::Run(m.control, env));
    EXPECT_EQ(modal ? seenModal : Others(), QStringList{m.target});
    EXPECT_EQ(TraceRing[0], "frmMain1:" + m.control + "_Click");
    forms::Unload(m.target);
  }
  // Over all menu entries the hotspot borders are never reset; a hotspot click resets them once,
  // as the next test checks.
  EXPECT_EQ(borders, 0);
}

TEST_F(MainCommandsTest, HotspotsTraceAndHandOver) {
  struct Case {
    const char* control;
    QStringList traces;
    const char* target;
    qint16* flag;
    forms::Table table = forms::Table::None;
    bool demoInstall = false;
    // A pointer to member lets a row name the request field that must be true; null skips the
    // check. A null target and Table::None skip theirs in the same way.
    bool forms::TemplateRequest::*templateFlag = nullptr;
    bool forms::OptionsRequest::*optionsFlag = nullptr;
  };
  // A hotspot that goes through a menu entry leaves two traces, its own first and then the menu's.
  // lblInstallHH is the exception and leaves only the menu's.
  const QList<Case> cases = {
      {"lblConfigurator", {"frmMain1:lblConfigurator_Click", "frmMain1:mnuConfig_Click"}, "frmConfig", nullptr},
      {"lblInstallHH", {"frmMain1:mnuSetupInitial_Click"}, "frmHHInstall", nullptr},
      {"lblPurgeBU", {"frmMain1:lblPurgeBU_Click", "frmMain1:mnuClearPCTables_Click"}, "frmTableSelectPC", nullptr,
       forms::Table::None, false, &forms::TemplateRequest::SelectPCMode},
      {"lblSetupPC", {"frmMain1:lblSetupPC_Click", "frmMain1:mnuPCSetup_Click"}, "frmOptions", nullptr, forms::Table::None,
       false, nullptr, &forms::OptionsRequest::FromMainMenu},
      {"lblNotes", {"frmMain1:lblNotes_Click", "frmMain1:mnuNotes_Click"}, "frmFindNotes", nullptr},
      {"lblRestore", {"frmMain1:lblRestore_Click"}, "frmViewGrid", nullptr, forms::Table::Restore},
      {"lblSysOrders", {"frmMain1:lblSysOrders_Click"}, "frmViewGrid", nullptr, forms::Table::OrHdr},
      {"lblDemoInstall", {"frmMain1:lblDemoInstall_Click"}, "frmHHInstall", nullptr, forms::Table::None, true},
      {"lblHelpCompany", {"frmMain1:lblHelpCompany_Click"}, "frmQuickStart2", nullptr},
      {"lblPCTables", {"frmMain1:lblPCTables_Click"}, "frmView", nullptr},
      {"lblUpdateHSUsers", {"frmMain1:lblUpdateHSUsers_Click"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ResetTrace();
    borders = 0;
    forms::Show(QStringLiteral("frmExport1"));
    ASSERT_TRUE(maincmd::Run(c.control, env));
    // Four slots are read although no row expects more than two entries, so that a surplus trace
    // fails the comparison.
    EXPECT_EQ(Traces(4), c.traces);
    EXPECT_EQ(borders, 1);
    if (c.target) {
      EXPECT_EQ(Others(), QStringList{c.target});
    }
    if (c.flag) {
      EXPECT_EQ(*c.flag, -1);
    }
    if (c.table != forms::Table::None) {
      ASSERT_NE(FindStandIn(QLatin1String(c.target)), nullptr);
      EXPECT_TRUE(FindStandIn(QLatin1String(c.target))->request.Is(c.table));
    }
    if (c.demoInstall) {
      ASSERT_NE(FindStandIn(QLatin1String(c.target)), nullptr);
      const auto* r = FindStandIn(QLatin1String(c.target))->Handed<InstallRequest>();
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(r->DemoInstall);
    }
    if (c.templateFlag) {
      ASSERT_NE(FindStandIn(QLatin1String(c.target)), nullptr);
      const auto* r = FindStandIn(QLatin1String(c.target))->Handed<forms::TemplateRequest>();
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(r->*c.templateFlag);
    }
    if (c.optionsFlag) {
      ASSERT_NE(FindStandIn(QLatin1String(c.target)), nullptr);
      const auto* r = FindStandIn(QLatin1String(c.target))->Handed<forms::OptionsRequest>();
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(r->*c.optionsFlag);
    }
    forms::UnloadAllExcept({});
  }
  // Not set back between the rows, so this is the total of the whole loop: one call.
  EXPECT_EQ(updateReg, 1);
  EXPECT_FALSE(maincmd::Run("lblNoSuchThing", env));
}

TEST_F(MainCommandsTest, EditSetsItsFlagBeforeTheFormSwitchAndViewAfter) {
  forms::Show(QStringLiteral("frmOpenOperation"));
  maincmd::Run("mnuChgCust", env);
  EXPECT_EQ(Others(), QStringList{"frmEditCust"});
  ASSERT_NE(FindStandIn("frmEditCust"), nullptr);
  EXPECT_TRUE(FindStandIn("frmEditCust")->request.Is(forms::Table::Cust));
  // The edit window is told its table but not that it came from the main menu, unlike the viewer
  // below.
  EXPECT_FALSE(FindStandIn("frmEditCust")->request.FromMainMenu);

  forms::Show(QStringLiteral("frmOpenOperation"));
  maincmd::Run("mnuTblCust", env);
  // The open window was unloaded before a viewer with the menu flag existed. Had the request been
  // handed over first, the unload would have noted -1.
  EXPECT_EQ(OpenWindow::fromMenuAtUnload, 0);
  EXPECT_EQ(Others(), QStringList{"frmViewData"});
  ASSERT_NE(FindStandIn("frmViewData"), nullptr);
  EXPECT_TRUE(FindStandIn("frmViewData")->request.Is(forms::Table::Cust));
  EXPECT_TRUE(FindStandIn("frmViewData")->request.FromMainMenu);
}

TEST_F(MainCommandsTest, HelpEntriesAndIconsOpenTheirTopicsWithoutTraceOrUnload) {
  forms::Show(QStringLiteral("frmExport1"));
  struct Case {
    const char* control;
    const char* page;
    QStringList calls;
  };
  // Each topic is preceded by a contents call. For imgToolsHelp the page picks the topic whatever
  // its letter case: "system summary" gives System_Summary.htm and "QUICKSTART" gives
  // QuickStart.htm.
  const QList<Case> cases = {
      {"mnuHelpContents", "", {"contents:"}},
      {"imgQBHelp", "", {"contents:", "topic:QuickButtons.htm"}},
      {"imgToolsHelp", "Tools", {"contents:", "topic:_Tools_.htm"}},
      {"imgToolsHelp", "system summary", {"contents:", "topic:System_Summary.htm"}},
      {"imgToolsHelp", "QUICKSTART", {"contents:", "topic:QuickStart.htm"}},
      {"imgHHStatusHelp", "", {"contents:", "topic:Handheld_Status.htm"}},
      {"imgMatrixHelp", "", {"contents:", "topic:Recent_Uploaded_Orders.htm"}},
      {"lblHelpOrders", "", {"contents:", "topic:QUICK_START_ENTERING_SALES_ORDERS_.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.page);
    help.clear();
    page = QLatin1String(c.page);
    maincmd::Run(c.control, env);
    EXPECT_EQ(help, c.calls);
  }
  // The newest entry goes to slot 0, so an empty slot 0 means that nothing was traced since SetUp
  // cleared the ring.
  EXPECT_EQ(Traces(1), QStringList());
  EXPECT_EQ(Others(), QStringList{"frmExport1"});
}

TEST_F(MainCommandsTest, QualityCheckAsksThroughTheQuestionBox) {
  const struct {
    const char* control;
    bool yes;
  } cases[] = {{"lblQC", false}, {"mnuQC", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    forms::Show(QStringLiteral("frmExport1"));
    configurator::State().QCOnLoad = false;
    ResetTrace();
    QStringList seen;
    QObject scope;  // the wait ends with this case
    // Set up before Run, which returns only once the question is answered. The callback writes to
    // seen, which is declared before scope and so outlives the wait. A failed ASSERT in here
    // leaves only the callback, not the test.
    testwait::WhenTrue(&scope, [] { return forms::Find<frmMessage>() && forms::Find<frmMessage>()->isVisible(); }, [&] {
      auto* box = forms::Find<frmMessage>();
      ASSERT_NE(box, nullptr);
      seen << box->windowTitle() << box->lblMessage->text() << box->cmdYes->text() << box->cmdNo->text()
           << box->lblHelpURL->text() << (box->cmdHelp->isHidden() ? "hidden" : "shown");
      (c.yes ? box->cmdYes : box->cmdNo)->click();
    });
    maincmd::Run(c.control, env);
    EXPECT_EQ(seen, (QStringList{LoadResString(101),
                                 "This process will perform a Quality Check on ALL processes. Do you want to continue?",
                                 LoadResString(137), LoadResString(138), "Quality_Check_.htm", "shown"}));
    EXPECT_FALSE(forms::IsLoaded("frmMessage"));
    EXPECT_FALSE(forms::IsLoaded("frmConfig"));
    EXPECT_FALSE(configurator::State().QCOnLoad);  // No: untouched; Yes: no results window waits
    // No closes nothing; Yes closes the open window and runs the checks unseen.
    EXPECT_EQ(Others(), c.yes ? QStringList() : QStringList{"frmExport1"});
    // The answer's trace follows the menu's, and more may follow that, so both are looked for
    // among the twelve newest entries instead of at fixed slots.
    const QStringList traces(TraceRing.begin(), TraceRing.begin() + 12);
    EXPECT_TRUE(traces.contains("frmMain1:mnuQC_Click"));
    EXPECT_TRUE(traces.contains(c.yes ? "frmMessage:cmdYes_Click" : "frmMessage:cmdNo_Click"));
  }
}

// Entry 1 is Anna with the sent mark "S", entry 2 is Ben with the upload mark "G". The two
// different marks show whether a start clears the sent marks alone.
class UnattendedStartTest : public MainCommandsTest {
 protected:
  void SetUp() override {
    MainCommandsTest::SetUp();
    AddLinks({"Anna", "Ben"});
    MakeHHStatusFile();
    GetHHStatus();
    SetHHEntry(hhstatus::State().HHSentMark, 1, "S");
    SetHHEntry(hhstatus::State().HHUploadCheck, 2, "G");
    // Writes the marks set above to the status file, which the tests compare byte for byte.
    UpdateHHStatus();
    QDir().mkpath(storage::Folders().UnattendedHotsyncPath);
  }
  QByteArray Status() const { return ReadAll(StatusFile()); }
};

TEST_F(UnattendedStartTest, WithoutTemplatesShowsTheMessageAndOpensNothing) {
  // The temporary QFile creates an empty file and closes it at the end of the statement. A file
  // with another extension must not count as a template.
  QFile(storage::Folders().UnattendedHotsyncPath + "notes.txt").open(QIODevice::WriteOnly);
  const QByteArray before = Status();
  forms::Show(QStringLiteral("frmExport1"));
  maincmd::Run("lblUA", env);
  EXPECT_EQ(hooks.messages, QStringList{LoadResString(101) + "|" + LoadResString(17061)});
  EXPECT_EQ(hooks.icons.value(0), MsgIcon::Information);
  // The open window is closed even though no other opens in its place.
  EXPECT_EQ(Others(), QStringList());
  EXPECT_EQ(TraceRing[0], "frmMain1:lblUA_Click");
  EXPECT_EQ(borders, 1);
  EXPECT_FALSE(configurator::State().UAFromMain);
  EXPECT_EQ(Status(), before);  // nothing started: the sent marks stay
}

TEST_F(UnattendedStartTest, ClosingTheStartWindowUnstartedClearsTheRequest) {
  // The extension is in capitals here and in small letters in the next test; both must be found.
  QFile(storage::Folders().UnattendedHotsyncPath + "Night.UHS").open(QIODevice::WriteOnly);
  const QByteArray before = Status();
  maincmd::Run("lblUA", env);
  EXPECT_EQ(Others(), QStringList{"frmQBRemote"});
  EXPECT_TRUE(configurator::State().UAFromMain);
  forms::Unload("frmQBRemote");
  // No event loop runs here, so the deferred delete of the unloaded window is delivered by hand
  // before the effects of its closing are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(configurator::State().UAFromMain);
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(bricks, 0);
}

TEST_F(UnattendedStartTest, StartingTheModeClearsEverySentMark) {
  QFile(storage::Folders().UnattendedHotsyncPath + "night.uhs").open(QIODevice::WriteOnly);
  maincmd::Run("lblUA", env);
  // Set by hand, as if the mode had been started from the window. This is what sets the closing
  // below apart from the one in the previous test.
  hotsync::State().RemoteSyncActive = true;
  forms::Unload("frmQBRemote");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(HHEntry(hhstatus::State().HHSentMark, 1), "");
  EXPECT_EQ(HHEntry(hhstatus::State().HHUploadCheck, 2), "G");
  // Anna's "S" is gone from the file as well, while Ben's "G" stays.
  EXPECT_EQ(Status(), (FormatHHStatusLine("Anna", "", "") + "\r\n" + FormatHHStatusLine("Ben", "G", "") + "\r\n").toLatin1());
  EXPECT_EQ(bricks, 1);
  // A template that does not download never met the gate: a later Check All
  // run by hand must not report as the start's.
  EXPECT_FALSE(configurator::State().UAFromMain);
}

}  // namespace
