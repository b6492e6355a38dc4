/*
 * Imports the customer and item data files named by an activity's saved templates and reports line
 * counts per row. cmdOK_Click confirms, then hands each filled row to RunRow, which reads the
 * template, picks the target table by the setting's extension, checks the data file and runs the
 * import engine. RunRow sets the icon and the result text, while cmdOK_Click shows the icon,
 * resets the progress display and counts failures. A failed row does not stop the one after it.
 */
#include "frmQBImport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "hotsync/MergeFirst.h"
#include "import/ImportEngine.h"
#include "import/ImportTemplate.h"
#include "import/frmImport1.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace {

// The last four characters of a saved setting's name against a pattern
// ("*.cst") less its "*".
bool EndsInPattern(const QString& name, int patternId) {
  // For "North.CST" and the pattern "*.cst" this compares ".CST" with ".cst" and matches. Taking
  // four characters works only for extensions of three letters.
  return name.right(4).compare(LoadResString(patternId).mid(1), Qt::CaseInsensitive) == 0;
}

}  // namespace

QBFrameLayout frmQBImport::FrameLayout() {
  // Starts from a default layout, so a field not set below keeps the default of QBFrameLayout.
  QBFrameLayout s;
  s.name = QString::fromLatin1(kName);
  s.kind = ActivityTemplate::Kind::Import;
  s.captionId = 42001;
  s.selectId = 42002;
  s.okId = 42003;
  s.cancelId = 42004;
  s.setupId = 42099;
  s.patternId = 42005;
  s.openErrorId = 42007;
  s.headingId = 42008;
  s.noneId = 42009;
  s.designWidth = 7800;
  s.designHeight = 1785;
  s.closedHeight = 2130;
  s.closedButtonTop = 1080;
  s.openHeight = 3630;
  s.openButtonTop = 2640;
  s.loadTopConstant = 6870;
  s.resizeTopConstant = 8550;
  s.lblMaster = {240, 300, 3015, 255};
  s.cboMaster = {3720, 240, 2775, 315};
  s.cmdSetup = {6600, 240, 975, 315};
  s.cmdOK = {4440, 1200, 975, 375};
  s.cmdCancel = {5520, 1200, 975, 375};
  s.cmdHelp = {6600, 1200, 975, 375};
  s.lblSSHeading = {240, 1200, 1635, 255};
  s.lblHead2 = {1980, 1200, 1815, 255};
  s.lblProgress = {240, 240, 4815, 435};
  s.pgbProgress = {240, 720, 7335, 255};
  // Names, templates and icons of the two rows share one step of 420 (1740 to 2160, 1680 to 2100);
  // move them together to keep the rows aligned.
  s.lblSS[0] = {240, 1740, 1635, 255};
  s.lblSS[1] = {240, 2160, 1635, 255};
  s.lblSST[0] = {1980, 1740, 2595, 255};
  s.lblSST[1] = {1980, 2160, 2595, 255};
  s.imgSuccess[0] = {4740, 1680, 315, 315};
  s.imgSuccess[1] = {4740, 2100, 315, 315};
  return s;
}

frmQBImport::frmQBImport() : QBRunFrame(FrameLayout()) {}

void frmQBImport::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (!ConfirmQuickButtonRun(42010, ActivityName(), 42011)) return;

  BeginRun(42032);
  pgbProgress->show();
  lblSSHeading->setText(LoadResString(42042));
  // Painted at once, because the loop below occupies the event loop that would otherwise deliver
  // the paint.
  lblSSHeading->repaint();
  failedRows_ = 0;

  for (int row = 0; row < 2; ++row) {
    // A row reading the "none" text has no template: it is skipped without an icon and does not
    // count as failed.
    if (lblSST[row]->text().compare(LoadResString(42009), Qt::CaseInsensitive) != 0) {
      if (!RunRow(row)) ++failedRows_;
      SetBold(lblSS[row], false);
      imgSuccess[row]->show();
    }
    lblProgress->setText(QString());
    pgbProgress->setValue(0);
  }

  EndRun(failedRows_, 42036, 42033);
}

