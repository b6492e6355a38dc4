/*
 * Runs a saved download, clear or upload template chosen in a small window. QBSettingRunner holds
 * the shared controls and steps, while frmQBDownload and frmQBUpload add their lists, texts and
 * layout. PopMaster fills the lists, a choice enables cmdOK, and its handler asks for
 * confirmation, passes the name to RunScreen and closes the window if it still exists. The Setup
 * buttons go through SetupWith, which opens the same screens for editing and then fills the lists
 * again. Entry 0 of a list is blank and means no choice.
 */
#include "frmQBDownload.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/TemplateRequest.h"
#include "handheld/HandheldTemplate.h"
#include "hotsync/UploadTemplate.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "handheld/frmTableSelect.h"
#include "hotsync/frmUploadSelect.h"

namespace {

constexpr auto kDownloadScreen = forms::NameOf<frmTableSelectDL>();
constexpr auto kClearScreen = forms::NameOf<frmTableSelectCL>();
constexpr auto kUploadScreen = forms::NameOf<frmUploadSelect>();

}  // namespace

// The labels, cmdOK and cmdCancel are made with caption number 0; the derived constructors give
// them their numbers through SetTag and also place them.
QBSettingRunner::QBSettingRunner(const QString& name) : Form(name) {
  lblMaster = forms::NewLabel(this, "lblMaster", 0);
  lblDownload = forms::NewLabel(this, "lblDownload", 0);
  cboDownload = forms::NewControl<QComboBox>(this, "cboDownload");
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  lblHelp->setMargin(3);
  cmdOK = forms::NewButton(this, "cmdOK", 0);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 0);
  cmdHelp = forms::NewButton(this, "cmdHelp", 0);
  SetCancelButton(cmdCancel);
  connect(cboDownload, qOverload<int>(&QComboBox::activated), this, [this] { cboDownload_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QBSettingRunner::cmdCancel_Click);
}

void QBSettingRunner::Trace(const char* procedure) const {
  basCommon::TraceProc(Name(), procedure);
}

void QBSettingRunner::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  CenterOnScreen();
  KeepOnScreen(this);
  // PopMaster belongs to the derived windows, so it is called while loading, when their
  // constructors have finished, and not from the base constructor, where their lists would not
  // exist yet.
  PopMaster();
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  SetHelpButton(cmdHelp, QStringLiteral("QuickButtons.htm"));
  // The lists start on their blank entry, so there is nothing to run until the operator chooses.
  cmdOK->setEnabled(false);
  lblHelp->setText(help_);
  BringToFront(this);
}

void QBSettingRunner::Form_Unload(int&) { forms::EndChildWait(); }

void QBSettingRunner::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

// Touches no field of this window, which may be closed while the operation runs.
void QBSettingRunner::RunScreen(forms::WindowName<forms::TemplateRequest> screen, const QString& name, bool clear) {
  forms::TemplateRequest request;
  request.RunTemplate = name;
  request.SelectClearMode = clear;
  // The whole operation, HotSync included, runs inside the screen's load.
  forms::Load(screen, request);
  forms::Unload(screen.Name());
}

bool QBSettingRunner::SetupWith(forms::WindowName<forms::TemplateRequest> screen) {
  forms::TemplateRequest request;
  request.EditTemplateMode = true;
  const bool alive = basCommon::ModalWait(this, screen, request);
  // The order counts: IsLoaded may be asked only if the window still exists. True tells the caller
  // that the lists were filled again.
  if (!alive || !IsLoaded()) return false;
  PopMaster();
  return true;
}

// ---- frmQBDownload ----

