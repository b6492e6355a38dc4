/*
 * Edits payment records one at a time: a code chosen by radio button, two lists of two entries
 * each and a description. DisplayData fills the controls and keeps a snapshot of them in shown_.
 * Moves and OK go through CheckUpdate, which demands a chosen code and writes through
 * cmdUpdate_Click only when Now() differs from the snapshot. Cancel leaves without that check.
 * CheckCard enables the description and the second list according to the code and the first list.
 */
#include "editing/frmPay.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editing/EditorCommon.h"
#include "forms/Controls.h"
#include "hotsync/MergeFirst.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/TabOrder.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {
QString S(int id) { return LoadResString(id); }
constexpr int kCDescLimit = 10;  // what the box takes of PAY_CDESC
}  // namespace

frmPay::frmPay() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QStringLiteral("37001");
  table_.TellMergeTo(mergefirst::Shown());
  setFixedSize(screen::ToPixels(5445), screen::ToPixels(5010));
  lblPayCode = forms::NewControl<QLabel>(this, "lblPayCode", 37002);
  optCash = forms::NewControl<QRadioButton>(this, "optCash", 37019);
  optCheck = forms::NewControl<QRadioButton>(this, "optCheck", 37020);
  optCard = forms::NewControl<QRadioButton>(this, "optCard", 37021);
  options_ = new QButtonGroup(this);
  for (QRadioButton* o : {optCash, optCheck, optCard}) options_->addButton(o);
  lblPayRef = forms::NewControl<QLabel>(this, "lblPayRef", 37003);
  cboPayRef = forms::NewControl<QComboBox>(this, "cboPayRef");
  lblPayCDesc = forms::NewControl<QLabel>(this, "lblPayCDesc", 37004);
  txtPayCDesc = forms::NewControl<QLineEdit>(this, "txtPayCDesc");
  editing::SelectTrimmedTextOnEntry(txtPayCDesc);
  lblPayCDet = forms::NewControl<QLabel>(this, "lblPayCDet", 37005);
  cboPayCDet = forms::NewControl<QComboBox>(this, "cboPayCDet");
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  // MakeRecordBar fills these members, still null here, so it comes before the hints and
  // connections that use them.
  const editing::RecordBar bar{lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdAdd, cmdDelete, cmdView,
                               cmdOK, cmdCancel, cmdHelp, imgForm, 37011, 37012, 37014, 37015};
  editing::MakeRecordBar(this, bar, 480, 3480, 1140, 180);

  screen::Place(lblPayCode, 180, 240, 1815, 255);
  screen::Place(optCash, 2280, 240, 1035, 255);
  screen::Place(optCheck, 3360, 240, 1035, 255);
  screen::Place(optCard, 4440, 240, 1035, 255);
  screen::Place(lblPayRef, 180, 720, 2835, 255);
  screen::Place(cboPayRef, 3060, 660, 2295, 315);
  screen::Place(lblPayCDesc, 180, 1140, 2835, 255);
  screen::Place(txtPayCDesc, 3060, 1110, 2295, 315);
  screen::Place(lblPayCDet, 180, 1620, 2835, 255);
  screen::Place(cboPayCDet, 3060, 1560, 2295, 315);
  screen::Place(lblHelp, 180, 2040, 5175, 975);

  hints_ = new forms::HoverHint(lblHelp, this);
  hints_->SetDefault(S(110));
  hints_->Add(cmdHelp, QStringLiteral("Display Help documentation about Payments."));
  editing::AddRecordHints(*hints_, {lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, cmdAdd, cmdDelete, cmdOK, cmdCancel);

  for (QRadioButton* o : {optCash, optCheck, optCard}) connect(o, &QRadioButton::toggled, this, &frmPay::CheckCard);
  connect(cboPayRef, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmPay::CheckCard);
  // The box takes no more than its field holds and says why it refused.
  editing::HoldToField(txtPayCDesc, lblPayCDesc, kCDescLimit);
  editing::ConnectRecordMoves(bar, this, [this](qint32 to, const char* handler) { Move(to, handler); });
  connect(cmdDelete, &QPushButton::clicked, this, &frmPay::cmdDelete_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmPay::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPay::cmdCancel_Click);
  SetCancelButton(cmdCancel);
  connect(cmdView, &QPushButton::clicked, this, &frmPay::cmdView_Click);
}

