/*
 * Runs the PC setup window, whose three pages hold the backup purge and demo template choices, the
 * unattended HotSync settings and the QuickButton activities. The constructor builds the controls;
 * Form_Load fills them from the stored state, picks the page the opener's request asks for and
 * then fits the layout to the loaded texts. The choices wait in the controls until cmdOK_Click,
 * which checks them, writes the template files and only then stores the settings. cmdDelBU_Click
 * does not wait for Ok: it deletes backups as soon as its question is answered with Yes.
 */
#include "frmOptions.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <algorithm>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "forms/HoverHint.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/UnattendedTemplate.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Backup.h"
#include "storage/Clock.h"
#include "storage/IniFile.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace {

constexpr basCommon::FormTrace Trace{"frmOptions"};

// Ignores case, so an OpenMode of "qb" counts as "QB"; b must be plain Latin-1 text.
bool Same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Where the start-up puts the demo templates when asked to (the templates
// folder's Demo).
QString DemoTemplatesFolder() {
  return basCommon::FolderShown(storage::Folders().AppPath + QStringLiteral("Templates/Demo"));
}

}  // namespace

// The order matters: the pages are filled before their controls are shifted up by the tab strip,
// and the hints come last because they refer to controls that the BuildTab methods and the lines
// below create.
frmOptions::frmOptions() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("21036");
  setMouseTracking(true);

  SSTab1 = forms::NewControl<QTabWidget>(this, "SSTab1");
  screen::Place(SSTab1, 120, 120, 9795, 5835);
  auto* tab0 = new QWidget;
  auto* tab1 = new QWidget;
  auto* tab2 = new QWidget;
  SSTab1->addTab(tab0, QStringLiteral("PC"));
  SSTab1->addTab(tab1, QStringLiteral("Unattended Hotsync"));
  SSTab1->addTab(tab2, QStringLiteral("QuickButtons"));
  BuildTab0(tab0);
  BuildTab1(tab1);
  BuildTab2(tab2);
  // The pages' places count from the tab control's top, its strip of tabs
  // (300 twips) included; a page here begins below the strip.
  for (QWidget* page : {tab0, tab1, tab2})
    for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      w->move(w->x(), w->y() - screen::ToPixels(300));

  lblHelp = forms::NewHintLabel(this, "lblHelp");
  screen::Place(lblHelp, 120, 6120, 9795, 1215);
  cmdOK = forms::NewControl<QPushButton>(this, "cmdOK", 21064);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewControl<QPushButton>(this, "cmdCancel", 21065);
  cmdHelp = forms::NewControl<QPushButton>(this, "cmdHelp", 8041);
  imgForm = forms::NewControl<QLabel>(this, "imgForm");
  imgForm->setScaledContents(true);
  screen::Place(cmdOK, 6780, 7620, 975, 375);
  screen::Place(cmdCancel, 7860, 7620, 975, 375);
  screen::Place(cmdHelp, 8940, 7620, 975, 375);
  screen::Place(imgForm, 120, 7500, 495, 495);
  SetSize(10065, 8175);
  // As much room at the right of the page, hint and buttons as at the left.
  FitWidthToControls();

  connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
  // Adding the first page already changes the current tab. Connecting only here, after the pages
  // are in and cmdHelp exists, keeps the slot from running without a button to set.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SetHelpTopic(cmdHelp, HelpTopic()); });
  SetCancelButton(cmdCancel);

  hints_ = new forms::HoverHint(lblHelp, this);
  hints_->SetDefault(21023);
  const QString deflt = LoadResString(21023);
  hints_->Add(chkDemoTemplates, LoadResString(21325).arg(DemoTemplatesFolder()));
  hints_->Add(optPurge, LoadResString(21186));
  hints_->Add(lblPurge, LoadResString(21186));
  hints_->Add(optNoPurge, LoadResString(21187));
  // These controls have no hint of their own and carry the general text, the same one set as the
  // default.
  for (QWidget* w : std::initializer_list<QWidget*>{frBackup, cmdOK, cmdCancel, lblHelp, SSTab1}) hints_->Add(w, deflt);
  hints_->Add(optNoUpload, LoadResString(21031));
  hints_->Add(optUploadSelect, LoadResString(21109));
  hints_->Add(optRemoteNoClear, LoadResString(21104));
  hints_->Add(optRemoteClearSelect, LoadResString(21106));
  hints_->Add(optNoDownload, LoadResString(21030));
  hints_->Add(optRemoteSelect, LoadResString(21034));
  for (QWidget* w : std::initializer_list<QWidget*>{cmdSUUpload, cmdSUClear, cmdSUDownload})
    hints_->Add(w, LoadResString(21328));
  hints_->Add(frImport.frame, QStringLiteral(
      "The 'Import' QuickButton is a 'master template' of saved setting templates for importing files from the "
      "home office accounting system. Two types of entries are made here:    1. An 'Activity' name for this group "
      "of Saved Settings.  For example, the 'Activity' name might be 'Import Sales Orders', 'Daily Load', or "
      "'Weekly Update'.    2. Both customer and item table 'Saved Settings', or templates, that were setup at "
      "Import.  For example, a group of templates for importing customers and items can be saved as a single "
      "Activity."));
  hints_->Add(frExport.frame, QStringLiteral(
      "The 'Export' QuickButton is a 'master template' of saved setting templates for exporting files to the home "
      "office accounting system. Two types of entries are made here:    1. An 'Activity' name for this group of "
      "saved templates. This 'Activity' name is used by the QuickButton operator to select the activity to be "
      "performed.  For example, the 'Activity' name might be 'Export Sales Orders', 'Daily Export', or 'Export "
      "Payments'.    2. A group of up to 2 'Saved Settings', or templates, that were setup at Export.  For "
      "example, a group of templates for exporting sales orders and payments can be saved as a single Activity."));
}

