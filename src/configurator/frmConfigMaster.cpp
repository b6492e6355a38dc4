/*
 * Lets the operator set up one master table, customers or items, with a single class behind both
 * windows. kind_ selects texts, editor and check, while master_ supplies the table file, the
 * search choices and the setup field. Form_Load selects the stored choice in a locked list,
 * cmdSetup_Click unlocks it, and a pick in cboSrch_Click locks it again, asks, and rewrites the
 * search keys. Form_Unload writes the selected entry back to the setup table. The loading flag,
 * the current search fields and the name of the window to return to live in configurator::State(),
 * shared with other windows.
 */
#include "configurator/frmConfigMaster.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "configurator/WindowsAbove.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/ConfiguratorWindows.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "hotsync/MergeFirst.h"
#include "forms/HoverHint.h"
#include "forms/ImportRequest.h"
#include "forms/TableRequest.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace {
using configurator::kCustomerEditor;
using configurator::kItemEditor;
using configurator::kQuickStart4;

constexpr int kHintWindow = 110;

void Tell(const QString& text) {
  vbmsg::MsgBox(text, vbmsg::vbOKOnly + vbmsg::vbExclamation, LoadResString(101));
}

}  // namespace

// master_ is held as a reference, so the table description it is bound to has to outlive the
// window. The name is passed to the form and to host_ alike, so that both go by the same window.
frmConfigMaster::frmConfigMaster(const char* name, Kind kind)
    : Form(QLatin1String(name)),
      kind_(kind),
      master_(kind == Kind::Customers ? configurator::CustomerTable() : configurator::ItemTable()),
      host_(quality::HostKind::TableWindow, QLatin1String(name)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  host_.TellMergeTo(mergefirst::Shown());
  setMouseTracking(true);
  // Picks the text ids below: those of the customers window start with 584, those of the items
  // window with 586.
  const bool c = IsCustomers();
  Tag = c ? QStringLiteral("58401") : QStringLiteral("58601");

  cmdSetup = forms::NewNonDefaultButton(this, "cmdSetup", c ? 58403 : 58603);
  lblSetup = forms::NewLabel(this, "lblSetup", c ? 58404 : 58604);
  cboSrch = new QComboBox(this);
  cboSrch->setObjectName(c ? QStringLiteral("cboSrchCus") : QStringLiteral("cboSrchItm"));
  frAdd = forms::NewControl<QGroupBox>(this, c ? "frAddCust" : "frAddItems", c ? 58413 : 58612);
  frPC = forms::NewControl<QGroupBox>(frAdd, "frPC", 0);
  // Created with tag 0 and titled here directly, since the title is a fixed word and not a
  // resource string.
  frPC->setTitle(QStringLiteral("PC"));
  lblMsg1 = forms::NewLabel(frPC, "lblMsg1", c ? 58414 : 58613);
  cmdImport = forms::NewNonDefaultButton(frPC, "cmdImport", c ? 58410 : 58610);
  lblImport = forms::NewLabel(frPC, "lblImport", c ? 58415 : 58614);
  cmdEdit = forms::NewNonDefaultButton(frPC, "cmdEdit", c ? 58406 : 58606);
  lblEdit = forms::NewLabel(frPC, "lblEdit", c ? 58416 : 58615);
  frHH = forms::NewControl<QGroupBox>(frAdd, "frHH", 0);
  frHH->setTitle(QStringLiteral("Handheld"));
  imgHandHeld = forms::NewLabel(frHH, "imgHandHeld", 0);
  lblHH = forms::NewLabel(frHH, "lblHH", c ? 58417 : 58616);
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  imgForm = forms::NewLabel(this, "imgForm", 0);
  // Unlike its neighbours this button has the same text id in both windows.
  cmdQC = forms::NewNonDefaultButton(this, "cmdQC", 58412);
  cmdCancel = forms::NewNonDefaultButton(this, "cmdCancel", c ? 58402 : 58602);
  cmdHelp = forms::NewNonDefaultButton(this, "cmdHelp", 0);

  screen::Place(cmdSetup, 120, 360, 2295, 375);
  screen::Place(lblSetup, 2580, 420, 6975, 255);
  screen::Place(cboSrch, 9660, 360, 2055, 315);
  screen::Place(frAdd, 120, 960, 11595, 3795);
  screen::Place(frPC, 180, 300, 11235, 1875);
  screen::Place(lblMsg1, 180, 360, 10875, 255);
  screen::Place(cmdImport, 180, 720, 1395, 375);
  screen::Place(lblImport, 1680, 780, 9435, 255);
  screen::Place(cmdEdit, 180, 1260, 1395, 375);
  screen::Place(lblEdit, 1680, 1320, 9435, 255);
  screen::Place(frHH, 180, 2400, 11235, 1155);
  screen::Place(imgHandHeld, 600, 420, 480, 480);
  screen::Place(lblHH, 1680, 540, 9255, 255);
  screen::Place(lblHelp, 120, 6240, 11595, 1155);
  screen::Place(imgForm, 120, 7500, 495, 495);
  screen::Place(cmdQC, 8460, 7620, 1095, 375);
  screen::Place(cmdCancel, 9660, 7620, 975, 375);
  screen::Place(cmdHelp, 10740, 7620, 975, 375);
  // The buttons end at 7995 while this sets a height of 7755, so FitHeightToControls has to
  // follow.
  setFixedSize(screen::ToPixels(11910 - 90), screen::ToPixels(8175 - 420));
  FitHeightToControls();
  SetCancelButton(cmdCancel);

  connect(cmdSetup, &QPushButton::clicked, this, &frmConfigMaster::cmdSetup_Click);
  // QComboBox emits activated when the user picks an entry, even the current one again, but not
  // for setCurrentIndex in code. Selecting the stored choice in Form_Load therefore does not raise
  // the question about rewriting.
  connect(cboSrch, qOverload<int>(&QComboBox::activated), this, [this] { cboSrch_Click(); });
  connect(cmdImport, &QPushButton::clicked, this, &frmConfigMaster::cmdImport_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmConfigMaster::cmdEdit_Click);
  connect(cmdQC, &QPushButton::clicked, this, &frmConfigMaster::cmdQC_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmConfigMaster::cmdCancel_Click);

  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->WatchIds({cmdSetup, lblSetup, cmdEdit, lblEdit, cmdCancel}, [this](const QObject* w) { return HintOf(w); });
  hints->SetDefault(kHintWindow);
}

