/*
 * Lets the operator choose an unattended template and starts the unattended mode with it.
 * Form_Load fills the list through PopMaster, and the list's selection decides whether Ok is
 * enabled. cmdOK_Click confirms, remembers the name and calls StartUnattended, closing the window
 * unless the template was unreadable. cmdSetup_Click waits for the PC setup window between
 * BeginRemoteSync and EndRemoteSync, then fills the list again.
 */
#include "hotsync/UnattendedTemplate.h"
#include "forms/Controls.h"
#include "frmQBRemote.h"

#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/OptionsRequest.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmRemoteSync.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "quickbuttons/UnattendedStart.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "quickbuttons/frmOptions.h"

namespace {

constexpr basCommon::FormTrace Trace{"frmQBRemote"};

}  // namespace

frmQBRemote::frmQBRemote() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("47012");
  lblMaster = forms::NewLabel(this, "lblMaster", 47002);
  lblUnattended = forms::NewLabel(this, "lblUnattended", 47011);
  cboUnattended = new QComboBox(this);
  cboUnattended->setObjectName(QStringLiteral("cboUnattended"));
  cmdOK = forms::NewButton(this, "cmdOK", 47003);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 47004);
  cmdSetup = forms::NewButton(this, "cmdSetup", 47013);
  cmdHelp = forms::NewButton(this, "cmdHelp", 0);
  SetCancelButton(cmdCancel);

  screen::Place(lblMaster, 240, 240, 3015, 255);
  screen::Place(lblUnattended, 240, 720, 1935, 255);
  screen::Place(cboUnattended, 2220, 660, 1755, 315);
  screen::Place(cmdSetup, 4080, 660, 975, 315);
  screen::Place(cmdOK, 1920, 1320, 975, 375);
  screen::Place(cmdCancel, 3000, 1320, 975, 375);
  screen::Place(cmdHelp, 4080, 1320, 975, 375);
  setFixedSize(screen::ToPixels(5205), screen::ToPixels(1950));

  // The activated signal comes from the user's choice only, not from filling the list in code,
  // which is why PopMaster calls the handler itself.
  connect(cboUnattended, qOverload<int>(&QComboBox::activated), this, [this] { cboUnattended_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, &frmQBRemote::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmQBRemote::cmdCancel_Click);
  connect(cmdSetup, &QPushButton::clicked, this, &frmQBRemote::cmdSetup_Click);
}

void frmQBRemote::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  CenterOnScreen();
  KeepOnScreen(this);
  PopMaster();
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  SetHelpButton(cmdHelp, QStringLiteral("Unattended_Hotsync_.htm"));
  cmdOK->setEnabled(false);
  BringToFront(this);
}

void frmQBRemote::Form_Unload(int&) { forms::EndChildWait(); }

void frmQBRemote::PopMaster() {
  Trace("PopMaster");
  forms::FillAfterBlank(cboUnattended, UnattendedTemplate::List(), 0);
  cboUnattended_Click();
}

void frmQBRemote::cboUnattended_Click() {
  Trace("cboUnattended_Click");
  // Entry 0 is the blank one and -1 means no selection; both leave Ok disabled.
  cmdOK->setEnabled(cboUnattended->currentIndex() > 0);
}

void frmQBRemote::cmdOK_Click() {
  using namespace basCommon;
  Trace("cmdOK_Click");
  // Tested again because this public method can be called without the button, whose enabled state
  // would otherwise be the only guard.
  if (cboUnattended->currentIndex() <= 0) return;
  const QString name = cboUnattended->currentText();
  const bool yes = ConfirmQuickButtonRun(47006, name, 47007);
  // Stored before the answer is looked at, so the chosen name is remembered even when the operator
  // says no.
  storage::NameUnattendedTemplate(name);
  if (!yes) return;
  FormHold hold(this);
  const qbremote::StartOutcome outcome = qbremote::StartUnattended(name);
  // The window may have been closed while the start ran; past that point no member may be touched.
  if (!hold.Alive()) return;
  // A template that could not be read was named in a message; the
  // operator may pick another.
  if (outcome == qbremote::StartOutcome::Unreadable) return;
  // Every outcome other than Unreadable closes the window.
  Unload();
}

void frmQBRemote::cmdSetup_Click() {
  using namespace basCommon;
  Trace("cmdSetup_Click");
  FormHold hold(this);
  // With RemoteSyncActive set the PC setup window opens on its unattended
  // tab; an unattended window left from a stopped mode must not make the
  // HotSync engine think the mode runs meanwhile.
  forms::Unload(QString::fromLatin1(frmRemoteSync::kName));
  forms::OptionsRequest request;
  request.EditTemplateMode = true;
  request.SelectClearMode = request.SelectPCMode = true;
  hotsync::BeginRemoteSync();
  const bool alive = ModalWait<frmOptions>(this, request);
  // Ends the remote-sync state before alive is looked at, so it is also ended when this window was
  // closed during the wait.
  hotsync::EndRemoteSync();
  // Templates may have been added or removed in the setup window, but the list can be filled only
  // while this window still exists and is loaded.
  if (alive && IsLoaded()) PopMaster();
}

void frmQBRemote::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}
