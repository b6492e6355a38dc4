/*
 * Builds and runs the window in which the operator lays out an order export: a file name, a
 * delimiter, four switches and an ordered list of entries. The constructor creates, places and
 * connects the controls; Form_Load then positions the window and fills the field list from the
 * order tables and the settings list from the template folder. The rows of lstSelected are
 * themselves the layout: the handlers edit their texts, and Entries passes them on when a template
 * is saved. A calculation takes two presses, and CalcPending carries it from the operator to the
 * operand.
 */
#include "frmExport1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "export/ExportEntry.h"
#include "export/ExportTemplate.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "forms/HoverHint.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "import/frmConvert.h"

namespace {

constexpr basCommon::FormTrace Trace{"frmExport1"};

// One hook serves all windows of this type. As a function-local static it is built on first use,
// so SetInputBox can be called before a window exists.
frmExport1::InputBox& InputHook() {
  static frmExport1::InputBox box;
  return box;
}

// Check states as templates number them: 1 checked, 2 partially checked, and 0 or an unexpected
// number unchecked. The value lambda in cmdSaveSettings_Click is the reverse and must stay in
// step.
Qt::CheckState State(int value) {
  return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The blanks around each sign are part of the match: an entry "A - B" counts as a calculation,
// while "A-B" does not.
const QStringList kOperators{QStringLiteral(" / "), QStringLiteral(" * "), QStringLiteral(" - "),
                             QStringLiteral(" + ")};

}  // namespace

void frmExport1::SetInputBox(InputBox box) { InputHook() = std::move(box); }

// An empty result means the operator cancelled, which differs from an answer of empty text. The
// callers in this file fold both into an empty string with value_or.
std::optional<QString> frmExport1::Ask(const QString& prompt, const QString& proposed) {
  // A hook that is set replaces the dialog entirely, so no modal box opens.
  if (InputHook()) return InputHook()(prompt, proposed);
  bool ok = false;
  const QString answer =
      QInputDialog::getText(this, LoadResString(101), prompt, QLineEdit::Normal, proposed, &ok);
  if (!ok) return std::nullopt;
  return answer;
}

// The order matters: MakeControls sets the pointers that placing, connecting and the hint watcher
// then use.
frmExport1::frmExport1() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("11018");
  setMouseTracking(true);
  MakeControls();
  PlaceControls();
  ConnectControls();
  auto* hints = new forms::HoverHint(lblHelp, this);
  // Each control watched here needs a branch in HintOf; without one its hint would be an empty
  // text.
  hints->Watch({chkHeader, cmdAdd1, cmdCalc, cmdCancel, cmdDelSettings, cmdLiteral, cmdOK, cmdRemove1, cmdRemoveAll,
                frType, txtExpFile},
               [this](const QObject* w) { return HintOf(w); });
  hints->SetDefault(110);
}

