/*
 * Edits a table one record at a time, with the fields, labels, texts and lookup described by a
 * Params value instead of code for each table. The tag of a box is its field name, and loading,
 * sizing and writing find their data through it. Leaving a record by the lookup, a move or Add
 * goes through UpdateData, which can refuse; then the table is repositioned and DisplayData loads
 * the boxes. changed_ records edits by the operator, and FillingLookup holds back saving and
 * lookup choices while the lists are being filled.
 */
#include "editing/frmRecordEditor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editing/EditorCommon.h"
#include "forms/Controls.h"
#include "forms/ElidingComboBox.h"
#include "hotsync/MergeFirst.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {
// In twips: row k has its box at 1140 + 420 * k, so the fourth row is at 2400. The labels start at
// 1200, 60 lower, and use the same step, so a new step moves both together.
constexpr int kRowTop = 1140, kRowStep = 420;
}  // namespace

frmRecordEditor::frmRecordEditor(const Params& p) : Form(QLatin1String(p.name)), params_(p) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QString::number(p.captionTag);
  table_.TellMergeTo(mergefirst::Shown());
  setFixedSize(screen::ToPixels(11820), screen::ToPixels(8190));

  frFind = new QGroupBox(this);
  frFind->setObjectName(QStringLiteral("frFind"));
  forms::SetTag(frFind, QString::number(p.findTag));
  lblLookup = new QLabel(frFind);
  lblLookup->setObjectName(QStringLiteral("lblLookup"));
  forms::SetTag(lblLookup, QString::number(p.lookupTag));
  cboLookup = new forms::ElidingComboBox(frFind);
  cboLookup->setObjectName(QStringLiteral("cboLookup"));
  screen::Place(frFind, 180, 180, 5715, 855);
  screen::Place(lblLookup, 180, 360, 2600, 255);
  screen::Place(cboLookup, 2820, 300, 2715, 315);
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  screen::Place(lblHelp, 6000, 300, 5715, 735);
  hints_ = new forms::HoverHint(lblHelp, this);

  // txtField is indexed by box number, not by row, so it needs the highest number plus one. Boxes
  // 0, 1 and 3 give four slots, with slot 2 left null; loops over txtField must therefore test for
  // null.
  int boxes = 0;
  for (const Row& r : p.rows) boxes = std::max(boxes, r.box + 1);
  for (int i = 0; i < boxes; ++i) txtField << nullptr;
  // Controls are created in the order the frame visits them.
  for (int index : p.controlOrder) {
    const Row* row = nullptr;
    // y is the row's place in p.rows and sets the height on screen, while controlOrder sets the
    // order of creation and with it Qt's default tab order. The two may differ. A number in
    // controlOrder that has no row creates nothing.
    int y = 0;
    for (int k = 0; k < p.rows.size(); ++k)
      if (p.rows[k].box == index) row = &p.rows[k], y = k;
    if (!row) continue;
    QWidget* w;
    if (index == kBoundList) {
      cboBound = new QComboBox(this);
      cboBound->setEditable(true);
      // A typed code stays in the edit line and is not added to the list when Enter is pressed.
      cboBound->setInsertPolicy(QComboBox::NoInsert);
      // The label's first three letters are replaced, so a label named lblCode gives a list named
      // cboCode.
      cboBound->setObjectName(QStringLiteral("cbo") + QLatin1String(row->labelName).mid(3));
      // textEdited and activated come from the operator only, so filling the list or showing a
      // record does not count as an edit. Picking the entry that is already shown does count.
      connect(cboBound->lineEdit(), &QLineEdit::textEdited, this, [this] { changed_ = true; });
      connect(cboBound, qOverload<int>(&QComboBox::activated), this, [this] { changed_ = true; });
      w = cboBound;
      screen::Place(w, 2280, kRowTop + y * kRowStep, 1275, 315);
    } else {
      auto* e = new QLineEdit(this);
      e->setObjectName(QStringLiteral("txtField%1").arg(index));
      txtField[index] = e;
      // textChanged also fires when code sets the text, so the length limit and the state of OK
      // stay right for loaded records; textEdited below marks real typing only.
      connect(e, &QLineEdit::textChanged, this, [this, index] { txtField_Change(index); });
      connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
      w = e;
      screen::Place(w, 2280, kRowTop + y * kRowStep, 1215, 315);
      if (row->hint) hints_->Add(e, QString::fromUtf8(row->hint));
    }
    // The tag links the box to its table field. SizeBoxes, DisplayData and UpdateData all look it
    // up, so it must be the field's name, though case does not matter when it is compared in this
    // class.
    forms::SetTag(w, QLatin1String(row->field));
  }
  for (int k = 0; k < p.rows.size(); ++k) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(p.rows[k].labelName));
    forms::SetTag(l, QString::number(p.rows[k].labelTag));
    screen::Place(l, 240, 1200 + k * kRowStep, 1935, 255);
    labels << l;
  }

  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  lblCount->setAlignment(Qt::AlignCenter);
  screen::Place(lblCount, 3300, 6780, 5175, 255);
  cmdFirst = forms::NewButton(this, "cmdFirst", 0);
  cmdPrevious = forms::NewButton(this, "cmdPrevious", 0);
  cmdNext = forms::NewButton(this, "cmdNext", 0);
  cmdLast = forms::NewButton(this, "cmdLast", 0);
  int left = 3300;
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) {
    screen::Place(b, left, 7200, 1215, 375);
    left += 1320;
  }
  cmdAdd = forms::NewButton(this, "cmdAdd", 8026);
  cmdDelete = forms::NewButton(this, "cmdDelete", 8027);
  screen::Place(cmdAdd, 4620, 7680, 1215, 375);
  screen::Place(cmdDelete, 5940, 7680, 1215, 375);
  cmdView = forms::NewButton(this, "cmdView", 40081);
  cmdOK = forms::NewButton(this, "cmdOK", 8029);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 8036);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);
  left = 7500;
  for (QPushButton* b : {cmdView, cmdOK, cmdCancel, cmdHelp}) {
    screen::Place(b, left, 7680, 975, 375);
    left += 1080;
  }
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  imgForm->setScaledContents(true);
  screen::Place(imgForm, 180, p.pictureTop, p.pictureSize, p.pictureSize);

  hints_->SetDefault(LoadResString(110));
  editing::AddRecordHints(*hints_, {lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, cmdAdd, cmdDelete, cmdOK, cmdCancel);
  hints_->Add(cmdHelp, QString::fromUtf8(p.helpHint));
  hints_->Add(frFind, QString::fromUtf8(p.findHint));

  // activated rather than currentIndexChanged, so that rebuilding the list in UpdateLookup does
  // not look like a choice of a record.
  connect(cboLookup, qOverload<int>(&QComboBox::activated), this, &frmRecordEditor::cboLookup_Click);
  connect(cmdFirst, &QPushButton::clicked, this, &frmRecordEditor::cmdFirst_Click);
  connect(cmdPrevious, &QPushButton::clicked, this, &frmRecordEditor::cmdPrevious_Click);
  connect(cmdNext, &QPushButton::clicked, this, &frmRecordEditor::cmdNext_Click);
  connect(cmdLast, &QPushButton::clicked, this, &frmRecordEditor::cmdLast_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmRecordEditor::cmdAdd_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmRecordEditor::cmdDelete_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmRecordEditor::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmRecordEditor::cmdCancel_Click);
  SetCancelButton(cmdCancel);
  connect(cmdView, &QPushButton::clicked, this, &frmRecordEditor::cmdView_Click);
}

