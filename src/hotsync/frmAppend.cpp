#include "frmAppend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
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
#include "storage/Trace.h"

namespace {
constexpr int kCaptionId = 2001;
constexpr int kProgressId = 2002;
constexpr int kFailedId = 2003;
constexpr int kTitleId = 101;
constexpr int kPauseMs = 200;

QString Data(const QString& name) { return files::Join(storage::Folders().DBFPath, name); }
}  // namespace

AppendWindow::AppendWindow(const char* name, QList<Row> rows, bool hourglassBeforePause)
    : Form(QString::fromLatin1(name)), rows_(std::move(rows)), hourglassBeforePause_(hourglassBeforePause) {
  // Fixed single border, no control box.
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

void AppendWindow::BeginRun() { hotsync::State().AppendMergeFailed = false; }

bool AppendWindow::RunCompleted() { return !hotsync::State().AppendMergeFailed; }

bool AppendWindow::Chosen(Group group) const {
  switch (group) {
    case Orders: return groups_.orders;
    case Audits: return groups_.audits;
    case HandheldTotals: return groups_.handheldTotals;
  }
  return false;
}

void AppendWindow::Fail(const QString& why) {
  if (failure_.isEmpty()) failure_ = why;
  hotsync::State().AppendMergeFailed = true;
}

void AppendWindow::Form_Load() {
  groups_ = forms::TakeRequest<Request>(Name());
  basCommon::TraceProc(objectName() + QStringLiteral(":Form_Load"));
  table_ = new DBFEdit;
  CenterOnScreen();
  basCommon::KeepOnScreen(this);
  LoadTagCaptions();
  pgbProgress->setMaximum(2);
  pgbProgress->setValue(0);
  basCommon::BringToFront(this);

  dumps_.resize(rows_.size());
  dumped_.fill(false, rows_.size());
  for (qsizetype i = 0; i < rows_.size() && failure_.isEmpty(); ++i) {
    if (!Chosen(rows_[i].group)) continue;
    QString error;
    if (AppendMerge::DBFtoText(objectName(), *table_, Data(rows_[i].savedCopy), Data(rows_[i].dumpFile),
                               &dumps_[i], &error))
      dumped_[i] = true;
    else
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
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  if (!hourglassBeforePause_) basCommon::SetHourglass(11);

  if (failure_.isEmpty()) {
    QList<AppendMerge::PendingAppend> pending;
    QStringList merged;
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
    for (qsizetype i = 0; i < rows_.size() && failure_.isEmpty(); ++i) {
      if (!dumped_[i] || !Chosen(rows_[i].group)) continue;
      AppendMerge::PendingAppend p;
      QString error;
      if (AppendMerge::TextToDBF(objectName(), *table_, Data(rows_[i].liveTable), Data(rows_[i].dumpFile),
                                 dumps_[i], bar, &p, &error)) {
        pending.append(p);
        merged << rows_[i].liveTable;
      } else {
        Fail(error);
      }
    }
    // The tables are replaced only once every chosen one was merged; the
    // pending merge loses them in the same set (PendingMerge.h).
    QString error;
    AppendMerge::Along along;
    if (failure_.isEmpty() && !pendingmerge::AlongWith(merged, &along, &error)) Fail(error);
    if (!failure_.isEmpty()) AppendMerge::Discard(&pending);
    else if (!AppendMerge::Commit(&pending, &error, along)) Fail(error);
  }
  if (!failure_.isEmpty()) RemoveDumps();

  pgbProgress->hide();
  basCommon::SetHourglass(0);
  if (!failure_.isEmpty())
    vbmsg::MsgBox(LoadResString(kFailedId) + QStringLiteral("\n\n") + failure_, vbmsg::vbCritical,
                  LoadResString(kTitleId));
  working_ = false;
  Unload();
}

void AppendWindow::RemoveDumps() {
  // A set still to be finished drops its dumps itself once it is in place.
  if (replaceset::Pending(Data(tableset::MergeRecord))) return;
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (dumped_.value(i)) QFile::remove(files::Find(Data(rows_[i].dumpFile)));
}

void AppendWindow::Form_Unload(int& Cancel) {
  // Not while the tables are being merged; otherwise nothing of its own
  // (the registry ends the waits for this window).
  if (working_) Cancel = -1;
}

frmAppend::frmAppend()
    : AppendWindow(kName,
                   {{Orders, tableset::KEMORHDR_DAP, tableset::OLDHDR_TXT, tableset::KEMORHDR},
                    {Orders, tableset::KEMORLIN_DAP, tableset::OLDLIN_TXT, tableset::KEMORLIN}},
                   true) {}

frmAppendAudit::frmAppendAudit()
    : AppendWindow(kName,
                   {{Audits, tableset::KEMAUDTH_DAP, tableset::OLDAUDTH_TXT, tableset::KEMAUDTH},
                    {Audits, tableset::KEMAUDTL_DAP, tableset::OLDAUDTL_TXT, tableset::KEMAUDTL},
                    {HandheldTotals, tableset::KEMAUDHH_DAP, tableset::OLDAUDHH_TXT, tableset::KEMAUDHH}},
                   false) {}

frmAppendIndex::frmAppendIndex() : AppendWindow(kName, {}, true) {}

void RegisterAppendWindows() {
  forms::Register<frmAppend>();
  forms::Register<frmAppendAudit>();
  forms::Register<frmAppendIndex>();
}
