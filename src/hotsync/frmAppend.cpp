#include "frmAppend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/ReplaceSet.h"
#include "forms/FormUtils.h"
#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "storage/TableSet.h"
#include "storage/Messages.h"
#include "storage/Trace.h"

namespace {
constexpr int kCaptionId = 2001;
constexpr int kProgressId = 2002;
constexpr int kFailedId = 2003;
constexpr int kChangedId = 2122;
constexpr int kTitleId = 101;
constexpr int kPauseMs = 200;

// What the last showing left for its caller.
struct Run {
  bool quiet = false;
  QString failure;
  QStringList notes;
};
Run& LastRun() {
  static Run r;
  return r;
}
}  // namespace

AppendWindow::AppendWindow(const char* name, QList<mergegroups::Group> groups, bool hourglassBeforePause)
    : Form(QString::fromLatin1(name)), groups_(std::move(groups)), hourglassBeforePause_(hourglassBeforePause) {  // Fixed single border, no control box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QString::number(kCaptionId);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  forms::SetTag(lblProgress, QString::number(kProgressId));
  pgbProgress = new QProgressBar(this);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblProgress);
  layout->addWidget(pgbProgress);
  SetSize(5400, 1350);
  setFixedSize(size());
}

AppendWindow::~AppendWindow() { delete table_; }

void AppendWindow::BeginRun(bool quiet) {
  hotsync::State().AppendMergeFailed = false;
  LastRun() = {quiet, {}, {}};
}

bool AppendWindow::RunCompleted() { return !hotsync::State().AppendMergeFailed; }

QEventLoop::ProcessEventsFlags AppendWindow::WaitingEvents() {
  return LastRun().quiet ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}

void AppendWindow::ShowQuiet(AppendWindow* w, QWidget* owner) {
  const QPointer<AppendWindow> shown(w);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->Show(Form::Modeless, owner);
  while (shown && shown->IsLoaded()) QCoreApplication::processEvents(WaitingEvents() | QEventLoop::WaitForMoreEvents);
}

QString AppendWindow::LastFailure() { return LastRun().failure; }
QStringList AppendWindow::LastNotes() { return LastRun().notes; }

void AppendWindow::Fail(const QString& why) {
  if (failure_.isEmpty()) failure_ = why;
  if (LastRun().failure.isEmpty()) LastRun().failure = why;
  hotsync::State().AppendMergeFailed = true;
}

void AppendWindow::Form_Load() {
  chosen_ = forms::TakeRequest<Request>(Name());
  basCommon::TraceProc(objectName() + QStringLiteral(":Form_Load"));
  table_ = new DBFEdit;
  CenterOnScreen();
  basCommon::KeepOnScreen(this);
  LoadTagCaptions();
  pgbProgress->setMaximum(2);
  pgbProgress->setValue(0);
  if (!LastRun().quiet) basCommon::BringToFront(this);

  // The window's groups that the upload brought, in its order.
  AppendGroups mine;
  for (mergegroups::Group g : groups_)
    if (chosen_.*mergegroups::Of(g).chosen) mine.*mergegroups::Of(g).chosen = true;
  sources_ = pendingmerge::SourcesOf(mine);
  QString error;
  if (!pendingmerge::Dump(objectName(), *table_, &sources_, &error)) {
    sources_.clear();
    Fail(error);
  }
}

void AppendWindow::Form_Activate() {
  // The window may never be activated (no window manager): the merge starts
  // once it is on the screen either way.
  QTimer::singleShot(0, this, [this] { Form_GotFocus(); });
}

bool AppendWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isVisible())
    QTimer::singleShot(0, this, [this] { Form_GotFocus(); });
  return Form::event(e);
}

void AppendWindow::Form_GotFocus() {
  if (focusTaken_ || !IsLoaded()) return;  // one merge per showing
  focusTaken_ = true;
  working_ = true;
  basCommon::TraceProc(objectName() + QStringLiteral(":Form_GotFocus"));
  if (hourglassBeforePause_) basCommon::SetHourglass(11);
  // Elapsed time, not the clock: a pause across midnight lasts as long.
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < kPauseMs) {
    QCoreApplication::processEvents(WaitingEvents(), 10);
    QThread::msleep(5);
  }
  if (!hourglassBeforePause_) basCommon::SetHourglass(11);

  QStringList notes;
  if (failure_.isEmpty() && !sources_.isEmpty()) {
    const AppendMerge::Progress bar = [this](int value, int maximum) {
      // A value the bar cannot show apart from the one before (less than a
      // pixel of its width on) is left out, the first and the last never:
      // each value costs the style's measures of the bar, which took 70 ms
      // of the merge of 15 000 orders' headers and lines
      // (bench/DayHotSyncBench).
      const int step = std::max(1, maximum / std::max(1, pgbProgress->width()));
      if (value != 0 && value < maximum - 1 && value % step != 0) return;
      pgbProgress->setMaximum(maximum);
      pgbProgress->setValue(value);
    };
    QString error;
    if (!pendingmerge::Merge(objectName(), *table_, sources_, bar, &notes, &error)) Fail(error);
    LastRun().notes += notes;
  }

  pgbProgress->hide();
  basCommon::SetHourglass(0);
  if (!LastRun().quiet) {
    if (!failure_.isEmpty()) {
      const QString advice = pendingmerge::DiskAdvice(failure_);
      vbmsg::MsgBox(LoadResString(kFailedId) + QStringLiteral("\n\n") + basCommon::ReasonLine(failure_) +
                        (advice.isEmpty() ? QString() : QStringLiteral("\r\n") + advice),
                    vbmsg::vbCritical, LoadResString(kTitleId));
    } else if (!notes.isEmpty())
      vbmsg::MsgBox(LoadResString(kChangedId).arg(notes.join(QStringLiteral("\r\n"))), vbmsg::vbInformation,
                    LoadResString(kTitleId));
  }
  working_ = false;
  Unload();
}

void AppendWindow::Form_Unload(int& Cancel) {
  // Not while the tables are being merged; otherwise nothing of its own
  // (the registry ends the waits for this window).
  if (working_) Cancel = -1;
}

frmAppend::frmAppend() : AppendWindow(kName, {mergegroups::Group::Orders}, true) {}

frmAppendAudit::frmAppendAudit()
    : AppendWindow(kName, {mergegroups::Group::Audits, mergegroups::Group::HandheldTotals}, false) {}

frmAppendIndex::frmAppendIndex() : AppendWindow(kName, {}, true) {}

void RegisterAppendWindows() {
  forms::Register<frmAppend>();
  forms::Register<frmAppendAudit>();
  forms::Register<frmAppendIndex>();
}