void frmRecordEditor::Trace(const char* procedure) const {
  TraceProc(params_.traceName, procedure);
}

void frmRecordEditor::ReportTableError() { editing::ReportTableError(table_); }

// Gives the boxes that were really created, in visiting order. Callers cast whatever is not a
// QComboBox straight to QLineEdit, so a third kind of control here would break UpdateData and
// cmdAdd_Click.
QList<QWidget*> frmRecordEditor::Bound() const {
  QList<QWidget*> out;
  for (int index : params_.controlOrder) {
    if (index == kBoundList) {
      if (cboBound) out << cboBound;
    } else if (index >= 0 && index < txtField.size() && txtField[index]) {
      out << txtField[index];
    }
  }
  return out;
}

void frmRecordEditor::SetBoxesEnabled(bool on) {
  for (QLineEdit* e : txtField)
    if (e) e->setEnabled(on);
  // The list follows the other boxes only while its kem_list_on property is true. Form_Load sets
  // it; before that the missing property reads as false and the list is left alone.
  if (cboBound && cboBound->property("kem_list_on").toBool()) cboBound->setEnabled(on);
}

// Needs the open table for its field widths. Besides the size, it stores the limits on typing: in
// the tooltip of a text box, which txtField_Change reads back, and as the maximum length of the
// list's edit line.
void frmRecordEditor::SizeBoxes() {
  const QFontMetrics fm(font());
  for (int i = 1; i <= table_.FieldCount(); ++i) {
    const int w = table_.Width(i);
    const int t = screen::ToTwips(fm.horizontalAdvance(QString(w, QLatin1Char('W'))));
    const QString name = table_.FieldName(i);
    for (QWidget* c : Bound()) {
      if (forms::TagOf(c).compare(name, Qt::CaseInsensitive) != 0) continue;
      // The width becomes the first multiple of 60 above the room for w capital W's: 700 twips
      // give 720. A list gets 300 more for its arrow, so 700 gives 1020. The window leaves at most
      // 9360.
      int width = 60;
      if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // Not just a hint for the operator: txtField_Change takes its length limit from this text,
        // so it must remain a plain number.
        e->setToolTip(QString::number(w));
        while (width <= t) width += 60;
      } else if (auto* b = qobject_cast<QComboBox*>(c)) {
        b->lineEdit()->setMaxLength(w);
        while (width <= t + 300) width += 60;
      }
      // Wide fields stop at the window's edge.
      screen::Place(c, 2280, screen::TopOf(c), std::min(width, 11820 - 2280 - 180), 315);
      break;
    }
  }
}

