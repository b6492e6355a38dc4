/*
 * Edits the company's lines in nine text boxes, box i standing for field i + 1 of the table. The
 * base load clears the boxes and opens the table, after which ShowRecord fills them. A change of
 * text, typed or loaded, passes through txtField_Change, which cuts it to Limit. OK publishes the
 * name, writes the boxes back, closes the table and unloads.
 */
#include "editing/frmCompany.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configurator/ConfiguratorState.h"
#include "editing/EditorCommon.h"
#include "forms/Controls.h"
#include "platform/Screen.h"

namespace {
const frmOneRecord::Frame kFrame{frmCompany::kName, 4001, "KEMCOMP.DBF", 6315, 4710, -1, false, false,
                                 "Change_the_Setup_Tables_to_Match_Your_Company._.htm"};
constexpr int kBoxes = 9;
}  // namespace

frmCompany::frmCompany() : frmOneRecord(kFrame) {
  const char* names[kBoxes] = {"lblCompany", "lblLine2", "lblLine3", "lblLine4", "lblLine5",
                               "lblLine6", "lblFootnote1", "lblFootnote2", "lblFootnote3"};
  for (int i = 0; i < kBoxes; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(names[i]));
    // Caption tags 4002 to 4010 follow the box order, so names, tags and table fields must keep
    // the same sequence.
    forms::SetTag(l, QString::number(4002 + i));
    screen::Place(l, 120, 165 + i * 390, 1455, 255);
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("txtField%1").arg(i));
    screen::Place(e, 1620, 120 + i * 390, 4455, 315);
    connect(e, &QLineEdit::textChanged, this, [this, i] { txtField_Change(i); });
    labels << l;
    txtField << e;
  }
  forms::SetTag(cmdOK, QStringLiteral("4011"));
  forms::SetTag(cmdCancel, QStringLiteral("4012"));
  PlaceButtons(3720, 1680);
}

void frmCompany::Form_Load() {
  frmOneRecord::Form_Load();
  // Waits for the base load, which puts the captions into the labels.
  QList<QWidget*> l(labels.begin(), labels.end()), f(txtField.begin(), txtField.end());
  forms::GrowLabelColumn(l, f);
}

int frmCompany::Limit(int index) {
  // Boxes 0 to 5 take 30, the footnotes 6 to 8 take 50. A footnote field 40 wide gives min(50, 40)
  // = 40; with no open table the width is 0 and 50 stands.
  const int limit = index <= 5 ? 30 : 50;
  // A box never takes more than its field holds: the rest would be lost
  // without a word when the record is written.
  const int width = table_.IsOpen() ? table_.Width(index + 1) : 0;
  return width > 0 ? std::min(limit, width) : limit;
}

void frmCompany::txtField_Change(int index) {
  QLineEdit* e = txtField[index];
  editing::CutToLimit(e, Limit(index));
}

void frmCompany::ShowRecord() {
  Trace("DisplayData");
  if (table_.IsOpen())
    for (int i = 1; i <= std::min(kBoxes, table_.FieldCount()); ++i) txtField[i - 1]->setText(table_.Text(i));
  configurator::SetCompanyName(txtField[0]->text().trimmed());
}

void frmCompany::UpdateData() {
  Trace("UpdateData");
  // Comes before the check below, so the name is published even without an open table.
  configurator::SetCompanyName(txtField[0]->text());
  if (!table_.IsOpen()) return;
  QList<QPair<QVariant, QString>> values;
  for (int i = 1; i <= std::min(kBoxes, table_.FieldCount()); ++i) values.append({i, txtField[i - 1]->text().trimmed()});
  if (!table_.Write(values)) ReportTableError();
}

void frmCompany::cmdOK_Click() {
  Trace("cmdOK_Click");
  UpdateData();
  table_.Close();
  Unload();
}