frmOptions::~frmOptions() = default;

// Builds the PC page. The three purge options share frBackup as their parent, which makes them
// exclude one another; moving one to another parent would break that. Tops are given from the tab
// control's top, and the constructor shifts only frBackup and frUpdates, since the controls inside
// them move along.
void frmOptions::BuildTab0(QWidget* tab) {
  frBackup = forms::NewControl<QGroupBox>(tab, "frBackup", 21182);
  screen::Place(frBackup, 240, 540, 9195, 1455);
  optNoPurge = forms::NewControl<QRadioButton>(frBackup, "optNoPurge", 21185);
  optPurge = forms::NewControl<QRadioButton>(frBackup, "optPurge", 21183);
  cboPurge = forms::NewControl<QComboBox>(frBackup, "cboPurge");
  lblPurge = forms::NewControl<QLabel>(frBackup, "lblPurge", 21184);
  optDelBackup = forms::NewControl<QRadioButton>(frBackup, "optDelBackup", 21319);
  DTPicker3 = forms::NewControl<QDateTimeEdit>(frBackup, "DTPicker3");
  DTPicker3->setDisplayFormat(QStringLiteral("dd MMM yyyy  HH:mm:ss"));
  DTPicker3->setCalendarPopup(true);
  cmdDelBU = forms::NewControl<QPushButton>(frBackup, "cmdDelBU", 21329);
  screen::Place(optNoPurge, 180, 300, 3855, 255);
  screen::Place(optPurge, 180, 660, 3135, 195);
  screen::Place(cboPurge, 3420, 600, 795, 315);
  screen::Place(lblPurge, 4320, 660, 1215, 255);
  screen::Place(optDelBackup, 180, 1020, 3195, 195);
  screen::Place(DTPicker3, 3420, 960, 3195, 315);
  screen::Place(cmdDelBU, 7980, 960, 1035, 315);
  optPurge->setChecked(true);
  DTPicker3->hide();
  cmdDelBU->hide();
  frUpdates = forms::NewControl<QGroupBox>(tab, "frUpdates", 21304);
  screen::Place(frUpdates, 240, 2040, 9195, 735);
  chkDemoTemplates = forms::NewControl<QCheckBox>(frUpdates, "chkDemoTemplates", 21305);
  screen::Place(chkDemoTemplates, 180, 300, 8835, 255);

  // The handlers hang on clicked, which setChecked does not emit. Code that checks an option
  // itself, as Form_Load does, must therefore set the dependent controls too.
  connect(optPurge, &QRadioButton::clicked, this, &frmOptions::optPurge_Click);
  connect(optNoPurge, &QRadioButton::clicked, this, &frmOptions::optNoPurge_Click);
  connect(optDelBackup, &QRadioButton::clicked, this, &frmOptions::optDelBackup_Click);
  connect(cmdDelBU, &QPushButton::clicked, this, &frmOptions::cmdDelBU_Click);
}