frmConfigMaster::~frmConfigMaster() = default;

// Uses the form's own name because one class serves two windows; a fixed name would mix them up in
// the trace.
void frmConfigMaster::Trace(const char* procedure) const {
  basCommon::TraceProc(Name(), procedure);
}

int frmConfigMaster::HintOf(const QObject* w) const {
  const bool c = IsCustomers();
  if (w == cmdSetup || w == lblSetup) return c ? 58405 : 58605;
  if (w == cmdEdit || w == lblEdit) return c ? 58408 : 58608;
  if (w == cmdCancel) return c ? 58009 : 58609;
  return 0;
}

void frmConfigMaster::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  // While this is set cboSrch_Click returns before asking anything. It is shared state, so each
  // path through this method has to reach the reset at the end.
  configurator::State().FormLoading = true;
  CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  // The captions are loaded before this step, since their length decides how much room a button
  // needs.
  forms::GrowButtonIntoLabel(cmdImport, lblImport);
  forms::GrowButtonIntoLabel(cmdEdit, lblEdit);
  forms::GrowButtonIntoLabel(cmdSetup, lblSetup);
  forms::SetProgramIcon(this);
  forms::ShowGraphic(imgForm, QStringLiteral("Congfigurator32x32-16M.ico"));
  forms::ShowGraphic(imgHandHeld, QStringLiteral("KEMhandheld32x32-16M.ico"));
  cboSrch->clear();
  // The list follows the order of master_.choices, so the first choice there is the one shown when
  // nothing else matches.
  for (const configurator::SearchChoice& choice : master_.choices) cboSrch->addItem(LoadResString(choice.textId));
  SetHelpButton(cmdHelp, QStringLiteral("Master_Tables.htm"));
  lblHelp->setText(LoadResString(kHintWindow));

  // A stored choice that is blank or matches no entry shows "Code".
  cboSrch->setCurrentIndex(0);
  QString stored, why;
  // If the field cannot be read, the first entry stays selected and the load goes on without a
  // message.
  if (configurator::ReadSetupChoice(storage::Folders().DBFPath + QStringLiteral("KEMSETUP.DBF"), master_.setupField,
                                    &stored, &why)) {
    // Both sides are trimmed and case is ignored, so a stored "CODE  " with padding selects an
    // entry "Code". The first match ends the search.
    for (int i = 0; i < cboSrch->count(); ++i)
      if (cboSrch->itemText(i).trimmed().compare(stored.trimmed(), Qt::CaseInsensitive) == 0) {
        cboSrch->setCurrentIndex(i);
        break;
      }
  }
  // The list stays locked until cmdSetup_Click, so a stray turn of the mouse wheel cannot change
  // the search field.
  cboSrch->setEnabled(false);
  configurator::State().FormLoading = false;
  BringToFront(this);
}

