/*
 * Runs UpdateHotSyncRegistration from its question to the end of the installer, against a Palm
 * Desktop folder made for the test. The answer to the question and any replacement of the program
 * starter have to be in place before the call, since the call itself shows the box and starts the
 * installer. Some tests only record the starts and choose their result; others let the installer
 * run as a process of its own and wait for what it writes for each HotSync user. Messages to the
 * operator are collected in hooks.messages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include "storage/StorageState.h"
#include "mainwindow/MainWindowState.h"
#include "HHStatusFixture.h"
#include "TextFit.h"
#include "Waits.h"
#include "forms/frmMessage.h"
#include "runtime/Registry.h"
#include "runtime/ResStrings.h"
#include "platform/WinApi.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "mainwindow/ConduitRegistration.h"
#include "mainwindow/TempSetup.h"

using namespace basCommon;

namespace {

class ConduitRegistrationTest : public ShellTest {
 protected:
  QObject waits;  // the test's waits end with it
  QString palm;
  QString before;
  struct Start {
    QString program, dir;
    QStringList args;
  };
  QList<Start> starts;
  QString asked;  // the question's text
  QString cut;    // its texts that did not show whole

  void SetUp() override {
    ShellTest::SetUp();
    // A registration moves the current folder to the install folder. It belongs to the whole
    // process, so TearDown puts it back for the tests that follow.
    before = QDir::currentPath();
    palm = pf.path() + "Palm";
    // Long enough for a slow machine, so that a real installer does not run into the limit. The
    // test of the limit itself lowers it.
    SetRegistrationWaitLimit(testwait::kGenerousMs);
  }
  void TearDown() override {
    // The starters capture the fixture or locals of a test by reference and must be gone before
    // these are.
    SetProgramStarter({});
    SetRegistrationWaitLimit(0);
    // The manager is one instance for the whole process, so its window would stay open into the
    // next test.
    if (QWidget* w = handheldsim::Manager::Instance().Window()) w->hide();
    RemoveTempSetupFolder();
    mainwindow::State().TempSetupCopy = false;
    QDir::setCurrent(before);
  }
  void PalmDesktopWithUsers(const QStringList& names) {
    // The folder of this path is where the users below are added, so the registration and the test
    // look at the same users.
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    for (const QString& n : names) {
      handheldsim::HotSyncUser u;
      QString error;
      ASSERT_TRUE(handheldsim::AddUser(palm, n, &u, &error)) << error.toStdString();
    }
  }
  // Answers the question with Ok (or Cancel) once it shows.
  void Answer(bool ok) {
    // Only queues the answer, so it has to be called before UpdateHotSyncRegistration, which asks
    // the question. The wait belongs to the fixture's member and cannot fire after the test.
    testwait::WhenThere<frmMessage>(
        &waits,
        [] {
          frmMessage* box = forms::Find<frmMessage>();
          // A box that exists but is not shown yet does not count: its texts could not be checked
          // for fitting.
          return box && box->isVisible() ? box : nullptr;
        },
        [this, ok](frmMessage* box) {
          asked = box->lblMessage->text();
          // Read before the click, which ends the box.
          cut = CutTexts(box).join("; ");
          (ok ? box->cmdYes : box->cmdNo)->click();
        });
  }
  void RecordStarts(bool result) {
    // No program runs. With result false the caller sees a failed start, with true a start after
    // which nothing happens.
    SetProgramStarter([this, result](const QString& program, const QStringList& args, const QString& dir) {
      starts << Start{program, dir, args};
      return result;
    });
  }
};

TEST_F(ConduitRegistrationTest, WithoutHotSyncOnlyTheMessageShows) {
  // An empty path is how a PC without HotSync looks to the registration.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, ""));
  RecordStarts(true);
  UpdateHotSyncRegistration(nullptr);
  EXPECT_EQ(hooks.messages, QStringList{LoadResString(101) + "|" + LoadResString(127)});
  EXPECT_TRUE(starts.isEmpty());
  // The current folder is unchanged, so the call gave up before it moved to the install folder.
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ConduitRegistrationTest, CancelAtTheQuestionStartsNothing) {
  PalmDesktopWithUsers({"Bob"});
  RecordStarts(true);
  Answer(false);
  UpdateHotSyncRegistration(nullptr);
  // The question names the folder the registration is kept in here.
  EXPECT_TRUE(asked.startsWith("It is sometimes necessary to update the HotSync Manager's settings in the Palm "
                               "Desktop folder " + QDir::cleanPath(palm) + " with new or changed Hotsync User"))
      << asked.toStdString();
  EXPECT_FALSE(asked.contains("Registry")) << asked.toStdString();
  EXPECT_EQ(cut.toStdString(), "");
  EXPECT_TRUE(starts.isEmpty());
  EXPECT_TRUE(hooks.messages.isEmpty());
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ConduitRegistrationTest, TheInstallerRegistersTheConduitForEveryUserAndTheManagerIsAnswered) {
  PalmDesktopWithUsers({"Bob", "Ann"});
  std::vector<Start> seen;
  qint64 installer = 0;
  // Records the call and really starts the program. The process id is kept because the installer
  // runs detached and its end has to be looked up.
  SetProgramStarter([&](const QString& program, const QStringList& args, const QString& dir) {
    seen.push_back({program, dir, args});
    return QProcess::startDetached(program, args, dir, &installer);
  });
  Answer(true);
  UpdateHotSyncRegistration(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].program, storage::Folders().InstallPath + "rdkinst");
  EXPECT_EQ(seen[0].dir, storage::Folders().InstallPath);
  EXPECT_EQ(seen[0].args, (QStringList{"-crtreg", "KEM2", "-condpath", "SFrmCn40.dll", "-name", "Plovix", "-restarths"}));
  // Compared as canonical paths, so a trailing slash or a symbolic link does not matter.
  EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(storage::Folders().InstallPath).canonicalPath());
  EXPECT_FALSE(mainwindow::State().TempSetupCopy);
  EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join("; ").toStdString();
  // The installer goes on registering and restarts the manager.
  QList<handheldsim::HotSyncUser> users;
  QString error;
  ASSERT_TRUE(handheldsim::ReadUsers(palm, &users, &error));
  auto registered = [&] {
    for (const auto& u : users) {
      const auto list = handheldsim::Conduits(palm, u);
      // Exactly one entry is asked for, so a conduit registered twice for a user fails as well as
      // a missing one.
      if (list.size() != 1 || list[0].creator != "KEM2" || list[0].path != "SFrmCn40.dll" || list[0].name != "Plovix")
        return false;
    }
    // The users' entries are not enough: -restarths also has the manager started again.
    return handheldsim::Manager::Instance().Running();
  };
  // Until the installer has ended: its last "Setup" goes after the restart,
  // and nothing of it may outlive the test.
  auto ended = [&] {
    // A process that is gone has no stat file, which counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(installer));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = stat.readAll();
    // The state letter follows the program name in brackets, and the name may hold brackets
    // itself, so the last one is searched. In "812 (rdkinst) S 1" it is at 12 and the state at 14.
    // Z (zombie) and X (dead) count as ended.
    const int close = s.lastIndexOf(')');
    return close < 0 || close + 2 >= s.size() || s[close + 2] == 'Z' || s[close + 2] == 'X';
  };
  testwait::Until([&] { return registered() && winapi::FindWindow("Setup") == 0 && ended(); });
  EXPECT_TRUE(registered());
  EXPECT_EQ(winapi::FindWindow("Setup"), 0);
}

TEST_F(ConduitRegistrationTest, AnInstallerThatCannotStartIsTriedFromAPrivateCopyThenReported) {
  PalmDesktopWithUsers({"Bob"});
  RecordStarts(false);
  Answer(true);
  UpdateHotSyncRegistration(nullptr);
  // Stops the test here if the second try is missing, as starts[1] is read below.
  ASSERT_EQ(starts.size(), 2);
  const QString temp = TempSetupPath();
  EXPECT_EQ(starts[1].dir, temp);
  // The second try must not depend on the install folder, so the copy lies outside it and brings
  // the conduit and the tables along.
  EXPECT_FALSE(temp.startsWith(storage::Folders().InstallPath));
  EXPECT_TRUE(QFileInfo::exists(temp + "SFrmCn40.dll"));
  EXPECT_TRUE(QFileInfo::exists(temp + "KEMCUST.DBF"));
  EXPECT_TRUE(mainwindow::State().TempSetupCopy);
  // One message for two failed starts: the first failure alone is not reported.
  EXPECT_EQ(hooks.messages, QStringList{LoadResString(101) + "|" + LoadResString(26001)});
}

TEST_F(ConduitRegistrationTest, AnInstallerThatShowsNoWindowEndsTheWaitWithAMessage) {
  PalmDesktopWithUsers({"Bob"});
  RecordStarts(true);
  // Milliseconds. Nothing will ever show a window here, so the generous limit of SetUp would only
  // be waited out.
  SetRegistrationWaitLimit(300);
  Answer(true);
  UpdateHotSyncRegistration(nullptr);
  // The start itself was reported as good, so there is no second try from a private copy.
  EXPECT_EQ(starts.size(), 1);
  EXPECT_EQ(hooks.messages, QStringList{LoadResString(101) + "|" + LoadResString(26055)});
}

// The installer as the operator's desktop runs it: under the X11 platform
// of a display of its own, whose toolkit must not take the installer's
// "-name Plovix" for its own option.
TEST_F(ConduitRegistrationTest, UnderAnX11DisplayTheInstallerRegistersEveryUser) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  QProcess server;
  // With -displayfd 1 the server picks a free display number and writes it with a newline to its
  // standard output, so no number in use can be hit.
  server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
  ASSERT_TRUE(server.waitForStarted(10000));
  QByteArray display;
  QElapsedTimer t;
  t.start();
  // Ends with a whole line, after 30 seconds, or when the server has quit. The number may arrive
  // in pieces, hence the test for the newline.
  while (!display.contains('\n') && !t.hasExpired(30000) && server.state() == QProcess::Running)
    if (server.waitForReadyRead(1000)) display += server.readAllStandardOutput();
  if (!display.contains('\n')) {
    server.kill();
    server.waitForFinished();
    GTEST_SKIP() << "Xvfb gave no display";
  }
  // Read before they are replaced. A variable that was not set gives a null array, which the guard
  // uses for DISPLAY.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), oldDisplay = qgetenv("DISPLAY");
  qputenv("QT_QPA_PLATFORM", "xcb");  // inherited by the installer only: this program's platform is set
  qputenv("DISPLAY", ":" + display.trimmed());
  // A guard, because a failed ASSERT leaves the test early and later tests must not inherit the
  // display of a server that has ended.
  const auto restore = qScopeGuard([&] {
    qputenv("QT_QPA_PLATFORM", platform);
    if (oldDisplay.isNull()) qunsetenv("DISPLAY"); else qputenv("DISPLAY", oldDisplay);
    server.terminate();
    // A server that ignores the request is killed after ten seconds, and the last wait lets
    // QProcess see its end before it is destroyed.
    if (!server.waitForFinished(10000)) server.kill();
    server.waitForFinished();
  });

  PalmDesktopWithUsers({"Bob", "Ann"});
  // No starter is set, so the program's own one runs and the installer inherits the environment
  // set above.
  Answer(true);
  UpdateHotSyncRegistration(nullptr);
  QList<handheldsim::HotSyncUser> users;
  QString error;
  ASSERT_TRUE(handheldsim::ReadUsers(palm, &users, &error));
  auto registered = [&] {
    for (const auto& u : users)
      if (handheldsim::Conduits(palm, u).size() != 1) return false;
    return handheldsim::Manager::Instance().Running();
  };
  // The program's own starter keeps track of its process, so its end can be asked for here without
  // a process id.
  testwait::Until([] { return !RegistrationInstallerRunning(); });
  EXPECT_TRUE(registered());
  for (const auto& u : users) {
    const auto list = handheldsim::Conduits(palm, u);
    // Stops before list[0] is read from an empty list.
    ASSERT_EQ(list.size(), 1) << u.name.toStdString();
    EXPECT_EQ(list[0].creator, "KEM2");
    EXPECT_EQ(list[0].name, "Plovix");
  }
  EXPECT_TRUE(hooks.messages.isEmpty()) << hooks.messages.join("; ").toStdString();
}

// An installer that ends with an error is reported at once, with its own
// words, and nothing is waited for.
TEST_F(ConduitRegistrationTest, AnInstallerThatFailsIsReportedWithItsReason) {
  PalmDesktopWithUsers({"Bob"});
  // Without the conduit file the installer starts but cannot do its work, unlike the tests where
  // the start itself fails.
  ASSERT_TRUE(QFile::remove(storage::Folders().InstallPath + "SFrmCn40.dll"));
  Answer(true);
  UpdateHotSyncRegistration(nullptr);
  QElapsedTimer t;
  t.start();
  // The call can return while the installer still runs. Events are handled by hand, for at most 20
  // seconds, so that its end is noticed and reported.
  while (RegistrationInstallerRunning() && !t.hasExpired(20000))
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(hooks.messages.size(), 1) << hooks.messages.join("; ").toStdString();
  // Filling the placeholder with nothing leaves the fixed opening of the message; the installer's
  // own words follow it and must name the file.
  EXPECT_TRUE(hooks.messages[0].startsWith(LoadResString(101) + "|" + LoadResString(26080).arg("")))
      << hooks.messages[0].toStdString();
  EXPECT_TRUE(hooks.messages[0].contains("SFrmCn40.dll")) << hooks.messages[0].toStdString();
}

}  // namespace
