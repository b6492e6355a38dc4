/*
 * Builds the controls the saved-settings windows share and works on their boxes and template list.
 * Clicks go to pure virtual handlers, so the derived window decides what each one does. The
 * constructor makes the two groups; AddButtons has to run before the remaining buttons are used,
 * as their pointers are null until then. The order of boxes_ ties each box to its value in Boxes
 * and SetBoxes.
 */
#include "TemplateWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormsState.h"
#include "runtime/FileNames.h"
#include "platform/Screen.h"

TemplateWindow::TemplateWindow(const QString& name, const Captions& captions) : Form(name), captions_(captions) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  frSettings = forms::NewControl<QGroupBox>(this, "frSettings", captions.settings);
  cboSettings = forms::NewSettingsList(frSettings, "cboSettings");
  cmdSave = forms::NewButton(frSettings, "cmdSave", captions.save);
  cmdSave->hide();
  cmdDelete = forms::NewButton(frSettings, "cmdDelete", captions.remove);
  frTables = forms::NewControl<QGroupBox>(this, "frTables", captions.tables);

  // activated comes only from the user's choice, so the index changes made in the methods below do
  // not run the handler.
  connect(cboSettings, qOverload<int>(&QComboBox::activated), this, [this] { cboSettings_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
}

void TemplateWindow::AddButtons() {
  cmdSelectAll = forms::NewButton(frTables, "cmdSelectAll", captions_.selectAll);
  cmdClear = forms::NewButton(frTables, "cmdClear", captions_.clear);
  cmdOK = forms::NewButton(this, "cmdOK", captions_.ok);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", captions_.cancel);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  SetCancelButton(cmdCancel);
}

int TemplateWindow::BoxValue(const QCheckBox* box) {
  // Qt numbers grey 1 and ticked 2, the reverse of a template's values, so the state cannot simply
  // be cast.
  return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void TemplateWindow::SetBoxValue(QCheckBox* box, int value) {
  box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

QList<int> TemplateWindow::Boxes() const {
  QList<int> out;
  for (const QCheckBox* c : boxes_) out << BoxValue(c);
  return out;
}

void TemplateWindow::SetBoxes(const QList<int>& values) {
  // Stops at the shorter list: with five boxes and three values the last two boxes keep their
  // state.
  for (int i = 0; i < boxes_.size() && i < values.size(); ++i) SetBoxValue(boxes_[i], values[i]);
}

void TemplateWindow::SetAllBoxes(int value, const QCheckBox* except) {
  for (QCheckBox* c : boxes_)
    if (c != except) SetBoxValue(c, value);
}

void TemplateWindow::MoveToOpeningPlace() {
  int left = (screen::Width() - Width()) / 2;
  // Two fifths of the spare height goes above: 6000 spare gives a top of 2400.
  int top = int((screen::Height() - Height()) * 0.8 / 2);
  if (left + Width() > screen::Width()) left = screen::Width() - Width();
  // A window that would reach into the lowest 480 units starts at the top edge instead.
  if (top + Height() > screen::Height() - 480) top = 0;
  Move(left, top);
}

void TemplateWindow::FillSettings(const QStringList& names) {
  cboSettings->clear();
  cboSettings->addItems(names);
  // Qt selects the first entry added to an empty list, so the choice is taken back here.
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
}

QStringList TemplateWindow::SettingsEntries() const {
  QStringList entries;
  for (int k = 0; k < cboSettings->count(); ++k) entries << cboSettings->itemText(k);
  return entries;
}

void TemplateWindow::AddSettingsEntry(const QString& name, bool first) {
  // A name already listed changes nothing, not even the current choice.
  if (files::FindName(SettingsEntries(), name) >= 0) return;
  if (first) {
    cboSettings->insertItem(0, name);
    cboSettings->setCurrentIndex(0);
  } else {
    cboSettings->addItem(name);
    cboSettings->setCurrentIndex(cboSettings->count() - 1);
  }
}

bool TemplateWindow::DropChosenEntry(const QString& name) {
  const int i = cboSettings->currentIndex();
  if (i < 0 || cboSettings->itemText(i).compare(name, Qt::CaseInsensitive) != 0) return false;
  cboSettings->removeItem(i);
  // Removing the current entry makes Qt choose a neighbour, which would look like the user's
  // choice.
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  return true;
}

void TemplateWindow::UnloadUnlessBusy(int& Cancel) {
  // Tested first, so that a refused close leaves the opener still waiting.
  if (busy_) {
    Cancel = 1;
    return;
  }
  forms::EndChildWait();
  LoadMainSyncWhenGone();
}

void TemplateWindow::LoadMainSyncWhenGone() {
  constexpr const char* kMainSync = forms::kMainSyncWindow.name;
  if (!forms::State().MainSyncLoaded && forms::IsRegistered(QLatin1String(kMainSync)))
    forms::Load(forms::kMainSyncWindow);
}
