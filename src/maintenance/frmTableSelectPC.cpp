#include "frmTableSelectPC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/HTMLHelp.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "shell/HHButtons.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

using namespace basCommon;
namespace tpl = ClearPCTemplate;

namespace {

constexpr char kMainSync[] = "frmMainSync";
constexpr int kResHelpText = 28162;

frmTableSelectPC::Outcome& Last() {
  static frmTableSelectPC::Outcome o = frmTableSelectPC::Outcome::None;
  return o;
}

// The outcome of an OK, also told to the Clear PC QuickButton that handed
// over the setting (only -1 counts as cleared there).
void Tell(frmTableSelectPC::Outcome o) {
  Last() = o;
  basCommon::RunPCCleared = o == frmTableSelectPC::Outcome::Cleared ? -1 : 0;
}

constexpr basCommon::FormTrace Trace{"frmTableSelectPC"};

int ValueOf(const QCheckBox* c) {
  return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void SetValue(QCheckBox* c, int v) {
  c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

}  // namespace

frmTableSelectPC::frmTableSelectPC() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("28078");

  frSettings = forms::NewControl<QGroupBox>(this, "frSettings", 28046);
  cboSettings = forms::NewSettingsList(frSettings, "cboSettings");
  cmdDelete = forms::NewButton(frSettings, "cmdDelete", 28048);
  cmdSave = forms::NewButton(frSettings, "cmdSave", 28047);
  cmdSave->hide();

  frTables = forms::NewControl<QGroupBox>(this, "frTables", 28049);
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

  cmdSelectAll = forms::NewButton(frTables, "cmdSelectAll", 28056);
  cmdClear = forms::NewButton(frTables, "cmdClear", 28058);
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  cmdOK = forms::NewButton(this, "cmdOK", 28062);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 28063);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);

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

  connect(cboSettings, qOverload<int>(&QComboBox::activated), this, [this] { cboSettings_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, &frmTableSelectPC::cmdDelete_Click);
  connect(cmdSelectAll, &QPushButton::clicked, this, &frmTableSelectPC::cmdSelectAll_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmTableSelectPC::cmdClear_Click);
  // Whatever changes Items (a click, Select All, a template) moves the
  // bar-code index along.
  connect(chkItem, &QCheckBox::stateChanged, this, [this] { chkItem_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, &frmTableSelectPC::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmTableSelectPC::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmTableSelectPC::cmdHelp_Click);
  SetCancelButton(cmdCancel);
}

frmTableSelectPC::Outcome frmTableSelectPC::LastOutcome() { return Last(); }

frmTableSelectPC::Outcome frmTableSelectPC::RunPCTemplateNow(const QString& fileName) {
  Last() = Outcome::None;
  SelectClearMode = -1;
  SelectPCMode = -1;
  RunPCTemplate = fileName;
  forms::Load(QString::fromLatin1(kName));
  forms::Unload(QString::fromLatin1(kName));
  RunPCTemplate.clear();
  return Last();
}

QList<int> frmTableSelectPC::Boxes() const {
  QList<int> out;
  for (const QCheckBox* c : boxes_) out << ValueOf(c);
  return out;
}

void frmTableSelectPC::SetBoxes(const QList<int>& values) {
  for (int i = 0; i < boxes_.size() && i < values.size(); ++i) SetValue(boxes_[i], values[i]);
}

void frmTableSelectPC::Form_Load() {
  Trace("Form_Load");
  int left = (screen::Width() - Width()) / 2;
  int top = int((screen::Height() - Height()) * 0.8 / 2);
  if (left + Width() > screen::Width()) left = screen::Width() - Width();
  if (top + Height() > screen::Height() - 480) top = 0;
  Move(left, top);

  const QPixmap picture(files::Find(GraphicsPath + QStringLiteral("Purge32x32-16M.ico")));
  if (!picture.isNull())
    imgForm->setPixmap(picture.scaled(imgForm->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  cboSettings->clear();
  cboSettings->addItems(tpl::List(ClearPCTemplatePath));
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  SetBoxes(QList<int>(tpl::GroupCount, 0));

  LoadTagCaptions();
  setWindowIcon(QIcon(files::Find(GraphicsPath + QStringLiteral("kem1.ico"))));
  PaintHelpButton(this, cmdHelp);
  lblHelp->setText(LoadResString(kResHelpText));
  frTotals->show();
  chkTotalPC->show();
  BringToFront(this);

  if (RunPCTemplate.isEmpty()) return;
  const QString name = RunPCTemplate.left(qMax(0, int(RunPCTemplate.size()) - 4));
  QStringList entries;
  for (int k = 0; k < cboSettings->count(); ++k) entries << cboSettings->itemText(k);
  const int i = tpl::FindEntry(entries, name);
  runFailed_ = i < 0;
  if (i >= 0) {
    cboSettings->setCurrentIndex(i);
    cboSettings_Click();
  }
  cmdOK_Click();
}

void frmTableSelectPC::cboSettings_Click() {
  Trace("cboSettings_Click");
  const QString name = cboSettings->currentText();
  if (name.isEmpty()) return;
  QStringList lines;
  if (tpl::ReadLines(ClearPCTemplatePath, name, &lines) != tpl::Result::Done) {
    runFailed_ = true;
    return;
  }
  // Line by line, as each box would take it: a change of Items moves the
  // bar-code index at once, and a later line of its own may set it again.
  const QStringList captions = tpl::Captions();
  for (const QString& line : lines) {
    QList<int> values = Boxes();
    if (TableSelectTemplate::ApplyLines({line}, captions, &values) != TableSelectTemplate::ApplyResult::Done) return;
    SetBoxes(values);
  }
}

bool frmTableSelectPC::cmdSave_Click() {
  Trace("cmdSave_Click");
  const QString name = cboSettings->currentText();
  QString error;
  const tpl::Result r = tpl::Save(ClearPCTemplatePath, name, Boxes(), &error);
  if (r == tpl::Result::NoName) return true;
  if (r != tpl::Result::Done) {
    ShowMessage(tpl::SaveMessage(r, name, error), MsgIcon::Exclamation);
    return false;
  }
  QStringList entries;
  for (int k = 0; k < cboSettings->count(); ++k) entries << cboSettings->itemText(k);
  if (tpl::FindEntry(entries, name) < 0) {
    cboSettings->insertItem(0, name);
    cboSettings->setCurrentIndex(0);
  }
  return true;
}

void frmTableSelectPC::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  const QString name = cboSettings->currentText();
  if (tpl::Remove(ClearPCTemplatePath, name) != tpl::Result::Done) return;
  // A typed name deletes its file; only a picked entry leaves the list.
  const int i = cboSettings->currentIndex();
  if (i < 0 || cboSettings->itemText(i).compare(name, Qt::CaseInsensitive) != 0) return;
  cboSettings->removeItem(i);
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  cmdClear_Click();
}

void frmTableSelectPC::cmdSelectAll_Click() {
  Trace("cmdSelectAll_Click");
  for (QCheckBox* c : boxes_)
    if (c != chkBarIn) SetValue(c, 1);
}

void frmTableSelectPC::cmdClear_Click() {
  Trace("cmdClear_Click");
  for (QCheckBox* c : boxes_)
    if (c != chkBarIn) SetValue(c, 0);
}

void frmTableSelectPC::chkItem_Click() {
  Trace("chkItem_Click");
  SetValue(chkBarIn, ValueOf(chkItem));
}

void frmTableSelectPC::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  if (FromMainMenu != 0) FromMainMenu = 0;
  Unload();
}

void frmTableSelectPC::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Clearing_PC_Tables_.htm")); }

void frmTableSelectPC::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (busy_) return;
  FormHold hold(this);
  const bool runAtOnce = !RunPCTemplate.isEmpty();
  Tell(Outcome::Refused);
  // The template is saved before any question. A run at once leaves the
  // template it runs as it is.
  if (!runAtOnce && !cboSettings->currentText().isEmpty() && !cmdSave_Click()) return;
  if (EditTemplateMode != 0 && MsgBox(LoadResString(28095), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
    Unload();
    return;
  }
  if (MsgBox(LoadResString(28074), vbmsg::vbYesNo + vbmsg::vbExclamation) != vbmsg::vbYes) return;

  forms::Unload(QLatin1String(kMainSync));
  FromMainMenu = 0;
  ++busy_;
  const PCClear::Outcome outcome = PCClear::Run(Boxes());
  --busy_;
  if (!outcome.ok()) {
    Tell(Outcome::Failed);
    ShowMessage(LoadResString(28042) + QStringLiteral("\r\n") + LoadResString(28043), MsgIcon::Critical);
    ShowSystemSummary();
    Unload();
    return;
  }
  Tell(runAtOnce && runFailed_ ? Outcome::Failed : Outcome::Cleared);
  GetPCTotals();
  Unload();
  ShowSystemSummary();
}

void frmTableSelectPC::Form_Unload(int& Cancel) {
  Trace("Form_Unload");
  // The clear still runs inside OK.
  if (busy_) {
    Cancel = 1;
    return;
  }
  if (EditTemplateMode == -1) EditTemplateMode = 0;
  ChildFormOpen = 0;
  if (MainSyncLoaded == 0 && forms::IsRegistered(QLatin1String(kMainSync))) forms::Load(QLatin1String(kMainSync));
  SelectClearMode = 0;
  SelectPCMode = 0;
}