// Unlocks the list for one pick; cboSrch_Click locks it again as its first step, whatever the
// answer to its question.
void frmConfigMaster::cmdSetup_Click() {
  Trace("cmdSetup_Click");
  cboSrch->setEnabled(true);
  cboSrch->setFocus();
}

void frmConfigMaster::cboSrch_Click() {
  using namespace basCommon;
  Trace(IsCustomers() ? "cboSrchCus_Click" : "cboSrchItm_Click");
  cboSrch->setEnabled(false);
  // Comes after the lock, so a pick during loading leaves the list disabled as well.
  if (configurator::State().FormLoading) return;
  const int question = IsCustomers() ? 58411 : 58611;
  if (vbmsg::MsgBox(LoadResString(question), vbmsg::vbYesNo + vbmsg::vbQuestion, LoadResString(101)) != vbmsg::vbYes)
    return;
  // An open editor of the table would write its stale key back later.
  const QString editor = (IsCustomers() ? kCustomerEditor : kItemEditor).Name();
  // The unload may be refused, so its effect is tested below with IsLoaded before any key is
  // rewritten. If the editor is still there, ok stays false and the reason goes to the operator
  // like any other failure.
  forms::Unload(editor);
  const QString choice = cboSrch->currentText();
  const QString path = storage::Folders().DBFPath + master_.table;
  SetHourglass(11);
  QString why;
  bool ok = false;
  if (forms::IsLoaded(editor))
    why = QStringLiteral("its record editor is still open");
  else
    ok = configurator::RewriteSearchKeys(path, master_, choice, &why, {}, mergefirst::Shown());
  SetHourglass(0);
  // Cleared before the result is looked at, so that after a success no reason from an earlier
  // attempt remains.
  rewriteError_.clear();
  if (!ok) {
    rewriteError_ = why;
    // The table's file name fills the first place in the text and the reason the second.
    Tell(LoadResString(58418).arg(master_.table, why));
    // Leaves before the search field in State() is changed, so this handler takes over the new
    // field just when the rewrite has succeeded.
    return;
  }
  (IsCustomers() ? configurator::State().CustSearchBy : configurator::State().ItemSearchBy) = choice;
}

void frmConfigMaster::cmdImport_Click() {
  using namespace basCommon;
  Trace("cmdImport_Click");
  // The conditional below yields the member itself and not a copy, so the assignment sets one of
  // the two flags and leaves the other at its default.
  forms::ImportRequest request;
  (IsCustomers() ? request.ImportCustOnly : request.ImportItemOnly) = true;
  configurator::OpenImport(this, request);
}

void frmConfigMaster::cmdEdit_Click() {
  using namespace basCommon;
  Trace("cmdEdit_Click");
  forms::TableRequest request =
      forms::RequestFor(IsCustomers() ? forms::Table::Cust : forms::Table::Item);
  request.FromConfigurator = true;
  forms::Open(IsCustomers() ? kCustomerEditor : kItemEditor, request);
}

void frmConfigMaster::cmdQC_Click() {
  // The check works in host_, which was made with the kind TableWindow and this window's name,
  // unlike the host of frmConfig.
  if (IsCustomers())
    quality::CustomerCheck(host_);
  else
    quality::ItemCheck(host_);
}

void frmConfigMaster::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

// Runs however the window is closed, so the choice is stored without a save button. The argument
// for cancelling is not used: a failed write is reported, but the window still closes.
void frmConfigMaster::Form_Unload(int&) {
  using namespace basCommon;
  QString why;
  const QString setup = storage::Folders().DBFPath + QStringLiteral("KEMSETUP.DBF");
  if (!configurator::WriteSetupChoice(setup, master_.setupField, cboSrch->currentText(), &why))
    Tell(LoadResString(58419).arg(QStringLiteral("KEMSETUP.DBF"), why));
  // Any other name is left alone for the window it belongs to. The name is cleared after the page
  // opens, or the next close of this window would open the page again.
  if (configurator::State().ReturnForm.compare(kQuickStart4.Name(), Qt::CaseInsensitive) == 0) {
    forms::Open(kQuickStart4);
    configurator::State().ReturnForm.clear();
  }
  forms::EndChildWait();
}

