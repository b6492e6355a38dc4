/*
 * Runs the editor for three setup choices, each a label and a combo box whose tag names the table
 * field it edits. The base load fills the lists, opens the table and then calls ShowRecord, so the
 * entries exist before a stored text is matched against them. OK writes the chosen texts through
 * UpdateData, publishes two of them to the configurator state and closes the table. The shared
 * SetupLoadSilent flag makes the load run OK itself and leaves the window loaded.
 */
#include "editing/frmChSetup.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "configurator/ConfiguratorState.h"
#include "editing/EditingState.h"
#include "editing/EditorCommon.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"

namespace {
const frmOneRecord::Frame kFrame{frmChSetup::kName, 3520, "KEMSETUP.DBF", 5355, 3240, 0, true, true,
                                 "Change_the_Setup_Tables_to_Match_Your_Company._.htm"};

QStringList Entries(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}
}  // namespace

frmChSetup::frmChSetup() : frmOneRecord(kFrame) {
  const struct {
    QLabel** label;
    const char* labelName;
    int tag;
    QComboBox** box;
    const char* boxName;
    const char* field;
  } rows[] = {{&lblHHBackup, "lblHHBackup", 3505, &cboHHBackup, "cboHHBackup", "SU_HHBAKUP"},
              {&lblSrchCus, "lblSrchCus", 3508, &cboSrchCus, "cboSrchCus", "SU_SRCHCUS"},
              {&lblSrchItm, "lblSrchItm", 3512, &cboSrchItm, "cboSrchItm", "SU_SRCHITM"}};
  int top = 180;
  // Tops run 180, 600, 1020, each label 45 lower than its box. ShowRecord and UpdateData read the
  // field name back from the box's tag, so a further choice needs a row here, entries in FillLists
  // and a place in both their loops.
  for (const auto& r : rows) {
    *r.label = new QLabel(this);
    (*r.label)->setObjectName(QLatin1String(r.labelName));
    forms::SetTag(*r.label, QString::number(r.tag));
    *r.box = new QComboBox(this);
    (*r.box)->setObjectName(QLatin1String(r.boxName));
    forms::SetTag(*r.box, QLatin1String(r.field));
    screen::Place(*r.label, 120, top + 45, 3060, 255);
    screen::Place(*r.box, 3240, top, 1860, 315);
    top += 420;
  }
  screen::Place(lblHelp, 120, 1500, 5010, 795);
  PlaceButtons(2400, 780);
  hints_->SetDefault(LoadResString(110));
  hints_->Add(lblHHBackup, LoadResString(3516));
  hints_->Add(lblSrchCus, LoadResString(3517));
  hints_->Add(lblSrchItm, LoadResString(3517));
  hints_->Add(cmdOK, LoadResString(3518));
  hints_->Add(cmdCancel, LoadResString(3519));
  forms::SetTag(cmdOK, QStringLiteral("3503"));
  forms::SetTag(cmdCancel, QStringLiteral("3504"));
}

bool frmChSetup::Silent() const { return editing::State().SetupLoadSilent; }

void frmChSetup::Form_Load() {
  frmOneRecord::Form_Load();
  // Has to follow the base load, since OK takes its values from the boxes that ShowRecord has set.
  if (editing::State().SetupLoadSilent) cmdOK_Click();
}

void frmChSetup::FillLists() {
  cboHHBackup->clear();
  cboHHBackup->addItems({LoadResString(3506), LoadResString(3507)});
  cboSrchCus->clear();
  cboSrchCus->addItems({LoadResString(3509), LoadResString(3510), LoadResString(3511)});
  cboSrchItm->clear();
  cboSrchItm->addItems({LoadResString(3513), LoadResString(3514)});
}

void frmChSetup::ShowRecord() {
  Trace("DisplayData");
  for (QComboBox* box : {cboHHBackup, cboSrchCus, cboSrchItm}) {
    // The first entry stands when the table is closed or no entry matches.
    box->setCurrentIndex(0);
    if (!table_.IsOpen()) continue;
    const QString field = forms::TagOf(box);
    // A narrow field holds the entry cut to its width: it still chooses
    // that entry, so that no start turns a stored choice into the first.
    const int i = editing::MatchEntry(Entries(box), table_.Text(field), table_.Width(field));
    if (i >= 0) box->setCurrentIndex(i);
  }
}

void frmChSetup::UpdateData() {
  Trace("UpdateData");
  if (!table_.IsOpen()) return;
  QList<QPair<QVariant, QString>> values;
  for (QComboBox* box : {cboHHBackup, cboSrchCus, cboSrchItm}) values.append({forms::TagOf(box), box->currentText()});
  if (!table_.Write(values)) ReportTableError();
}

void frmChSetup::cmdOK_Click() {
  Trace("cmdOK_Click");
  UpdateData();
  // The texts come from the boxes, so they are published even when the table could not be opened
  // or written.
  configurator::SetCustSearchBy(cboSrchCus->currentText());
  configurator::SetItemSearchBy(cboSrchItm->currentText());
  table_.Close();
  if (!editing::State().SetupLoadSilent) Unload();
}