// The first page shares the default case, which also covers the index -1 of a tab control without
// a current page.
QString frmOptions::HelpTopic() const {
  switch (SSTab1->currentIndex()) {
    case 1: return QStringLiteral("Unattended_Hotsync_.htm");
    case 2: return QStringLiteral("QuickButtons.htm");
    default: return QStringLiteral("Purging_Backup_PC_Tables.htm");
  }
}

// Brings the window to its opening state. Lists are filled before values are chosen in them, the
// page is picked after that, and the fitting comes last because it measures the finished texts.
void frmOptions::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  const QString saved = LoadResString(21058) + QLatin1Char(':');
  lblSettings->setText(saved);
  lblClearSettings->setText(saved);
  lblULSettings->setText(saved);
  lblHelp->setText(LoadResString(21023));
  SetHelpButton(cmdHelp, HelpTopic());

  // A caption wider than its option moves the day list and its label along.
  const int captionWidth = screen::ToTwips(QFontMetrics(font()).horizontalAdvance(optPurge->text()));
  if (captionWidth > screen::WidthOf(optPurge)) {
    // The option becomes 360 twips wider than its text. A caption of 3200 twips gives a width of
    // 3560, so the list starts near 180 + 3560 + 120 = 3860 and the label near 3860 + 795 + 120 =
    // 4775, give or take pixel rounding.
    screen::Place(optPurge, 180, 660, captionWidth + 360, screen::HeightOf(optPurge));
    screen::SetLeft(cboPurge, screen::LeftOf(optPurge) + screen::WidthOf(optPurge) + 120);
    screen::SetLeft(lblPurge, screen::LeftOf(cboPurge) + screen::WidthOf(cboPurge) + 120);
  }
  // The purge-now option is as wide as the longer of its two captions, and
  // the picker and its button stand to its right.
  const QFontMetrics fm(optDelBackup->font());
  const int delWidth = screen::ToTwips(std::max(fm.horizontalAdvance(LoadResString(48021)),
                                                fm.horizontalAdvance(LoadResString(21319)))) + 360;
  if (delWidth > screen::WidthOf(optDelBackup)) {
    screen::Place(optDelBackup, 180, screen::TopOf(optDelBackup), delWidth, screen::HeightOf(optDelBackup));
    // With a delWidth of 3360 the picker starts at about 180 + 3360 + 60 = 3600. Its end plus the
    // gap is then 6915, short of 7980, so the button keeps its place; it moves only when the
    // picker would come closer than 120 twips.
    const int pickerLeft = screen::LeftOf(optDelBackup) + delWidth + 60;
    screen::SetLeft(DTPicker3, pickerLeft);
    screen::SetLeft(cmdDelBU, std::max(screen::LeftOf(cmdDelBU), pickerLeft + screen::WidthOf(DTPicker3) + 120));
  }

  cboPurge->clear();
  // The list offers 1 to 7 days, then whole weeks from 14 to 357, then 365.
  for (int d = 1; d <= 7; ++d) cboPurge->addItem(QString::number(d));
  for (int d = 14; d <= 357; d += 7) cboPurge->addItem(QString::number(d));
  cboPurge->addItem(QStringLiteral("365"));

  PopUpload();
  PopClear();
  PopDownload();
  forms::FillAfterBlank(cboRemoteSettings, UnattendedTemplate::List(), -1);
  cboRemoteSettings->setEditText(storage::State().RemoteSyncSettings);
  ShowUA(UnattendedTemplate::Current());

  // Index 6 is the entry "7", the fallback when the stored count is not in the list: 21 is found
  // and chosen, while 10 is not and leaves 7 showing.
  cboPurge->setCurrentIndex(6);
  const int days = cboPurge->findText(QString::number(storage::State().PurgeDays));
  if (days >= 0) cboPurge->setCurrentIndex(days);
  // Checking the option in code runs no click handler, so the day list is enabled or disabled here
  // by hand.
  if (storage::State().PurgeBackup) {
    optPurge->setChecked(true);
    cboPurge->setEnabled(true);
  } else {
    optNoPurge->setChecked(true);
    cboPurge->setEnabled(false);
  }
  // One of the two other options has just been checked, so the purge-now option is off and its
  // picker and button must be hidden.
  DTPicker3->hide();
  cmdDelBU->hide();
  chkDemoTemplates->setChecked(storage::State().UpdateDemoTemplates);
  // The demo folder's whole path, on as many lines as it takes while the
  // page has room below the box; else on one line shortened in the middle
  // (whole in the tool tip).
  const QString demo = DemoTemplatesFolder();
  chkDemoTemplates->setText(LoadResString(21305).arg(demo));
  chkDemoTemplates->setToolTip(QString());
  const QFontMetrics m(chkDemoTemplates->font());
  const bool wrapped = WrapDemoQuestion(demo);
  // The hint names the folder whole where the question does.
  const QFontMetrics hm = lblHelp->fontMetrics();
  const int hintRoom = forms::TextRoom(lblHelp);
  hints_->Add(chkDemoTemplates, LoadResString(21325).arg(
      wrapped ? forms::BreakablePath(demo, hm, hintRoom)
              : hm.elidedText(demo, Qt::ElideMiddle, hintRoom - hm.horizontalAdvance(QLatin1Char('x')))));
  if (!wrapped) {
    // Shortens the path until the question fits. Starting from a path of 500 pixels with the box
    // 80 too narrow, the next try allows 420; if 6 are still missing, 414. Room shrinks by at
    // least one pixel each round, so the loop ends at the latest at 0.
    for (int room = m.horizontalAdvance(demo); room > 0;) {
      const int over = chkDemoTemplates->sizeHint().width() - chkDemoTemplates->width();
      if (over <= 0) break;
      room = std::max(0, room - over);
      chkDemoTemplates->setText(LoadResString(21305).arg(m.elidedText(demo, Qt::ElideMiddle, room)));
      chkDemoTemplates->setToolTip(demo);
    }
  }

  for (ActivityFrame* f : {&frImport, &frExport, &frClearPC}) FillActivities(*f);

  // The first page is the default, for a request that names no mode.
  SSTab1->setCurrentIndex(0);
  const QString& mode = request_.OpenMode;
  const bool edit = request_.EditTemplateMode;
  // The first match wins. EditTemplateMode with RemoteSyncActive off opens the QuickButtons page
  // even if OpenMode is "UA"; with RemoteSyncActive on, it opens the unattended page unless
  // OpenMode is "QB".
  if (Same(mode, "QB") || (edit && !hotsync::State().RemoteSyncActive)) SSTab1->setCurrentIndex(2);
  else if (Same(mode, "UA") || (edit && hotsync::State().RemoteSyncActive)) SSTab1->setCurrentIndex(1);
  else if (Same(mode, "Backup")) SSTab1->setCurrentIndex(0);
  // Runs after the mode was looked at, so that a target from the quality check results overrides
  // the page chosen above.
  OpenFromQCResults();

  forms::ShowGraphic(imgForm, QStringLiteral("SetupPC32x32-16M.ico"));
  // Taken only now because OpenFromQCResults may have chosen another template.
  CurrentUATemplate = cboRemoteSettings->currentText();
  // The texts must be final here. The height is fitted second, since FitTexts may make the hint
  // box taller.
  FitTexts();
  FitHeightToControls();
  BringToFront(this);
}