void frmPay::Trace(const char* procedure) const { TraceProc(u"frmPay", procedure); }

void frmPay::Report() { editing::ReportTableError(table_); }

void frmPay::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  // The Card option reaches 4440 + 1035 = 5475, past the 5445 set in the constructor, so the size
  // is fitted to the controls before the window is centred.
  FitWidthToControls();
  FitHeightToControls();
  CenterOnScreen();
  editing::PlaceEditor(this, false);
  LoadTagCaptions();
  setWindowIcon(QIcon(editing::GraphicsPicture(QStringLiteral("kem1.ico"))));
  txtPayCDesc->clear();
  imgForm->clear();
  forms::SetNavPictures(cmdFirst, cmdPrevious, cmdNext, cmdLast);
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(false);
  // The order matters: index 1 is S(37022), the text DisplayData looks for, and index 0 is
  // S(37023). cmdUpdate_Click relies on the same order when it writes.
  for (QComboBox* c : {cboPayRef, cboPayCDet}) c->addItems({S(37023), S(37022)});
  lblHelp->setText(S(110));
  SetHelpButton(cmdHelp, QStringLiteral("Payments.htm"));
  bool ok = table_.Open(storage::Folders().DBFPath + QStringLiteral("KEMPAY.DBF"));
  if (ok && table_.Count() == 0) ok = table_.Append();
  // A StartRecord outside the table, such as 0, or 7 of 3, opens record 1.
  if (ok) ok = table_.Go(request_.StartRecord >= 1 && request_.StartRecord <= table_.Count() ? request_.StartRecord : 1);
  if (!ok) Report();
  DisplayData();
  BringToFront(this);
}

