#include "frmAppend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace {
constexpr int kCaptionId = 2001;
constexpr int kProgressId = 2002;
constexpr int kFailedId = 2003;
constexpr int kTitleId = 101;
constexpr int kPauseMs = 200;
constexpr int kScreenMarginPx = 16;  // 240 twips

QString Data(const QString& name) { return files::Join(basCommon::DBFPath, name); }
}  // namespace

AppendGroups AppendGroups::FromEngineLabels(const QString& label1, const QString& label2,
                                            const QString& label3) {
  const QLatin1String y("Y");
  return {label1 == y, label2 == y, label3 == y};
}

AppendGroups AppendGroups::FromUploadBoxes(int chkOrHdr, int chkAudtH, int chkAudHH) {
  return {chkOrHdr == 1, chkAudtH == 1, chkAudHH == 1};
}

AppendWindow::AppendWindow(const QString& name, QList<Row> rows, AppendGroupSource source,
                           bool hourglassBeforePause, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      rows_(std::move(rows)),
      source_(std::move(source)),
      hourglassBeforePause_(hourglassBeforePause) {
  setObjectName(name);
  setModal(true);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pgbProgress = new QProgressBar(this);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblProgress);
  layout->addWidget(pgbProgress);
  setFixedSize(360, 90);
  Form_Load();
}

AppendWindow::~AppendWindow() { delete table_; }

bool AppendWindow::Chosen(const AppendGroups& g, Group group) const {
  switch (group) {
    case Orders: return g.orders;
    case Audits: return g.audits;
    case HandheldTotals: return g.handheldTotals;
  }
  return false;
}

void AppendWindow::Form_Load() {
  basCommon::TraceProc(objectName() + QStringLiteral(":Form_Load"));
  table_ = new DBFEdit;
  // Centred, and kept on the screen.
  if (QScreen* s = screen()) {
    const QRect sg = s->geometry();
    int x = sg.x() + (sg.width() - width()) / 2;
    int y = sg.y() + (sg.height() - height()) / 2;
    if (x + width() > sg.right() + 1) x = sg.right() + 1 - width();
    if (y + height() > sg.bottom() + 1 - kScreenMarginPx) y = sg.bottom() + 1 - kScreenMarginPx - height();
    move(x, y);
  }
  setWindowTitle(LoadResString(kCaptionId));
  lblProgress->setText(LoadResString(kProgressId));
  pgbProgress->setMaximum(2);
  pgbProgress->setValue(0);
  raise();

  const AppendGroups groups = source_ ? source_() : AppendGroups{};
  dumps_.resize(rows_.size());
  dumped_.fill(false, rows_.size());
  for (qsizetype i = 0; i < rows_.size() && failure_.isEmpty(); ++i) {
    if (!Chosen(groups, rows_[i].group)) continue;
    QString error;
    if (AppendMerge::DBFtoText(objectName(), *table_, Data(rows_[i].savedCopy),
                               Data(rows_[i].dumpFile), &dumps_[i], &error))
      dumped_[i] = true;
    else
      failure_ = error;
  }
}

void AppendWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The window may never be activated (no window manager): the merge starts
  // once it is on the screen either way.
  QTimer::singleShot(0, this, [this] { Form_GotFocus(); });
}

bool AppendWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isVisible())
    QTimer::singleShot(0, this, [this] { Form_GotFocus(); });
  return QDialog::event(e);
}

void AppendWindow::reject() {}

void AppendWindow::Form_GotFocus() {
  if (focusTaken_) return;  // one merge per showing
  focusTaken_ = true;
  basCommon::TraceProc(objectName() + QStringLiteral(":Form_GotFocus"));
  if (hourglassBeforePause_) QApplication::setOverrideCursor(Qt::WaitCursor);
  // Elapsed time, not the clock: a pause across midnight lasts as long.
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < kPauseMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  if (!hourglassBeforePause_) QApplication::setOverrideCursor(Qt::WaitCursor);

  if (failure_.isEmpty()) {
    const AppendGroups groups = source_ ? source_() : AppendGroups{};
    QList<AppendMerge::PendingAppend> pending;
    const AppendMerge::Progress bar = [this](int value, int maximum) {
      pgbProgress->setMaximum(maximum);
      pgbProgress->setValue(value);
    };
    for (qsizetype i = 0; i < rows_.size() && failure_.isEmpty(); ++i) {
      if (!dumped_[i] || !Chosen(groups, rows_[i].group)) continue;
      AppendMerge::PendingAppend p;
      QString error;
      if (AppendMerge::TextToDBF(objectName(), *table_, Data(rows_[i].liveTable),
                                 Data(rows_[i].dumpFile), dumps_[i], bar, &p,
                                 &error))
        pending.append(p);
      else
        failure_ = error;
    }
    // The tables are replaced only once every chosen one was merged.
    QString error;
    if (!failure_.isEmpty()) AppendMerge::Discard(&pending);
    else if (!AppendMerge::Commit(&pending, &error)) failure_ = error;
  }

  pgbProgress->hide();
  QApplication::restoreOverrideCursor();
  if (!failure_.isEmpty()) {
    QMessageBox box(QMessageBox::Critical, LoadResString(kTitleId),
                    LoadResString(kFailedId) + QStringLiteral("\n\n") + failure_, QMessageBox::Ok, this);
    box.exec();
  }
  Form_Unload();
  done(QDialog::Accepted);
}

void AppendWindow::Form_Unload() {
  // The merge windows are shown modally; nothing waits on a flag for them.
}

frmAppend::frmAppend(AppendGroupSource source, QWidget* owner)
    : AppendWindow(QStringLiteral("frmAppend"),
                   {{Orders, tableset::KEMORHDR_DAP, tableset::OLDHDR_TXT, tableset::KEMORHDR},
                    {Orders, tableset::KEMORLIN_DAP, tableset::OLDLIN_TXT, tableset::KEMORLIN}},
                   std::move(source), true, owner) {}

frmAppendAudit::frmAppendAudit(AppendGroupSource source, QWidget* owner)
    : AppendWindow(QStringLiteral("frmAppendAudit"),
                   {{Audits, tableset::KEMAUDTH_DAP, tableset::OLDAUDTH_TXT, tableset::KEMAUDTH},
                    {Audits, tableset::KEMAUDTL_DAP, tableset::OLDAUDTL_TXT, tableset::KEMAUDTL},
                    {HandheldTotals, tableset::KEMAUDHH_DAP, tableset::OLDAUDHH_TXT, tableset::KEMAUDHH}},
                   std::move(source), false, owner) {}

frmAppendIndex::frmAppendIndex(AppendGroupSource source, QWidget* owner)
    : AppendWindow(QStringLiteral("frmAppendIndex"), {}, std::move(source), true, owner) {}