// Returns true when the question is shown whole, on one line or on several with the box grown to
// match. Returns false when the page has no room for that, leaving the text and the designed
// heights for Form_Load to shorten the path. The caller must have set the one-line text first,
// because its size is measured here. Restoring the designed heights at the start keeps growth from
// adding up over repeated calls.
bool frmOptions::WrapDemoQuestion(const QString& demo) {
  // The box and the question at their designed heights, one line.
  screen::SetHeight(chkDemoTemplates, 255);
  screen::SetHeight(frUpdates, 735);
  if (chkDemoTemplates->sizeHint().width() <= chkDemoTemplates->width()) return true;
  // The style tells how much width is left beside the check mark; wrapping to the full width of
  // the box would make the lines too long.
  QStyleOptionButton option;
  option.initFrom(chkDemoTemplates);
  const int room =
      chkDemoTemplates->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, chkDemoTemplates).width();
  const QFontMetrics m(chkDemoTemplates->font());
  const QString lines =
      forms::WrapToLines(LoadResString(21305).arg(forms::BreakablePath(demo, m, room)), chkDemoTemplates->font(), room);
  // The designed height already holds the first line, so only the breaks count: three lines have
  // two breaks, which at a line spacing of 16 pixels adds 32.
  const int growth = int(lines.count(QLatin1Char('\n'))) * m.lineSpacing();
  // The page ends 300 twips of tabs below the tab control's top, and the
  // box keeps 120 twips from its end.
  const int pageEnd = SSTab1->height() - screen::ToPixels(300 + 120);
  // QRect's bottom() is the last row inside the rectangle, hence the + 1. A box at y 100 and 49
  // high ends at 149, and with a growth of 32 it fits if pageEnd is at least 181.
  if (frUpdates->geometry().bottom() + 1 + growth > pageEnd) return false;
  chkDemoTemplates->setText(lines);
  screen::SetHeight(chkDemoTemplates, 255 + screen::ToTwips(growth));
  screen::SetHeight(frUpdates, 735 + screen::ToTwips(growth));
  return true;
}

