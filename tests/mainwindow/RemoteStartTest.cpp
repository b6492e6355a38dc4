// The start of the unattended HotSync mode from the Unattended QuickButton
// window: the template, the quality check, the main window's panel and the
// first handheld served.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "quality/QualityState.h"
#include "configurator/ConfiguratorState.h"
#include "RunnerFixture.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/frmRemoteSync.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/frmQBRemote.h"
#include "mainwindow/frmMain1.h"

namespace {

class RemoteStart : public Runners {
 protected:
  void SetUp() override {
    Runners::SetUp();
    // Made directly and not through forms::Load, so the fixture owns it and TearDown has to reset
    // it itself.
    main = std::make_unique<frmMain1>();
    main->PreparePanels();
    main->show();
    QApplication::processEvents();
    basCommon::GetHHStatus();
    engine = forms::Load<frmMainSync>();
    ASSERT_TRUE(engine);
    // The flag is noted at the moment of the call, because its value after the start would not
    // prove what the check saw. A fatal answer also sets QCFatalFound, so a test can tell whether
    // the start clears it again.
    configurator::SetQualityGateChecks([this](configurator::GateCaller caller) {
      gateCalls << caller;
      uaFromMainAtGate << configurator::State().UAFromMain;
      if (gateFatal) quality::State().QCFatalFound = true;
      return gateFatal;
    });
    configurator::State().UAFromMain = true;  // opened from the main window's hotspot
  }
  void TearDown() override {
    // Goes first: the installed lambda holds this fixture's pointer and must not outlive it. The
    // other windows are then unloaded while the main window still exists.
    configurator::SetQualityGateChecks({});
    forms::UnloadAllExcept({});
    Flush();
    main.reset();
    Runners::TearDown();
  }
  // A control of the main window by its name (a label, button, menu).
  QObject* Control(const QString& name) const {
    // An action wins over another object of the same name; an unknown name gives null.
    if (auto* a = main->findChild<QAction*>(name)) return a;
    return main->findChild<QObject*>(name);
  }
  // The name must be that of a label, as the cast's result is used unchecked.
  QString Text(const char* name) const { return qobject_cast<QLabel*>(Control(QLatin1String(name)))->text(); }
  bool Visible(const char* name) const {
    auto* w = qobject_cast<QWidget*>(Control(QLatin1String(name)));
    // Asks whether the control would show within the main window, whatever covers it. An action or
    // an unknown name also gives false, so a false result means something only because other tests
    // find the same names visible.
    return w && w->isVisibleTo(main.get());
  }
  void Uhs(const char* name, const QByteArray& text) {
    Write(storage::Folders().UnattendedHotsyncPath + name + ".uhs", text);
  }
  // The template must be written before this call, since the window lists the files it finds.
  // Setting the index stands for the pick in the list, and the handler is then called by hand.
  frmQBRemote* OpenAndChoose(const QString& name) {
    frmQBRemote* w = Open<frmQBRemote>();
    w->cboUnattended->setCurrentIndex(w->cboUnattended->findText(name));
    w->cboUnattended_Click();
    return w;
  }

  std::unique_ptr<frmMain1> main;
  frmMainSync* engine = nullptr;
  // Filled in step with uaFromMainAtGate: one index in both lists is one call of the gate.
  QList<configurator::GateCaller> gateCalls;
  QList<bool> uaFromMainAtGate;
  // Read when the gate is called, so a test sets it before clicking OK.
  bool gateFatal = false;
};

TEST_F(RemoteStart, AnUploadTemplateStartsTheModeAndTheFirstHandheldIsServedUnattended) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  basCommon::MakeHHStatusFile();  // as the Unattended hotspot does
  // SetUp read the status before Bob was added, so it is read again from the file just made.
  basCommon::GetHHStatus();
  Write(storage::Folders().UploadTemplatePath + "UL1.ust", "Orders=1\r\n");
  Uhs("U1", "Download=False\r\nDownloadTemplate=\r\nUpload=True\r\nUploadTemplate=UL1\r\nClear=False\r\n"
            "ClearTemplate=\r\n");
  QString asked;
  Answer([&](const QString& p) {
    asked = p;
    return true;
  });
  frmQBRemote* w = Open<frmQBRemote>();
  // Row 0 stands for no choice and keeps OK disabled, so one template gives two rows and U1 is row
  // 1.
  ASSERT_EQ(w->cboUnattended->count(), 2);
  EXPECT_EQ(w->cboUnattended->itemText(1), "U1");
  EXPECT_FALSE(w->cmdOK->isEnabled());
  w->cboUnattended->setCurrentIndex(1);
  w->cboUnattended_Click();
  ASSERT_TRUE(w->cmdOK->isEnabled());
  w->cmdOK->click();
  Flush();

