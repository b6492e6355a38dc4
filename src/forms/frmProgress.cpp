/*
 * Shows a small window with a progress bar and records PC totals with that bar as the display.
 * RecordTotals hands CalcPCTotals two callbacks that lengthen and advance the bar, and keeps the
 * reason for a failure where LastTotalsError can read it. BeginProgressForm and EndProgressForm
 * work as a pair around a caller's own work, while RecordPCTotals loads the window, records and
 * unloads it in one call.
 */
#include "frmProgress.h"

#include <QLabel>
#include <QProgressBar>

#include "FormUtils.h"
#include "storage/Messages.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"

namespace {
// Held outside the window object, so the reason can still be read after the window is unloaded.
QString& TotalsError() {
  static QString e;
  return e;
}
}  // namespace

frmProgress::frmProgress() : Form(QString::fromLatin1(kName)) {
  Tag = QStringLiteral("25001");
  // No control box: the requester closes the window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  forms::SetTag(lblProgress, QStringLiteral("25002"));
  pgbProgress = new QProgressBar(this);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setTextVisible(false);
  screen::Place(lblProgress, 180, 180, 4875, 255);
  screen::Place(pgbProgress, 120, 480, 4935, 255);
  SetSize(5265, 915);
  FitHeightToControls();
  CenterOnScreen();
}

QString frmProgress::LastTotalsError() { return TotalsError(); }

void frmProgress::SetMaximum(int maximum) { pgbProgress->setMaximum(maximum); }
void frmProgress::SetValue(int value) { pgbProgress->setValue(value); }
void frmProgress::Step() {
  if (Value() < Maximum()) SetValue(Value() + 1);
}
int frmProgress::Maximum() const { return pgbProgress->maximum(); }
int frmProgress::Value() const { return pgbProgress->value(); }

void frmProgress::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmProgress:Form_Load"));
  basCommon::KeepOnScreen(this);
  LoadTagCaptions();
  // RecordTotals' addMax adds to this 2 and does not replace it: a first call with 10 makes the
  // bar 12 long.
  pgbProgress->setMaximum(2);
  pgbProgress->setValue(0);
}

bool frmProgress::RecordTotals(basCommon::PCTotalsEvent event, QString* taken, basCommon::TotalsFigures* figures) {
  QString kind = basCommon::PCTotalsKind(event);
  // Cleared first, so that a success leaves no reason from an earlier run.
  TotalsError().clear();
  basCommon::TotalsProgress progress;
  progress.addMax = [this](int n) { pgbProgress->setMaximum(pgbProgress->maximum() + n); };
  progress.step = [this](int n) { pgbProgress->setValue(pgbProgress->value() + n); };
  QString error;
  if (basCommon::CalcPCTotals(kind, progress, &error, figures)) return true;
  TotalsError() = error;
  if (taken)
    *taken = error;
  else
    basCommon::ShowMessage(LoadResString(25003).arg(error), basCommon::MsgIcon::Critical);
  return false;
}

namespace basCommon {

frmProgress* BeginProgressForm(const QString& text) {
  SetHourglass(11);
  frmProgress* f = forms::Load<frmProgress>();
  if (!f) return nullptr;
  f->Show(Form::Modeless);
  f->lblProgress->setText(text);
  Pause(0.2);
  // Looked up afresh after the pause instead of returning f, which would dangle had the window
  // been unloaded meanwhile.
  return forms::Find<frmProgress>();
}

void EndProgressForm() {
  forms::Unload(QString::fromLatin1(frmProgress::kName));
  SetHourglass(0);
}

bool RecordPCTotals(PCTotalsEvent event, bool shown, QString* error, TotalsFigures* figures) {
  if (frmProgress* p = forms::Load<frmProgress>()) {
    // The result is kept in ok, as p is not to be used once Unload has run.
    const bool ok = p->RecordTotals(event, error, figures);
    if (shown) p->Show(Form::Modeless);
    p->Unload();
    return ok;
  }
  if (error) *error = QStringLiteral("the progress window cannot be shown");
  return false;
}

}  // namespace basCommon
