#include "frmTableSelectPC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "hotsync/MergeFirst.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

using namespace basCommon;
namespace tpl = ClearPCTemplate;

namespace {

constexpr const char* kMainSync = forms::kMainSyncWindow.name;
constexpr int kResHelpText = 28162;

// Strings 28042 and 28043, then on a line of its own what stopped the
// clear: the table the lock test found held and its holder (or missing),
// the system's reason a backup or a copy failed (a disk out of room), or
// why a pending merge could not be finished first; for a held table, how
// to go on (28082).
QString ClearFailedMessage(const PCClear::Outcome& outcome) {
  QString text = LoadResString(28042) + QStringLiteral("\r\n") + LoadResString(28043);
  if (!outcome.why.isEmpty()) text += QStringLiteral("\r\n") + ReasonLine(outcome.why);
  if (outcome.held) text += QStringLiteral("\r\n") + LoadResString(28082);
  return text;
}

frmTableSelectPC::Outcome& Last() {
  static frmTableSelectPC::Outcome o = frmTableSelectPC::Outcome::None;
  return o;
}

constexpr basCommon::FormTrace Trace{"frmTableSelectPC"};

// A saved setting's lines applied to the boxes line by line, as the boxes
// take them: a change of Items moves the bar-code index along, and a later
// line of its own may set it again. A line no box can hold stops there.
void ApplyTemplateLines(const QStringList& lines, QList<int>* values) {
  const QStringList captions = tpl::Captions();
  for (const QString& line : lines) {
    const int items = values->value(tpl::Items);
    if (TableSelectTemplate::ApplyLines({line}, captions, values) != TableSelectTemplate::ApplyResult::Done) return;
    if (values->value(tpl::Items) != items) (*values)[tpl::BarcodeIndex] = values->value(tpl::Items);
  }
}

}  // namespace

