#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include "Pointer.h"
#include "Waits.h"
#include "QBFixture.h"
#include "TextFit.h"
#include "forms/ElidingComboBox.h"
#include "forms/ExportRequest.h"
#include "forms/FormsState.h"
#include "forms/ImportRequest.h"
#include "forms/TemplateRequest.h"
#include "hotsync/HotSyncState.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmOptions.h"
#include "runtime/MergeJournal.h"
#include "storage/Backup.h"
#include "storage/IniFile.h"
#include "storage/StorageState.h"

namespace at = ActivityTemplate;
using namespace basCommon;

namespace {

// Stands for a template window opened in editing mode: notes the flags it
// saw and closes itself at once, after making a template when told.
class TemplateWindow : public Form {
 public:
  explicit TemplateWindow(const QString& name) : Form(name) {}
  // Static because the windows are made by the registered factory during a click, so a test never
  // holds a pointer to one. Entries look like "frmExport1 -1 0": the name, then the edit and the
  // PC mode flags, with -1 for set.
  static inline QStringList seen;
  static inline std::function<void()> whileOpen;

 protected:
  void Form_Load() override {
    qint16 edit = 0, pcMode = 0;
    // The request is filed under the window's name. It is tried as each of the three request
    // types, and a flag whose type does not match keeps its 0; just the TemplateRequest carries a
    // PC mode.
    const forms::ErasedRequest request = forms::TakeErasedRequest(Name());
    if (const auto* r = request.As<forms::TemplateRequest>()) {
      edit = r->EditTemplateMode ? -1 : 0;
      pcMode = r->SelectPCMode ? -1 : 0;
    }
    if (const auto* r = request.As<forms::ExportRequest>()) edit = r->EditTemplateMode ? -1 : 0;
    if (const auto* r = request.As<forms::ImportRequest>()) edit = r->EditTemplateMode ? -1 : 0;
    seen << QStringLiteral("%1 %2 %3").arg(Name()).arg(edit).arg(pcMode);
    // A zero timer fires when control is back in the event loop, so the window finishes loading
    // before it unloads itself.
    QTimer::singleShot(0, this, [this] {
      if (whileOpen) whileOpen();
      Unload();
    });
  }
  // Releases the opener waiting for this window. Without it the click that opened the window would
  // not get on to refilling its lists.
  void Form_Unload(int&) override { forms::EndChildWait(); }
};

class PCSetup : public QBTest {
 protected:
  void SetUp() override {
    QBTest::SetUp();
    RegisterQuickButtonWindows();
    for (const char* n : {"frmImport1", "frmExport1", "frmTableSelectPC", "frmUploadSelect", "frmTableSelectDL",
                          "frmTableSelectCL"}) {
      const QString name = QLatin1String(n);
      // The name is captured by value because the factory runs long after this loop has ended.
      forms::Register(name, [name] { return new TemplateWindow(name); });
    }
    // The list is static, so entries from an earlier test in the same process would otherwise
    // still be in it.
    TemplateWindow::seen.clear();
    // Writes the settings file now, so that tests comparing it before and after a refused OK have
    // real content to compare.
    UpdateIniFile();
  }
  void TearDown() override {
    // Windows go first, while the folders and state of the fixture still exist; several tests end
    // with frmOptions open.
    forms::UnloadAllExcept({});
    TemplateWindow::whileOpen = {};
    QBTest::TearDown();
  }
  // Loads and shows the window but may return null, which is why many tests assert on the result.
  // The default request opens the first tab.
  frmOptions* Open(const forms::OptionsRequest& request = {}) {
    frmOptions* f = forms::Load<frmOptions>(request);
    if (f) f->Show();
    return f;
  }
  static void Pick(QComboBox* box, const QString& text) {
    // MatchFixedString ignores case. A text that is not in the list gives -1, which clears the
    // choice without failing here, so a misspelt entry shows up only in later checks.
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
  }
  static void Type(QComboBox* box, const QString& text) {
    // The index must be cleared first: setCurrentIndex(-1) empties the edit field, so the other
    // way round the typed text would be lost.
    box->setCurrentIndex(-1);
    box->setEditText(text);
  }
  QByteArray Ini() const { return ReadAll(storage::Folders().IniFilePath); }
  QByteArray Uhs(const char* name) const {
    return ReadAll(storage::Folders().UnattendedHotsyncPath + QLatin1String(name) + ".uhs");
  }
  // One template for each group of an unattended sync. The lists show them without the suffix, so
  // tests pick "Std" for the download, "Wipe" for the clearing and "Orders" for the upload.
  void Templates() {
    Write(storage::Folders().DownloadTemplatePath + QStringLiteral("Std.dst"), "x\r\n");
    Write(storage::Folders().DownloadTemplatePath + QStringLiteral("Wipe.dct"), "x\r\n");
    Write(storage::Folders().UploadTemplatePath + QStringLiteral("Orders.ust"), "x\r\n");
  }
};

// Start-up refreshes the demonstration templates for any value but 0, as
// the settings file writes True for it: the box shows the same reading.
TEST_F(PCSetup, TheDemoTemplatesBoxReadsTheFlagAsStartUpDoes) {
  for (const qint16 flag : {qint16(0), qint16(-1), qint16(1)}) {
    storage::State().UpdateDemoTemplates = flag;
    frmOptions* f = Open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chkDemoTemplates->isChecked(), flag != 0) << flag;
    f->cmdCancel->click();
  }
  storage::State().UpdateDemoTemplates = false;
}