void frmPay::DisplayData() {
  Trace("DisplayData");
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // the old choice is cleared. Otherwise a record without a known code would show the previous
  // record's option.
  options_->setExclusive(false);
  for (QRadioButton* o : {optCash, optCheck, optCard}) o->setChecked(false);
  options_->setExclusive(true);
  txtPayCDesc->setText(table_.Text(QStringLiteral("PAY_CDESC")));
  // The code is stored as the option's resource text, not as a number, and is compared with case
  // ignored. When none matches, no option is checked, and CheckUpdate then refuses to leave the
  // record until one is chosen.
  const QString code = table_.Text(QStringLiteral("PAY_CODE"));
  for (auto [o, id] : {std::pair{optCash, 37019}, {optCheck, 37020}, {optCard, 37021}})
    if (code.compare(S(id), Qt::CaseInsensitive) == 0) {
      o->setChecked(true);
      break;
    }
  auto yes = [this](const char* f) { return table_.Text(QLatin1String(f)).compare(S(37022), Qt::CaseInsensitive) == 0; };
  cboPayRef->setCurrentIndex(yes("PAY_REF") ? 1 : 0);
  cboPayCDet->setCurrentIndex(yes("PAY_CDET") ? 1 : 0);
  // Called directly, because the signals fire only on a change and two records in a row may hold
  // the same choices.
  CheckCard();
  // Taken after the controls are set, so that filling them does not count as an edit.
  shown_ = Now();
  const qint32 n = table_.Count(), r = table_.Current();
  editing::ShowRecordPosition({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, r, n, S(37006), S(37018));
}

void frmPay::Form_GotFocus() {
  Trace("Form_GotFocus");
  editing::ShowRecordPositionOnFocus({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, table_.Current(),
                                     table_.Count(), S(37006), S(37018));
  // The first field, the payment code: the option the record holds (the
  // one Tab reaches), Cash when it holds none.
  QAbstractButton* code = options_->checkedButton();
  (code ? code : optCash)->setFocus();
}

// The text is kept as typed, so an added outer blank counts as a change although the write trims
// it.
frmPay::Shown frmPay::Now() const {
  return {optCash->isChecked(), optCheck->isChecked(), optCard->isChecked(), cboPayRef->currentIndex(),
          cboPayCDet->currentIndex(), txtPayCDesc->text()};
}

// Enables the card controls only for Card together with entry 1 of the first list. Disabling does
// not empty them: cmdUpdate_Click writes their contents either way.
void frmPay::CheckCard() {
  const bool on = optCard->isChecked() && cboPayRef->currentIndex() == 1;
  for (QWidget* w : {static_cast<QWidget*>(lblPayCDesc), static_cast<QWidget*>(txtPayCDesc),
                     static_cast<QWidget*>(lblPayCDet), static_cast<QWidget*>(cboPayCDet)})
    w->setEnabled(on);
}

bool frmPay::OptionOn() {
  if (optCash->isChecked() || optCheck->isChecked() || optCard->isChecked()) return true;
  MsgBox(S(37024), vbmsg::vbOKOnly + vbmsg::vbExclamation);
  return false;
}

// Tells whether the current record may be left. An unchanged record is not written again. A failed
// write has been reported by cmdUpdate_Click, and the error text left in the table makes the
// caller stay on the record, so the typed values are kept.
bool frmPay::CheckUpdate() {
  Trace("CheckUpdate");
  if (!OptionOn()) return false;
  if (!(Now() == shown_)) cmdUpdate_Click();
  return table_.Error().isEmpty();
}

void frmPay::cmdUpdate_Click() {
  Trace("cmdUpdate_Click");
  // Once the last record is deleted there is nothing to write to.
  if (!OptionOn() || table_.Count() < 1) return;
  const int code = optCash->isChecked() ? 37019 : optCheck->isChecked() ? 37020 : 37021;
  // Fields are written by number here but read by name in DisplayData, so the table's first four
  // columns must be PAY_CODE, PAY_REF, PAY_CDESC and PAY_CDET, in this order.
  const QList<QPair<QVariant, QString>> values{{1, S(code)},
                                               {2, cboPayRef->currentIndex() == 0 ? S(37023) : S(37022)},
                                               {3, txtPayCDesc->text().trimmed()},
                                               {4, cboPayCDet->currentIndex() == 0 ? S(37023) : S(37022)}};
  if (!table_.Write(values)) {
    Report();
    return;
  }
  shown_ = Now();
}

void frmPay::Move(qint32 to, const char* procedure) {
  Trace(procedure);
  if (!CheckUpdate()) return;
  // 0 adds a record and -1 stands for record 1; other values are taken as record numbers.
  const bool ok = to == 0 ? table_.Append() : table_.Go(to == -1 ? 1 : to);
  if (!ok) Report();
  DisplayData();
  // A new record is typed in from its first box, as in the other editors.
  if (to == 0 && ok) forms::FocusFirstField(this);
}

void frmPay::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  if (MsgBox(S(37017), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  // Read before the deletion, which may change the current record.
  const qint32 r = table_.Current();
  if (!table_.DeleteCurrent()) Report();
  const qint32 n = table_.Count();
  // Goes to the record before the deleted one: of 5 records, deleting 3 gives n = 4 and min(2, 4)
  // = 2, and deleting 5 gives 4. Deleting record 1, or having a single record left, leads to
  // record 1. An empty table is not moved in.
  if (n > 0 && !table_.Go(n >= 2 && r >= 2 ? std::min(r - 1, n) : 1)) Report();
  DisplayData();
}

void frmPay::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (!CheckUpdate()) return;
  // The record is saved by now, so what remains is the same closing as for Cancel.
  cmdCancel_Click();
}

void frmPay::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  editing::CancelEditor(*this, table_);
}

void frmPay::cmdView_Click() {
  Trace("cmdView_Click");
  editing::ViewFromEditor(*this, table_, request_);
}

void frmPay::Form_Unload(int&) {
  editing::LeaveTable(table_);
  forms::EndChildWait();
}
