/*
 * Lets the operator choose which tables to download to a handheld or clear from it, and keeps such
 * choices as named templates. Both windows share TableSelectWindow and differ in their boxes and
 * in kind_, which steers the texts, the checks and their order. OK saves the template, settles any
 * waiting merge, tests the tables and then sends them through a Run fed by the HotSync control's
 * status signal. While that happens busy_ blocks a second OK and the closing of the window.
 */
#include "frmTableSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "configurator/ConfiguratorState.h"
#include "configurator/QualityGate.h"
#include "configurator/frmConfig.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "handheld/HandheldDownload.h"
#include "hotsync/AttendedFlush.h"
#include "hotsync/MergeFirst.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "handheldsim/SFrmAX40.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace {

using HandheldTemplate::Kind;

constexpr const char* kMainSync = forms::kMainSyncWindow.name;
constexpr char kConfig[] = "frmConfig";
// The guide page that opened the window, above this folder.
constexpr forms::WindowName<void> kQuickStart5{"frmQuickStart5"};
constexpr int kResNoTemplate = 28155;  // %1 the name

void ShowQuickStartPage() {
  // Does nothing unless the guide page opened the window. The return form is forgotten after the
  // page is opened, so it is brought back only once.
  if (configurator::State().ReturnForm.compare(kQuickStart5.Name(), Qt::CaseInsensitive) != 0) return;
  // A page that cannot be shown is no reason to stop.
  forms::Open(kQuickStart5);
  configurator::ForgetReturnForm();
}

}  // namespace

TableSelectWindow::TableSelectWindow(const QString& name, Kind kind)
    : TemplateWindow(name, {28046, 28047, 28048, 28049, 28056, 28058, 28062, 28063}), kind_(kind) {
  Tag = QString::number(IsDownload() ? 28045 : 28069);
  AddButtons();
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  SFDownload = new SFrmAX40(this);
  SFDownload->setObjectName(QStringLiteral("SFDownload"));

  // Places in twips.
  screen::Place(frSettings, 120, 60, 5805, 975);
  screen::Place(cboSettings, 120, 360, 3495, 315);
  // Delete and Save share one place, so only one of them can be visible at a time.
  screen::Place(cmdDelete, 3735, 330, 1935, 375);
  screen::Place(cmdSave, 3735, 330, 1935, 375);
  screen::Place(frTables, 120, 1095, 5805, 1335);
  screen::Place(cmdSelectAll, 3735, 330, 1935, 375);
  screen::Place(cmdClear, 3735, 810, 1935, 375);
  screen::Place(lblHelp, 120, 2490, 5805, 900);
  screen::Place(cmdOK, 120, 3450, 1215, 375);
  screen::Place(cmdCancel, 1455, 3450, 1215, 375);
  screen::Place(cmdHelp, 4710, 3450, 1215, 375);
  setFixedSize(screen::ToPixels(IsDownload() ? 6045 : 6075), screen::ToPixels(3900));

  connect(SFDownload, &SFrmAX40::HotSyncStatus, this, &TableSelectWindow::SFDownload_HotSyncStatus);
}

TableSelectWindow::~TableSelectWindow() = default;

QCheckBox* TableSelectWindow::AddBox(const char* name, int tag, int row) {
  QCheckBox* box = forms::NewTemplateBox(frTables, name, tag);
  // Rows are 330 twips apart inside the tables frame. Row 2 starts at 300 + 660 = 960 and ends at
  // 1245, within the frame's 1335; a fourth row would end at 1575 and need a higher frame.
  screen::Place(box, 240, 300 + 330 * row, 3255, 285);
  return box;
}

frmTableSelectDL::frmTableSelectDL() : TableSelectWindow(QString::fromLatin1(kName), Kind::Download) {
  chkSetup = AddBox("chkSetup", 28022, 0);
  chkCust = AddBox("chkCust", 28016, 1);
  chkItem = AddBox("chkItem", 28018, 2);
  // This order differs from the one on screen, where chkSetup comes first. Box values travel as
  // plain numbers without names, so their position is what tells the tables apart; keep it when
  // adding a box.
  boxes_ = {chkCust, chkItem, chkSetup};
}

frmTableSelectCL::frmTableSelectCL() : TableSelectWindow(QString::fromLatin1(kName), Kind::Clear) {
  chkOrHdr = AddBox("chkOrHdr", 28009, 0);
  chkAudtH = AddBox("chkAudtH", 28010, 1);
  chkAudHH = AddBox("chkAudHH", 28081, 2);
  boxes_ = {chkOrHdr, chkAudtH, chkAudHH};
}

// Empty until the first send. The run is kept after it ends, so its last step can still be read.
QString TableSelectWindow::DownloadStep() const { return run_ ? run_->DownloadStep : QString(); }