// The box names the data set's own demo templates folder: whole on one
// line when it fits, whole on more lines (the box growing) while the page
// has room for them, else shortened in the middle (whole in its tool tip).
// The hint names it whole too.
TEST_F(PCSetup, TheDemoTemplatesBoxNamesTheRealFolder) {
  const QString app = storage::Folders().AppPath;
  const struct {
    QString app;
    int lines;  // 0: shortened
  } cases[] = {{QStringLiteral("/srv/kem/"), 1},
               {app + QString(60, QLatin1Char('x')) + "/", 2},
               {app + "Branch office/Sales/Handheld data/Plovix program files/Version seven/", 2},
               {app + QString(150, QLatin1Char('x')) + "/", 3},
               {app + QString(4000, QLatin1Char('x')) + "/", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app.size());
    const storage::FolderPaths kept = storage::Folders();
    storage::FolderPaths moved = kept;
    moved.AppPath = c.app;
    // The other folder is in force only while the window loads and is put back before the first
    // assertion, so a failing case cannot leave it behind for the rest of the test.
    storage::ReplaceFolders(moved);
    frmOptions* f = Open();
    storage::ReplaceFolders(kept);
    ASSERT_TRUE(f);
    const QString whole = QDir::cleanPath(c.app + "Templates/Demo");
    const QString text = f->chkDemoTemplates->text();
    EXPECT_EQ(CutTexts(f), QStringList{});
    EXPECT_EQ(LayoutFaultsOnEveryPage(f), QStringList{});
    if (c.lines > 0) {
      // Broken at a blank, a line loses the blank.
      EXPECT_EQ(QString(text).remove('\n').remove(' '),
                QString("Update templates to the folder " + whole + "?").remove(' '));
      // The count is a lower bound, since fonts and scale may break the text into more lines than
      // the table says.
      EXPECT_GE(text.count('\n') + 1, c.lines) << text.toStdString();
      EXPECT_TRUE(f->chkDemoTemplates->toolTip().isEmpty());
    } else {
      EXPECT_FALSE(text.contains('\n'));
      EXPECT_TRUE(text.startsWith("Update templates to the folder /") && text.endsWith("/Demo?"))
          << text.toStdString();
      // U+2026 is the ellipsis that marks the shortened middle; the start of the path and its last
      // folder stay readable.
      EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
      EXPECT_EQ(f->chkDemoTemplates->toolTip(), whole);
      EXPECT_LE(f->chkDemoTemplates->sizeHint().width(), f->chkDemoTemplates->width()) << text.toStdString();
    }
    // The hint names it as the box does, and fits its own box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_TRUE(pointer::MoveOnto(f, f->chkDemoTemplates));
    // The hint may hold zero-width spaces, which let a long path break without showing a blank.
    // They are taken out before the path is looked for.
    const QString hint = f->lblHelp->text().remove(QChar(0x200B));
    // A path the box shows whole is also whole in the hint, and one shortened in the box is not
    // whole in the hint either.
    EXPECT_EQ(hint.contains(whole), c.lines > 0) << hint.toStdString();
    EXPECT_LE(f->lblHelp->heightForWidth(f->lblHelp->width()), f->lblHelp->height());
    f->cmdCancel->click();
  }
}

// The page, the hint box and the buttons stand as far from the window's
// right edge as from its left.
TEST_F(PCSetup, TheWindowsContentsHaveTheSameMarginAtBothSides) {
  frmOptions* f = Open();
  ASSERT_TRUE(f);
  for (QWidget* w : std::initializer_list<QWidget*>{f->SSTab1, f->lblHelp, f->cmdHelp}) {
    SCOPED_TRACE(w->objectName().toStdString());
    // QRect::right() is the last pixel inside, hence the + 1: a box at x 10 that is 100 wide has
    // right() 109 and ends at 110. The left margin is taken from the tab control.
    EXPECT_EQ(f->width() - (w->geometry().right() + 1), f->SSTab1->x());
  }
  f->cmdCancel->click();
}

TEST_F(PCSetup, OpensOnTheTabItsOpenerAsksFor) {
  // The mode's name is compared without regard to case, and an unknown one such as "Backup" gives
  // the first tab. Editing mode outranks the name: "UA" alone opens tab 1, but with editing it
  // opens tab 2. Editing while a remote sync is active leads to tab 1 instead.
  struct Case {
    const char* openMode;
    qint16 edit;
    qint16 remote;
    int tab;
  } cases[] = {{"", 0, 0, 0},    {"qb", 0, 0, 2},   {"UA", -1, 0, 2}, {"ua", 0, 0, 1},
               {"", -1, -1, 1}, {"", -1, 0, 2},    {"Backup", 0, 0, 0}};
  for (const Case& c : cases) {
    forms::OptionsRequest request;
    request.OpenMode = QLatin1String(c.openMode);
    request.EditTemplateMode = c.edit == -1;
    hotsync::State().RemoteSyncActive = c.remote == -1;
    frmOptions* f = Open(request);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->SSTab1->currentIndex(), c.tab) << c.openMode << " " << c.edit << " " << c.remote;
    f->cmdCancel->click();
  }
  hotsync::State().RemoteSyncActive = false;
}

