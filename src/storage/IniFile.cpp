#include "IniFile.h"
#include "storage/Flag.h"

#include <QFile>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "Backup.h"
#include "Clock.h"
#include "Messages.h"
#include "StorageState.h"
#include "Trace.h"
#include "runtime/Ansi.h"
#include "runtime/Files.h"
#include "platform/NCMetrics.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "platform/Screen.h"
#include "runtime/VB.h"

namespace basCommon {

namespace {

QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> w;
  return w;
}

std::function<void()>& EndHook() {
  static std::function<void()> hook;
  return hook;
}

bool IsZeroDate(const QDateTime& d) {
  return !d.isValid() || d == QDateTime(vb::ZeroDate(), QTime(0, 0));
}

QString Flag(bool f) { return f ? QStringLiteral("True") : QStringLiteral("False"); }

// The window's place in twips, after the fixed clamp that brings a window
// lost off the screen back (the clamp moves the window itself).
struct Place {
  qint16 state = 0;
  qint32 top = 0, left = 0, height = 0, width = 0;
};

Place ClampAndReadPlace() {
  storage::StorageState& state = storage::State();
  QWidget* w = MainWindow();
  if (!w) {
    if (state.MainTop > 8500 || state.MainTop < 0) state.MainTop = 0;
    if (state.MainLeft > 11550 || state.MainLeft < 0) state.MainLeft = 0;
    return {state.WindowState, state.MainTop, state.MainLeft, state.MainHeight, state.MainWidth};
  }
  // A window of ours (a Form) reports its outer place as its own members
  // do: frame position, client size plus the frame; any other widget by its
  // frame. Asked by class name so that the data services need no windows.
  const bool form = w->inherits("Form");
  const QSize frame = ncm::FramePixels();
  qint32 t = screen::ToTwips(w->frameGeometry().y()), l = screen::ToTwips(w->frameGeometry().x());
  const bool moveTop = t > 8500 || t < 0, moveLeft = l > 11550 || l < 0;
  if (moveTop) t = 0;
  if (moveLeft) l = 0;
  if (moveTop || moveLeft) w->move(screen::ToPixels(l), screen::ToPixels(t));
  Place p;
  p.state = w->isMinimized() ? 1 : (w->isMaximized() ? 2 : 0);
  p.top = screen::ToTwips(w->frameGeometry().y());
  p.left = screen::ToTwips(w->frameGeometry().x());
  p.height = screen::ToTwips(form ? w->height() + frame.height() : w->frameGeometry().height());
  p.width = screen::ToTwips(form ? w->width() + frame.width() : w->frameGeometry().width());
  return p;
}

// Lines 17 to 25: the window's place and the last reset.
void AppendTail(QStringList& lines) {
  const Place p = ClampAndReadPlace();
  lines << QStringLiteral("[Form Position]") << QStringLiteral("WindowState=%1").arg(p.state)
        << QStringLiteral("MainTop=%1").arg(p.top) << QStringLiteral("MainLeft=%1").arg(p.left)
        << QStringLiteral("MainHeight=%1").arg(p.height) << QStringLiteral("MainWidth=%1").arg(p.width)
        << QString() << QStringLiteral("[Main Screen]");
  if (IsZeroDate(storage::State().LastReset)) storage::State().LastReset = Now();
  lines << QStringLiteral("LastReset=") + vb::GeneralDate(storage::State().LastReset);
}

// The real name of the settings file when it exists under another case.
QString IniTarget() { return files::Find(storage::Folders().IniFilePath); }

// Writes lines to a temporary file beside the settings file and renames it
// over the old one only when complete, so that a failure leaves the old file
// as it was. build() runs only once the file could be opened.
// *why: the system's reason when it fails.
bool WriteIni(const std::function<QStringList()>& build, QString* why = nullptr) {
  if (storage::Folders().IniFilePath.isEmpty()) return false;
  saferewrite::Rewrite f(IniTarget());
  if (!f.Open()) {
    if (why) *why = f.ErrorString();
    return false;
  }
  QByteArray out;
  for (const QString& line : build()) {
    out += ansi::Encode(line);
    out += "\r\n";
  }
  // Most writes put back what the file holds (every start and end): those
  // leave it alone rather than wait for the disk.
  if (saferewrite::HoldsExactly(f.TargetPath(), out)) {
    f.Discard();
    return true;
  }
  QString failed;
  if (!saferewrite::WriteAll(f.File(), out.constData(), out.size(), &failed)) f.Fail(failed);
  if (f.Commit()) return true;
  if (why) *why = f.ErrorString();
  return false;
}

// String 126, then the system's reason (a disk out of room) on a line of
// its own when there is one.
void ShowFileError(const QString& why = QString()) {
  ShowMessage(why.isEmpty() ? LoadResString(126) : LoadResString(126) + QStringLiteral("\r\n") + why,
              MsgIcon::Critical, LoadResString(101));
}

QStringList SettingLines(bool deselect) {
  QStringList l;
  l << QStringLiteral("[Backup]") << QStringLiteral("PurgeBackup=") + Flag(storage::State().PurgeBackup)
    << QStringLiteral("PurgeDays=%1").arg(storage::State().PurgeDays) << QString() << QStringLiteral("[Remote HotSync]")
    << QStringLiteral("RemoteSyncSettings=") + storage::State().RemoteSyncSettings
    << QStringLiteral("RemoteSelect=") + Flag(!deselect && storage::State().RemoteSelect)
    << QStringLiteral("RemoteSelSettings=") + (deselect ? QString() : storage::State().RemoteSelSettings)
    << QStringLiteral("RemoteClearSelect=") + Flag(storage::State().RemoteClearSelect)
    << QStringLiteral("RemoteClearSettings=") + (deselect ? QString() : storage::State().RemoteClearSettings)
    << QStringLiteral("UploadSelect=") + Flag(!deselect && storage::State().UploadSelect)
    << QStringLiteral("UploadSelSettings=") + (deselect ? QString() : storage::State().UploadSelSettings) << QString()
    << QStringLiteral("[Updates]")
    << QStringLiteral("UpdateDemoTemplates=") + Flag(storage::State().UpdateDemoTemplates) << QString();
  AppendTail(l);
  return l;
}

bool MakeIni() {
  return WriteIni([] {
    QStringList l{QStringLiteral("[Backup]"),
                  QStringLiteral("PurgeBackup=True"),
                  QStringLiteral("PurgeDays=7"),
                  QString(),
                  QStringLiteral("[Remote HotSync]"),
                  QStringLiteral("RemoteSyncSettings="),
                  QStringLiteral("RemoteSelect=False"),
                  QStringLiteral("RemoteSelSettings="),
                  QStringLiteral("RemoteClearSelect=False"),
                  QStringLiteral("RemoteClearSettings="),
                  QStringLiteral("UploadSelect=False"),
                  QStringLiteral("UploadSelSettings="),
                  QString(),
                  QStringLiteral("[Updates]"),
                  QStringLiteral("UpdateDemoTemplates=True"),
                  QString()};
    AppendTail(l);
    return l;
  });
}

}  // namespace

