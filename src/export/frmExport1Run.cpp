// The export window's OK: save, settle the folder and file, export, offer
// the backup and emptying of the order tables, record the totals, close.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

#include "export/frmExport1.h"
#include "export/AfterExport.h"
#include "forms/FormUtils.h"
#include "forms/frmProgress.h"
#include "hotsync/MergeFirst.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"


namespace {

// The engine's questions and messages as the operator's boxes.
bool AskYesNo(const QString& question) {
  // Anything but Yes counts as a refusal, a box closed without an answer included.
  return basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes;
}

void ShowNotices(const QList<exportrun::Notice>& notices) {
  for (const exportrun::Notice& n : notices) basCommon::ShowMessage(n.text, n.icon);
}

}  // namespace

exportrun::Delimiter frmExport1::ChosenDelimiter() const {
  using exportrun::Delimiter;
  // Tab is what remains when neither CSV button is checked, so a window with no option chosen
  // exports with tabs.
  return optCSVQ->isChecked() ? Delimiter::CsvQuotes : optCSV->isChecked() ? Delimiter::Csv : Delimiter::Tab;
}

// The inverse of ChosenDelimiter; a delimiter added to one must be added to the other.
QRadioButton* frmExport1::DelimiterOption(exportrun::Delimiter d) const {
  using exportrun::Delimiter;
  return d == Delimiter::CsvQuotes ? optCSVQ : d == Delimiter::Csv ? optCSV : optTAB;
}

exportrun::Settings frmExport1::CurrentSettings() const {
  exportrun::Settings s;
  s.entries = Entries();
  s.delimiter = ChosenDelimiter();
  // Comparing with Qt::Checked makes a grey, partially checked box count as off, here and for the
  // three boxes below.
  s.heading = chkHeader->checkState() == Qt::Checked;
  s.sort = chkSort->checkState() == Qt::Checked;
  s.qualityCheck = chkQC->checkState() == Qt::Checked;
  s.blankLines = chkBlankLine->checkState() == Qt::Checked;
  // Holds the path only once cmdOK_Click has set it; the earlier call there reads nothing but the
  // delimiter.
  s.filePath = ExportFilePath;
  return s;
}

exportrun::Result frmExport1::ExportOrders() {
  exportrun::Hooks hooks;
  hooks.progressStart = [this](const QString& label, int maximum) {
    lblProgress->setText(label);
    pgbProgress->setMaximum(maximum);
    lblProgress->show();
    pgbProgress->show();
  };
  hooks.progressStep = [this] {
    // A step past the announced maximum is dropped: at 3 of 3 a further step leaves the bar full.
    if (pgbProgress->maximum() > pgbProgress->value()) pgbProgress->setValue(pgbProgress->value() + 1);
  };
  hooks.ask = AskYesNo;
  hooks.merged = mergefirst::Shown();
  // One snapshot serves both the run and its notices, so the messages describe the settings that
  // were really used.
  const exportrun::Settings s = CurrentSettings();
  const exportrun::Result r = exportrun::ExportOrders(Grids, s, hooks);
  ShowNotices(exportrun::Notices(r, s));
  return r;
}

void frmExport1::OfferDeletion() {
  QList<exportrun::Notice> notices;
  const exportrun::DeleteOutcome outcome = exportrun::OfferDeletion(11042, 11043, 11044, AskYesNo, &notices);
  ShowNotices(notices);
  if (outcome == exportrun::DeleteOutcome::NotBackedUp) Unload();
}

void frmExport1::cmdOK_Click() {
  using namespace basCommon;
  TraceProc(QStringLiteral("frmExport1:cmdOK_Click"));
  FormHold hold(this);
  // The typed file name must stay inside DataOut: checked before anything
  // is saved or asked.
  const exportrun::Delimiter delimiter = CurrentSettings().delimiter;
  QString probe;
  // The empty folder makes this a test of the name alone: probe is thrown away and only the result
  // counts.
  if (!exportrun::ExportFileFor(QString(), txtExpFile->text(), delimiter, &probe)) {
    ShowMessage(LoadResString(11090) + QStringLiteral("\r\n\r\n") + txtExpFile->text(), MsgIcon::Exclamation);
    txtExpFile->setFocus();
    return;
  }
  // With no settings name there is nothing to save and the export goes on; a save that fails ends
  // OK here.
  if (!cboSettings->currentText().isEmpty() && !cmdSaveSettings_Click()) return;
  // The template is already saved at this point, so answering No gives up the export but keeps the
  // layout.
  if (request_.EditTemplateMode || request_.FromConfigurator || request_.FromQCResults) {
    if (MsgBox(LoadResString(11083), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
      cmdCancel_Click();
      return;
    }
  }
  if (const auto told = exportrun::SettleDataOut()) ShowNotices({*told});
  // Must come after SettleDataOut, which may change the folder, and before ExportOrders, which
  // takes the path from ExportFilePath.
  exportrun::ExportFileFor(storage::Folders().DataOutPath, txtExpFile->text(), delimiter, &ExportFilePath);
  // Keeps the operator from pressing OK again or changing the layout while the export runs.
  setEnabled(false);
  const exportrun::Result r = ExportOrders();
  // The window may have gone during the run; its members must not be touched then.
  if (!hold.Alive()) return;
  setEnabled(true);
  if (r.outcome == exportrun::Result::Outcome::Stopped) {
    // The duplicate check's backup failed, as the window said.
    Unload();
    return;
  }
  if (!r.ok()) {
    // Nothing was exported: nothing is offered and no totals are recorded.
    cmdCancel_Click();
    return;
  }
  OfferDeletion();
  exportrun::RecordExportTotals();
  // OfferDeletion may already have unloaded the window, so it is closed only if it is still there
  // and loaded.
  if (hold.Alive() && IsLoaded()) cmdCancel_Click();
}