TEST_F(PCSetup, PurgeDaysOutsideTheListShowSevenAndOKStoresTheAutomaticPurge) {
  storage::State().PurgeBackup = false;
  // 10 is not an entry of the list, so the window falls back to 7. OK then stores the 7 that was
  // shown and not the 10 it started from.
  storage::State().PurgeDays = 10;
  frmOptions* f = Open();
  EXPECT_EQ(f->cboPurge->count(), 58);
  EXPECT_EQ(f->cboPurge->currentText(), QStringLiteral("7"));
  EXPECT_TRUE(f->optNoPurge->isChecked());
  // The days can be changed only while the automatic purge is chosen.
  EXPECT_FALSE(f->cboPurge->isEnabled());
  f->optPurge->click();
  EXPECT_TRUE(f->cboPurge->isEnabled());
  f->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmOptions")));
  EXPECT_TRUE(storage::State().PurgeBackup);
  EXPECT_EQ(storage::State().PurgeDays, 7);
  EXPECT_TRUE(Ini().contains("PurgeBackup=True\r\nPurgeDays=7\r\n"));
}

TEST_F(PCSetup, PurgeNowShowsThePickerAndSwitchesTheAutomaticPurgeOff) {
  storage::State().PurgeBackup = true;
  storage::State().PurgeDays = 14;
  frmOptions* f = Open();
  EXPECT_EQ(f->cboPurge->currentText(), QStringLiteral("14"));
  // This choice is never confirmed by OK. Leaving the option and coming back fills the list from
  // the stored 14 again, so the 21 is gone.
  Pick(f->cboPurge, QStringLiteral("21"));
  f->optNoPurge->click();
  f->optPurge->click();
  EXPECT_EQ(f->cboPurge->currentText(), QStringLiteral("14"));  // the setting, not the entry chosen before
  EXPECT_FALSE(f->cmdDelBU->isVisible());
  // Choosing the immediate purge brings up the date picker and its button and gives the option a
  // longer caption; choosing another option undoes this.
  f->optDelBackup->click();
  EXPECT_TRUE(f->cmdDelBU->isVisible());
  EXPECT_TRUE(f->DTPicker3->isVisible());
  EXPECT_EQ(f->optDelBackup->text(), LoadResString(48021));
  // The longer caption shows whole, clear of the picker beside it.
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");
  EXPECT_EQ(LayoutFaultsOnEveryPage(f).join("; ").toStdString(), "");
  f->optNoPurge->click();
  EXPECT_FALSE(f->cmdDelBU->isVisible());
  EXPECT_EQ(f->optDelBackup->text(), QStringLiteral("Purge Backup Tables now"));
  f->optDelBackup->click();
  // OK with the immediate purge chosen turns the automatic one off but keeps its 14 days for when
  // it is chosen again.
  f->cmdOK->click();
  EXPECT_FALSE(storage::State().PurgeBackup);
  EXPECT_EQ(storage::State().PurgeDays, 14);
  EXPECT_TRUE(Ini().contains("PurgeBackup=False\r\nPurgeDays=14\r\n"));
}

TEST_F(PCSetup, PurgeNowDeletesTheBackupsMadeBeforeTheChosenMoment) {
  const QDateTime cut(QDate(2003, 8, 5), QTime(14, 30, 5));
  // Makes a backup as the program stores it: a folder named by its time stamp, holding five tables
  // and Backup.txt, so six files. The extra note.txt is a file the purge does not know.
  auto backup = [&](const QDateTime& t, bool extra = false) {
    const QString folder = storage::Folders().BackupPath + BackupStamp(t) + QLatin1Char('/');
    QDir().mkpath(folder);
    for (const char* table : {"KEMORHDR.DBF", "KEMORLIN.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMAUDHH.DBF"})
      Write(folder + QLatin1String(table), "t");
    Write(folder + QStringLiteral("Backup.txt"), ("CLEAR\r\n" + BackupTimeText(t) + "\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n").toLatin1());
    if (extra) Write(folder + QStringLiteral("note.txt"), "n");
    return BackupStamp(t);
  };
  // Three cases round the chosen moment: one second before it, exactly on it, and a day before
  // with a foreign file inside.
  const QString older = backup(cut.addSecs(-1));
  const QString same = backup(cut);
  const QString withFile = backup(cut.addDays(-1), true);
  // The stamp is the last digit of the year and then two digits each for month, day, hour, minute
  // and second: 3 08 05 14 30 04 is 5 August 2003, 14:30:04.
  ASSERT_EQ(older, QStringLiteral("30805143004"));
  // A folder whose name is no stamp has no time to compare, so the purge has to leave it alone.
  QDir().mkpath(storage::Folders().BackupPath + QStringLiteral("notastamp"));
  frmOptions* f = Open();
  f->optDelBackup->click();
  f->DTPicker3->setDateTime(cut);
  // The fixture gives this answer to the question that follows. With No nothing may be deleted;
  // the same click is then repeated with Yes.
  answer = vbmsg::vbNo;
  f->cmdDelBU->click();
  EXPECT_TRUE(QDir(storage::Folders().BackupPath + older).exists());
  answer = vbmsg::vbYes;
  f->cmdDelBU->click();
  EXPECT_FALSE(QDir(storage::Folders().BackupPath + older).exists());
  // A backup made exactly at the chosen moment stays, with its six files, because the purge takes
  // earlier ones only.
  EXPECT_EQ(QDir(storage::Folders().BackupPath + same).entryList(QDir::Files).size(), 6);
  // The tables and Backup.txt are gone, but the foreign file stays and keeps its folder in being.
  EXPECT_EQ(QDir(storage::Folders().BackupPath + withFile).entryList(QDir::Files),
            QStringList{QStringLiteral("note.txt")});
  EXPECT_TRUE(QDir(storage::Folders().BackupPath + QStringLiteral("notastamp")).exists());
  // Two backups of five tables each make 10; Backup.txt is deleted too but is not counted as a
  // table.
  EXPECT_EQ(Prompts().last(), QStringLiteral("A total of 10 backup tables were deleted!"));
  EXPECT_TRUE(Prompts()[Prompts().size() - 2].startsWith(LoadResString(48024)));
  EXPECT_TRUE(f->optDelBackup->isChecked());
}