// The frames are created before their contents, because each control is given its parent on
// creation. Default states are set here, before ConnectControls, so they trigger no handler.
void frmExport1::MakeControls() {
  lblExpFile = forms::NewControl<QLabel>(this, "lblExpFile", 11019);
  txtExpFile = forms::NewControl<QLineEdit>(this, "txtExpFile");
  frSettings = forms::NewControl<QGroupBox>(this, "frSettings", 11020);
  cboSettings = forms::NewSettingsList(frSettings, "cboSettings");
  cmdSaveSettings = forms::NewControl<QPushButton>(frSettings, "cmdSaveSettings", 11023);
  // Hidden because it shares its place with cmdDelSettings; only one of the two can be visible at
  // a time.
  cmdSaveSettings->hide();
  cmdDelSettings = forms::NewControl<QPushButton>(frSettings, "cmdDelSettings", 11024);
  frType = forms::NewControl<QGroupBox>(this, "frType", 11021);
  optCSVQ = forms::NewControl<QRadioButton>(frType, "optCSVQ", 11005);
  optCSV = forms::NewControl<QRadioButton>(frType, "optCSV", 11006);
  optTAB = forms::NewControl<QRadioButton>(frType, "optTAB", 11007);
  optCSVQ->setChecked(true);
  chkHeader = forms::NewTemplateBox(this, "chkHeader", 11022);
  chkSort = forms::NewTemplateBox(this, "chkSort", 11084);
  chkBlankLine = forms::NewTemplateBox(this, "chkBlankLine", 11087);
  chkQC = forms::NewTemplateBox(this, "chkQC", 11085);
  lblAvailable = forms::NewControl<QLabel>(this, "lblAvailable", 11026);
  lstAvailable = forms::NewControl<QListWidget>(this, "lstAvailable");
  // Several fields can be highlighted at once, and cmdAdd1_Click walks through all of them. The
  // selected list below allows a single row, which lets TargetRow and CheckOK treat the current
  // row as the highlighted one.
  lstAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lblSelected = forms::NewControl<QLabel>(this, "lblSelected", 11027);
  lstSelected = forms::NewControl<QListWidget>(this, "lstSelected");
  lstSelected->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdAdd1 = forms::NewControl<QPushButton>(this, "cmdAdd1", 11028);
  cmdLiteral = forms::NewControl<QPushButton>(this, "cmdLiteral", 11029);
  cmdCalc = forms::NewControl<QPushButton>(this, "cmdCalc", 11034);
  cmdPlus = forms::NewControl<QPushButton>(this, "cmdPlus", 11030);
  cmdMinus = forms::NewControl<QPushButton>(this, "cmdMinus", 11031);
  cmdMultiply = forms::NewControl<QPushButton>(this, "cmdMultiply", 11032);
  cmdDivide = forms::NewControl<QPushButton>(this, "cmdDivide", 11033);
  txtVal = forms::NewControl<QLineEdit>(this, "txtVal");
  cmdVal = forms::NewControl<QPushButton>(this, "cmdVal", 11035);
  // The operator row starts hidden behind cmdCalc. cmdCalc_Click works as a toggle and relies on
  // exactly one of the two groups being hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdPlus, cmdMinus, cmdMultiply, cmdDivide, txtVal, cmdVal})
    w->hide();
  cmdRemove1 = forms::NewControl<QPushButton>(this, "cmdRemove1", 11036);
  cmdRemoveAll = forms::NewControl<QPushButton>(this, "cmdRemoveAll", 11037);
  lblProgress = forms::NewControl<QLabel>(this, "lblProgress", 11025);
  pgbProgress = forms::NewControl<QProgressBar>(this, "pgbProgress");
  // The maximum starts at 0 because the addProgressMax callback set in Form_Load adds to it:
  // counts of 120 and 480 would give 600.
  pgbProgress->setRange(0, 0);
  pgbProgress->setTextVisible(false);
  lblProgress->hide();
  pgbProgress->hide();
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  cmdOK = forms::NewControl<QPushButton>(this, "cmdOK", 11038);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewControl<QPushButton>(this, "cmdCancel", 11039);
  cmdHelp = forms::NewControl<QPushButton>(this, "cmdHelp");
}