// The checks run from template to folder to table to data file, so the engine is built only when
// all of them have passed. Every failing exit sets the cross itself and returns false; the caller
// takes the bold off and shows the icon.
bool frmQBImport::RunRow(int row) {
  using namespace basCommon;
  const QString none = LoadResString(42009);
  const QString setting = lblSST[row]->text();
  SetBold(lblSS[row], true);
  lblSS[row]->setText(setting);

  const QString templatePath = files::Find(files::Join(storage::Folders().ImportTemplatePath, setting));
  const ImportTemplate::Read t = ImportTemplate::ReadFile(templatePath);
  if (!t.opened) {
    lblSST[row]->setText(none);
    ShowMessage(LoadResString(42034) + QLatin1Char(' ') + setting + QStringLiteral(". ") + LoadResString(42035),
                MsgIcon::None, LoadResString(101));
    SetRowIcon(row, kCross);
    return false;
  }

  if (!QDir(files::Find(storage::Folders().DataInPath)).exists()) {
    // Kept before the folder is remade, since the message names both the old path and the
    // fallback.
    const QString old = storage::Folders().DataInPath;
    const QString fallback = storage::RemakeDataInFolder();
    ShowMessage(LoadResString(5026) + old + LoadResString(5027) + fallback + LoadResString(5028), MsgIcon::Information,
                LoadResString(101));
  }

  // Empty when line 1 names no plain file of DataIn: the row then fails.
  const QString dataFile = ImportTemplate::DataFilePath(storage::Folders().DataInPath, t.dataFile);
  QString tablePath;
  if (EndsInPattern(setting, 42050)) {
    tablePath = storage::Folders().DBFPath + QString(tableset::KEMCUST);
    lblProgress->setText(LoadResString(42080) + QLatin1Char(' ') + dataFile);
  } else if (EndsInPattern(setting, 42052)) {
    tablePath = storage::Folders().DBFPath + QString(tableset::KEMITEM);
    lblProgress->setText(LoadResString(42082) + QLatin1Char(' ') + dataFile);
  } else {
    // Only customer and item templates fill a table; anything else would
    // land in whatever table the row before named.
    lblSST[row]->setText(none);
    ShowMessage(LoadResString(42014).arg(setting), MsgIcon::Exclamation, LoadResString(101));
    SetRowIcon(row, kCross);
    return false;
  }
  lblProgress->repaint();

  // Opened only to prove that the file can be read, and closed again before the engine starts. An
  // unreadable file therefore ends the row before any import begins.
  QFile probe(files::Find(dataFile));
  if (dataFile.isEmpty() || !probe.open(QIODevice::ReadOnly)) {
    lblSST[row]->setText(none);
    ShowMessage(LoadResString(42012) + QLatin1Char(' ') + setting + QStringLiteral(". ") + LoadResString(42013),
                MsgIcon::Exclamation, LoadResString(101));
    SetRowIcon(row, kCross);
    return false;
  }
  probe.close();

  import::ImportSettings s;
  s.tablePath = tablePath;
  s.dataFilePath = dataFile;
  const QString d = t.delimiter;
  // Any delimiter text other than the two compared here, including a missing one, is taken as Tab.
  s.delimiter = d.compare(LoadResString(14042), Qt::CaseInsensitive) == 0 ? import::Delimiter::CsvQuotes
                : d.compare(LoadResString(14014), Qt::CaseInsensitive) == 0 ? import::Delimiter::Csv
                                                                              : import::Delimiter::Tab;
  // A template that names no start line starts at line 1, whatever the row
  // before used.
  s.startLine = t.hasStartLine ? t.startLine : QStringLiteral("1");
  s.fields = t.fields;
  s.literals = t.literals;
  import::ImportEngine::CountLines(dataFile, &s.lineTotal);
  pgbProgress->setMaximum(101);
  pgbProgress->show();
  Pause(0.2);
  s.progress = [this](int p) { pgbProgress->setValue(p); };
  s.merged = mergefirst::Shown();
  s.endMessage = false;
  s.traceName = QString::fromLatin1(kName);

  import::ImportEngine engine(s);
  frmImport1::ShowReport(engine.ImportDataFile());
  // A mismatch reports zero imported lines out of those read and fails the row, whatever the
  // engine counted as failed lines.
  if (engine.ImportMismatch) {
    engine.ImportMismatch = false;
    SetRowIcon(row, kCross);
    lblSST[row]->setText(QStringLiteral("0 %1 %2").arg(LoadResString(42031)).arg(engine.LinesRead));
    return false;
  }
  // With 120 lines read and 3 failed the text starts with 117 and ends with 120. Failed lines
  // alone do not fail the row: it still gets the check mark and returns true.
  lblSST[row]->setText(
      QStringLiteral("%1 %2 %3").arg(engine.LinesRead - engine.LinesFailed).arg(LoadResString(42031)).arg(engine.LinesRead));
  SetRowIcon(row, kCheck);
  return true;
}