// While a merge waits, the Purge keeps the backup its count names (every
// backup where its record names none), and the box that counts the
// deleted tables says which backups it kept and why; a backup made after
// the chosen moment was never the purge's, so it is not named. Where many
// are kept the box names the first and the last, and how many lie between.
TEST_F(PCSetup, ThePurgeWhileAMergeWaitsSaysWhichBackupsItKeptAndWhy) {
  const QDateTime cut(QDate(2003, 8, 5), QTime(14, 30, 5));
  // Two backups lie before the chosen moment and one a minute after it. Only the first two can be
  // purged or reported as kept.
  const QDateTime named = cut.addDays(-3), other = cut.addDays(-5), young = cut.addSecs(60);
  auto backup = [](const QDateTime& t) {
    const QString folder = storage::Folders().BackupPath + BackupStamp(t) + QLatin1Char('/');
    QDir().mkpath(folder);
    for (const char* table : {"KEMORHDR.DBF", "KEMORLIN.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMAUDHH.DBF"})
      Write(folder + QLatin1String(table), "t");
    Write(folder + QStringLiteral("Backup.txt"),
          ("UPLOAD-ADD\r\n" + BackupTimeText(t) + "\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n").toLatin1());
    return folder;
  };
  // How the box describes a backup: its time, the kind of action from the first line of
  // Backup.txt, and its folder.
  auto shown = [](const QDateTime& t) { return BackupTimeText(t) + " (UPLOAD-ADD), Backup/" + BackupStamp(t); };
  const struct {
    const char* name;
    bool countNamesTheBackup;
    int says;
    int deleted;
    int moreOlder;  // backups made before both
  } cases[] = {
      {"its count names the backup", true, 48029, 5, 0},
      {"its record names none", false, 48030, 0, 0},
      {"its record names none, many kept", false, 48030, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QDateTime& t : {named, other, young}) backup(t);
    for (int i = 1; i <= c.moreOlder; ++i) backup(other.addDays(-i));
    mergejournal::Record record;
    // Two append steps make a record of a merge not yet finished. Whether it also holds a count
    // decides which backups must stay.
    record.entries = {{mergejournal::Step::Append, QStringLiteral("KEMORHDR.DBF"), {}, {}},
                      {mergejournal::Step::Append, QStringLiteral("KEMORLIN.DBF"), {}, {}}};
    if (c.countNamesTheBackup) {
      mergejournal::Count count;
      count.user = QStringLiteral("Sales 101");
      // The count refers to its backup by time alone, so this has to be the same moment as the
      // folder's stamp.
      count.backupTime = named.toString(Qt::ISODateWithMs);
      record.counts << count;
    }
    // The waiting merge is known by this file in the table folder. Each round overwrites it with
    // its own record.
    Write(storage::Folders().DBFPath + QStringLiteral("KEMMERGE.PND"), mergejournal::Text(record));
    frmOptions* f = Open();
    f->optDelBackup->click();
    f->DTPicker3->setDateTime(cut);
    answer = vbmsg::vbYes;
    f->cmdDelBU->click();
    const QString box = Prompts().last();
    const QStringList lines = box.split(QStringLiteral("\r\n"));
    // With the count naming one backup, the other is deleted and gives 5 tables. With no count
    // both stay and the number is 0.
    EXPECT_EQ(lines.first(), QStringLiteral("A total of %1 backup tables were deleted!").arg(c.deleted));
    // Only the message text before its first placeholder is compared, as the rest is filled in
    // when it is shown.
    EXPECT_TRUE(box.contains(LoadResString(c.says).section(QLatin1Char('%'), 0, 0))) << box.toStdString();
    EXPECT_TRUE(box.contains(shown(named))) << box.toStdString();
    // The second backup is listed in the middle case only: in the first it was deleted, and in the
    // last it falls among those the box merely counts.
    EXPECT_EQ(box.contains(shown(other)), !c.countNamesTheBackup && !c.moreOlder) << box.toStdString();
    if (c.moreOlder) {
      // Twelve kept: the oldest six, how many follow, and the newest.
      EXPECT_TRUE(box.contains(shown(other.addDays(-10)))) << box.toStdString();
      // The ten older backups and these two make twelve. The six oldest are listed, the next five,
      // up to and including the second backup, are counted, and the newest closes the list: 6 + 5
      // + 1.
      EXPECT_TRUE(box.contains("... and 5 more made between these\r\n" + shown(named))) << box.toStdString();
      EXPECT_LE(lines.size(), 12) << box.toStdString();
    }
    EXPECT_FALSE(box.contains(BackupStamp(young))) << box.toStdString();
    EXPECT_TRUE(QFile::exists(storage::Folders().BackupPath + BackupStamp(named) + QStringLiteral("/KEMORHDR.DBF")));
    EXPECT_EQ(QFile::exists(storage::Folders().BackupPath + BackupStamp(other)), !c.countNamesTheBackup);
    f->Unload();
    // Empties the backup folder for the next round, whose backups have the same stamps; creating
    // them makes the folder again.
    QDir(storage::Folders().BackupPath).removeRecursively();
  }
}