void frmExport1::PlaceControls() {
  // Places in twips: the file name across the top, settings, delimiter and
  // switches down the left, the two lists with the buttons between them.
  screen::Place(lblExpFile, 120, 150, 1785, 285);
  screen::Place(txtExpFile, 1920, 120, 4935, 315);
  // Controls inside a frame are placed relative to that frame, not to the window: cboSettings at
  // 120, 300 lies inside frSettings.
  screen::Place(frSettings, 120, 540, 3615, 1155);
  screen::Place(cboSettings, 120, 300, 3375, 315);
  screen::Place(cmdSaveSettings, 120, 705, 1935, 345);
  screen::Place(cmdDelSettings, 120, 705, 1935, 345);
  screen::Place(frType, 120, 1800, 3615, 1200);
  screen::Place(optCSVQ, 240, 285, 3255, 270);
  screen::Place(optCSV, 240, 570, 3255, 270);
  screen::Place(optTAB, 240, 855, 3255, 270);
  // The switches are 330 twips apart, at 3120, 3450, 3780 and 4110. The last one ends at 4395,
  // just above the progress label at 4560, so a fifth would not fit.
  int y = 3120;
  for (QCheckBox* c : {chkHeader, chkSort, chkBlankLine, chkQC}) {
    screen::Place(c, 240, y, 3495, 285);
    y += 330;
  }
  screen::Place(lblProgress, 120, 4560, 3615, 255);
  screen::Place(pgbProgress, 120, 4845, 3615, 255);
  screen::Place(lblAvailable, 3855, 540, 2895, 255);
  screen::Place(lstAvailable, 3855, 810, 2895, 5325);
  screen::Place(cmdAdd1, 6870, 1200, 1815, 375);
  screen::Place(cmdLiteral, 6870, 1680, 1815, 375);
  screen::Place(cmdCalc, 6870, 2160, 1815, 375);
  // The four operator buttons cover the space of cmdCalc: each is 420 wide with a gap of 45, and
  // the last ends at 8265 + 420 = 8685, the same right edge as 6870 + 1815. They must therefore
  // never be shown together with cmdCalc.
  screen::Place(cmdPlus, 6870, 2160, 420, 375);
  screen::Place(cmdMinus, 7335, 2160, 420, 375);
  screen::Place(cmdMultiply, 7800, 2160, 420, 375);
  screen::Place(cmdDivide, 8265, 2160, 420, 375);
  screen::Place(txtVal, 6870, 2610, 1125, 345);
  screen::Place(cmdVal, 8040, 2610, 645, 345);
  screen::Place(cmdRemove1, 6870, 3300, 1815, 375);
  screen::Place(cmdRemoveAll, 6870, 3780, 1815, 375);
  screen::Place(lblSelected, 8805, 540, 2895, 255);
  screen::Place(lstSelected, 8805, 810, 2895, 5325);
  screen::Place(lblHelp, 120, 6255, 11580, 615);
  screen::Place(cmdOK, 7665, 7020, 1215, 375);
  screen::Place(cmdCancel, 9000, 7020, 1215, 375);
  screen::Place(cmdHelp, 10335, 7020, 1365, 375);
  setFixedSize(screen::ToPixels(11820), screen::ToPixels(7515));
}

void frmExport1::ConnectControls() {
  // The activated signal comes only from a choice by the operator, not from setCurrentIndex, so
  // code that selects a setting has to call cboSettings_Click itself, as Form_Load does.
  connect(cboSettings, qOverload<int>(&QComboBox::activated), this, [this] { cboSettings_Click(); });
  connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { cmdSaveSettings_Click(); });
  connect(cmdDelSettings, &QPushButton::clicked, this, &frmExport1::cmdDelSettings_Click);
  connect(chkSort, &QCheckBox::stateChanged, this, &frmExport1::chkSort_Click);
  // textChanged also fires when the program sets the text, so loading a template updates the OK
  // button as typing does.
  connect(txtExpFile, &QLineEdit::textChanged, this, &frmExport1::CheckOK);
  connect(lstAvailable, &QListWidget::itemDoubleClicked, this, &frmExport1::cmdAdd1_Click);
  connect(lstSelected, &QListWidget::itemSelectionChanged, this, &frmExport1::CheckOK);
  connect(lstSelected, &QListWidget::itemDoubleClicked, this, &frmExport1::cmdRemove1_Click);
  connect(cmdAdd1, &QPushButton::clicked, this, &frmExport1::cmdAdd1_Click);
  connect(cmdLiteral, &QPushButton::clicked, this, &frmExport1::cmdLiteral_Click);
  connect(cmdCalc, &QPushButton::clicked, this, &frmExport1::cmdCalc_Click);
  connect(cmdPlus, &QPushButton::clicked, this, &frmExport1::cmdPlus_Click);
  connect(cmdMinus, &QPushButton::clicked, this, &frmExport1::cmdMinus_Click);
  connect(cmdMultiply, &QPushButton::clicked, this, &frmExport1::cmdMultiply_Click);
  connect(cmdDivide, &QPushButton::clicked, this, &frmExport1::cmdDivide_Click);
  connect(cmdVal, &QPushButton::clicked, this, &frmExport1::cmdVal_Click);
  connect(cmdRemove1, &QPushButton::clicked, this, &frmExport1::cmdRemove1_Click);
  connect(cmdRemoveAll, &QPushButton::clicked, this, &frmExport1::cmdRemoveAll_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmExport1::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmExport1::cmdCancel_Click);
  SetCancelButton(cmdCancel);
}

frmExport1::~frmExport1() = default;

