// The "Unattended Hotsync" and "QuickButtons" tabs of frmOptions.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "forms/Controls.h"
#include "forms/ElidingComboBox.h"
#include "forms/ExportRequest.h"
#include "forms/FormUtils.h"
#include "forms/ImportRequest.h"
#include "forms/TemplateRequest.h"
#include "hotsync/UnattendedTemplate.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quickbuttons/frmOptions.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "export/frmExport1.h"
#include "import/frmImport1.h"
#include "handheld/frmTableSelect.h"
#include "hotsync/frmUploadSelect.h"
#include "maintenance/frmTableSelectPC.h"

namespace {

constexpr basCommon::FormTrace Trace{"frmOptions"};

// The names less their extension of the folder's files of one pattern
// ("*.ust"), in name order (case ignored).
QStringList TemplateNames(const QString& folder, int patternId) {
  // Dropping the leading asterisk turns a pattern such as "*.ust" into the ending ".ust", which
  // serves both for the match and for cutting the name.
  const QString ext = LoadResString(patternId).mid(1);
  QStringList names;
  // Hidden files are listed too, so a template with the hidden attribute can still be chosen.
  for (const QString& file : QDir(files::Find(folder)).entryList(QDir::Files | QDir::Hidden)) {
    // The length test drops a file called just ".ust": its name would be empty and look like the
    // blank entry of the lists.
    if (file.size() <= ext.size() || !file.endsWith(ext, Qt::CaseInsensitive)) continue;
    if (!files::IsValidTypedName(file)) continue;
    names.append(file.left(file.size() - ext.size()));
  }
  // Names that differ only in case compare equal in the first test. The exact comparison then
  // decides, so their order does not depend on how the folder was listed.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// The first entry equal to name as a whole, case ignored; -1 for none.
int Entry(const QComboBox* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

// ---- Tab 1: unattended HotSync templates ----

void frmOptions::BuildTab1(QWidget* tab) {
  frSettings = forms::NewControl<QGroupBox>(tab, QStringLiteral("frSettings"), 21058);
  screen::Place(frSettings, 240, 540, 9195, 795);
  cboRemoteSettings = forms::NewControl<QComboBox>(frSettings, QStringLiteral("cboRemoteSettings"));
  // The box takes typed text as well as a choice from the list. NoInsert stops Qt from adding that
  // text as an entry when Enter is pressed.
  cboRemoteSettings->setEditable(true);
  cboRemoteSettings->setInsertPolicy(QComboBox::NoInsert);
  cmdDelete = forms::NewControl<QPushButton>(frSettings, QStringLiteral("cmdDelete"), 21112);
  screen::Place(cboRemoteSettings, 180, 300, 4215, 315);
  screen::Place(cmdDelete, 4560, 270, 1935, 375);

  // Each row of the table describes one group and holds the addresses of the member pointers, so
  // one loop can create the controls and store them in the window's fields. The tops lie 840 apart
  // and each frame is 735 high, which leaves a gap of 105.
  struct Group {
    QGroupBox** frame;
    const char* frameName;
    int caption;
    int top;
    QRadioButton** no;
    const char* noName;
    int noCaption;
    QRadioButton** select;
    const char* selectName;
    int selectCaption;
    QLabel** label;
    const char* labelName;
    QComboBox** list;
    const char* listName;
    QPushButton** setup;
    const char* setupName;
  } groups[] = {
      {&frRemoteUpload, "frRemoteUpload", 21059, 1440, &optNoUpload, "optNoUpload", 21060, &optUploadSelect,
       "optUploadSelect", 21108, &lblULSettings, "lblULSettings", &cboULSettings, "cboULSettings", &cmdSUUpload,
       "cmdSUUpload"},
      {&frRemoteClear, "frRemoteClear", 21107, 2280, &optRemoteNoClear, "optRemoteNoClear", 21102,
       &optRemoteClearSelect, "optRemoteClearSelect", 21101, &lblClearSettings, "lblClearSettings",
       &cboClearSettings, "cboClearSettings", &cmdSUClear, "cmdSUClear"},
      {&frRemoteDownload, "frRemoteDownload", 21054, 3120, &optNoDownload, "optNoDownload", 21055,
       &optRemoteSelect, "optRemoteSelect", 21057, &lblSettings, "lblSettings", &cboSettings, "cboSettings",
       &cmdSUDownload, "cmdSUDownload"},
  };
  for (const Group& g : groups) {
    auto* frame = forms::NewControl<QGroupBox>(tab, QLatin1String(g.frameName), g.caption);
    screen::Place(frame, 240, g.top, 9195, 735);
    *g.frame = frame;
    *g.no = forms::NewControl<QRadioButton>(frame, QLatin1String(g.noName), g.noCaption);
    *g.select = forms::NewControl<QRadioButton>(frame, QLatin1String(g.selectName), g.selectCaption);
    *g.label = forms::NewControl<QLabel>(frame, QLatin1String(g.labelName), 21058);
    // A name wider than its list ends in an ellipsis, whole in the tool tip.
    *g.list = forms::NewControl<forms::ElidingComboBox>(frame, QLatin1String(g.listName));
    *g.setup = forms::NewControl<QPushButton>(frame, QLatin1String(g.setupName), 21327);
    screen::Place(*g.no, 180, 330, 3015, 255);
    screen::Place(*g.select, 3240, 330, 2295, 255);
    screen::Place(*g.label, 5580, 330, 1230, 255);
    screen::Place(*g.list, 6840, 270, 1455, 315);
    screen::Place(*g.setup, 8340, 270, 735, 315);
    (*g.no)->setChecked(true);
    // Only the "no" button needs a connection: the two buttons share a parent, so Qt keeps them
    // exclusive and a switch either way toggles it. Connecting after setChecked matters, because
    // GroupsEnabled uses the controls of all three groups and in the first pass those of the later
    // rows are still null.
    connect(*g.no, &QRadioButton::toggled, this, [this] { GroupsEnabled(); });
  }
  // Nothing was connected when the buttons got their first state, so the lists are greyed by this
  // direct call.
  GroupsEnabled();

  // The activated signal comes from the operator's choice, not from setCurrentIndex. Code can
  // therefore move the list, as cmdDelete_Click does, without starting a save and a load.
  connect(cboRemoteSettings, qOverload<int>(&QComboBox::activated), this, [this] { cboRemoteSettings_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, &frmOptions::cmdDelete_Click);
  connect(cmdSUUpload, &QPushButton::clicked, this, &frmOptions::cmdSUUpload_Click);
  connect(cmdSUClear, &QPushButton::clicked, this, &frmOptions::cmdSUClear_Click);
  connect(cmdSUDownload, &QPushButton::clicked, this, &frmOptions::cmdSUDownload_Click);
}

// Works from the three "select" buttons alone. The setup buttons are left out, so templates can be
// edited while their group is off.
void frmOptions::GroupsEnabled() {
  // A group that is off keeps its chosen template, greyed.
  lblULSettings->setEnabled(optUploadSelect->isChecked());
  cboULSettings->setEnabled(optUploadSelect->isChecked());
  lblClearSettings->setEnabled(optRemoteClearSelect->isChecked());
  cboClearSettings->setEnabled(optRemoteClearSelect->isChecked());
  lblSettings->setEnabled(optRemoteSelect->isChecked());
  cboSettings->setEnabled(optRemoteSelect->isChecked());
}

// Runs again after the upload setup window closes, so that templates added or removed there are
// picked up.
void frmOptions::PopUpload() {
  Trace("PopUpload");
  forms::FillAfterBlank(cboULSettings, TemplateNames(storage::Folders().UploadTemplatePath, 21110), -1);
}

// Clear and download templates share one folder; only the file pattern, 21103 here and 21029 in
// PopDownload, keeps the two lists apart.
void frmOptions::PopClear() {
  Trace("PopClear");
  forms::FillAfterBlank(cboClearSettings, TemplateNames(storage::Folders().DownloadTemplatePath, 21103), -1);
}

void frmOptions::PopDownload() {
  Trace("PopDownload");
  forms::FillAfterBlank(cboSettings, TemplateNames(storage::Folders().DownloadTemplatePath, 21029), -1);
}

// The flags are -1 for on and 0 for off. The names are taken whatever the flags say, so a group
// that is switched off keeps its template in the file as well.
UnattendedTemplate::Settings frmOptions::ShownUA() const {
  UnattendedTemplate::Settings s;
  s.RemoteSelect = optRemoteSelect->isChecked() ? -1 : 0;
  s.RemoteSelSettings = cboSettings->currentText();
  s.UploadSelect = optUploadSelect->isChecked() ? -1 : 0;
  s.UploadSelSettings = cboULSettings->currentText();
  s.RemoteClearSelect = optRemoteClearSelect->isChecked() ? -1 : 0;
  s.RemoteClearSettings = cboClearSettings->currentText();
  return s;
}

void frmOptions::ShowUA(const UnattendedTemplate::Settings& s) {
  (basCommon::IsSet(s.RemoteSelect) ? optRemoteSelect : optNoDownload)->setChecked(true);
  (basCommon::IsSet(s.RemoteClearSelect) ? optRemoteClearSelect : optRemoteNoClear)->setChecked(true);
  (basCommon::IsSet(s.UploadSelect) ? optUploadSelect : optNoUpload)->setChecked(true);
  // An empty name must not go to Entry, which would match it with the blank entry. Both an empty
  // name and one missing from the list end as -1, no entry, and cboRemoteSettings_Click then moves
  // such a list to its entry 0.
  cboSettings->setCurrentIndex(s.RemoteSelSettings.isEmpty() ? -1 : Entry(cboSettings, s.RemoteSelSettings));
  cboClearSettings->setCurrentIndex(s.RemoteClearSettings.isEmpty() ? -1
                                                                    : Entry(cboClearSettings, s.RemoteClearSettings));
  cboULSettings->setCurrentIndex(s.UploadSelSettings.isEmpty() ? -1 : Entry(cboULSettings, s.UploadSelSettings));
  GroupsEnabled();
}

// Writes under CurrentUATemplate and not under the text of cboRemoteSettings, because during a
// switch that box already shows the next name. An empty CurrentUATemplate means that no template
// is shown, and nothing is written.
void frmOptions::SaveUA() {
  Trace("SaveUA");
  if (CurrentUATemplate.isEmpty()) return;
  // A switch writes the template shown without asking; OK checks its own
  // write.
  UnattendedTemplate::Write(CurrentUATemplate, ShownUA());
}

void frmOptions::cboRemoteSettings_Click() {
  Trace("cboRemoteSettings_Click");
  // This must come before anything changes the controls. Going from "Morning" to "Evening", the
  // box already reads "Evening", but CurrentUATemplate is still "Morning" and the groups still
  // hold its choices, so these are written to "Morning" first.
  SaveUA();
  const QString name = cboRemoteSettings->currentText();
  UnattendedTemplate::Settings s;  // every group off, no template
  // Clears the old choices, so that a blank name leaves every group off instead of showing the
  // previous template's values.
  ShowUA(s);
  for (QComboBox* list : {cboULSettings, cboClearSettings, cboSettings}) list->setCurrentIndex(0);
  // Set only after the save above; any earlier, the old choices would be written under the new
  // name.
  CurrentUATemplate = name;
  if (name.isEmpty()) return;
  // A bad line ends the reading; what came before it shows.
  UnattendedTemplate::ReadUpToError(UnattendedTemplate::FileOf(name), &s, nullptr);
  ShowUA(s);
  // A template named in the file but absent from its list left the list at -1; it now shows the
  // blank entry.
  for (QComboBox* list : {cboULSettings, cboClearSettings, cboSettings})
    if (list->currentIndex() < 0) list->setCurrentIndex(0);
}

void frmOptions::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  const QString name = cboRemoteSettings->currentText();
  // The name may have been typed, not picked. If Remove returns false, the list and the current
  // template stay as they are.
  if (name.isEmpty() || !UnattendedTemplate::Remove(name)) return;
  // The template shown is gone: nothing may write it back, neither the
  // next switch nor OK.
  if (name.compare(CurrentUATemplate, Qt::CaseInsensitive) == 0) CurrentUATemplate.clear();
  const int i = cboRemoteSettings->currentIndex();
  // Typed text does not move the current index: with entry 2 "Night" current and "Day" typed, the
  // index is still 2. The comparison keeps "Night" from being removed in place of "Day", and i > 0
  // spares entry 0.
  if (i > 0 && cboRemoteSettings->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
    cboRemoteSettings->removeItem(i);
  // Removing the current entry makes Qt choose a neighbour, whose name would then stand above
  // choices that are not its own. No entry and an empty text avoid that.
  cboRemoteSettings->setCurrentIndex(-1);
  cboRemoteSettings->setEditText(QString());
}

// After false the caller must not touch its combo boxes, as they may have gone with the window;
// this is why the setup handlers refill their list only on true.
bool frmOptions::EditTemplates(forms::WindowName<forms::TemplateRequest> window, bool clearPC) {
  forms::TemplateRequest request;
  request.EditTemplateMode = true;
  request.FromConfigurator = request_.FromConfigurator;
  request.SelectClearMode = request.SelectPCMode = clearPC;
  return basCommon::ModalWait(this, window, request);
}

void frmOptions::cmdSUUpload_Click() {
  Trace("cmdSUUpload_Click");
  if (EditTemplates(forms::NameOf<frmUploadSelect>(), false)) PopUpload();
}

void frmOptions::cmdSUClear_Click() {
  Trace("cmdSUClear_Click");
  if (EditTemplates(forms::NameOf<frmTableSelectCL>(), false)) PopClear();
}

void frmOptions::cmdSUDownload_Click() {
  Trace("cmdSUDownload_Click");
  if (EditTemplates(forms::NameOf<frmTableSelectDL>(), false)) PopDownload();
}

// ---- Tab 2: QuickButton activities ----

void frmOptions::BuildTab2(QWidget* tab) {
  // The kinds are set before the frames are built, since the handlers connected there use them to
  // find the files and the trace names.
  frImport.kind = ActivityTemplate::Kind::Import;
  frExport.kind = ActivityTemplate::Kind::Export;
  frClearPC.kind = ActivityTemplate::Kind::ClearPC;
  BuildActivityFrame(tab, frImport, "Import", "Imp", 21073, 540, 1635);
  BuildActivityFrame(tab, frExport, "Export", "Exp", 21066, 2220, 1635);
  BuildActivityFrame(tab, frClearPC, "ClearPC", "PC", 21323, 3900, 1695);
}

void frmOptions::BuildActivityFrame(QWidget* tab, ActivityFrame& f, const char* prefix, const char* letters,
                                    int captionId, int top, int height) {
  // The letters go into the object names: "Imp" gives lblImpAct, cboImpAct, cmdDelImpAct and
  // cmdEdtImp.
  const QString l = QLatin1String(letters);
  f.frame = forms::NewControl<QGroupBox>(tab, QStringLiteral("fr") + QLatin1String(prefix), captionId);
  screen::Place(f.frame, 240, top, 9315, height);
  f.lblAct = forms::NewControl<QLabel>(f.frame, QStringLiteral("lbl%1Act").arg(l), 41006);
  f.cboAct = forms::NewControl<QComboBox>(f.frame, QStringLiteral("cbo%1Act").arg(l));
  f.cboAct->setEditable(true);
  f.cboAct->setInsertPolicy(QComboBox::NoInsert);
  f.lblSS1 = forms::NewControl<QLabel>(f.frame, QStringLiteral("lbl%1SS1").arg(l), 41007);
  f.cboSS1 = forms::NewControl<forms::ElidingComboBox>(f.frame, QStringLiteral("cbo%1SS1").arg(l));
  f.lblSS2 = forms::NewControl<QLabel>(f.frame, QStringLiteral("lbl%1SS2").arg(l), 41007);
  f.cboSS2 = forms::NewControl<forms::ElidingComboBox>(f.frame, QStringLiteral("cbo%1SS2").arg(l));
  f.cmdDel = forms::NewControl<QPushButton>(f.frame, QStringLiteral("cmdDel%1Act").arg(l), 21320);
  f.cmdEdt = forms::NewControl<QPushButton>(f.frame, QStringLiteral("cmdEdt%1").arg(l), 21322);
  screen::Place(f.lblAct, 180, 345, 1455, 255);
  screen::Place(f.cboAct, 1680, 300, 3615, 315);
  screen::Place(f.lblSS1, 180, 765, 1455, 255);
  screen::Place(f.cboSS1, 1680, 720, 3615, 315);
  screen::Place(f.lblSS2, 180, 1185, 1455, 255);
  screen::Place(f.cboSS2, 1680, 1140, 3615, 315);
  screen::Place(f.cmdDel, 5520, 270, 1935, 375);
  screen::Place(f.cmdEdt, 5520, 720, 1935, 375);
  // The handlers keep this pointer for later clicks, so f has to be a field of the window, as the
  // three frames are, and not a local copy.
  ActivityFrame* p = &f;
  connect(f.cboAct, qOverload<int>(&QComboBox::activated), this, [this, p] { ActivityLoad(*p); });
  connect(f.cmdDel, &QPushButton::clicked, this, [this, p] { DeleteActivity(*p); });
  connect(f.cmdEdt, &QPushButton::clicked, this, [this, p] { EditSettings(*p); });
}

namespace {
// The three public refill methods all end in PopSavedSettings, so the trace finds the name of the
// matching one from the kind. The spelling "PopPCCLear" is that of the method.
const char* PopName(ActivityTemplate::Kind kind) {
  switch (kind) {
    case ActivityTemplate::Kind::Import: return "PopImport";
    case ActivityTemplate::Kind::Export: return "PopExport";
    case ActivityTemplate::Kind::ClearPC: return "PopPCCLear";
  }
  return "";
}
// These must agree with the letters BuildTab2 passes, or the traced names would no longer match
// the controls.
const char* Letters(ActivityTemplate::Kind kind) {
  switch (kind) {
    case ActivityTemplate::Kind::Import: return "Imp";
    case ActivityTemplate::Kind::Export: return "Exp";
    case ActivityTemplate::Kind::ClearPC: return "PC";
  }
  return "";
}
}  // namespace

void frmOptions::PopSavedSettings(ActivityFrame& f) {
  Trace(QLatin1String(PopName(f.kind)));
  // The names are read once and put into both lists, so the two always offer the same settings.
  const QStringList names = ActivityTemplate::SavedSettings(f.kind);
  for (QComboBox* list : {f.cboSS1, f.cboSS2}) forms::FillAfterBlank(list, names, 0);
}

void frmOptions::FillActivities(ActivityFrame& f) {
  // Both labels were built with the same text 41007; the number added here tells them apart.
  f.lblSS1->setText(LoadResString(41007) + QStringLiteral(" 1:"));
  f.lblSS2->setText(LoadResString(41007) + QStringLiteral(" 2:"));
  f.cboAct->clear();
  // The blank entry at 0 stands for no activity. ActivityLoad stops at its empty name, and
  // DeleteActivity does not remove it.
  f.cboAct->addItem(QString());
  f.cboAct->addItems(ActivityTemplate::List(f.kind));
  PopSavedSettings(f);
  f.cboAct->setCurrentIndex(0);
}

void frmOptions::ActivityLoad(ActivityFrame& f) {
  Trace(QStringLiteral("cbo%1Act_Click").arg(QLatin1String(Letters(f.kind))));
  // Both lists go blank first, so an empty name or a file that cannot be read does not leave the
  // previous activity's settings on show.
  f.cboSS1->setCurrentIndex(0);
  f.cboSS2->setCurrentIndex(0);
  const QString name = f.cboAct->currentText();
  if (name.isEmpty()) return;
  QList<ActivityTemplate::Row> rows;
  // The loop below indexes rows 0 and 1 without a check, so it relies on Read filling at least the
  // two rows asked for whenever it returns true.
  if (!ActivityTemplate::Read(ActivityTemplate::FileOf(f.kind, name), 2, &rows)) return;
  QComboBox* lists[] = {f.cboSS1, f.cboSS2};
  for (int i = 0; i < 2; ++i) {
    if (rows[i].name.isEmpty()) continue;
    // A setting that is no longer in the list leaves its box blank. With rows "Daily" and an empty
    // name, and "Daily" at entry 3, the first box goes to 3 and the second stays at 0.
    const int at = Entry(lists[i], rows[i].name);
    if (at >= 0) lists[i]->setCurrentIndex(at);
  }
}

void frmOptions::DeleteActivity(ActivityFrame& f) {
  Trace(QStringLiteral("cmdDel%1Act_Click").arg(QLatin1String(Letters(f.kind))));
  const QString name = f.cboAct->currentText();
  if (name.isEmpty()) return;
  if (basCommon::MsgBox(LoadResString(21321) + QLatin1Char(' ') + name, vbmsg::vbYesNo + vbmsg::vbQuestion) !=
      vbmsg::vbYes)
    return;
  if (!ActivityTemplate::Remove(f.kind, name)) return;
  const int i = f.cboAct->currentIndex();
  // The box is editable, so the deleted name may be typed text while another entry is current.
  // Only an entry with the deleted name is taken out, and the blank one at 0 stays.
  if (i <= 0 || f.cboAct->itemText(i).compare(name, Qt::CaseInsensitive) != 0) return;
  f.cboAct->removeItem(i);
  f.cboAct->setCurrentIndex(0);
  f.cboSS1->setCurrentIndex(0);
  f.cboSS2->setCurrentIndex(0);
}

void frmOptions::EditSettings(ActivityFrame& f) {
  using namespace basCommon;
  Trace(QStringLiteral("cmdEdt%1_Click").arg(QLatin1String(Letters(f.kind))));
  switch (f.kind) {
    case ActivityTemplate::Kind::Import: {
      forms::ImportRequest request;
      request.EditTemplateMode = true;
      request.FromConfigurator = request_.FromConfigurator;
      // The hold is taken before the import window opens, because this window can go while that
      // one is up. Alive is asked before PopImport touches any control.
      FormHold hold(this);
      forms::Open<frmImport1>(request, Form::Modal, forms::Find(forms::kMainWindow.Name()));
      if (!hold.Alive()) return;
      PopImport();
      return;
    }
    case ActivityTemplate::Kind::Export: {
      forms::ExportRequest request;
      request.EditTemplateMode = true;
      request.FromConfigurator = request_.FromConfigurator;
      // The export window takes its own request type, so it cannot go through EditTemplates, but
      // the rule is the same: refill only if this window is still there.
      if (ModalWait<frmExport1>(this, request)) PopExport();
      return;
    }
    case ActivityTemplate::Kind::ClearPC:
      if (!EditTemplates(forms::NameOf<frmTableSelectPC>(), true)) return;
      PopPCCLear();
      return;
  }
}