  EXPECT_EQ(asked, "Perform U1 - Is that correct?");
  EXPECT_TRUE(gateCalls.isEmpty());  // nothing is downloaded
  EXPECT_EQ(storage::State().RemoteSyncSettings, "U1");
  EXPECT_TRUE(hotsync::State().RemoteSyncActive);
  EXPECT_FALSE(forms::IsLoaded("frmQBRemote"));
  ASSERT_TRUE(forms::IsLoaded("frmRemoteSync"));
  // The window is loaded but stays hidden; the operator sees the mode in the main window's panel.
  EXPECT_FALSE(forms::Find("frmRemoteSync")->isVisible());
  EXPECT_EQ(Text("lblRemote"), "U1");
  EXPECT_EQ(QStringList({Text("lblULActive"), Text("lblCLActive"), Text("lblDLActive")}),
            QStringList({"Yes", "No", "No"}));
  EXPECT_EQ(QStringList({Text("lblULTemplate"), Text("lblCLTemplate"), Text("lblDLTemplate")}),
            QStringList({"UL1", "", ""}));
  EXPECT_FALSE(Visible("imgTools"));
  EXPECT_TRUE(Visible("cmdStopRemoteSync"));

  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  // Bob was added with two orders, and both arrive without a further click in the program.
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList({"9000011", "9000012"}));
  EXPECT_EQ(Letter(QStringLiteral("Bob")), "G");
}

TEST_F(RemoteStart, AFatalQualityCheckKeepsTheModeOffAndTheMainWindowUntouched) {
  // The key in small letters and the value 1 must count as a download switched on, or the gate
  // would not be called.
  Uhs("N1", "download=1\r\nDownloadTemplate=Send\r\n");
  gateFatal = true;
  frmQBRemote* w = OpenAndChoose("N1");
  w->cmdOK->click();
  Flush();
  // Prompt 0 is the question whether to perform N1, prompt 1 the refusal. With value() a missing
  // prompt fails the comparison instead of reading past the list.
  EXPECT_EQ(Prompts().value(1), LoadResString(135));
  ASSERT_EQ(gateCalls.size(), 1);
  EXPECT_EQ(gateCalls[0], configurator::GateCaller::UnattendedStart);
  // The Configurator tells this start's fatal finding with string 142.
  EXPECT_TRUE(uaFromMainAtGate[0]);
  // The gate had set this to true, so the start must have put it back.
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_TRUE(storage::State().RemoteSelect);  // taken from the template all the same
  EXPECT_FALSE(forms::IsLoaded("frmRemoteSync"));
  EXPECT_FALSE(forms::IsLoaded("frmQBRemote"));
  EXPECT_TRUE(Visible("imgTools"));
  EXPECT_FALSE(Visible("cmdStopRemoteSync"));
}

TEST_F(RemoteStart, WithoutADownloadLineTheSettingsFilesChoiceDecidesTheCheck) {
  Uhs("K1", "Upload=False\r\nClear=False\r\n");
  // K1 says nothing of a download, so these values stay in force and the gate runs once. In the
  // first test Download=False is written out and the gate is not called.
  storage::State().RemoteSelect = true;
  storage::State().RemoteSelSettings = QStringLiteral("Send");
  frmQBRemote* w = OpenAndChoose("K1");
  w->cmdOK->click();
  Flush();
  EXPECT_EQ(gateCalls.size(), 1);
  EXPECT_TRUE(hotsync::State().RemoteSyncActive);
  EXPECT_EQ(Text("lblDLActive"), "Yes");
  EXPECT_EQ(Text("lblDLTemplate"), "Send");
}

TEST_F(RemoteStart, ATemplateThatCannotBeTakenSaysSoAndStartsNothing) {
  // Upload=True can be read and stands first, yet it must not take effect: the empty Download=
  // refuses the template as a whole.
  Uhs("B1", "Upload=True\r\nDownload=\r\n");
  frmQBRemote* w = OpenAndChoose("B1");
  w->cmdOK->click();
  Flush();
  const QStringList p = Prompts();
  ASSERT_EQ(p.size(), 2);
  EXPECT_TRUE(p[1].startsWith("The unattended template B1 could not be read")) << p[1].toStdString();
  EXPECT_TRUE(p[1].contains("Download=")) << p[1].toStdString();
  EXPECT_FALSE(storage::State().UploadSelect);  // taken whole or not at all
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  // The name is kept although its template was refused.
  EXPECT_EQ(storage::State().RemoteSyncSettings, "B1");
  EXPECT_FALSE(forms::IsLoaded("frmRemoteSync"));
  EXPECT_TRUE(forms::IsLoaded("frmQBRemote"));  // another template can be chosen
  EXPECT_TRUE(Visible("imgTools"));
}

TEST_F(RemoteStart, NoRecordsTheChoiceAndLeavesTheWindowOpen) {
  Uhs("U1", "Upload=True\r\n");
  Answer([](const QString&) { return false; });
  frmQBRemote* w = OpenAndChoose("U1");
  w->cmdOK->click();
  // The choice is recorded whatever the answer to the question.
  EXPECT_EQ(storage::State().RemoteSyncSettings, "U1");
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_TRUE(forms::IsLoaded("frmQBRemote"));
}