// Resets the controls before a requested template is applied, since the template fills the same
// ones; clearing them afterwards would wipe what it set.
void frmExport1::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  int left = (screen::Width() - Width()) / 2;
  // Sits a little above the middle: of 2000 spare twips, 800 go above the window and 1200 below.
  // The next two lines then keep the right edge on the screen and 240 twips free at the bottom.
  int top = int((screen::Height() - Height()) * 0.8 / 2);
  if (left + Width() > screen::Width()) left = screen::Width() - Width();
  if (top + Height() > screen::Height() - 240) top = screen::Height() - 240 - Height();
  Move(left, top);

  cboSettings->clear();
  QStringList available;
  Grids.window = QString::fromLatin1(kName);
  // Points at a local list, so it must be set back to nullptr before this method returns; a later
  // load would otherwise write through a dangling pointer.
  Grids.available = &available;
  Grids.addProgressMax = [this](int n) { pgbProgress->setMaximum(pgbProgress->maximum() + n); };
  QString error;
  // A failure is reported but does not stop the load; the window opens with whatever field names
  // were collected.
  if (!exportrun::OpenOrderTables(Grids, &error)) ShowMessage(error, MsgIcon::Exclamation);
  Grids.available = nullptr;
  lstAvailable->addItems(available);

  LoadTagCaptions();
  setWindowTitle(LoadResString(11018) + QLatin1Char(' ') + LoadResString(11072));
  cboSettings->addItems(exporttemplate::List(storage::Folders().ExportTemplatePath));
  // Adding items to an empty combo box can make the first one current, so the choice is taken back
  // and the operator starts with no setting.
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  forms::SetProgramIcon(this);
  lblHelp->setText(LoadResString(110));
  SetHelpButton(cmdHelp, QStringLiteral("Setup_Export.htm"));

  cmdOK->setEnabled(false);
  txtVal->clear();
  txtExpFile->clear();
  // Matches a cleared chkSort. If the requested template below turns sorting on, chkSort_Click
  // enables the box again.
  chkBlankLine->setEnabled(false);
  if (request_.FromQCResults) {
    // The template is applied only if its name is in the list. The list is locked in either case,
    // so the operator cannot switch to another setting.
    if (forms::SelectComboText(cboSettings, forms::QCViewTemplateName(request_.QCViewTarget))) cboSettings_Click();
    cboSettings->setEnabled(false);
  }
  BringToFront(this);
}

QStringList frmExport1::Entries() const {
  QStringList out;
  for (int i = 0; i < lstSelected->count(); ++i) out << lstSelected->item(i)->text();
  return out;
}

// OK needs both a file name and at least one entry. The Add button takes its other caption (11079)
// when a row other than the last is highlighted: with five rows, rows 0 to 3 give it, while row 4
// or no highlight gives the normal one.
void frmExport1::CheckOK() {
  Trace("CheckOK");
  cmdOK->setEnabled(!txtExpFile->text().isEmpty() && lstSelected->count() > 0);
  // The current row can outlast its highlight, so the selection is tested first.
  const int row = lstSelected->selectedItems().isEmpty() ? -1 : lstSelected->currentRow();
  cmdAdd1->setText(LoadResString(row >= 0 && row < lstSelected->count() - 1 ? 11079 : 11028));
}

// Replaces the window's layout with the chosen template. The old entries are removed only once the
// file has opened, so an unreadable template leaves them in place. A setting that the template
// does not contain keeps its present value in the window.
void frmExport1::cboSettings_Click() {
  Trace("cboSettings_Click");
  const QString name = cboSettings->currentText();
  if (name.isEmpty()) return;
  QList<exporttemplate::Item> items;
  bool opened = false;
  exporttemplate::ReadItems(exporttemplate::PathOf(storage::Folders().ExportTemplatePath, name), &items, &opened);
  if (opened) {
    cmdRemoveAll_Click();
    using exporttemplate::Item;
    for (const Item& it : items) {
      switch (it.kind) {
        case Item::FileName: txtExpFile->setText(it.text); break;
        case Item::Delimiter: DelimiterOption(it.delimiter)->setChecked(true); break;
        case Item::Heading: chkHeader->setCheckState(State(it.value)); break;
        case Item::BlankLine: chkBlankLine->setCheckState(State(it.value)); break;
        // The handler is called directly because stateChanged stays silent when the value is the
        // same as before. A blank-line value of 1 read earlier survives a sort value of 1, but is
        // cleared by a sort value of 0.
        case Item::Sort: chkSort->setCheckState(State(it.value)); chkSort_Click(); break;
        case Item::QualityCheck: chkQC->setCheckState(State(it.value)); break;
        case Item::Entry: lstSelected->addItem(it.text); break;
      }
    }
  }
  // Entries added to the list do not call CheckOK themselves, so the buttons are brought up to
  // date once at the end.
  CheckOK();
}