void frmRecordEditor::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  // While this is set, UpdateData refuses to save and cboLookup_Click ignores choices. It has to
  // be cleared before DisplayData below, which otherwise skips filling the lookup.
  FillingLookup = true;
  editing::PlaceEditor(this, true);
  LoadTagCaptions();
  for (QLineEdit* e : txtField)
    if (e) e->setText(QString());
  setWindowIcon(QIcon(editing::GraphicsPicture(QStringLiteral("kem1.ico"))));
  if (params_.picture) forms::ShowGraphic(imgForm, QLatin1String(params_.picture));
  else imgForm->clear();
  forms::SetNavPictures(cmdFirst, cmdPrevious, cmdNext, cmdLast);
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(false);
  lblHelp->setText(LoadResString(110));
  SetHelpButton(cmdHelp, QLatin1String(params_.helpTopic));
  if (cboBound) cboBound->setProperty("kem_list_on", true);
  FillLists();
  if (!table_.Open(storage::Folders().DBFPath + QLatin1String(params_.table))) ReportTableError();
  // Comes after Open, which supplies the widths, and before DisplayData, whose loaded text is
  // checked against the limits set here.
  SizeBoxes();
  FillingLookup = false;
  if (table_.IsOpen() && table_.Count() > 0) {
    // Record numbers start at 1. With five records a request for 3 opens the third, while 0 or 6
    // is replaced by -1.
    const bool known = request_.StartRecord >= 1 && request_.StartRecord <= table_.Count();
    if (!table_.Go(known ? request_.StartRecord : -1)) ReportTableError();
  }
  DisplayData();
  BringToFront(this);
}

