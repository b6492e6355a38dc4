// The unattended mode on the main window: the switch into the mode, what a
// HotSync shows, the stop button, and a template that cannot be read.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "UnattendedFixture.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/frmRemoteSync.h"
#include "platform/Animation.h"
#include "runtime/ResStrings.h"
#include "mainwindow/frmMain1.h"

namespace {

// The base is set up before the window is built, and the window is destroyed before the base is
// torn down, so it never outlives the folders, state and responder that the base provides.
class UnattendedMain : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    main = std::make_unique<frmMain1>();
    main->PreparePanels();
    main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    main.reset();
    Unattended::TearDown();
  }
  // A control of the main window by its name (a label, button, menu).
  QObject* Control(const QString& name) const {
    // An action is looked for first, so a name that an action shares with another object gives the
    // action. A name that nothing has gives null.
    if (auto* a = main->findChild<QAction*>(name)) return a;
    return main->findChild<QObject*>(name);
  }
  // isVisibleTo leaves the main window's own state out of the answer: it tells whether the control
  // would show whenever the main window does. An action or an unknown name counts as not visible.
  bool Visible(const char* name) const {
    auto* w = qobject_cast<QWidget*>(Control(QLatin1String(name)));
    return w && w->isVisibleTo(main.get());
  }
  // Actions and widgets each have an isEnabled of their own with no common base for it, hence the
  // two casts. A name that is neither counts as disabled.
  bool Enabled(const char* name) const {
    QObject* o = Control(QLatin1String(name));
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    auto* w = qobject_cast<QWidget*>(o);
    return w && w->isEnabled();
  }
  // The name has to be a QLabel's, since the cast's result is used as it comes.
  QString Text(const char* name) const { return qobject_cast<QLabel*>(Control(QLatin1String(name)))->text(); }

  std::unique_ptr<frmMain1> main;
};

// Controls that must be disabled while the mode runs and enabled again after it stops, ends by
// itself or fails to start. A control that the mode locks belongs here, so that each of these
// endings is checked for it.
const char* const kLocked[] = {"lblImportBtn", "lblDownloadBtn", "lblExportBtn", "lblUploadBtn", "mnuFile",
                               "mnuEdit",      "mnuMainView",    "mnuTools",     "mnuHelp",      "cmdPCTotals",
                               "cmdReset"};

TEST_F(UnattendedMain, TheModeSwitchesTheMainWindowShowsEachHotSyncAndStops) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 1);
  // The empty third text leaves the download without a template, which gives the No, the empty
  // name and the disabled lblDLTemplate below.
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "");
  Start();
  ASSERT_TRUE(hotsync::State().RemoteSyncActive);
  ASSERT_TRUE(forms::IsLoaded(QStringLiteral("frmRemoteSync")));
  // The mode needs this window loaded but not shown: what the operator sees of the mode is on the
  // main window.
  EXPECT_FALSE(forms::Find(QStringLiteral("frmRemoteSync"))->isVisible());
  EXPECT_EQ(Text("lblRemote"), "Daily");
  EXPECT_EQ(Text("lblRemoteSync"), "Unattended Hotsync");
  EXPECT_EQ(QStringList({Text("lblULActive"), Text("lblCLActive"), Text("lblDLActive")}),
            QStringList({"Yes", "Yes", "No"}));
  EXPECT_EQ(QStringList({Text("lblULTemplate"), Text("lblCLTemplate"), Text("lblDLTemplate")}),
            QStringList({"Up", "Wipe", ""}));
  EXPECT_FALSE(Enabled("lblDLTemplate"));
  EXPECT_EQ(QStringList({Text("lblActivity"), Text("lblUpload"), Text("lblDownload")}),
            QStringList({"Activity:", "Upload", "Download"}));
  EXPECT_FALSE(Visible("imgTools"));
  EXPECT_FALSE(Visible("lblNext"));
  EXPECT_TRUE(Visible("cmdStopRemoteSync"));
  for (const char* name : kLocked) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Visible("imgQB"));
  EXPECT_FALSE(Visible("picQB"));
  EXPECT_TRUE(Visible("lblAnim"));
  EXPECT_TRUE(Visible("aniHSWait"));

  // While Bob is served: the synchronising display with his id.
  frmMainSync* engine = forms::Find<frmMainSync>();
  QStringList during;
  // The state during a HotSync is gone once Press returns, so it is noted from within the signal.
  // Qt calls slots in the order they were connected, so this one runs after those connected to the
  // signal earlier. Only status 1 is noted; a second such signal would lengthen the list and fail
  // the comparison.
  QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, engine, [&](int status, int) {
    if (status == 1)
      during << Text("lblHSID") << QString::number(Visible("aniHSStatus")) << QString::number(Visible("aniHSWait"))
             << QString::number(Visible("imgUpload"));
  });
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  // In order: the handheld's id, the status animation showing, the waiting animation hidden and
  // the upload picture hidden.
  EXPECT_EQ(during, QStringList({"Bob", "1", "0", "0"}));
  // The marks outlast the HotSync: a tick for each of the two steps that had a template, and 0 for
  // the download, which had none.
  EXPECT_EQ(MainSyncDisplay::MarkOf(MainSyncDisplay::Upload), MainSyncDisplay::Tick);
  EXPECT_EQ(MainSyncDisplay::MarkOf(MainSyncDisplay::Clear), MainSyncDisplay::Tick);
  EXPECT_EQ(MainSyncDisplay::MarkOf(MainSyncDisplay::Download), 0);
  EXPECT_TRUE(Visible("imgUpload"));
  // One handheld served does not end the mode: the waiting display is back and the id is gone,
  // ready for the next one.
  EXPECT_TRUE(Visible("aniHSWait"));
  EXPECT_FALSE(Visible("aniHSStatus"));
  EXPECT_FALSE(Visible("lblHSID"));
  EXPECT_TRUE(hotsync::State().RemoteSyncActive);

  // click() runs the button's handler before it returns, so the checks can follow at once.
  // Stopping also takes back the marks, so Upload goes from a tick to 0.
  qobject_cast<QPushButton*>(Control(QStringLiteral("cmdStopRemoteSync")))->click();
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_FALSE(Visible("cmdStopRemoteSync"));
  for (const char* name : kLocked) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Visible("imgQB"));
  EXPECT_FALSE(Visible("aniHSWait"));
  EXPECT_FALSE(Visible("lblRemote"));
  EXPECT_TRUE(Visible("imgTools"));
  EXPECT_EQ(MainSyncDisplay::MarkOf(MainSyncDisplay::Upload), 0);
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
}