// Returns true only when the template has been written. A missing name, missing entries or an
// invalid name moves the focus to the control concerned; a failed write shows its reason and
// leaves the focus alone.
bool frmExport1::cmdSaveSettings_Click() {
  using namespace basCommon;
  using exporttemplate::SaveResult;
  Trace("cmdSaveSettings_Click");
  const QString name = cboSettings->currentText();
  exporttemplate::Layout l;
  l.fileName = txtExpFile->text();
  l.delimiter = ChosenDelimiter();
  auto value = [](const QCheckBox* c) {
    return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
  };
  l.sort = value(chkSort);
  l.blankLine = value(chkBlankLine);
  l.qualityCheck = value(chkQC);
  l.heading = value(chkHeader);
  l.entries = Entries();
  QString error;
  switch (exporttemplate::Save(storage::Folders().ExportTemplatePath, name, l, &error)) {
    case SaveResult::NoName:
      ShowMessage(LoadResString(11017), MsgIcon::Exclamation);
      cboSettings->setFocus();
      return false;
    case SaveResult::NoEntries:
      ShowMessage(LoadResString(11016), MsgIcon::Exclamation);
      lstAvailable->setFocus();
      return false;
    case SaveResult::InvalidName:
      ShowMessage(LoadResString(11088) + QStringLiteral("\r\n\r\n") + name, MsgIcon::Exclamation);
      cboSettings->setFocus();
      return false;
    case SaveResult::Failed:
      ShowMessage(LoadResString(11089) + QLatin1Char(' ') + error, MsgIcon::Exclamation);
      return false;
    case SaveResult::Saved:
      break;
  }
  // Names are compared without case, so saving "WEEKLY" over "Weekly" adds no second row. A new
  // name goes to the top and becomes the current one.
  for (int k = 0; k < cboSettings->count(); ++k)
    if (cboSettings->itemText(k).compare(name, Qt::CaseInsensitive) == 0) return true;
  cboSettings->insertItem(0, name);
  cboSettings->setCurrentIndex(0);
  return true;
}

void frmExport1::cmdDelSettings_Click() {
  Trace("cmdDelSettings_Click");
  const QString name = cboSettings->currentText();
  // If nothing was removed, the list, the name and the entries all stay as they are.
  if (!exporttemplate::Remove(storage::Folders().ExportTemplatePath, name)) return;
  for (int k = 0; k < cboSettings->count(); ++k) {
    if (cboSettings->itemText(k).compare(name, Qt::CaseInsensitive) != 0) continue;
    cboSettings->removeItem(k);
    // Removing a row shifts the later ones up, so the loop ends here instead of going on with a
    // stale index.
    break;
  }
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  // Only the entries are cleared; the file name, delimiter and switches keep their values.
  cmdRemoveAll_Click();
}

// The row a calculation works on: the highlighted one, else the last. An empty list gives -1, so
// callers must check the count before they use the result.
int frmExport1::TargetRow() const {
  if (!lstSelected->selectedItems().isEmpty() && lstSelected->currentRow() >= 0) return lstSelected->currentRow();
  return lstSelected->count() - 1;
}

