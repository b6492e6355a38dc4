/*
 * Edits a table of handheld links one record at a time through three text boxes. The load opens
 * the table and picks the start record, DisplayData copies a record into the boxes, and Move and
 * OK first pass through UpdateData, which checks and writes them. UpdateData returns nothing: a
 * refusal is left in HoldFlag, which the caller reads and resets. OK also sorts the table and
 * renews the handheld statuses, while a deletion realigns them. A HotSync control listens
 * alongside and can set the same flag.
 */
#include "editing/frmChgLink.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editing/EditorCommon.h"
#include "editing/LinksStatus.h"
#include "forms/Controls.h"
#include "hotsync/MergeFirst.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/TabOrder.h"
#include "handheld/HandheldState.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/TakenOrders.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/InstallStatus.h"
#include "hhstatus/HHStatusState.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {
QString S(int id) { return LoadResString(id); }
// What each box takes: LK_HOTSYNC and LK_SFUSER hold 30, the Flash ID 15.
constexpr int kHotSyncWidth = 30, kSerialWidth = 15, kSFUserWidth = 30;
// The row of the softkey's "Show" box, below the boxes: what the window
// grows by.
constexpr int kShowRow = 300;
}  // namespace

frmChgLink::frmChgLink() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("40010");
  table_.TellMergeTo(mergefirst::Shown());
  setFixedSize(screen::ToPixels(6120), screen::ToPixels(4875 + kShowRow));
  frLinkField = forms::NewControl<QGroupBox>(this, "frLinkField", 40078);
  lblHotSync = forms::NewControl<QLabel>(frLinkField, "lblHotSync", 40011);
  txtHotSync = forms::NewControl<QLineEdit>(frLinkField, "txtHotSync");
  lblSerial = forms::NewControl<QLabel>(frLinkField, "lblSerial", 40012);
  txtSerial = forms::NewControl<QLineEdit>(frLinkField, "txtSerial");
  lblSFUser = forms::NewControl<QLabel>(frLinkField, "lblSFUser", 40021);
  txtSFUser = forms::NewControl<QLineEdit>(frLinkField, "txtSFUser");
  txtSFUser->setEchoMode(QLineEdit::Password);
  chkShowSFUser = forms::NewControl<QCheckBox>(frLinkField, "chkShowSFUser", 40090);
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  // The bar is built on members that are still null here. MakeRecordBar creates the controls
  // behind them, so it has to run before anything below uses lblCount or a cmd button.
  const editing::RecordBar bar{lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdAdd, cmdDelete, cmdView,
                               cmdOK, cmdCancel, cmdHelp, imgForm, 40028, 40029, 40031, 40032};
  editing::MakeRecordBar(this, bar, 840, 3360 + kShowRow, 1800, 120);
  SFLink = new SFrmAX40(this);
  SFLink->setObjectName(QStringLiteral("SFLink"));

  // What lies below the softkey box is moved down by kShowRow: the group box ends at 120 + 1515 +
  // 300 = 1935, the hint starts at 2100 and the buttons at 3660.
  screen::Place(frLinkField, 120, 120, 5895, 1515 + kShowRow);
  screen::Place(lblHotSync, 240, 360, 2895, 255);
  screen::Place(txtHotSync, 3480, 300, 2055, 315);
  screen::Place(lblSerial, 240, 720, 2895, 255);
  screen::Place(txtSerial, 3480, 660, 2055, 315);
  screen::Place(lblSFUser, 240, 1080, 2895, 255);
  // Under the box it reveals, so that Tab reaches it after the box, as the
  // eye does.
  screen::Place(chkShowSFUser, 3480, 1380, 2055, 255);
  screen::Place(txtSFUser, 3480, 1020, 2055, 315);
  screen::Place(lblHelp, 120, 1800 + kShowRow, 5895, 1035);

  // Each box takes no more than its field holds and says why it refused.
  editing::HoldToField(txtHotSync, lblHotSync, kHotSyncWidth, S(40099).arg(kHotSyncWidth));
  editing::HoldToField(txtSerial, lblSerial, kSerialWidth);
  editing::HoldToField(txtSFUser, lblSFUser, kSFUserWidth);
  for (QLineEdit* box : {txtHotSync, txtSerial, txtSFUser}) editing::SelectTrimmedTextOnEntry(box);
  connect(chkShowSFUser, &QCheckBox::toggled, this,
          [this](bool on) { txtSFUser->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });

  hints_ = new forms::HoverHint(lblHelp, this);
  hints_->Add(txtHotSync, QStringLiteral("Hotsync id (sometimes referred to in Palm documentation as ‘User ID’).") +
                              QChar(10) +
                              QStringLiteral("This Hotsync ID can be located on the handheld unit by pressing the 'Hotsync' icon on the main Palm menu - the Hotsync ID is displayed in the upper right hand corner to the right of the 'Hotsync' tab."));
  hints_->Add(txtSerial, QStringLiteral("Most handheld units contain a 'Flash ID' that helps identify a particular unit. This Flash ID is a different number than the serial number printed on the outside of the Palm casing. The Flash ID can be located on the handheld unit by selecting 'Menu | App | Info' from the Palm Menu, then press the 'Version' button at the bottom of the screen - the Flash ID is displayed in second line (ID:) on the screen."));
  hints_->Add(txtSFUser, QStringLiteral("This is a unique ID number assigned to each installation of KEM Plovix on handheld units. This ID number is different from the Hotsync ID and Flash ID, and is used by KEM Plovix to ensure correct identification of a handheld when a Hotsync is performed."));
  editing::AddRecordHints(*hints_, {lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, cmdAdd, cmdDelete, cmdOK, cmdCancel);
  // The box holds each hint whole, the window growing with it.
  if (forms::GrowHintToTexts(lblHelp, hints_->Hints()) > 0) FitHeightToControls();

  editing::ConnectRecordMoves(bar, this, [this](qint32 to, const char* handler) { Move(to, handler); });
  connect(cmdDelete, &QPushButton::clicked, this, &frmChgLink::cmdDelete_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmChgLink::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmChgLink::cmdCancel_Click);
  SetCancelButton(cmdCancel);
  connect(cmdView, &QPushButton::clicked, this, &frmChgLink::cmdView_Click);
  connect(SFLink, &SFrmAX40::HotSyncStatus, this, &frmChgLink::SFLink_HotSyncStatus);
}