frmQBDownload::frmQBDownload() : QBSettingRunner(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("45001");
  forms::SetTag(lblMaster, QStringLiteral("45002"));
  forms::SetTag(lblDownload, QStringLiteral("45007"));
  cmdSetupDL = forms::NewButton(this, "cmdSetupDL", 45012);
  lblOR = forms::NewLabel(this, "lblOR", 45009);
  QFont bold = lblOR->font();
  bold.setBold(true);
  lblOR->setFont(bold);
  lblOR->setAlignment(Qt::AlignCenter);
  lblClear = forms::NewLabel(this, "lblClear", 45008);
  cboClear = forms::NewControl<QComboBox>(this, "cboClear");
  cmdSetupCL = forms::NewButton(this, "cmdSetupCL", 45012);
  forms::SetTag(cmdOK, QStringLiteral("45003"));
  forms::SetTag(cmdCancel, QStringLiteral("45004"));
  help_ = QString::fromUtf8(
      "The setup for QuickButton download processing is minimal \u2013 the download QuickButtons just use "
      "\u2018Saved Settings\u2019 (or templates) that have already been defined at File | Download | Download "
      "Tables to Handheld and File | Download | Clear Tables on Handheld.");

  screen::Place(lblMaster, 180, 300, 2055, 255);
  screen::Place(lblDownload, 180, 780, 2055, 255);
  screen::Place(cboDownload, 2340, 720, 2655, 315);
  screen::Place(cmdSetupDL, 5100, 720, 975, 315);
  screen::Place(lblOR, 1860, 1260, 855, 255);
  screen::Place(lblClear, 180, 1740, 2055, 255);
  screen::Place(cboClear, 2340, 1680, 2655, 315);
  screen::Place(cmdSetupCL, 5100, 1680, 975, 315);
  screen::Place(lblHelp, 180, 2220, 5895, 1260);
  screen::Place(cmdOK, 2940, 3645, 975, 375);
  screen::Place(cmdCancel, 4020, 3645, 975, 375);
  screen::Place(cmdHelp, 5100, 3645, 975, 375);
  // The size is fixed, in keeping with a frame that has no minimise or maximise button. The
  // buttons end at 5100 + 975 = 6075, which leaves 135 to the right edge.
  setFixedSize(screen::ToPixels(6210), screen::ToPixels(4245));

  connect(cboClear, qOverload<int>(&QComboBox::activated), this, [this] { cboClear_Click(); });
  connect(cmdSetupDL, &QPushButton::clicked, this, &frmQBDownload::cmdSetupDL_Click);
  connect(cmdSetupCL, &QPushButton::clicked, this, &frmQBDownload::cmdSetupCL_Click);
}

void frmQBDownload::PopMaster() {
  using namespace basCommon;
  Trace("PopMaster");
  forms::FillAfterBlank(
      cboDownload, HandheldTemplate::List(HandheldTemplate::Kind::Download, storage::Folders().DownloadTemplatePath), 0);
  // Filling a list from code does not send activated, so the handler is called directly. The clear
  // list may still hold an old choice at this point; the second call, after both are filled,
  // settles cmdOK.
  cboDownload_Click();
  forms::FillAfterBlank(
      cboClear, HandheldTemplate::List(HandheldTemplate::Kind::Clear, storage::Folders().DownloadTemplatePath), 0);
  cboClear_Click();
}

void frmQBDownload::cboDownload_Click() {
  Trace("cboDownload_Click");
  ChooseIn(cboDownload, cboClear);
}

void frmQBDownload::cboClear_Click() {
  Trace("cboClear_Click");
  ChooseIn(cboClear, cboDownload);
}

void frmQBDownload::ChooseIn(QComboBox* list, QComboBox* other) {
  // Keeps at most one list chosen. With download at 2 and clear then set to 1, download goes back
  // to 0 and cmdOK stays enabled. Choosing the blank entry leaves the other list alone, and
  // setCurrentIndex does not send activated, so the two handlers do not call each other.
  if (list->currentIndex() > 0) other->setCurrentIndex(0);
  cmdOK->setEnabled(list->currentIndex() > 0 || other->currentIndex() > 0);
}