// The captions at the desktop's font: rows and label columns grow to their
// texts, the hint box to its longest hint, the window to the box.
void frmOptions::FitTexts() {
  const int margin = screen::ToPixels(120);
  const struct {
    QGroupBox* frame;
    QRadioButton *no, *select;
    QLabel* label;
    QComboBox* list;
    QPushButton* setup;
  } groups[] = {{frRemoteUpload, optNoUpload, optUploadSelect, lblULSettings, cboULSettings, cmdSUUpload},
                {frRemoteClear, optRemoteNoClear, optRemoteClearSelect, lblClearSettings, cboClearSettings, cmdSUClear},
                {frRemoteDownload, optNoDownload, optRemoteSelect, lblSettings, cboSettings, cmdSUDownload}};
  // Each row may reach to 120 twips before the right edge of its own frame.
  for (const auto& g : groups) forms::FlowRow({g.no, g.select, g.label, g.list, g.setup}, g.frame->width() - margin);
  forms::FlowRow({cboRemoteSettings, cmdDelete}, frSettings->width() - margin);
  // Every frame is fitted by itself, so the label columns of the three may differ in width.
  for (ActivityFrame* f : {&frImport, &frExport, &frClearPC})
    forms::GrowLabelColumn({f->lblAct, f->lblSS1, f->lblSS2}, {f->cboAct, f->cboSS1, f->cboSS2});
  // Needs the complete set of hints, including the one for chkDemoTemplates that Form_Load words
  // again to suit the label's width.
  forms::GrowHintToTexts(lblHelp, hints_->Hints(), {cmdOK, cmdCancel, cmdHelp, imgForm});
}