frmTableSelectPC::frmTableSelectPC()
    : TemplateWindow(QString::fromLatin1(kName), {28046, 28047, 28048, 28049, 28056, 28058, 28062, 28063}) {
  Tag = QStringLiteral("28078");

  frSetup = forms::NewControl<QGroupBox>(frTables, "frSetup", 28050);
  frMaster = forms::NewControl<QGroupBox>(frTables, "frMaster", 28051);
  frTransaction = forms::NewControl<QGroupBox>(frTables, "frTransaction", 28053);
  frAudit = forms::NewControl<QGroupBox>(frTables, "frAudit", 28054);
  frTotals = forms::NewControl<QGroupBox>(frTables, "frTotals", 28075);

  chkOrHdr = forms::NewTemplateBox(frTransaction, "chkOrHdr", 28009);
  chkAudtH = forms::NewTemplateBox(frAudit, "chkAudtH", 28010);
  chkAudHH = forms::NewTemplateBox(frAudit, "chkAudHH", 28081);
  chkBarIn = forms::NewTemplateBox(frMaster, "chkBarIn", 28012);
  chkBarIn->setEnabled(false);  // it follows Items
  chkComp = forms::NewTemplateBox(frSetup, "chkComp", 28014);
  chkCust = forms::NewTemplateBox(frMaster, "chkCust", 28016);
  chkHelp = forms::NewTemplateBox(frSetup, "chkHelp", 28017);
  chkItem = forms::NewTemplateBox(frMaster, "chkItem", 28018);
  chkPrint = forms::NewTemplateBox(frSetup, "chkPrint", 28021);
  chkSetup = forms::NewTemplateBox(frSetup, "chkSetup", 28022);
  chkSTax = forms::NewTemplateBox(frSetup, "chkSTax", 28032);
  chkPay = forms::NewTemplateBox(frSetup, "chkPay", 28064);
  chkLinks = forms::NewTemplateBox(frSetup, "chkLinks", 28066);
  chkTotalPC = forms::NewTemplateBox(frTotals, "chkTotalPC", 28076);
  boxes_ = {chkOrHdr, chkAudtH, chkAudHH, chkBarIn, chkComp, chkCust,  chkHelp,
            chkItem,  chkPrint, chkSetup, chkSTax,  chkPay,  chkLinks, chkTotalPC};
  linMaster = new QFrame(frMaster);
  linMaster->setObjectName(QStringLiteral("linMaster"));
  linMaster->setFrameShape(QFrame::HLine);
  linMaster->setFrameShadow(QFrame::Sunken);

  AddButtons();
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  imgForm = forms::NewLabel(this, "imgForm");

  // Places in twips.
  screen::Place(frSettings, 120, 120, 9075, 795);
  screen::Place(cboSettings, 120, 300, 1755, 315);
  screen::Place(cmdDelete, 7440, 300, 1515, 315);
  screen::Place(cmdSave, 5820, 300, 1515, 315);
  screen::Place(frTables, 120, 1020, 9075, 3615);
  screen::Place(frSetup, 60, 240, 2955, 2655);
  screen::Place(frMaster, 3060, 240, 2955, 2655);
  screen::Place(frTransaction, 6060, 240, 2955, 855);
  // The Totals box is as high as a titled box with one row needs: its
  // title stands above the box's line, the row below it.
  screen::Place(frAudit, 6060, 1140, 2955, 1035);
  screen::Place(frTotals, 6060, 2220, 2955, 675);
  int y = 270;
  for (QCheckBox* c : {chkComp, chkHelp, chkLinks, chkPay, chkPrint, chkSTax, chkSetup}) {
    screen::Place(c, 120, y, 2715, 255);
    y += 300;
  }
  screen::Place(chkCust, 120, 270, 2715, 255);
  screen::Place(chkItem, 120, 570, 2715, 255);
  screen::Place(linMaster, 120, 900, 2715, 30);
  screen::Place(chkBarIn, 300, 990, 2535, 255);
  screen::Place(chkOrHdr, 120, 330, 2715, 255);
  screen::Place(chkAudtH, 120, 330, 2715, 255);
  screen::Place(chkAudHH, 120, 690, 2715, 255);
  screen::Place(chkTotalPC, 120, 330, 2715, 255);
  screen::Place(cmdSelectAll, 5760, 3060, 1515, 375);
  screen::Place(cmdClear, 7380, 3060, 1515, 375);
  // The help text needs more room than the design gave it in our font.
  screen::Place(lblHelp, 120, 4800, 9075, 1215);
  screen::Place(imgForm, 120, 6180, 495, 495);
  screen::Place(cmdOK, 6060, 6240, 975, 375);
  screen::Place(cmdCancel, 7140, 6240, 975, 375);
  screen::Place(cmdHelp, 8220, 6240, 975, 375);
  setFixedSize(screen::ToPixels(9345), screen::ToPixels(6825));

  // Whatever changes Items (a click, Select All, a template) moves the
  // bar-code index along.
  connect(chkItem, &QCheckBox::stateChanged, this, [this] { chkItem_Click(); });
}

frmTableSelectPC::Outcome frmTableSelectPC::LastOutcome() { return Last(); }

frmTableSelectPC::Outcome frmTableSelectPC::RunPCTemplate(const QString& fileName) {
  Trace("RunPCTemplate");
  // The entry of the saved-settings list the file is, read as choosing it
  // would; a setting that cannot be read still asks the warning, clears
  // nothing and fails.
  QList<int> values(tpl::GroupCount, 0);
  const QStringList entries = tpl::List(storage::Folders().ClearPCTemplatePath);
  const int i = tpl::FindEntry(entries, fileName.left(qMax(0, int(fileName.size()) - 4)));
  QStringList lines;
  const bool read =
      i >= 0 && tpl::ReadLines(storage::Folders().ClearPCTemplatePath, entries[i], &lines) == tpl::Result::Done;
  if (read) ApplyTemplateLines(lines, &values);

  Last() = Outcome::Refused;
  if (MsgBox(LoadResString(28074), vbmsg::vbYesNo + vbmsg::vbExclamation) == vbmsg::vbYes) {
    forms::Unload(QLatin1String(kMainSync));
    const PCClear::Outcome outcome = PCClear::Run(values, mergefirst::Shown());
    if (!outcome.ok()) {
      Last() = Outcome::Failed;
      ShowMessage(ClearFailedMessage(outcome), MsgIcon::Critical);
      ShowSystemSummary();
      forms::EndChildWait();
      LoadMainSyncWhenGone();
      return Last();
    }
    Last() = read ? Outcome::Cleared : Outcome::Failed;
    GetPCTotals();
    forms::EndChildWait();
    LoadMainSyncWhenGone();
    ShowSystemSummary();
    return Last();
  }
  forms::EndChildWait();
  LoadMainSyncWhenGone();
  return Last();
}