void frmQBDownload::cmdOK_Click() {
  using namespace basCommon;
  Trace("cmdOK_Click");
  // The download's quality check closes this window too; the hand-over
  // still finishes (the screen closed).
  FormHold hold(this);
  if (cboDownload->currentIndex() > 0) {
    // A copy of the name is taken, since the list may be gone before RunScreen returns.
    const QString name = cboDownload->currentText();
    // A refusal leaves the window open with the choice kept, so the operator can pick another
    // template.
    if (!ConfirmQuickButtonRun(45010, name, 45011)) return;
    RunScreen(kDownloadScreen, name);
  } else if (cboClear->currentIndex() > 0) {
    const QString name = cboClear->currentText();
    if (!ConfirmQuickButtonRun(45010, name, 45011)) return;
    // The last argument sets SelectClearMode in the request, which the download run leaves off.
    RunScreen(kClearScreen, name, true);
  }
  // Alive comes first because IsLoaded would otherwise be called on a window that no longer
  // exists.
  if (hold.Alive() && IsLoaded()) cmdCancel_Click();
}

void frmQBDownload::cmdSetupDL_Click() {
  Trace("cmdSetupDL_Click");
  SetupWith(kDownloadScreen);
}

void frmQBDownload::cmdSetupCL_Click() {
  Trace("cmdSetupCL_Click");
  SetupWith(kClearScreen);
}

// ---- frmQBUpload ----

frmQBUpload::frmQBUpload() : QBSettingRunner(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("47001");
  forms::SetTag(lblMaster, QStringLiteral("47002"));
  forms::SetTag(lblDownload, QStringLiteral("47009"));
  cmdSetup = forms::NewButton(this, "cmdSetup", 47013);
  forms::SetTag(cmdOK, QStringLiteral("47003"));
  forms::SetTag(cmdCancel, QStringLiteral("47004"));
  help_ = QString::fromUtf8(
      "The setup for QuickButton upload processing is minimal \u2013 the upload QuickButtons just use "
      "\u2018Saved Settings\u2019 (or templates) that have already been defined at \u2018File | Upload\u2019.");

  screen::Place(lblMaster, 180, 300, 2055, 255);
  screen::Place(lblDownload, 180, 780, 1695, 255);
  screen::Place(cboDownload, 1980, 720, 1935, 315);
  screen::Place(cmdSetup, 4020, 720, 975, 315);
  screen::Place(lblHelp, 180, 1200, 4815, 1260);
  screen::Place(cmdOK, 1860, 2625, 975, 375);
  screen::Place(cmdCancel, 2940, 2625, 975, 375);
  screen::Place(cmdHelp, 4020, 2625, 975, 375);
  // Unlike the download window this one has minimise and maximise buttons, so it gets a starting
  // size and not a fixed one.
  resize(screen::ToPixels(5175), screen::ToPixels(3225));

  connect(cmdSetup, &QPushButton::clicked, this, &frmQBUpload::cmdSetup_Click);
}

void frmQBUpload::PopMaster() {
  Trace("PopMaster");
  forms::FillAfterBlank(cboDownload, UploadTemplate::List(storage::Folders().UploadTemplatePath), 0);
  // Called directly so that cmdOK is disabled again when a refill puts the list back on its blank
  // entry.
  cboDownload_Click();
}

void frmQBUpload::cboDownload_Click() {
  Trace("cboDownload_Click");
  cmdOK->setEnabled(cboDownload->currentIndex() > 0);
}

void frmQBUpload::cmdOK_Click() {
  Trace("cmdOK_Click");
  // The hold must exist before RunScreen, as the window can close during the upload; the last line
  // then skips the cancel.
  FormHold hold(this);
  if (cboDownload->currentIndex() > 0) {
    const QString name = cboDownload->currentText();
    if (!ConfirmQuickButtonRun(47006, name, 47007)) return;
    RunScreen(kUploadScreen, name);
  }
  if (hold.Alive() && IsLoaded()) cmdCancel_Click();
}

void frmQBUpload::cmdSetup_Click() {
  Trace("cmdSetup_Click");
  SetupWith(kUploadScreen);
}