// Opens the window on the one template the quality check results point to and locks the choice of
// it, so that only its contents can be edited. Does nothing unless the request says it comes from
// there.
void frmOptions::OpenFromQCResults() {
  using namespace basCommon;
  if (!request_.FromQCResults) return;
  const QString& target = request_.QCViewTarget;
  const QString ending = target.right(3);
  // Expects a file name with a three-letter ending: "Daily.ipm" gives the ending "ipm" and the
  // name "Daily".
  const QString name = target.left(target.size() - 4);
  auto endsLike = [&](int patternId) { return ending.compare(LoadResString(patternId).right(3), Qt::CaseInsensitive) == 0; };
  // The two arrays run in parallel: the pattern at an index belongs to the frame at the same
  // index, so both must keep the same order.
  ActivityFrame* frames[] = {&frImport, &frExport, &frClearPC};
  const int patterns[] = {42005, 44005, 51005};
  for (int k = 0; k < 3; ++k) {
    if (!endsLike(patterns[k])) continue;
    SSTab1->setCurrentIndex(2);
    ActivityFrame& f = *frames[k];
    for (int i = 0; i < f.cboAct->count(); ++i) {
      if (f.cboAct->itemText(i).compare(name, Qt::CaseInsensitive) != 0) continue;
      f.cboAct->setCurrentIndex(i);
      ActivityLoad(f);
      f.cboAct->setEnabled(false);
      f.cboSS1->setFocus();
      break;
    }
    // The other two frames are disabled even when no entry matched the name.
    for (ActivityFrame* other : frames)
      if (other != &f) other->frame->setEnabled(false);
    return;
  }
  // An ending that fits no activity is tried as an unattended template; if that fails too, the
  // page Form_Load chose stays.
  if (!endsLike(21113)) return;
  SSTab1->setCurrentIndex(1);
  for (int i = 0; i < cboRemoteSettings->count(); ++i) {
    if (cboRemoteSettings->itemText(i).compare(name, Qt::CaseInsensitive) != 0) continue;
    cboRemoteSettings->setCurrentIndex(i);
    cboRemoteSettings_Click();
    cboRemoteSettings->setEnabled(false);
    break;
  }
}

// Ok and Cancel both end in Unload, so a window that opened this one and waits for it is released
// either way.
void frmOptions::Form_Unload(int&) { forms::EndChildWait(); }

void frmOptions::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

void frmOptions::cmdHelp_Click() { basCommon::ShowHelpTopic(HelpTopic()); }

// Each click puts the stored day count back in the list if the list has it, replacing a count
// picked since.
void frmOptions::optPurge_Click() {
  Trace("optPurge_Click");
  if (!optPurge->isChecked()) return;
  cboPurge->setEnabled(true);
  if (storage::State().PurgeDays > 0) {
    const int i = cboPurge->findText(QString::number(storage::State().PurgeDays));
    if (i >= 0) cboPurge->setCurrentIndex(i);
  }
  // The purge-now option has just lost its check mark, so this call takes its other branch and
  // hides the picker and button.
  optDelBackup_Click();
}

void frmOptions::optNoPurge_Click() {
  Trace("optNoPurge_Click");
  if (!optNoPurge->isChecked()) return;
  cboPurge->setEnabled(false);
  optDelBackup_Click();
}

// Serves both directions: its own click shows the picker and button, and the other two options
// call it to hide them and restore the caption. Each click on the option sets the picker back to
// the present moment.
void frmOptions::optDelBackup_Click() {
  Trace("optDelBackup_Click");
  if (optDelBackup->isChecked()) {
    optDelBackup->setText(LoadResString(48021));
    DTPicker3->setDateTime(basCommon::Now());
    DTPicker3->show();
    cmdDelBU->show();
  } else {
    optDelBackup->setText(LoadResString(21319));
    DTPicker3->hide();
    cmdDelBU->hide();
  }
}

// Deletes backups at once, after a Yes. Cancelling the window afterwards does not bring them back,
// and the stored purge settings are not changed here.
void frmOptions::cmdDelBU_Click() {
  Trace("cmdDelBU_Click");
  const QDateTime cutOff = DTPicker3->dateTime();
  const QString question = LoadResString(48024) + QLatin1Char(' ') +
                           QLocale().toString(cutOff.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                           LoadResString(48025);
  if (basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbExclamation) != vbmsg::vbYes) return;
  // Backups are compared by the moment they were made (their Backup.txt, or
  // their stamp in its latest decade), never by the one-digit-year stamps.
  const basCommon::BackupPurge purge = basCommon::PurgeBackupTables(cutOff, true);
  // One message appears for each backup that could not be deleted, before the closing count.
  for (int i = 0; i < purge.undeleted; ++i)
    basCommon::ShowMessage(basCommon::PurgeRefusedMessage(), basCommon::MsgIcon::Information, LoadResString(101));
  // What a waiting merge kept is told with the count, so that a count of 0
  // is never the whole story.
  const QString kept = basCommon::PurgeKeptMessage(purge);
  basCommon::ShowMessage(LoadResString(48026) + QLatin1Char(' ') + QString::number(purge.deleted) + QLatin1Char(' ') +
                             LoadResString(48027) + (kept.isEmpty() ? QString() : QStringLiteral("\r\n") + kept),
                         basCommon::MsgIcon::Information, LoadResString(101));
}