void frmRecordEditor::DisplayData() {
  Trace("DisplayData");
  for (QWidget* c : Bound()) {
    const QString value = table_.Text(forms::TagOf(c));
    if (auto* b = qobject_cast<QComboBox*>(c)) {
      // Starts from the first entry and then takes the first one that equals the stored code,
      // ignoring case and outer blanks of the entry. If none does, the stored code goes into the
      // edit line, where UpdateData reads it back through currentText.
      b->setCurrentIndex(0);
      bool found = false;
      for (int i = 0; i < b->count() && !found; ++i)
        if (b->itemText(i).trimmed().compare(value, Qt::CaseInsensitive) == 0) b->setCurrentIndex(i), found = true;
      // A code the list lacks is kept as stored: the list takes typing.
      if (!found) b->setEditText(value);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
      // Clearing first makes the change signal fire even when two records hold the same value, so
      // txtField_Change also runs for the new record.
      e->setText(QString());
      if (!value.isEmpty()) e->setText(value);
    }
  }
  const qint32 n = table_.Count(), r = table_.Current();
  editing::ShowRecordPosition({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, r, n, LoadResString(8002), LoadResString(8004));
  cmdDelete->setEnabled(n >= 1);
  SetBoxesEnabled(n >= 1);
  if (!FillingLookup) UpdateLookup();
  if (isVisible() && txtField[params_.keyBox]->isEnabled()) txtField[params_.keyBox]->setFocus();
  // What is shown now came from the table, so UpdateData will not write it until the operator
  // edits something. This stays last, after the boxes and the lookup are loaded.
  changed_ = false;
}

void frmRecordEditor::Form_GotFocus() {
  Trace("Form_GotFocus");
  editing::ShowRecordPositionOnFocus({lblCount, cmdFirst, cmdPrevious, cmdNext, cmdLast}, table_.Current(),
                                     table_.Count(), LoadResString(8002), LoadResString(8004));
  cboLookup->setFocus();
}

// Returns -1 when the caller may leave the record, either because it was written or because
// nothing was edited, and 0 when it must stay. The blank key is tested before changed_, so an
// untouched new record without a key cannot be left by a move either. Deleting it does not pass
// through here.
qint16 frmRecordEditor::UpdateData() {
  Trace("UpdateData");
  if (FillingLookup) return 0;
  // keyBox must name a text box that the constructor created, since it is used here and in
  // txtField_Change without a null test.
  QLineEdit* key = txtField[params_.keyBox];
  if (key->text().isEmpty()) {
    MsgBox(LoadResString(params_.blankKeyMessage), vbmsg::vbOKOnly + vbmsg::vbExclamation);
    key->setFocus();
    return 0;
  }
  if (!changed_) return -1;
  QList<QPair<QVariant, QString>> values;
  for (QWidget* c : Bound()) {
    const QString text = qobject_cast<QComboBox*>(c) ? static_cast<QComboBox*>(c)->currentText()
                                                     : static_cast<QLineEdit*>(c)->text();
    values.append({forms::TagOf(c), text});
  }
  if (!table_.Write(values)) {
    ReportTableError();
    // A number the field refuses: the operator corrects it in its box.
    if (table_.RefusedField().isValid())
      for (QWidget* c : Bound())
        if (forms::TagOf(c).compare(table_.RefusedField().toString(), Qt::CaseInsensitive) == 0) c->setFocus();
    // changed_ is still true here, so the next attempt to leave tries the write again.
    return 0;
  }
  changed_ = false;
  return -1;
}

void frmRecordEditor::UpdateLookup() {
  Trace("UpdateLookup");
  if (table_.Count() < 1) {
    cboLookup->clear();
    return;
  }
  // Must surround the whole refill: the entries and the position are set by code and are not to be
  // taken for a choice.
  FillingLookup = true;
  const QStringList entries = table_.LookupEntries(QLatin1String(params_.lookupKey), QLatin1String(params_.lookupDesc));
  cboLookup->clear();
  cboLookup->addItems(entries);
  // The list counts from 0 and records from 1: record 7 is entry 6, and cboLookup_Click adds the 1
  // again. This holds only while the entries are in record order, one for each record.
  cboLookup->setCurrentIndex(table_.Current() - 1);
  FillingLookup = false;
}

void frmRecordEditor::cboLookup_Click(int index) {
  if (FillingLookup) return;
  Trace("cboLookup_Click");
  // Saving comes before Go, because the boxes still hold the record being left; after the move
  // they would be written over another one.
  if (UpdateData() == 0) return;
  if (!table_.Go(index + 1)) ReportTableError();
  DisplayData();
}

void frmRecordEditor::Move(qint32 to, const char* procedure) {
  Trace(procedure);
  if (UpdateData() == 0) return;
  if (!table_.Go(to)) ReportTableError();
  DisplayData();
}

void frmRecordEditor::cmdAdd_Click() {
  Trace("cmdAdd_Click");
  // With no records the key box is blank and UpdateData would refuse, so the check is skipped to
  // let the first record be added.
  if (table_.Count() > 0 && UpdateData() == 0) return;
  if (!table_.Append()) {
    ReportTableError();
    return;
  }
  for (QWidget* c : Bound()) {
    if (auto* b = qobject_cast<QComboBox*>(c)) b->setCurrentIndex(0);
    else static_cast<QLineEdit*>(c)->setText(QString());
  }
  DisplayData();
}

void frmRecordEditor::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  if (MsgBox(LoadResString(8003), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  // Taken before the deletion, as the place to return to is worked out from the old position.
  // Edits in the boxes are dropped, since UpdateData is not called.
  const qint32 r = table_.Current();
  if (!table_.DeleteCurrent()) ReportTableError();
  // Goes to the record before the deleted one: deleting 5 of 8 leaves seven and shows 4. If the
  // first was deleted or just one is left, -1 is passed; with none left there is no move and
  // DisplayData disables the boxes.
  if (table_.Count() > 0 && !table_.Go(table_.Count() > 1 && r > 1 ? std::min(r - 1, table_.Count()) : -1))
    ReportTableError();
  DisplayData();
}

void frmRecordEditor::cmdOK_Click() {
  Trace("cmdOK_Click");
  // An empty table has nothing to save and would fail the key test, so it goes straight on to
  // closing. A refused save keeps the window open with the operator's text.
  if (table_.Count() < 1 || UpdateData() == -1) {
    cmdCancel_Click();
  }
}

void frmRecordEditor::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  editing::CancelEditor(*this, table_, params_.cancelRefreshesSummary);
}

void frmRecordEditor::cmdView_Click() {
  Trace("cmdView_Click");
  editing::ViewFromEditor(*this, table_, request_);
}

void frmRecordEditor::Form_Unload(int&) {
  editing::LeaveTable(table_);
  forms::EndChildWait();
}

void frmRecordEditor::txtField_Change(int index) {
  QLineEdit* e = txtField[index];
  // The limit is the field width that SizeBoxes left in the tooltip; an empty tooltip reads as 0.
  const int limit = e->toolTip().toInt();
  editing::CutToLimit(e, limit);
  OnFieldChange(index);
  // Tested on a change in whichever text box, so OK, and Enter as its default key, is off while
  // the key is blank.
  cmdOK->setEnabled(!txtField[params_.keyBox]->text().isEmpty());
}