void TableSelectWindow::Form_Load() {
  using namespace basCommon;
  TraceProc(Name(), "Form_Load");
  // The request is taken first because the branches below depend on it, and the templates are
  // listed before one can be selected by name.
  TakeRequest();
  MoveToOpeningPlace();
  FillSettings(HandheldTemplate::List(kind_, storage::Folders().DownloadTemplatePath));

  LoadTagCaptions();
  forms::SetProgramIcon(this);
  lblHelp->setText(LoadResString(IsDownload() ? 28150 : 28152) + QLatin1Char('\n') + LoadResString(28151));
  // The help text is longer than its box in most fonts: the box grows.
  if (forms::GrowLabelToText(lblHelp, {cmdOK, cmdCancel, cmdHelp}) > 0) FitHeightToControls();
  PaintHelpButton(this, cmdHelp);
  BringToFront(this);

  auto select = [this](const QString& name) {
    if (!forms::SelectComboText(cboSettings, name)) return false;
    // Selecting by code does not load the template, so its boxes are set here. False means that no
    // entry has that name.
    cboSettings_Click();
    return true;
  };
  if (!request_.RunTemplate.isEmpty()) {
    // A QuickButton naming a template that has gone runs nothing.
    if (!select(request_.RunTemplate)) {
      ShowMessage(LoadResString(kResNoTemplate).arg(request_.RunTemplate), MsgIcon::Exclamation);
      return;
    }
    // A QuickButton's template runs while the window is still loading, just as if the operator had
    // pressed OK.
    cmdOK_Click();
    return;
  }
  // Opened from the check's results, the window is tied to the template for that view, so the list
  // is locked.
  if (request_.FromQCResults) {
    select(forms::QCViewTemplateName(request_.QCViewTarget));
    cboSettings->setEnabled(false);
  }
}

void TableSelectWindow::cboSettings_Click() {
  basCommon::TraceProc(Name(), "cboSettings_Click");
  QList<int> values = Boxes();
  // A missing or unreadable template leaves the boxes as far as it got.
  HandheldTemplate::Read(kind_, storage::Folders().DownloadTemplatePath, cboSettings->currentText(), &values);
  SetBoxes(values);
}

bool TableSelectWindow::cmdSave_Click() {
  basCommon::TraceProc(Name(), "cmdSave_Click");
  const QString name = cboSettings->currentText();
  QString error;
  const HandheldTemplate::Result r =
      HandheldTemplate::Save(kind_, storage::Folders().DownloadTemplatePath, name, Boxes(), &error);
  // An empty name counts as success: there is nothing to save, and OK may go on. Only false, after
  // the message has been shown, stops cmdOK_Click.
  if (r == HandheldTemplate::Result::NoName) return true;
  if (r != HandheldTemplate::Result::Done) {
    basCommon::ShowMessage(HandheldTemplate::SaveMessage(r, name, error), basCommon::MsgIcon::Exclamation);
    return false;
  }
  AddSettingsEntry(name, false);
  return true;
}

void TableSelectWindow::cmdDelete_Click() {
  basCommon::TraceProc(Name(), "cmdDelete_Click");
  const QString name = cboSettings->currentText();
  if (HandheldTemplate::Remove(kind_, storage::Folders().DownloadTemplatePath, name) != HandheldTemplate::Result::Done)
    return;
  // The boxes are cleared only once the template is removed and its entry has left the list;
  // otherwise they keep their marks.
  if (DropChosenEntry(name)) SetAllBoxes(0);
}

void TableSelectWindow::cmdSelectAll_Click() {
  basCommon::TraceProc(Name(), "cmdSelectAll_Click");
  SetAllBoxes(1);
}

void TableSelectWindow::cmdClear_Click() {
  basCommon::TraceProc(Name(), "cmdClear_Click");
  SetAllBoxes(0);
}

void TableSelectWindow::cmdCancel_Click() {
  using namespace basCommon;
  TraceProc(Name(), "cmdCancel_Click");
  if (IsDownload()) ShowQuickStartPage();
  Unload();
}

void TableSelectWindow::cmdHelp_Click() {
  basCommon::ShowHelpTopic(IsDownload() ? QStringLiteral("Setup_Download.htm") : QStringLiteral("Options_Download.htm"));
}

void TableSelectWindow::ErrorPath(const QString& detail) {
  QString text = LoadResString(28042) + QStringLiteral("\r\n") + LoadResString(28043);
  if (!detail.isEmpty()) text += QStringLiteral("\r\n\r\n") + detail;
  StopWith(text);
}

// Ends the opener's wait and unloads the window, so callers have to return straight afterwards.
// ErrorPath goes through here as well.
void TableSelectWindow::StopWith(const QString& text) {
  basCommon::ShowMessage(text, basCommon::MsgIcon::Critical);
  forms::EndChildWait();
  Unload();
}

// On false the reason has been shown and the window is already closing. The lock test comes first,
// and the test of what can be sent only runs on tables that passed it.
bool TableSelectWindow::TablesReady(const QStringList& tables) {
  QString table, why;
  if (!HandheldDownload::LockTest(tables, &table, &why)) {
    ErrorPath(why);
    return false;
  }
  if (!HandheldDownload::SendableTest(kind_, tables, &why)) {
    StopWith(why);
    return false;
  }
  return true;
}