// Works in phases that must keep their order: check the choices, read the controls, write the
// activity files, write the unattended template, then store the settings. Every failure returns
// with the window still open and the focus on the control concerned.
void frmOptions::cmdOK_Click() {
  using namespace basCommon;
  Trace("cmdOK_Click");
  struct Check {
    QRadioButton* option;
    QComboBox* list;
    int message;
  } checks[] = {{optRemoteSelect, cboSettings, 21027},
                {optUploadSelect, cboULSettings, 21152},
                {optRemoteClearSelect, cboClearSettings, 21180}};
  for (const Check& c : checks) {
    // Only a chosen option with an empty list stops the Ok. With optUploadSelect on and
    // cboULSettings blank, string 21152 is shown and the unattended page opens on that list.
    if (!c.option->isChecked() || !c.list->currentText().isEmpty()) continue;
    ShowMessage(LoadResString(c.message), MsgIcon::Exclamation, LoadResString(101));
    SSTab1->setCurrentIndex(1);
    c.list->setFocus();
    return;
  }

  // Settings reach memory and the settings file only once every template
  // file of this OK has been written: a refusal leaves both as they were.
  const UnattendedTemplate::Settings ua = ShownUA();
  const QString syncSettings = cboRemoteSettings->currentText();
  // With optNoPurge or optDelBackup chosen, purge is false and the stored day count is passed on
  // unchanged.
  const bool purge = optPurge->isChecked();
  const qint16 days = optPurge->isChecked() ? qint16(cboPurge->currentText().toInt()) : storage::State().PurgeDays;

  // A frame with no activity name is skipped. The files are written one after another, so when the
  // second fails the first is already on disk; pressing Ok again simply writes it anew.
  for (ActivityFrame* f : {&frImport, &frExport, &frClearPC}) {
    const QString name = f->cboAct->currentText();
    if (name.isEmpty()) continue;
    if (!ActivityTemplate::Write(f->kind, name, f->cboSS1->currentText(), f->cboSS2->currentText())) {
      ShowMessage(LoadResString(41027), MsgIcon::Exclamation, LoadResString(101));
      SSTab1->setCurrentIndex(2);
      f->cboAct->setFocus();
      // The name is selected so that typing replaces it; lineEdit() is null for a combo box that
      // cannot be edited.
      if (f->cboAct->lineEdit()) f->cboAct->lineEdit()->selectAll();
      return;
    }
  }

  // Without a template name no file is written, yet the settings shown still take effect below.
  CurrentUATemplate = syncSettings;
  if (!CurrentUATemplate.isEmpty() && !UnattendedTemplate::Write(CurrentUATemplate, ua)) {
    ShowMessage(LoadResString(21330), MsgIcon::Exclamation, LoadResString(101));
    SSTab1->setCurrentIndex(1);
    cboRemoteSettings->setFocus();
    if (cboRemoteSettings->lineEdit()) cboRemoteSettings->lineEdit()->selectAll();
    return;
  }

  UnattendedTemplate::Apply(ua);
  storage::NameUnattendedTemplate(syncSettings);
  storage::ChooseBackupPurge(purge, days);
  storage::ChooseDemoTemplateUpdate(chkDemoTemplates->isChecked());
  // Must follow the calls above, which set the values to be saved; the settings are then read back
  // from the file.
  UpdateIniFile();
  GetIniFile();
  cmdCancel_Click();
}