TEST_F(UnattendedMain, ARefusedHandheldEndsTheModeAndUnlocksTheWindow) {
  // The two names differ here, while the tests whose handheld is served pass the same name twice.
  // That difference gets Bob refused.
  AddHandheld(QStringLiteral("Bob"), "Ann", 1);
  Templates("Orders=1\r\n", "", "");
  Start();
  // Makes sure the lock was in force, as the checks for enabled controls below would otherwise
  // pass without any unlocking.
  ASSERT_FALSE(Enabled("mnuFile"));
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  // Comparing the whole list also proves that the refusal is told just once. The box names Bob,
  // the handheld's user, and not Ann.
  EXPECT_EQ(responder->prompts(), QStringList({LoadResString(2160).arg("Bob") + "\r\n\r\n" + LoadResString(131)}));
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  EXPECT_FALSE(Visible("cmdStopRemoteSync"));
  for (const char* name : kLocked) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Visible("imgQB"));
  EXPECT_FALSE(Visible("aniHSStatus"));
}

TEST_F(UnattendedMain, WhileTheModeWaitsHotSyncManagerShowsTheWaitAtTheFront) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 1);
  Templates("Orders=1\r\n", "", "");
  handheldsim::Manager& m = handheldsim::Manager::Instance();
  // Started ahead of the mode so that its window exists and is seen minimized first; the mode's
  // start then has to restore it.
  ASSERT_TRUE(m.Start());
  QWidget* window = m.Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isMinimized());
  // Reads the label afresh at each call, so one lambda serves before, during and after the mode.
  auto waitLine = [&] { return window->findChild<QLabel*>(QStringLiteral("lblWait"))->text(); };
  Start();
  ASSERT_TRUE(hotsync::State().RemoteSyncActive);
  EXPECT_FALSE(window->isMinimized());
  EXPECT_EQ(waitLine(), "Waiting for a HotSync: Synchronizing KEM Plovix data...");
  // The focus rests on a HotSync button, so the operator can start the next HotSync from the
  // keyboard.
  ASSERT_NE(window->focusWidget(), nullptr);
  EXPECT_TRUE(window->focusWidget()->objectName().startsWith("cmdHotSync"));
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(waitLine(), "Waiting for a HotSync: Synchronizing KEM Plovix data...");  // and waits on

  qobject_cast<QPushButton*>(Control(QStringLiteral("cmdStopRemoteSync")))->click();
  // Stopping has to undo all that the start did to the Manager: the wait, the restored window and
  // the text of its wait line.
  EXPECT_FALSE(m.Waiting());
  EXPECT_TRUE(window->isMinimized());
  EXPECT_EQ(waitLine(), QString());
  EXPECT_FALSE(UnattendedMode::Started());
}

TEST_F(UnattendedMain, ATemplateThatCannotBeReadLeavesTheModeOff) {
  Templates("Orders=1\r\n", "", "");
  Write(storage::Folders().UnattendedHotsyncPath + "Broken.uhs",
        "Upload=False\r\nUploadTemplate=Other\r\nDownload=\r\n");
  // Set to the opposite of what the file's readable lines say (False and Other). If those lines
  // were applied before the third one failed, the checks below would find false and Other instead
  // of true and Up.
  storage::State().UploadSelSettings = QStringLiteral("Up");
  storage::State().UploadSelect = true;
  Start(QStringLiteral("Broken"));
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
  ASSERT_EQ(responder->prompts().size(), 1);
  EXPECT_TRUE(responder->prompts()[0].contains("Broken")) << responder->prompts()[0].toStdString();
  EXPECT_TRUE(responder->prompts()[0].contains("line 3")) << responder->prompts()[0].toStdString();
  EXPECT_TRUE(storage::State().UploadSelect);
  EXPECT_EQ(storage::State().UploadSelSettings, "Up");
  // The failure comes before anything of the mode is in place: its window is not loaded, there is
  // no stop button and nothing is locked.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmRemoteSync")));
  EXPECT_FALSE(Visible("cmdStopRemoteSync"));
  for (const char* name : kLocked) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Visible("imgQB"));
}

}  // namespace