void frmChgLink::Trace(const char* procedure) const {
  TraceProc(u"frmChgLink", procedure);
}

void frmChgLink::Report() { editing::ReportTableError(table_); }

void frmChgLink::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  CenterOnScreen();
  editing::PlaceEditor(this, false, 0);
  LoadTagCaptions();
  setWindowIcon(QIcon(editing::GraphicsPicture(QStringLiteral("kem1.ico"))));
  for (QLineEdit* e : {txtHotSync, txtSerial, txtSFUser}) e->clear();
  forms::SetNavPictures(cmdFirst, cmdPrevious, cmdNext, cmdLast);
  lblHelp->setText(S(110));
  SetHelpButton(cmdHelp, QStringLiteral("Change_the_Setup_Tables_to_Match_Your_Company._.htm"));
  // Listens only: its handler acts during another window's attended HotSync.
  SFLink->Enabled = true;
  bool ok = table_.Open(storage::Folders().DBFPath + QStringLiteral("KEMLINK.DBF"));
  // Each step runs only if the one before succeeded, so a single report covers the chain. An empty
  // table gets a record first, so that there is one to go to. A StartRecord outside the table,
  // such as 0, or 7 of 5, falls back to Go(-1).
  if (ok && table_.Count() == 0) ok = table_.Append();
  if (ok) ok = table_.Go(request_.StartRecord >= 1 && request_.StartRecord <= table_.Count() ? request_.StartRecord : -1);
  if (!ok) Report();
  DisplayData();
  BringToFront(this);
}

