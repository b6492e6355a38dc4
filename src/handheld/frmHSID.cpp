/*
 * Lets the operator pick one HotSync user from a list handed in by the opener. ChooseFromUsers
 * fills the list and shows the window; OK stores the text in the shared handheld state and
 * unloads, and both ways out end the opener's wait.
 */
#include "frmHSID.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "handheld/HandheldState.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Trace.h"

frmHSID::frmHSID() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("101");
  lblMsg = forms::NewLabel(this, "lblMsg");
  lblMsg->setWordWrap(true);
  lblUser = forms::NewLabel(this, "lblUser", 7002);
  cboUser = new QComboBox(this);
  cboUser->setObjectName(QStringLiteral("cboUser"));
  cmdOK = forms::NewButton(this, "cmdOK", 7003);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 7004);
  screen::Place(lblMsg, 240, 240, 4035, 495);
  screen::Place(lblUser, 240, 1020, 1995, 255);
  screen::Place(cboUser, 2280, 960, 2055, 315);
  screen::Place(cmdOK, 2280, 1620, 975, 375);
  screen::Place(cmdCancel, 3360, 1620, 975, 375);
  setFixedSize(screen::ToPixels(4410), screen::ToPixels(1830));
  connect(cmdOK, &QPushButton::clicked, this, &frmHSID::cmdOK_Click);
  // The chosen user names the first handheld of the links table.
  SetWindowHelpTopic(QStringLiteral("Change_the_Setup_Tables_to_Match_Your_Company._.htm"));
}

void frmHSID::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmHSID:Form_Load"));
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  lblMsg->setText(LoadResString(7006));
  // Cancel has no click handler here; it stays hidden and OK takes its place on the right.
  cmdCancel->hide();
  screen::Place(cmdOK, 3360, 1620, 975, 375);
  // OK ends at 1620 + 375 = 1995 twips, below the constructor's height of 1830, so the height is
  // fitted to the controls.
  FitHeightToControls();
  CenterOnScreen();
}

void frmHSID::cmdOK_Click() {
  basCommon::TraceProc(QStringLiteral("frmHSID:cmdOK_Click"));
  // Stored before the wait ends, so the opener finds the choice when it goes on.
  handheld::State().SelectedHSUser = cboUser->currentText();
  forms::EndChildWait();
  Unload();
}

void frmHSID::ChooseFromUsers(const QStringList& users, QWidget* owner) {
  // The list has to be filled before Show, which waits. Names are appended, so a second call on
  // the same window would add to the first list.
  cboUser->addItems(users);
  cboUser->setCurrentIndex(0);
  Show(Form::Modal, owner);
}

void frmHSID::Form_Unload(int&) { forms::EndChildWait(); }