// Adds each highlighted field in list order. When a calculation is waiting, the first field
// completes it and any further ones become entries of their own, because CalcPending is cleared by
// then.
void frmExport1::cmdAdd1_Click() {
  Trace("cmdAdd1_Click");
  for (int i = 0; i < lstAvailable->count(); ++i) {
    QListWidgetItem* field = lstAvailable->item(i);
    if (!field->isSelected()) continue;
    const QString name = field->text();
    QString entry = name;
    // These two fields carry a date pattern. Cancelling or emptying the prompt falls back to the
    // proposed pattern (11010), so the entry is not left without one.
    const bool date = name.compare(LoadResString(60805), Qt::CaseInsensitive) == 0 ||
                      name.compare(LoadResString(60820), Qt::CaseInsensitive) == 0;
    if (date) {
      QString pattern = Ask(LoadResString(11009), LoadResString(11010)).value_or(QString());
      if (pattern.isEmpty()) pattern = LoadResString(11010);
      entry = name + QLatin1Char(' ') + LoadResString(11002) + QLatin1Char(' ') + pattern;
    }
    if (CalcPending && lstSelected->count() > 0) {
      CalcPending = false;
      // Puts cmdCalc back in place of the operator buttons. It is a toggle, so it must run only
      // once for each finished calculation.
      cmdCalc_Click();
      QListWidgetItem* target = lstSelected->item(TargetRow());
      target->setText(target->text() + name);  // completing a calculation: no format
    } else {
      const bool highlighted = !lstSelected->selectedItems().isEmpty() && lstSelected->currentRow() >= 0;
      const int row = lstSelected->currentRow();
      if (!highlighted) {
        lstSelected->addItem(entry);
      } else if (row == lstSelected->count() - 1) {
        lstSelected->addItem(entry);
        // The highlight moves to the new last row so that further fields are appended too. With A,
        // B and B highlighted, adding C and D gives A, B, C, D; if the highlight stayed on B, D
        // would land in front of it.
        lstSelected->setCurrentRow(lstSelected->count() - 1);
      } else {
        // Inserts in front of the highlighted row: with A, B, C and B highlighted, a new D gives
        // A, D, B, C. The highlight then goes to D, as the insertion had pushed it down with B.
        lstSelected->insertItem(row, entry);
        lstSelected->setCurrentRow(row);
      }
    }
    // Unselected once used, so pressing the button again does not add the same field twice.
    field->setSelected(false);
  }
  CheckOK();
}

void frmExport1::cmdLiteral_Click() {
  Trace("cmdLiteral_Click");
  // A literal is an entry of its own and cannot serve as an operand, so it is refused while an
  // operator waits for one.
  if (CalcPending) return;
  const QString answer = Ask(LoadResString(11012), QString()).value_or(QString());
  if (!answer.isEmpty()) lstSelected->addItem(LoadResString(11013) + QStringLiteral(" = ") + answer);
  CheckOK();
}

// Swaps cmdCalc and the operator controls, each call reversing the last. isHidden is read before
// anything changes, and it reports the explicit hidden flag, so it is right even while the window
// itself is not on screen.
void frmExport1::cmdCalc_Click() {
  Trace("cmdCalc_Click");
  const bool showOperators = !cmdCalc->isHidden();
  cmdCalc->setHidden(showOperators);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdPlus, cmdMinus, cmdMultiply, cmdDivide, txtVal, cmdVal})
    w->setHidden(!showOperators);
}

void frmExport1::Operator(const QString& op) {
  Trace("cmdOperator_Click");
  // An operator needs an entry to attach to, and only one calculation can be waiting at a time.
  if (lstSelected->count() == 0 || CalcPending) return;
  const QString last = lstSelected->item(lstSelected->count() - 1)->text();
  for (const QString& o : kOperators)
    if (last.contains(o)) return;
  QListWidgetItem* target = lstSelected->item(TargetRow());
  target->setText(target->text() + op);
  txtVal->show();
  cmdVal->show();
  // From here on the next field or value is taken as the operand, and further operators and
  // literals are refused until it arrives.
  CalcPending = true;
}

// Takes a typed constant in square brackets, so 2.5 becomes "[2.5]". With no operator waiting it
// becomes a separate entry, to which an operator can then be added. Text that is not a number
// changes no entry and leaves a waiting operator waiting.
void frmExport1::cmdVal_Click() {
  Trace("cmdVal_Click");
  const QString text = txtVal->text();
  if (exportentry::IsNumericValue(text)) {
    const QString operand = QLatin1Char('[') + text + QLatin1Char(']');
    if (CalcPending) {
      CalcPending = false;
      cmdCalc_Click();
      QListWidgetItem* last = lstSelected->item(lstSelected->count() - 1);
      last->setText(last->text() + operand);
    } else {
      lstSelected->addItem(operand);
    }
    CheckOK();
  }
  // Cleared for rejected text as well, so the box is empty for the next attempt.
  txtVal->clear();
}

