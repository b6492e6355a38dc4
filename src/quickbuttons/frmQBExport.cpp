/*
 * Exports the saved settings of the chosen activity row by row and shows each result beside its
 * row. After the confirmation, cmdOK_Click lends the label texts to state_, lets ExportSetting
 * work on them and copies the current row's texts back. The RowOutcome then decides the icon, the
 * error count and whether the run ends early by closing the window. BeginRun and EndRun of the
 * shared frame enclose a run that finishes normally.
 */
#include "frmQBExport.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "hotsync/MergeFirst.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/ExportActivity.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "storage/Messages.h"
#include "storage/Trace.h"

QBFrameLayout frmQBExport::FrameLayout() {
  QBFrameLayout s = NarrowFrameLayout();
  s.name = QString::fromLatin1(kName);
  s.kind = ActivityTemplate::Kind::Export;
  s.captionId = 44001;
  s.selectId = 44002;
  s.okId = 44003;
  s.cancelId = 44004;
  s.setupId = 44060;
  s.patternId = 44005;
  s.openErrorId = 44007;
  s.headingId = 44008;
  s.noneId = 44009;
  s.designHeight = 2115;
  return s;
}

frmQBExport::frmQBExport() : QBRunFrame(FrameLayout()) {}

void frmQBExport::cmdOK_Click() {
  using namespace qbexportrun;
  Trace("cmdOK_Click");
  if (!ConfirmQuickButtonRun(44010, ActivityName(), 44011)) return;

  FormHold hold(this);
  lblProgress->setText(QString());
  BeginRun(44032);
  pgbProgress->setValue(0);
  pgbProgress->show();
  errors_ = 0;

  exportrun::Hooks hooks;
  hooks.ask = AskYesNo;
  hooks.merged = mergefirst::Shown();
  hooks.progressStart = [this](const QString& label, int maximum) {
    lblProgress->setText(label);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // indicator instead of progress.
    pgbProgress->setMaximum(qMax(1, maximum));
    pgbProgress->setValue(0);
  };
  hooks.progressStep = [this] {
    if (pgbProgress->value() < pgbProgress->maximum()) pgbProgress->setValue(pgbProgress->value() + 1);
  };

  bool closeWindow = false;
  // A run the waiting merge refused exported nothing: the tables hold the
  // upload's orders alone, so a totals record would tell those as the PC's.
  bool refused = false, exported = false;
  for (int row = 0; row < 2 && !closeWindow; ++row) {
    if (IsNone(lblSST[row]->text())) continue;
    SetBold(lblSS[row], true);
    // The engine state receives both rows' texts, although only the current row's are read back
    // afterwards.
    for (int k = 0; k < 2; ++k) {
      state_.lblSS[k] = lblSS[k]->text();
      state_.lblSST[k] = lblSST[k]->text();
    }
    const RowOutcome outcome = ExportSetting(state_, row, hooks);
    lblSS[row]->setText(state_.lblSS[row]);
    lblSST[row]->setText(state_.lblSST[row]);
    switch (outcome) {
      case RowOutcome::Skipped: break;
      case RowOutcome::NotOpened:
      case RowOutcome::OldTemplate:
        ++errors_;
        SetRowIcon(row, kCross);
        break;
      case RowOutcome::Stopped:
        // The duplicate check could not back up: nothing may be deleted
        // and nothing more runs.
        ++errors_;
        SetRowIcon(row, kCross);
        closeWindow = true;
        break;
      case RowOutcome::MergeWaits:
        refused = true;
        [[fallthrough]];
      case RowOutcome::ExportFailed: {
        // Nothing was written, so nothing is offered for deletion.
        state_.ExportFailed = false;
        // Without a positive ProgressMax the record count stands in: ProgressMax 0 and 12 records
        // give a text that starts with 0 and ends with 12.
        const int maximum = state_.ProgressMax > 0 ? state_.ProgressMax : state_.Grids.records;
        lblSST[row]->setText(QStringLiteral("0 %1 %2").arg(LoadResString(44031)).arg(maximum));
        ++errors_;
        SetRowIcon(row, kCross);
        break;
      }
      case RowOutcome::Exported:
        exported = true;
        // The export itself succeeded, so the row keeps its check mark even when a failed backup
        // ends the run here.
        if (OfferDeletion() == DeleteOutcome::NotBackedUp) closeWindow = true;
        SetRowIcon(row, kCheck);
        break;
    }
    SetBold(lblSS[row], false);
    imgSuccess[row]->show();
    lblProgress->setText(QString());
    pgbProgress->setValue(0);
  }

  // Left out only when a merge refusal occurred and no row exported. One refused row beside an
  // exported one still records, and so does a run whose rows merely failed.
  if (exported || !refused) RecordExportTotals();
  SetRunning(false);
  if (closeWindow) {
    if (hold.Alive()) Unload();
    return;
  }
  EndRun(errors_, 44036, 44033);
}