TEST_F(RemoteStart, SetupOpensTheUnattendedTabButNoHotSyncIsServedMeanwhile) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 1);
  Uhs("U1", "Upload=True\r\n");
  bool pressed = false;
  Double("frmOptions", [&](ScreenDouble* s) {
    // The test relies on the click on Setup returning only once this window is unloaded, so the
    // timer does its work while it is open. With s as context, the timer cannot fire after the
    // window is gone.
    QTimer::singleShot(0, s, [&, s] {
      pressed = Press(QStringLiteral("Bob"));
      Write(storage::Folders().UnattendedHotsyncPath + "U2.uhs", "Upload=False\r\n");
      s->Unload();
    });
  });
  frmQBRemote* w = OpenAndChoose("U1");
  ASSERT_TRUE(w->cmdSetup->isVisible() || !w->isVisible());
  w->cmdSetup->click();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].editTemplateMode, -1);
  EXPECT_EQ(seen[0].remoteSyncActive, -1);
  EXPECT_EQ(seen[0].selectClearMode, -1);
  EXPECT_EQ(seen[0].selectPCMode, -1);
  // The button was pressed, but no order and no .DAP file came of it.
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(Column(Data(tableset::KEMORHDR), "H_ORDCODE").isEmpty());
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  // U2 was written while the options were open, so the list was read again: the empty row, U1 and
  // U2. The earlier choice is dropped with it, and OK waits for a new one.
  EXPECT_EQ(w->cboUnattended->count(), 3);
  EXPECT_EQ(w->cboUnattended->currentIndex(), 0);
  EXPECT_FALSE(w->cmdOK->isEnabled());
}

}  // namespace

// The unattended mode serves one handheld after another from HotSync
// Manager's buttons: once a handheld's HotSync and its end step (the merge
// windows over the main window) are over, the Manager is in front again
// with its buttons, so that the next handheld's button needs no raising of
// the Manager by hand.
TEST_F(RemoteStart, WhileTheModeWaitsTheManagerStaysInFrontForEveryNextHandheld) {
  const QStringList users{QStringLiteral("Bob"), QStringLiteral("Carol"), QStringLiteral("Dave")};
  QList<handheldsim::HotSyncUser> added;
  // The users are kept because each one's id names its button in the Manager.
  for (const QString& u : users) added << AddHandheld(u, u.toLatin1(), 1);
  basCommon::MakeHHStatusFile();
  basCommon::GetHHStatus();
  Write(storage::Folders().UploadTemplatePath + "UL1.ust", "Orders=1\r\n");
  Uhs("U1", "Download=False\r\nDownloadTemplate=\r\nUpload=True\r\nUploadTemplate=UL1\r\nClear=False\r\n"
            "ClearTemplate=\r\n");
  handheldsim::Manager& m = handheldsim::Manager::Instance();
  ASSERT_TRUE(m.Start());
  QWidget* manager = m.Window();
  // The main window is put in front first, so that the Manager coming forward later is the mode's
  // doing and not left from its start.
  main->activateWindow();
  ASSERT_TRUE(testwait::Until([this] { return QApplication::activeWindow() == main.get(); }));
  frmQBRemote* w = OpenAndChoose("U1");
  w->cmdOK->click();
  Flush();
  ASSERT_TRUE(UnattendedMode::Started());
  // The mode's wait brings the Manager forward, as for the first handheld.
  EXPECT_TRUE(testwait::Until([manager] { return QApplication::activeWindow() == manager; }));
  for (const handheldsim::HotSyncUser& u : added) {
    SCOPED_TRACE(u.name.toStdString());
    auto* button = manager->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(u.id));
    ASSERT_NE(button, nullptr);
    // Exactly one more session must start per click; a click that missed would otherwise pass
    // unnoticed.
    const int before = m.SessionsStarted();
    QTest::mouseClick(button, Qt::LeftButton);  // the session runs inside the click
    ASSERT_EQ(m.SessionsStarted(), before + 1);
    EXPECT_EQ(Letter(u.name), "G");
    EXPECT_TRUE(testwait::Until([manager] {
      return !handheldsim::ProgressWindow() && QApplication::activeWindow() == manager && !manager->isMinimized();
    })) << "in front: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                         : std::string("nothing"));
    // The window system may hand the front to the main window late, once
    // the merge window over it has gone: the Manager takes it back.
    bool mainActive = false;
    // Ends the connection when each round ends. It is declared after mainActive and so destroyed
    // before it, and the lambda never writes to a variable that is gone.
    QObject watch;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch,
                     [&](QWindow* now) { mainActive = mainActive || (now && now == main->windowHandle()); });
    main->activateWindow();
    EXPECT_TRUE(testwait::Until([&] { return mainActive && QApplication::activeWindow() == manager; }));
  }
  // Three handhelds with one order each: every upload was added to the earlier ones and replaced
  // none.
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE").size(), 3);
}