void frmTableSelectPC::Form_Load() {
  Trace("Form_Load");
  TakeRequest();
  MoveToOpeningPlace();

  forms::ShowGraphic(imgForm, QStringLiteral("Purge32x32-16M.ico"));
  FillSettings(tpl::List(storage::Folders().ClearPCTemplatePath));
  SetBoxes(QList<int>(tpl::GroupCount, 0));

  LoadTagCaptions();
  forms::SetProgramIcon(this);
  PaintHelpButton(this, cmdHelp);
  lblHelp->setText(LoadResString(kResHelpText));
  frTotals->show();
  chkTotalPC->show();
  BringToFront(this);
}

void frmTableSelectPC::cboSettings_Click() {
  Trace("cboSettings_Click");
  const QString name = cboSettings->currentText();
  if (name.isEmpty()) return;
  QStringList lines;
  if (tpl::ReadLines(storage::Folders().ClearPCTemplatePath, name, &lines) != tpl::Result::Done) return;
  QList<int> values = Boxes();
  ApplyTemplateLines(lines, &values);
  // The lines have moved the bar-code index along already.
  const QSignalBlocker still(chkItem);
  SetBoxes(values);
}

bool frmTableSelectPC::cmdSave_Click() {
  Trace("cmdSave_Click");
  const QString name = cboSettings->currentText();
  QString error;
  const tpl::Result r = tpl::Save(storage::Folders().ClearPCTemplatePath, name, Boxes(), &error);
  if (r == tpl::Result::NoName) return true;
  if (r != tpl::Result::Done) {
    ShowMessage(tpl::SaveMessage(r, name, error), MsgIcon::Exclamation);
    return false;
  }
  AddSettingsEntry(name, true);
  return true;
}

void frmTableSelectPC::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  const QString name = cboSettings->currentText();
  if (tpl::Remove(storage::Folders().ClearPCTemplatePath, name) != tpl::Result::Done) return;
  // A typed name deletes its file; only a picked entry leaves the list.
  if (DropChosenEntry(name)) cmdClear_Click();
}

void frmTableSelectPC::cmdSelectAll_Click() {
  Trace("cmdSelectAll_Click");
  SetAllBoxes(1, chkBarIn);
}

void frmTableSelectPC::cmdClear_Click() {
  Trace("cmdClear_Click");
  SetAllBoxes(0, chkBarIn);
}

void frmTableSelectPC::chkItem_Click() {
  Trace("chkItem_Click");
  SetBoxValue(chkBarIn, BoxValue(chkItem));
}

void frmTableSelectPC::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

void frmTableSelectPC::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Clearing_PC_Tables_.htm")); }

void frmTableSelectPC::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (busy_) return;
  FormHold hold(this);
  Last() = Outcome::Refused;
  // The template is saved before any question.
  if (!cboSettings->currentText().isEmpty() && !cmdSave_Click()) return;
  if (request_.EditTemplateMode && MsgBox(LoadResString(28095), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
    Unload();
    return;
  }
  if (MsgBox(LoadResString(28074), vbmsg::vbYesNo + vbmsg::vbExclamation) != vbmsg::vbYes) return;

  forms::Unload(QLatin1String(kMainSync));
  ++busy_;
  const PCClear::Outcome outcome = PCClear::Run(Boxes(), mergefirst::Shown());
  --busy_;
  if (!outcome.ok()) {
    Last() = Outcome::Failed;
    ShowMessage(ClearFailedMessage(outcome), MsgIcon::Critical);
    ShowSystemSummary();
    Unload();
    return;
  }
  Last() = Outcome::Cleared;
  GetPCTotals();
  Unload();
  ShowSystemSummary();
}

void frmTableSelectPC::Form_Unload(int& Cancel) {
  Trace("Form_Unload");
  // The clear still runs inside OK.
  UnloadUnlessBusy(Cancel);
}