void TableSelectWindow::SendTables(const QStringList& tables) {
  using namespace basCommon;
  // The run has to exist before the flush, because the status signals arriving during it are
  // passed on to run_. A new send replaces the previous run.
  run_ = std::make_unique<HandheldDownload::Run>(*SFDownload, kind_, tables);
  // Raised for as long as the HotSync and its progress window last: OK returns at once meanwhile,
  // and Form_Unload is refused.
  ++busy_;
  hotsync::AttendedFlush(*SFDownload);
  SFDownload->Enabled = false;
  hotsync::WaitWhileProgressShown();
  --busy_;
  // Problems are collected during the run and shown together afterwards, separated by an empty
  // line.
  const QStringList problems = run_->Problems();
  if (!problems.isEmpty()) ShowMessage(problems.join(QStringLiteral("\r\n\r\n")), MsgIcon::Exclamation);
}

void TableSelectWindow::cmdOK_Click() {
  using namespace basCommon;
  TraceProc(Name(), "cmdOK_Click");
  if (busy_) return;
  FormHold hold(this);
  // A template that could not be saved was reported; nothing runs under a
  // name the operator has to change first.
  if (!cboSettings->currentText().isEmpty() && !cmdSave_Click()) return;
  // Asks for confirmation where the window was opened to edit a template, from the check's results
  // or, for a download, from the configurator. An answer other than Yes ends as Cancel does, after
  // the template has been saved.
  const bool ask =
      request_.EditTemplateMode || request_.FromQCResults || (IsDownload() && request_.FromConfigurator);
  if (ask && MsgBox(LoadResString(28094), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
    if (IsDownload()) {
      request_.FromConfigurator = false;
      BringFormToFrontByName(QLatin1String(kConfig));
    }
    cmdCancel_Click();
    return;
  }
  if (!HotSyncActiveOrTold()) return;
  // May be empty when no box is ticked. The merge, the clear question and the sending are then
  // skipped, but the window still closes as after a run.
  const QStringList tables = HandheldDownload::ChosenTables(kind_, Boxes());
  // A merge that waits is finished first, as every HotSync finishes it: a
  // download would otherwise send what half an upload left in the tables.
  // A clear sends no PC table: only what the handheld would lose stops it.
  if (QString waits; !tables.isEmpty() && !(IsDownload() ? mergefirst::BeforeChanging(tables, this, &waits)
                                                           : mergefirst::BeforeClearing(tables, this, &waits))) {
    StopWith(waits);
    return;
  }
  if (IsDownload()) {
    ShowMessage(LoadResString(135), MsgIcon::Information);
    // Closing other windows and waiting at the gate can both end with this one gone, so the hold
    // is asked after each before members are touched.
    UnloadOtherForms(this);
    if (!hold.Alive()) return;
    if (!configurator::QualityCheckGate(configurator::GateCaller::Download)) return;
    if (!hold.Alive()) return;
    forms::Unload(QLatin1String(kMainSync));
    if (!TablesReady(tables)) return;
  } else {
    // A clear tests its tables and asks before it closes the main sync window, so a No leaves that
    // window as it was. A download closes it before the test.
    if (!TablesReady(tables)) return;
    if (!tables.isEmpty() &&
        MsgBox(LoadResString(28073), vbmsg::vbYesNo + vbmsg::vbExclamation) != vbmsg::vbYes)
      return;
    forms::Unload(QLatin1String(kMainSync));
  }
  if (!tables.isEmpty()) {
    SendTables(tables);
    if (!hold.Alive()) return;
  }
  // A window that runs a named template is not closed here. Otherwise the configurator is brought
  // back if it is still registered, and its flag is cleared first so that this happens once.
  if (request_.RunTemplate.isEmpty()) {
    if (IsDownload() && request_.FromConfigurator) {
      request_.FromConfigurator = false;
      if (forms::IsRegistered(QLatin1String(kConfig))) {
        forms::Show<frmConfig>();
        BringFormToFrontByName(QLatin1String(kConfig));
      }
    }
    forms::EndChildWait();
    Unload();
  }
  LoadMainSyncWhenGone();
  if (IsDownload()) ShowQuickStartPage();
}

void TableSelectWindow::SFDownload_HotSyncStatus(int status, int arg) {
  // A status that arrives before any send has no run to go to and is only traced.
  if (run_) run_->HotSyncStatus(status, arg);
  else basCommon::TraceProc(Name(), "SFDownload_HotSyncStatus");
}

void TableSelectWindow::Form_Unload(int& Cancel) {
  using namespace basCommon;
  if (IsDownload()) TraceProc(Name(), "Form_Unload");
  // The HotSync still runs inside OK.
  UnloadUnlessBusy(Cancel);
}