TEST_F(PCSetup, ATypedUnattendedTemplateIsWrittenAndBecomesTheSetting) {
  Templates();
  frmOptions* f = Open();
  // No file of this name exists yet; OK creates it from the options shown.
  Type(f->cboRemoteSettings, QStringLiteral("Nightly"));
  f->optRemoteSelect->click();
  Pick(f->cboSettings, QStringLiteral("Std"));
  f->cmdOK->click();
  // The file has six lines in a fixed order, and a group that is not chosen is written too, as
  // False with an empty template.
  EXPECT_EQ(Uhs("Nightly"), QByteArray("Download=True\r\nDownloadTemplate=Std\r\nUpload=False\r\nUploadTemplate=\r\n"
                                       "Clear=False\r\nClearTemplate=\r\n"));
  EXPECT_TRUE(Ini().contains("RemoteSyncSettings=Nightly\r\nRemoteSelect=True\r\nRemoteSelSettings=Std\r\n"));
}

// A template's name longer than its list shows: whole, or cut with a mark
// and whole in the list's tool tip, never cut at the arrow (at either
// scale, CMakeLists.txt).
TEST_F(PCSetup, ATemplatesLongNameIsWholeOrMarkedAsCutAndWholeInItsToolTip) {
  const QString name = QStringLiteral("Orders+Totals");
  Write(storage::Folders().UploadTemplatePath + name + ".ust", "x\r\n");
  Write(storage::Folders().DownloadTemplatePath + name + ".dct", "x\r\n");
  Write(storage::Folders().DownloadTemplatePath + name + ".dst", "x\r\n");
  forms::OptionsRequest request;
  request.OpenMode = QStringLiteral("UA");
  frmOptions* f = Open(request);
  ASSERT_TRUE(f);
  // Chooses the option of each group first, because a group's list is disabled while its template
  // is not wanted.
  for (QRadioButton* on : {f->optUploadSelect, f->optRemoteClearSelect, f->optRemoteSelect}) on->click();
  for (QComboBox* list : {f->cboULSettings, f->cboClearSettings, f->cboSettings}) {
    SCOPED_TRACE(list->objectName().toStdString());
    Pick(list, name);
    ASSERT_EQ(list->currentText(), name);
    const auto* eliding = dynamic_cast<const forms::ElidingComboBox*>(list);
    ASSERT_TRUE(eliding);
    // Whether the name fits depends on font and scale, so both outcomes are accepted; the mark and
    // the tool tip are required only where it was cut.
    if (eliding->ShownText() == name) continue;
    EXPECT_TRUE(eliding->ShownText().endsWith(QChar(0x2026))) << eliding->ShownText().toStdString();
    EXPECT_EQ(list->toolTip(), name);
  }
  EXPECT_EQ(CutTextsOnEveryPage(f).join(", ").toStdString(), "");
}