void SetIniMainWindow(QWidget* window) { MainWindow() = window; }

void SetEndProcessHook(std::function<void()> hook) { EndHook() = std::move(hook); }

void EndProcess() {
  TraceProc(QStringLiteral("basCommon:EndProcess"));
  if (EndHook()) {
    EndHook()();
    return;
  }
  // Every file of ours is closed within the routine that wrote it, so
  // nothing is lost by ending here; no window is asked to close.
  std::fflush(nullptr);
  std::_Exit(1);
}

namespace {
// MakeIniFile with its outcome, so that a reader whose end was intercepted
// does not go on.
bool MakeIniFileChecked() {
  TraceProc(QStringLiteral("basCommon:MakeIniFile"));
  if (MakeIni()) return true;
  ShowFileError();
  EndProcess();
  return false;
}
}  // namespace

void MakeIniFile() { MakeIniFileChecked(); }

void UpdateIniFile() {
  TraceProc(QStringLiteral("basCommon:UpdateIniFile"));
  QString why;
  if (!WriteIni([] { return SettingLines(false); }, &why)) ShowFileError(why);
}

void DeselectRemoteSelect() {
  TraceProc(QStringLiteral("basCommon:DeselectRemoteSelect"));
  QString why;
  if (!WriteIni([] { return SettingLines(true); }, &why)) ShowFileError(why);
}

void GetIniFile() {
  TraceProc(QStringLiteral("basCommon:GetIniFile"));
  QFile f(IniTarget());
  if (storage::Folders().IniFilePath.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    if (!MakeIniFileChecked()) return;
    f.setFileName(IniTarget());
    // Written but still not readable: the same fatal error, not a loop.
    if (!f.open(QIODevice::ReadOnly)) {
      ShowFileError();
      EndProcess();
      return;
    }
  }
  const QByteArray all = f.readAll();
  f.close();
  ReadIniBytes(all);
}

}  // namespace basCommon