void frmChgLink::DisplayData() {
  Trace("DisplayData");
  if (table_.IsOpen() && table_.Count() == 0 && !table_.Append()) Report();
  txtHotSync->setText(table_.Text(QStringLiteral("LK_HOTSYNC")));
  txtSerial->setText(table_.Text(QStringLiteral("LK_SERIAL")));
  txtSFUser->setText(table_.Text(QStringLiteral("LK_SFUSER")));
  const qint32 n = table_.Count(), r = table_.Current();
  editing::ShowRecordPosition({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, r, n, S(40023), S(40037));
}

void frmChgLink::Form_GotFocus() {
  Trace("Form_GotFocus");
  editing::ShowRecordPositionOnFocus({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, table_.Current(),
                                     table_.Count(), S(40023), S(40037));
  txtHotSync->setFocus();
}

// Checks the boxes and writes them to the current record. Callers must test HoldFlag afterwards:
// it is set when the id is blank, when another record holds it and when the write fails.
void frmChgLink::UpdateData() {
  Trace("UpdateData");
  if (txtHotSync->text().trimmed().isEmpty()) {
    MsgBox(S(40082), vbmsg::vbOKOnly + vbmsg::vbExclamation);
    txtHotSync->setFocus();
    HoldFlag = true;
    return;
  }
  // The HotSync engine takes the first record of an id, so a second record
  // of the same id (case and outer blanks ignored) would never be served.
  const QString id = txtHotSync->text().trimmed();
  const qint32 current = table_.Current();
  // Ids() walks through the table but returns to the current record, on which the reading of the
  // old id and the write below depend.
  const QStringList ids = Ids();
  for (qint32 r = 1; r <= ids.size(); ++r) {
    // Records count from 1, the list from 0. With ids Ann and Bob, record 2 current and "ANN"
    // typed, r = 1 compares ids[0], matches, and the message names record 1. The current record is
    // skipped, or an unchanged id would be refused as its own duplicate.
    if (r == current || ids[r - 1].trimmed().compare(id, Qt::CaseInsensitive) != 0) continue;
    MsgBox(S(40097).arg(r).arg(ids[r - 1].trimmed()), vbmsg::vbOKOnly + vbmsg::vbExclamation);
    txtHotSync->setFocus();
    HoldFlag = true;
    return;
  }
  const QList<QPair<QVariant, QString>> values{{QStringLiteral("LK_HOTSYNC"), txtHotSync->text().trimmed()},
                                               {QStringLiteral("LK_SERIAL"), txtSerial->text().trimmed()},
                                               {QStringLiteral("LK_SFUSER"), txtSFUser->text().trimmed()}};
  // Has to be read before Write puts the new id in its place.
  const QString before = table_.Text(QStringLiteral("LK_HOTSYNC")).trimmed();
  if (!table_.Write(values)) {
    Report();
    HoldFlag = true;  // the shown values are not lost by a move
    return;
  }
  // The handheld is the same under its new name: what the PC took of it
  // stays its own, or its next HotSync would bring those orders twice.
  QString why;
  // This comparison is exact where the duplicate check ignores case, so a change from Ann to ANN
  // is carried too; a record that had no id has nothing to carry. A failure is shown but does not
  // set HoldFlag, because the record is already written.
  if (!before.isEmpty() && before != id && !takenorders::Carry(before, id, &why))
    ShowMessage(why, MsgIcon::Exclamation);
}

// Leaves the current record for record "to", or for a new one when "to" is 0. HoldFlag is reset on
// the way out, so that one refusal stops one action and not the next as well.
void frmChgLink::Move(qint32 to, const char* procedure) {
  Trace(procedure);
  UpdateData();
  if (HoldFlag) {
    HoldFlag = false;
    return;
  }
  const bool ok = to == 0 ? table_.Append() : table_.Go(to);
  if (!ok) Report();
  // Also runs after a failed move, so that the boxes show what the table now stands on.
  DisplayData();
  // A new record is typed in from its first box, as in the other editors.
  if (to == 0 && ok) forms::FocusFirstField(this);
}

// Collects the ids in record order by moving through the table, then goes back to the record that
// was current. Without that return a caller would go on to show or write the last record.
QStringList frmChgLink::Ids() {
  QStringList ids;
  const qint32 keep = table_.Current();
  for (qint32 r = 1; r <= table_.Count(); ++r)
    if (table_.Go(r)) ids << table_.Text(QStringLiteral("LK_HOTSYNC"));
  if (keep >= 1) table_.Go(keep);
  return ids;
}

void frmChgLink::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  if (MsgBox(S(40036), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  if (!table_.DeleteCurrent()) Report();
  // Deleting the only record leaves nothing for Go(1), so a new one takes its place.
  if (table_.IsOpen() && table_.Count() == 0 && !table_.Append()) Report();
  if (table_.Count() > 0 && !table_.Go(1)) Report();
  DisplayData();
  // The remaining handhelds keep their statuses, by id.
  editing::RealignHHStatus(Ids());
  QString error;
  // A failure is only traced: the record is already gone, and the buttons are rebuilt either way.
  if (!GetHHStatusInst(&error)) TraceProc(QStringLiteral("frmChgLink:cmdDelete_Click install store"));
  GetHHBricksStd();
}

// Saves the boxes, sorts the table and then renews what the program keeps about the handhelds. The
// window closes only when both the check and the sort succeed.
void frmChgLink::cmdOK_Click() {
  Trace("cmdOK_Click");
  UpdateData();
  if (HoldFlag) {
    HoldFlag = false;
    return;
  }
  Trace("SortData");
  // Makes LastError below speak of this sort and not of an earlier step.
  table_.Engine().ClearError();
  if (!table_.Engine().SortFile(tableset::LinkHotSyncField, 0)) {
    ShowMessage(editing::TableErrorText(table_.Path(), table_.Engine().LastError()), MsgIcon::Exclamation);
    return;  // the table is as it was; the window stays
  }
  // From here the table is in its new order, in which a handheld may have another record number.
  // The status file and the buttons are made after the table is closed.
  ClearHHLetters();
  table_.Close();
  MakeHHStatusFile();
  GetHHBricksStd();
  forms::EndChildWait();
  Unload();
}

void frmChgLink::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  editing::CancelEditor(*this, table_);
}

void frmChgLink::cmdView_Click() {
  Trace("cmdView_Click");
  editing::ViewFromEditor(*this, table_, request_);
}

// Acts only on status 1 while a HotSync queue runs. A user other than the selected one, case
// ignored, sets HoldFlag: the next move or OK then still writes the boxes through UpdateData, but
// stops there and resets the flag.
void frmChgLink::SFLink_HotSyncStatus(int status, int) {
  Trace("SFLink_HotSyncStatus");
  if (!hotsync::State().HSQueueRunning || status != 1) return;
  const QString user = SFLink->SFUserName();
  if (user.compare(handheld::State().SelectedHSUser, Qt::CaseInsensitive) != 0) {
    MsgBox(S(40086), vbmsg::vbOKOnly + vbmsg::vbExclamation);
    HoldFlag = true;
  } else {
    MsgBox(QString::number(SFLink->SFCreatorID()), vbmsg::vbOKOnly);
  }
}

void frmChgLink::Form_Unload(int&) {
  Trace("Form_Unload");
  forms::EndChildWait();
  SFLink->Enabled = false;
  editing::LeaveTable(table_);
  // The main HotSync window is loaded if it is not there yet; the registration test skips this
  // where no such form is known.
  if (!forms::State().MainSyncLoaded && forms::IsRegistered(forms::kMainSyncWindow.Name())) forms::Load(forms::kMainSyncWindow);
}