// Escape in a list box closes what is open there: its list, or what was
// typed in it since the operator came to it. The choices made on every tab
// stay; only an Escape with nothing open is the window's Cancel.
TEST_F(PCSetup, EscapeInAListClosesTheListOrTakesBackTheTypingAndKeepsTheWindow) {
  Templates();
  forms::OptionsRequest request;
  request.OpenMode = QStringLiteral("UA");
  frmOptions* f = Open(request);
  ASSERT_TRUE(f);
  f->activateWindow();
  // Key presses reach the boxes as an operator's would only once the window really has the focus,
  // which the platform may grant with a delay.
  ASSERT_TRUE(testwait::Until([&] { return QGuiApplication::focusWindow() == f->windowHandle(); }));
  f->optRemoteSelect->click();
  Pick(f->cboSettings, QStringLiteral("Std"));
  // The download choice was made on tab 1 before the loop. Checking it after every Escape shows
  // that the key neither closed the window nor reset another box.
  const auto chosenStays = [&] {
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmOptions")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->cboSettings->currentText(), QStringLiteral("Std"));
  };
  for (QComboBox* box : {f->cboRemoteSettings, f->frImport.cboAct}) {
    SCOPED_TRACE(box->objectName().toStdString());
    f->SSTab1->setCurrentIndex(box == f->cboRemoteSettings ? 1 : 2);
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // The focus may be reported on the box or on the edit field inside it, so either is accepted
    // and the keys go to whichever has it.
    QWidget* typedIn = f->focusWidget();
    ASSERT_TRUE(typedIn == box || typedIn == box->lineEdit()) << (typedIn ? typedIn->metaObject()->className() : "none");
    const QString before = box->currentText();
    box->showPopup();
    ASSERT_TRUE(testwait::Until([&] { return box->view()->isVisible(); }));
    // The first Escape goes to the open list and must close just that, leaving the window up.
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_FALSE(box->view()->isVisible());
    chosenStays();
    QTest::keyClicks(typedIn, "Nightly");
    // Makes sure the typing arrived; otherwise the next check would pass without anything having
    // been taken back.
    ASSERT_NE(box->currentText(), before);
    QTest::keyClick(typedIn, Qt::Key_Escape);
    EXPECT_EQ(box->currentText(), before);
    chosenStays();
  }
  // Now neither a list nor typed text is pending, so the same key cancels the window.
  QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmOptions")));
}