void frmExport1::cmdRemove1_Click() {
  Trace("cmdRemove1_Click");
  // takeItem hands ownership of the row to the caller, so it has to be deleted here or it would
  // leak.
  if (!lstSelected->selectedItems().isEmpty() && lstSelected->currentRow() >= 0)
    delete lstSelected->takeItem(lstSelected->currentRow());
  CheckOK();
}

// Sets directly what CheckOK would work out for an empty list: OK disabled and the normal Add
// caption.
void frmExport1::cmdRemoveAll_Click() {
  Trace("cmdRemoveAll_Click");
  lstSelected->clear();
  cmdOK->setEnabled(false);
  cmdAdd1->setText(LoadResString(11028));
}

// The blank-line switch depends on sorting. Anything but a full check, the partial state included,
// clears and locks it, so a disabled box does not keep a tick from before.
void frmExport1::chkSort_Click() {
  if (chkSort->checkState() == Qt::Checked) {
    chkBlankLine->setEnabled(true);
  } else {
    chkBlankLine->setCheckState(Qt::Unchecked);
    chkBlankLine->setEnabled(false);
  }
}

void frmExport1::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  forms::Unload(QString::fromLatin1(frmConvert::kName));
  Unload();
}

// Cancel is left as it came, so this window raises no objection to being closed.
void frmExport1::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  Trace("Form_Unload");
  forms::EndChildWait();
}

// OK's and the file box's hints name the data set's own DataOut folder, as
// every message that names a folder does, not a Windows folder this program
// does not have.
QString frmExport1::HintOf(const QObject* watched) const {
  // The caption of cmdAdd1, as CheckOK last set it, decides between its two hints, so the hint
  // follows the button's present mode. A control without a branch gets an empty text.
  QString hint;
  if (watched == chkHeader)
    hint = QStringLiteral("If selected, the first line of the output file will contain the names of the exported fields.");
  else if (watched == cmdAdd1 && cmdAdd1->text() != LoadResString(11079))
    hint = QStringLiteral("Add highlighted field from 'Available Fields' to 'Selected Field'");
  else if (watched == cmdAdd1)
    hint = QString::fromUtf8(
        "The \u2018Add\u2019 button changes to \u2018Insert\u2019 when a field other than the last field is selected "
        "in the \u2018Selected Fields\u2019 list.  The field selected in the \u2018Available Fields\u2019 list is "
        "then added before the highlighted \u2018Selected Field\u2019. This also works with other functions such as "
        "\u2018AND\u2019 and calculations");
  else if (watched == cmdCalc)
    hint = QString::fromUtf8(
        "See 'Export Options \u2013 Exporting Calculated Fields' section in the Help documentation.");
  else if (watched == cmdCancel) hint = QStringLiteral("Return to main 'KEM Plovix PC' screen");
  else if (watched == cmdDelSettings) hint = QStringLiteral("Delete a previously saved setting of field definitions.");
  else if (watched == cmdLiteral)
    hint = QStringLiteral(
        "Add a 'literal' (such as an accounting code) that is needed by the home office accounting system");
  else if (watched == cmdOK)
    hint = QStringLiteral("Export Sales Order file to the folder %1")
               .arg(basCommon::FolderShown(storage::Folders().DataOutPath));
  else if (watched == cmdRemove1) hint = QStringLiteral("Remove the highlighted selected field");
  else if (watched == cmdRemoveAll) hint = QStringLiteral("Remove all fields in the 'Selected Fields' window");
  else if (watched == frType)
    hint = QStringLiteral(
        "Specify the field delimiter as a comma delimited (CSV), comma delimited with quotes (CSV QUOTES), or tab "
        "delimited (TAB).");
  else if (watched == txtExpFile)
    hint = QStringLiteral("Sales Order filename that will be created in the folder %1")
               .arg(basCommon::FolderShown(storage::Folders().DataOutPath));
  return hint;
}

void RegisterExportWindows() { forms::Register<frmExport1>(); }
