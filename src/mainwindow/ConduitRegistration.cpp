#include "ConduitRegistration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/WinApi.h"
#include "handheldsim/HotSyncUsers.h"
#include "forms/FormUtils.h"
#include "forms/frmMessage.h"
#include "mainwindow/TempSetup.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace basCommon {

namespace {

ProgramStarter& Starter() {
  static ProgramStarter s;
  return s;
}

int& WaitLimit() {
  static int ms = 120000;
  return ms;
}

const QString kSetup = QStringLiteral("Setup");
const QString kExitManager = QStringLiteral("Exit Hotsync Manager");

// The installer of the last real start while it runs; it reports its own
// end, and a failure reaches the operator whenever it comes.
QPointer<QProcess>& Installer() {
  static QPointer<QProcess> p;
  return p;
}

void InstallerEnded(QProcess* p, int code, QProcess::ExitStatus status) {
  // Its last word says why; what comes before is the toolkit's chatter.
  const QStringList lines = QString::fromLocal8Bit(p->readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString why = lines.isEmpty() ? QString() : lines.last().trimmed();
  if (Installer() == p) Installer() = nullptr;
  p->deleteLater();
  if (status == QProcess::NormalExit && code == 0) return;
  const QString detail = why.isEmpty() ? QStringLiteral("exit code %1").arg(code) : why;
  ShowMessage(LoadResString(26080).arg(detail), MsgIcon::Critical, LoadResString(101));
}

bool Start(const QString& dir) {
  const QString program = files::Join(dir, QStringLiteral("rdkinst"));
  if (Starter()) return Starter()(program, RegistrationArguments(), dir);
  if (!QFileInfo(program).isFile()) return false;
  auto* p = new QProcess(qApp);
  p->setProgram(program);
  p->setArguments(RegistrationArguments());
  p->setWorkingDirectory(dir);
  p->setStandardOutputFile(QProcess::nullDevice());
  QObject::connect(p, &QProcess::finished, p, [p](int code, QProcess::ExitStatus status) { InstallerEnded(p, code, status); });
  p->start();
  if (!p->waitForStarted(10000)) {
    delete p;
    return false;
  }
  Installer() = p;
  return true;
}

// True once an installer of the real start has ended: none of its windows
// will come any more.
bool InstallerGone() { return !Starter() && !Installer(); }

// Polls until done() holds, keeping the windows alive; false when the time
// limit passed first.
bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && !InstallerGone()) {
    if (t.hasExpired(WaitLimit())) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

// One Enter to the window, processed before this returns.
void SendEnter(winapi::HWND h) {
  QWidget* w = winapi::WidgetOf(h);
  if (!w) return;
  winapi::BringWindowToFront(w);
  QWidget* target = w->focusWidget() ? w->focusWidget() : w;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

// The installer's windows: "Setup" appears and goes; then either HotSync
// Manager asks to exit (answered with Enter) or "Setup" comes back. The
// polls all keep processing events: the simulated manager and the
// installer's announcements live in this program's event loop. A "Setup"
// that came and went between two looks still counts as seen, however
// briefly the installer showed it.
bool WaitPhase() {
  const int before = winapi::AnnouncedShowings(kSetup);
  auto setupShown = [before](int times) {
    return winapi::FindWindow(kSetup) != 0 || winapi::AnnouncedShowings(kSetup) >= before + times;
  };
  if (!WaitUntil([&] { return setupShown(1); })) return false;
  if (!WaitUntil([] { return winapi::FindWindow(kSetup) == 0; })) return false;
  QString progress;
  return WaitUntil([&] {
    if (const winapi::HWND h = winapi::FindWindow(kExitManager)) {
      SendEnter(h);
      progress = QStringLiteral("Exit");
    }
    if (setupShown(2)) progress = kSetup;
    return !progress.isEmpty();
  });
}

// Copies the plain files of from into to, replacing those there.
void CopyInstallFolder(const QString& from, const QString& to) {
  const QStringList names = QDir(from).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString target = files::Join(to, name);
    if (QFileInfo::exists(target)) QFile::remove(target);
    if (QFile::copy(files::Join(from, name), target)) RecordTempSetupFile(name);
  }
}

}  // namespace

QStringList RegistrationArguments() {
  return {QStringLiteral("-crtreg"), QStringLiteral("KEM2"),   QStringLiteral("-condpath"), QStringLiteral("SFrmCn40.dll"),
          QStringLiteral("-name"),   QStringLiteral("Plovix"), QStringLiteral("-restarths")};
}

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

bool RegistrationInstallerRunning() { return !Installer().isNull(); }

void SetRegistrationWaitLimit(int ms) { WaitLimit() = ms > 0 ? ms : 120000; }

void UpdateHotSyncRegistration(QWidget* owner) {
  if (!IsSet(IsHotSyncActive())) {
    ShowMessage(LoadResString(127), MsgIcon::Information, LoadResString(101));
    return;
  }
  const QString question = LoadResString(17084).arg(FolderShown(handheldsim::PalmFolder())) + QStringLiteral("\n\n") + LoadResString(17085) + QLatin1Char('\n') +
                           LoadResString(17086) + QLatin1Char('\n') + LoadResString(17087) + QLatin1Char('\n') +
                           LoadResString(17088);
  if (MessageFormAsk(question, 139, 140, QStringLiteral("Update_Hotsync_Users.htm"), owner) == 0) return;
  SetHourglass(11);
  bool inTime = true;
  QDir::setCurrent(storage::Folders().InstallPath);
  if (Start(storage::Folders().InstallPath)) {
    inTime = WaitPhase();
  } else {
    // The installer may not run from where it lies: a copy of the folder
    // in a private temporary folder of ours.
    const QString temp = TempSetupPath();
    CopyInstallFolder(storage::Folders().InstallPath, temp);
    QDir::setCurrent(temp);
    if (Start(temp)) {
      inTime = WaitPhase();
    } else {
      SetHourglass(0);
      ShowMessage(LoadResString(26001), MsgIcon::Critical, LoadResString(101));
    }
    mainwindow::State().TempSetupCopy = true;
  }
  SetHourglass(0);
  if (!inTime) ShowMessage(LoadResString(26055), MsgIcon::Exclamation, LoadResString(101));
}

}  // namespace basCommon