TEST_F(PCSetup, AChosenGroupWithoutTemplateStopsOKWithNothingWritten) {
  Templates();
  const QByteArray before = Ini();
  struct Case {
    // A pointer to member, because every round opens a new window and the button has to be looked
    // up in that one.
    QRadioButton* frmOptions::*option;
    int message;
  } cases[] = {{&frmOptions::optRemoteSelect, 21027},
               {&frmOptions::optUploadSelect, 21152},
               {&frmOptions::optRemoteClearSelect, 21180}};
  for (const Case& c : cases) {
    frmOptions* f = Open();
    Type(f->cboRemoteSettings, QStringLiteral("Nightly"));
    (f->*c.option)->click();
    f->cmdOK->click();
    // Each group has its own message, and the window turns to tab 1, where the missing template
    // can be chosen.
    EXPECT_EQ(Prompts().last(), LoadResString(c.message));
    EXPECT_EQ(f->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmOptions")));
    f->cmdCancel->click();
  }
  // The typed name was valid, so the missing template alone has to keep the file from being
  // written.
  EXPECT_FALSE(QFile::exists(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Nightly.uhs")));
  EXPECT_EQ(Ini(), before);
}

TEST_F(PCSetup, SwitchingTemplatesWritesTheOneShownAndCancelKeepsTheOther) {
  Templates();
  // This file lacks the upload and clear lines. It is loaded on opening because the setting names
  // it, and its missing groups count as not chosen.
  Write(storage::Folders().UnattendedHotsyncPath + QStringLiteral("A.uhs"), "Download=False\r\nDownloadTemplate=\r\n");
  // Another order, other case, an extra line, a digit for true.
  const QByteArray b = "clear=1\r\nnote\r\ncleartemplate=WIPE\r\nUpload=false\r\nUploadTemplate=Orders \r\n";
  Write(storage::Folders().UnattendedHotsyncPath + QStringLiteral("B.uhs"), b);
  storage::State().RemoteSyncSettings = QStringLiteral("A");
  frmOptions* f = Open();
  EXPECT_EQ(f->CurrentUATemplate, QStringLiteral("A"));
  f->optUploadSelect->click();
  Pick(f->cboULSettings, QStringLiteral("Orders"));
  Pick(f->cboRemoteSettings, QStringLiteral("B"));
  // Setting the index in code sends no activated signal, so the handler an operator's choice would
  // reach is called directly.
  f->cboRemoteSettings_Click();
  // Moving to B saves the screen's state under A first, now with all six lines.
  EXPECT_EQ(Uhs("A"), QByteArray("Download=False\r\nDownloadTemplate=\r\nUpload=True\r\nUploadTemplate=Orders\r\n"
                                 "Clear=False\r\nClearTemplate=\r\n"));
  // From B, "clear=1" counts as true and "WIPE" finds Wipe, so key names and template names ignore
  // case. The order of the lines does not matter, and "note" is skipped.
  EXPECT_TRUE(f->optRemoteClearSelect->isChecked());
  EXPECT_EQ(f->cboClearSettings->currentText(), QStringLiteral("Wipe"));
  EXPECT_TRUE(f->cboClearSettings->isEnabled());
  EXPECT_TRUE(f->optNoUpload->isChecked());
  EXPECT_EQ(f->cboULSettings->currentText(), QString());  // "Orders " matches no template
  EXPECT_FALSE(f->cboULSettings->isEnabled());
  f->cmdCancel->click();
  // B was only shown, so after Cancel it is still byte for byte as it was, extra line included.
  EXPECT_EQ(Uhs("B"), b);
}

TEST_F(PCSetup, ABadSwitchValueShowsWhatCameBeforeIt) {
  Templates();
  // Reading stops at "Maybe", which is neither true nor false. The download lines above it take
  // effect, while "Clear=True" below it is never reached, and no message appears.
  Write(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Bad.uhs"),
        "Download=True\r\nDownloadTemplate=Std\r\nUpload=Maybe\r\nClear=True\r\n");
  frmOptions* f = Open();
  Pick(f->cboRemoteSettings, QStringLiteral("Bad"));
  f->cboRemoteSettings_Click();
  EXPECT_TRUE(f->optRemoteSelect->isChecked());
  EXPECT_EQ(f->cboSettings->currentText(), QStringLiteral("Std"));
  EXPECT_TRUE(f->optRemoteNoClear->isChecked());
  EXPECT_TRUE(Prompts().isEmpty());
}

TEST_F(PCSetup, DeletingTheCurrentTemplateLeavesNothingToWriteItBack) {
  Write(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Old.uhs"), "Download=False\r\n");
  storage::State().RemoteSyncSettings = QStringLiteral("Old");
  frmOptions* f = Open();
  Pick(f->cboRemoteSettings, QStringLiteral("Old"));
  f->cmdDelete->click();
  EXPECT_FALSE(QFile::exists(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Old.uhs")));
  EXPECT_EQ(f->cboRemoteSettings->findText(QStringLiteral("Old")), -1);
  // The window remembers the loaded template in order to save it on a switch or on OK. Deleting
  // has to clear that name, or the OK below would create the file again.
  EXPECT_TRUE(f->CurrentUATemplate.isEmpty());
  f->cmdOK->click();
  EXPECT_FALSE(QFile::exists(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Old.uhs")));
  EXPECT_TRUE(storage::State().RemoteSyncSettings.isEmpty());
}

TEST_F(PCSetup, ATemplateNameThatCannotBeWrittenStopsOKBeforeAnySettingChanges) {
  const QByteArray before = Ini();
  frmOptions* f = Open();
  // The name leads out of the template folder. The changed purge days below show whether OK tests
  // the name before it stores anything.
  Type(f->cboRemoteSettings, QStringLiteral("../Night"));
  f->optPurge->click();
  Pick(f->cboPurge, QStringLiteral("28"));
  f->cmdOK->click();
  EXPECT_EQ(Prompts().last(), LoadResString(21330));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmOptions")));
  EXPECT_NE(storage::State().PurgeDays, 28);
  EXPECT_EQ(Ini(), before);
}

TEST_F(PCSetup, OKWritesTheActivitiesAndLoadingOneChoosesItsSettings) {
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Cust.cst"), "x\r\n");
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Items.itm"), "x\r\n");
  frmOptions* f = Open();
  EXPECT_EQ(f->frImport.lblSS1->text(), QStringLiteral("Saved Setting 1:"));
  // Two templates and the empty entry at the top, which stands for no setting.
  EXPECT_EQ(f->frImport.cboSS1->count(), 3);
  Type(f->frImport.cboAct, QStringLiteral("Daily"));
  Pick(f->frImport.cboSS1, QStringLiteral("Cust.cst"));
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(storage::Folders().QuickButtonsPath + QStringLiteral("Daily.ipm")),
            QByteArray("Saved Setting 1:    Cust.cst;\r\nSaved Setting 2:    ;\r\n"));
  // The export box was left without a name, so OK skips it instead of writing a file that has only
  // a suffix.
  EXPECT_FALSE(QFile::exists(storage::Folders().QuickButtonsPath + QStringLiteral(".xpm")));

  // The name has extra blanks round it and another case, and still has to select the Cust.cst
  // entry.
  Write(storage::Folders().QuickButtonsPath + QStringLiteral("Daily.ipm"),
        "Saved Setting 1:      cust.CST ;\r\nSaved Setting 2:    Items.itm;\r\n");
  // The first line lacks its semicolon and so names nothing; the second line is still read by
  // itself.
  Write(storage::Folders().QuickButtonsPath + QStringLiteral("Half.ipm"),
        "Saved Setting 1:    Cust.cst\r\nSaved Setting 2:    Items.itm;\r\n");
  f = Open();
  Pick(f->frImport.cboAct, QStringLiteral("Daily"));
  f->ActivityLoad(f->frImport);
  EXPECT_EQ(f->frImport.cboSS1->currentText(), QStringLiteral("Cust.cst"));
  EXPECT_EQ(f->frImport.cboSS2->currentText(), QStringLiteral("Items.itm"));
  Pick(f->frImport.cboAct, QStringLiteral("Half"));
  f->ActivityLoad(f->frImport);
  // The Cust.cst chosen for the previous activity must not remain when the new one names nothing
  // in this row.
  EXPECT_EQ(f->frImport.cboSS1->currentText(), QString());
  EXPECT_EQ(f->frImport.cboSS2->currentText(), QStringLiteral("Items.itm"));
  // Entry 0 is the empty one; loading it clears the settings of the activity shown before.
  f->frImport.cboAct->setCurrentIndex(0);
  f->ActivityLoad(f->frImport);
  EXPECT_EQ(f->frImport.cboSS2->currentText(), QString());
}

TEST_F(PCSetup, AnActivityThatCannotBeWrittenStopsOKBeforeAnySettingChanges) {
  // The purge starts switched on and the window switches it off, so a setting stored too early
  // would show both in the state and in the file.
  storage::State().PurgeBackup = true;
  UpdateIniFile();
  const QByteArray before = Ini();
  frmOptions* f = Open();
  Type(f->frExport.cboAct, QStringLiteral("a/b"));
  f->optNoPurge->click();
  f->cmdOK->click();
  EXPECT_EQ(Prompts().last(), LoadResString(41027));
  // The window turns to the activities tab, where the name that was refused can be corrected.
  EXPECT_EQ(f->SSTab1->currentIndex(), 2);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmOptions")));
  EXPECT_TRUE(storage::State().PurgeBackup);
  EXPECT_EQ(Ini(), before);
}

TEST_F(PCSetup, DeletingAnActivityAsksFirst) {
  ASSERT_TRUE(at::Write(at::Kind::ClearPC, QStringLiteral("Weekly"), QString(), QString()));
  frmOptions* f = Open();
  Pick(f->frClearPC.cboAct, QStringLiteral("Weekly"));
  answer = vbmsg::vbNo;
  f->frClearPC.cmdDel->click();
  EXPECT_EQ(Prompts().last(), QStringLiteral("Are you sure you want to delete Weekly"));
  // With No the file stays; after Yes below, both the file and its entry in the box are gone.
  EXPECT_EQ(at::List(at::Kind::ClearPC), QStringList{QStringLiteral("Weekly")});
  answer = vbmsg::vbYes;
  f->frClearPC.cmdDel->click();
  EXPECT_TRUE(at::List(at::Kind::ClearPC).isEmpty());
  EXPECT_EQ(f->frClearPC.cboAct->findText(QStringLiteral("Weekly")), -1);
}

TEST_F(PCSetup, EditButtonsOpenTheirTemplateWindowsInEditingModeAndRefill) {
  frmOptions* f = Open();
  TemplateWindow::whileOpen = [] {
    Write(storage::Folders().ExportTemplatePath + QStringLiteral("Daily.xor"), "x\r\n");
  };
  f->frExport.cmdEdt->click();
  // Position 1 follows the empty entry. The check comes straight after the click, so the list must
  // have been refilled before the click returned.
  EXPECT_EQ(f->frExport.cboSS1->findText(QStringLiteral("Daily.xor")), 1);
  TemplateWindow::whileOpen = [] { Write(storage::Folders().ImportTemplatePath + QStringLiteral("New.cst"), "x\r\n"); };
  f->frImport.cmdEdt->click();
  EXPECT_EQ(f->frImport.cboSS2->findText(QStringLiteral("New.cst")), 1);
  TemplateWindow::whileOpen = [] { Write(storage::Folders().UploadTemplatePath + QStringLiteral("Up.ust"), "x\r\n"); };
  f->cmdSUUpload->click();
  EXPECT_EQ(f->cboULSettings->findText(QStringLiteral("Up")), 1);
  TemplateWindow::whileOpen = {};
  f->frClearPC.cmdEdt->click();
  f->cmdSUDownload->click();
  // The windows appear in the order of the clicks, all in editing mode. The clear button of the
  // activities is the one that also asks for PC mode, hence its second -1.
  EXPECT_EQ(TemplateWindow::seen,
            (QStringList{QStringLiteral("frmExport1 -1 0"), QStringLiteral("frmImport1 -1 0"),
                         QStringLiteral("frmUploadSelect -1 0"), QStringLiteral("frmTableSelectPC -1 -1"),
                         QStringLiteral("frmTableSelectDL -1 0")}));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmOptions")));
}

TEST_F(PCSetup, AQualityCheckRowOpensItsTemplateFixed) {
  ASSERT_TRUE(at::Write(at::Kind::Export, QStringLiteral("Orders"), QString(), QString()));
  forms::OptionsRequest request;
  request.FromQCResults = true;
  // The suffix decides the kind of template and the rest is its name, both without regard to case:
  // "orders.XPM" leads to the export activity "Orders".
  request.QCViewTarget = QStringLiteral("orders.XPM");
  frmOptions* f = Open(request);
  EXPECT_EQ(f->SSTab1->currentIndex(), 2);
  EXPECT_EQ(f->frExport.cboAct->currentText(), QStringLiteral("Orders"));
  // The template is fixed, so its box is disabled, and the frames of the two other kinds are
  // closed as well.
  EXPECT_FALSE(f->frExport.cboAct->isEnabled());
  EXPECT_FALSE(f->frImport.frame->isEnabled());
  EXPECT_FALSE(f->frClearPC.frame->isEnabled());
  f->cmdCancel->click();

  Write(storage::Folders().UnattendedHotsyncPath + QStringLiteral("Night.uhs"), "Clear=True\r\n");
  // A .uhs target leads to the unattended tab instead. The template's content is loaded too, as
  // the clear option shows.
  request.QCViewTarget = QStringLiteral("Night.uhs");
  f = Open(request);
  EXPECT_EQ(f->SSTab1->currentIndex(), 1);
  EXPECT_EQ(f->cboRemoteSettings->currentText(), QStringLiteral("Night"));
  EXPECT_FALSE(f->cboRemoteSettings->isEnabled());
  EXPECT_TRUE(f->optRemoteClearSelect->isChecked());
}

}  // namespace
