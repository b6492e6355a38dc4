/*
 * Drives the import windows as an operator would: the chooser picks a table and a data file, and
 * the editor maps columns to fields, saves the mapping as a template and runs the import. Most
 * tests go through OpenFromChooser or load the editor in edit mode, then click its buttons and
 * compare lists, messages, template files and table records. Message boxes go to the fixture's
 * lists and the prompt for a literal is answered from literalAnswer, so nothing waits for a
 * person. Windows stay loaded between steps, so tests that open several in turn unload them after
 * each pass.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QAbstractSpinBox>
#include <QLabel>

#include "ImportFixture.h"
#include "TextFit.h"
#include "import/frmConvert.h"
#include "import/frmImport1.h"
#include "platform/UpDown.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace {

class Windows : public ImportTest {
 protected:
  // The base part runs first, because the windows read the folders and report through the message
  // hook that it sets up.
  void SetUp() override {
    ImportTest::SetUp();
    RegisterImportWindows();
    frmImport1::InputBox() = [this](const QString& prompt) {
      prompts << prompt;
      return literalAnswer;
    };
  }
  // The windows go first, while the hooks they may call are still set. The input box hook captures
  // this fixture and must not outlive it.
  void TearDown() override {
    forms::UnloadAllExcept({});
    frmImport1::InputBox() = {};
    ImportTest::TearDown();
  }
  static forms::ImportRequest EditRequest() {
    forms::ImportRequest r;
    r.EditTemplateMode = true;
    return r;
  }
  // The chooser as the main window's Import menu opens it, table and file
  // chosen, OK pressed: the editor that opened.
  frmImport1* OpenFromChooser(const QString& file, bool items = false) {
    forms::ImportRequest menu;
    menu.FromMainMenu = true;
    forms::Open<frmConvert>(menu);
    frmConvert* c = forms::Find<frmConvert>();
    // A null result here or below means that the chooser did not open or does not list the file;
    // callers check for it with ASSERT_TRUE.
    if (!c) return nullptr;
    (items ? c->optItem : c->optCustomer)->click();
    const QList<QListWidgetItem*> f = c->filFiles->findItems(file, Qt::MatchExactly);
    if (f.isEmpty()) return nullptr;
    f.first()->setSelected(true);
    c->cmdOK->click();
    // Null when the editor refused the file and closed itself, which the delimiter test relies on.
    return forms::Find<frmImport1>();
  }
  // Replaces the selection with the named entries. A name that is not in the list is skipped
  // without a failure, so a misspelt one shows only in later checks.
  static void Pick(QListWidget* l, const QStringList& names) {
    l->clearSelection();
    for (const QString& n : names)
      for (QListWidgetItem* i : l->findItems(n, Qt::MatchExactly)) i->setSelected(true);
  }
  static QStringList Items(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  // What the literal prompt returns; a test can change it before clicking cmdLiteral, since the
  // hook reads it at each call.
  QString literalAnswer = QStringLiteral("COD");
  QStringList prompts;
};

TEST_F(Windows, TheOperatorMapsTheExampleFileSavesTheTemplateAndImports) {
  DataFile(QStringLiteral("Cust.csv"), "Code,Skip,Name\r\n\"A1\",\"x, y\",Bob\r\n");
  frmImport1* f = OpenFromChooser(QStringLiteral("Cust.csv"));
  ASSERT_TRUE(f);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConvert")));
  // The heading line already decides: a comma without quotes.
  EXPECT_TRUE(f->optCSV->isChecked());
  // With plain CSV the value "x, y" would be split at its comma into two columns; with quotes the
  // line has the three columns that the mapping names.
  f->optCSVQ->click();
  EXPECT_EQ(f->windowTitle(), "Import Cust.csv");
  EXPECT_EQ(Items(f->lstAvailable).mid(0, 3), QStringList({"Ignore", "C_SEARCH", "C_CODE"}));
  EXPECT_FALSE(f->cmdOK->isEnabled());

  Pick(f->lstAvailable, {"C_SEARCH"});
  f->cmdAdd1->click();
  // Joins the next added field to the last entry, so that one column fills two fields: A1 ends up
  // in both C_SEARCH and C_CODE. The button stays off until that field has been added.
  f->cmdAnd->click();
  EXPECT_FALSE(f->cmdAnd->isEnabled());
  Pick(f->lstAvailable, {"C_CODE"});
  f->cmdAdd1->click();
  Pick(f->lstAvailable, {"Ignore"});
  f->cmdAdd1->click();
  Pick(f->lstAvailable, {"C_NAME"});
  f->cmdAdd1->click();
  Pick(f->lstAvailable, {"C_PAYTERMS"});
  ASSERT_TRUE(f->cmdLiteral->isEnabled());
  f->cmdLiteral->click();
  EXPECT_EQ(prompts, QStringList({"Enter literal value for field: C_PAYTERMS"}));
  // Used fields are refused silently, by their whole names.
  Pick(f->lstAvailable, {"C_CODE", "C_PAYTERMS"});
  // C_CODE is in use as the second half of a joined entry and C_PAYTERMS as a literal, so neither
  // may be added again and both lists stay as they were.
  f->cmdAdd1->click();
  EXPECT_EQ(Items(f->lstSelected), QStringList({"C_SEARCH; C_CODE", "Ignore", "C_NAME"}));
  EXPECT_EQ(Items(f->lstLiteral), QStringList({"C_PAYTERMS = COD"}));

  f->txtStartLine->setText(QStringLiteral("2"));
  // Typed without an extension; the editor saves it as West.cst because customers are being
  // imported.
  f->cboSettings->setEditText(QStringLiteral("West"));
  ASSERT_TRUE(f->cmdOK->isEnabled());
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(storage::Folders().ImportTemplatePath + "West.cst"),
            QByteArray("Cust.csv\r\nCSV Quotes\r\nStartLine=2\r\n[FIELDS]\r\nC_SEARCH; C_CODE\r\nIgnore\r\nC_NAME\r\n"
                       "[LITERALS]\r\nC_PAYTERMS = COD\r\n"));
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_SEARCH", "C_CODE", "C_NAME", "C_PAYTERMS"}),
            QStringList({"A1|A1|Bob|COD"}));
  EXPECT_EQ(messages, QStringList({"1 of 1 lines successfully imported!"}));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmImport1")));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConvert")));
}

// A line without comma or tab decides nothing and the next one is tried, as with "heading". A
// comma outranks a tab, so "x\ty,z" is CSV, and a quoted value with a comma gives CSV Quotes. If
// no line decides, the editor reports an error and both windows close.
TEST_F(Windows, TheDelimiterIsGuessedFromTheFirstLineThatDecides) {
  const struct {
    const char* bytes;
    const char* option;  // nullptr: refused with 14023
  } cases[] = {
      {"heading\r\na,b\r\n", "optCSV"},
      {"\"a\",b\r\n", "optCSVQ"},
      {"x\ty,z\r\n", "optCSV"},
      {"x\ty\r\n", "optTAB"},
      {"abc\r\ndef\r\n", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    messages.clear();
    DataFile(QStringLiteral("d.txt"), c.bytes);
    OpenFromChooser(QStringLiteral("d.txt"));
    frmImport1* f = forms::Find<frmImport1>();
    if (c.option) {
      ASSERT_TRUE(f);
      EXPECT_TRUE(f->findChild<QRadioButton*>(QLatin1String(c.option))->isChecked());
      EXPECT_TRUE(messages.isEmpty());
    } else {
      EXPECT_FALSE(f);
      EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConvert")));
      EXPECT_EQ(messages, QStringList({LoadResString(14023)}));
      EXPECT_EQ(icons.value(0), basCommon::MsgIcon::Critical);
    }
    // Without this the next case could find the window of this one and pass on its state.
    forms::UnloadAllExcept({});
  }
}

// The preview reads the file a block at a time and the guess stops at the
// line that decides: both as from the whole file split at once, on files
// longer than a block whose deciding line comes late.
TEST_F(Windows, ThePreviewAndTheGuessOfAFileManyBlocksLongAreThoseOfTheWholeFile) {
  const qsizetype block = textfile::LineReader::kBlock;
  // The first line alone is longer than a block, the ends are CR LF, CR and LF in turn, and the
  // tab that decides comes only in the fourth line. The byte E9 followed by a CR is not valid
  // UTF-8, so the file must be read as Windows-1252.
  const QByteArray late = QByteArray(block + 5, 'h') + "\r\ncaf\xE9\rnext\nx\ty\r\n\r\n";
  const struct {
    const char* name;
    QByteArray bytes;
    const char* option;
  } cases[] = {
      {"Windows-1252", late, "optTAB"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + QByteArray(2 * block, 'u') + "\n\xC5\x81\n\"a\",b", "optCSVQ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFile(QStringLiteral("big.txt"), c.bytes);
    frmImport1* f = OpenFromChooser(QStringLiteral("big.txt"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rtbText->toPlainText(), textfile::SplitLines(c.bytes, true).join(QLatin1Char('\n')));
    EXPECT_TRUE(f->findChild<QRadioButton*>(QLatin1String(c.option))->isChecked());
    EXPECT_TRUE(messages.isEmpty());
    forms::UnloadAllExcept({});
  }
}

// Four fields are mapped to a file with three columns. The import is refused before anything is
// written, and OK stays off until the mapping changes, as the same mapping would only be refused
// again.
TEST_F(Windows, ARefusedFileKeepsTheEditorOpenUntilTheMappingChanges) {
  DataFile(QStringLiteral("two.csv"), "a,b,c\r\n");
  frmImport1* f = OpenFromChooser(QStringLiteral("two.csv"));
  ASSERT_TRUE(f);
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  for (const char* field : {"C_CODE", "C_NAME", "C_CITY", "C_STATE"}) {
    Pick(f->lstAvailable, {field});
    f->cmdAdd1->click();
  }
  f->cmdOK->click();
  EXPECT_EQ(messages, QStringList({LoadResString(14001)}));
  ASSERT_TRUE(forms::IsLoaded(QStringLiteral("frmImport1")));
  EXPECT_FALSE(f->cmdOK->isEnabled());
  EXPECT_TRUE(f->cmdCancel->isEnabled());
  EXPECT_TRUE(f->pgbProgress->isHidden());
  EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
  // Row 3 is the fourth entry, C_STATE; without it the mapping has as many fields as the file has
  // columns.
  f->lstSelected->setCurrentRow(3);
  f->cmdRemove1->click();
  EXPECT_TRUE(f->cmdOK->isEnabled());
  f->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConvert")));
}

TEST_F(Windows, AddInsertAndRemoveFollowTheHighlightedEntry) {
  DataFile(QStringLiteral("i.txt"), "a\tb\r\n");
  frmImport1* f = OpenFromChooser(QStringLiteral("i.txt"), true);
  ASSERT_TRUE(f);
  // I_BARCODE2 goes in first because it contains the name I_BARCODE: a check by part of the name
  // would wrongly take the shorter field for used.
  Pick(f->lstAvailable, {"I_BARCODE2"});
  f->cmdAdd1->click();
  Pick(f->lstAvailable, {"I_BARCODE"});
  f->cmdAdd1->click();
  // Ignore is the one entry that may be repeated, since several columns of a file can be left out.
  for (int i = 0; i < 2; ++i) {
    Pick(f->lstAvailable, {"Ignore"});
    f->cmdAdd1->click();
  }
  EXPECT_EQ(Items(f->lstSelected), QStringList({"I_BARCODE2", "I_BARCODE", "Ignore", "Ignore"}));
  // Several fields inserted before a highlighted entry come in reverse order.
  f->lstSelected->setCurrentRow(0);
  f->CheckOK();
  // With an entry highlighted, the button puts fields before it instead of at the end, and its
  // text changes to say so.
  EXPECT_EQ(f->cmdAdd1->text(), "Insert >");
  // Its hint, which then tells of the insert, is whole in the hint box.
  EXPECT_EQ(CutTexts(f), QStringList{});
  // Each field goes in at the top in turn: I_SEARCH before I_BARCODE2, then I_ITEMCODE before
  // I_SEARCH.
  Pick(f->lstAvailable, {"I_SEARCH", "I_ITEMCODE"});
  f->cmdAdd1->click();
  EXPECT_EQ(Items(f->lstSelected).mid(0, 3), QStringList({"I_ITEMCODE", "I_SEARCH", "I_BARCODE2"}));
  f->cmdRemoveAll->click();
  EXPECT_FALSE(f->cmdOK->isEnabled());
  Pick(f->lstAvailable, {"I_DESC1"});
  f->cmdAdd1->click();
  f->lstSelected->setCurrentRow(0);
  // Removing the only entry must turn off the same buttons as removing all: there is nothing left
  // to import, or to join a field to.
  f->cmdRemove1->click();
  EXPECT_FALSE(f->cmdOK->isEnabled());
  EXPECT_FALSE(f->cmdAnd->isEnabled());
}

TEST_F(Windows, EditModeReadsATemplateAndSavesItBeforeAskingToImport) {
  ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "West.cst",
                       "Cust.csv\r\nCSV\r\nStartLine=2\r\n[FIELDS]\r\nC_CODE\r\n[LITERALS]\r\nC_STCODE = TX\r\n"));
  // A template of the other kind: edit mode lists both kinds, with their extensions, while an
  // import offers those of its own table.
  ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "Stock.itm", "x\r\n[FIELDS]\r\n[LITERALS]\r\n"));
  DataFile(QStringLiteral("Cust.csv"), "Code\r\nK9\r\n");
  frmImport1* f = forms::Load<frmImport1>(EditRequest());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Edit Import Template");
  ASSERT_EQ(f->cboSettings->count(), 2);
  EXPECT_EQ(f->cboSettings->itemText(0), "West.cst");
  EXPECT_FALSE(f->optCSV->isChecked() || f->optCSVQ->isChecked() || f->optTAB->isChecked());
  f->cboSettings->setCurrentIndex(0);
  // QComboBox sends its activated signal only for a user's choice, so after setting the index in
  // code the test calls the handler itself.
  f->cboSettings_Click();
  EXPECT_TRUE(f->optCSV->isChecked());
  EXPECT_EQ(f->txtStartLine->text(), "2");
  f->UpDown1->StepUp();  // the steps go on from the template's line
  EXPECT_EQ(f->txtStartLine->text(), "3");
  // Undoes the step, because East.cst is later expected to equal West.cst byte for byte, start
  // line included.
  f->txtStartLine->setText(QStringLiteral("2"));
  EXPECT_EQ(Items(f->lstSelected), QStringList({"C_CODE"}));
  EXPECT_EQ(f->DataFilePath, storage::Folders().DataInPath + "Cust.csv");
  // Entry 0 is Ignore; C_SEARCH after it shows that the customer fields were loaded for a .cst
  // template.
  EXPECT_EQ(f->lstAvailable->item(1)->text(), "C_SEARCH");
  // A new name takes the kind of the template last chosen.
  f->cboSettings->setEditText(QStringLiteral("East"));
  // While in scope it answers the question whether to import with No. The template must be saved
  // all the same, and the table must stay empty.
  vbmsg::ScopedResponder no([](const vbmsg::Call&) { return vbmsg::vbNo; });
  f->cmdOK->click();
  EXPECT_EQ(no.prompts(), QStringList({LoadResString(14063)}));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmImport1")));
  EXPECT_EQ(ReadAll(storage::Folders().ImportTemplatePath + "East.cst"),
            ReadAll(storage::Folders().ImportTemplatePath + "West.cst"));
  EXPECT_TRUE(Records(Table("KEMCUST.DBF"), {"C_CODE"}).isEmpty());
}

// The start line shows once, in its box; the arrows beside the box, clicked
// through the window system, step its number by one from whatever whole
// number it holds, within 1 to 32 767, and from the last line they wrote
// when it holds none; Up and Down in the box step it too. The test runs
// once more at twice the scale on a 1 920 x 1 080 screen (CMakeLists.txt).
TEST_F(Windows, TheStartLineShowsOnceAndTheArrowsBesideItStepIt) {
  frmImport1* f = forms::Load<frmImport1>(EditRequest());
  ASSERT_TRUE(f);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  QLineEdit* box = f->txtStartLine;
  QWidget* arrows = f->UpDown1;
  // QRect's right() is the last column inside the box, so one more means that the arrows touch it
  // without a gap or an overlap.
  EXPECT_EQ(arrows->geometry().left(), box->geometry().right() + 1);
  EXPECT_EQ(arrows->geometry().top(), box->geometry().top());
  EXPECT_EQ(arrows->height(), box->height());
  box->setText(QStringLiteral("37"));
  QApplication::processEvents();
  // Gathers the names of all visible edits, spin boxes and labels that read 37, so a second
  // display of the number would appear in the list.
  QStringList showing;
  for (QWidget* w : f->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(f)) continue;
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) text = s->text();
    else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (text.trimmed() == "37") showing << w->objectName();
  }
  EXPECT_EQ(showing.join(", ").toStdString(), "txtStartLine");

  // The upper half of the control steps up and the lower half down, so the clicks aim at a quarter
  // and three quarters of its height.
  const QPoint up = arrows->mapTo(f, QPoint(arrows->width() / 2, arrows->height() / 4));
  const QPoint down = arrows->mapTo(f, QPoint(arrows->width() / 2, arrows->height() * 3 / 4));
  // The order of the rows matters at the end. Stepping 40 up writes 41; the empty box then goes on
  // from 41 to 42, "abc" goes down from 42 to 41, and 0, being below the range, is ignored in
  // favour of 41 and gives 42.
  const struct {
    QString shown;
    QPoint arrow;
    QString after;
  } clicks[] = {{"37", up, "38"},    {"38", down, "37"},       {" 9 ", up, "10"},        {"2", down, "1"},
                {"1", down, "1"},    {"32766", up, "32767"},   {"32767", up, "32767"},   {"40", up, "41"},
                {"", up, "42"},      {"abc", down, "41"},      {"0", up, "42"}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.shown.toStdString() + (c.arrow == up ? " up" : " down"));
    box->setText(c.shown);
    // Sent to the window and not to the control, so the click must find the arrows by position;
    // anything lying over them would catch it.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, c.arrow);
    EXPECT_EQ(box->text().toStdString(), c.after.toStdString());
  }
  box->setText(QStringLiteral("5"));
  box->setFocus();
  // Two steps up and one down from 5 pass through 6 and 7 and end at 6.
  QTest::keyClick(box, Qt::Key_Up);
  QTest::keyClick(box, Qt::Key_Up);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->text().toStdString(), "6");
}

// The template's first line climbs out of DataIn to a file that does exist in the program folder.
// Only the name Secret.csv is kept and looked for in DataIn, where there is none, so the operator
// gets a message and the preview shows nothing of the file.
TEST_F(Windows, EditModeNeverShowsAFileOutsideDataIn) {
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "Secret.csv", "S1,Secret\r\n"));
  ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "Climb.cst",
                       "x\\..\\../Secret.csv\r\nCSV\r\n[FIELDS]\r\nC_CODE\r\n[LITERALS]\r\n"));
  frmImport1* f = forms::Load<frmImport1>(EditRequest());
  ASSERT_TRUE(f);
  f->cboSettings->setCurrentIndex(0);
  f->cboSettings_Click();
  EXPECT_EQ(f->DataFilePath, storage::Folders().DataInPath + "Secret.csv");
  EXPECT_FALSE(f->rtbText->toPlainText().contains("Secret"));
  EXPECT_EQ(messages, QStringList({LoadResString(14043)}));
}

// Text typed into the box deletes nothing, neither a path to a table nor a template's own name.
// Only after a template has been chosen from the list does the button delete it, and the mapping
// it had loaded is cleared as well.
TEST_F(Windows, DeleteActsOnTheListedTemplateOnly) {
  ASSERT_TRUE(
      WriteAll(storage::Folders().ImportTemplatePath + "West.cst", "x\r\n[FIELDS]\r\nC_CODE\r\n[LITERALS]\r\n"));
  DataFile(QStringLiteral("c.csv"), "a,b\r\n");
  frmImport1* f = OpenFromChooser(QStringLiteral("c.csv"));
  ASSERT_TRUE(f);
  f->cboSettings->setEditText(QStringLiteral("../../DBFFiles/KEMCUST.DBF"));
  f->cmdDelSettings->click();
  f->cboSettings->setEditText(QStringLiteral("West"));
  f->cmdDelSettings->click();
  EXPECT_TRUE(QFile::exists(storage::Folders().ImportTemplatePath + "West.cst"));
  EXPECT_TRUE(QFile::exists(Table("KEMCUST.DBF")));
  f->cboSettings->setCurrentIndex(0);
  f->cboSettings_Click();
  EXPECT_EQ(Items(f->lstSelected), QStringList({"C_CODE"}));
  f->cmdDelSettings->click();
  EXPECT_FALSE(QFile::exists(storage::Folders().ImportTemplatePath + "West.cst"));
  EXPECT_EQ(f->cboSettings->count(), 0);
  EXPECT_EQ(f->lstSelected->count(), 0);
}

// In repair the chooser is opened for one template, whose extension fixes the table, so both table
// buttons are off and only a data file can be chosen. OK rewrites the template without opening the
// editor; Cancel deletes it.
TEST_F(Windows, RepairGivesATemplateANewDataFileOrDeletesIt) {
  const QByteArray west = "Old.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nC_CODE\r\n[LITERALS]\r\nC_STCODE = TX\r\n";
  ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "West.cst", west));
  DataFile(QStringLiteral("New.csv"), "a,b\r\n");
  forms::ImportRequest repair;
  repair.FromQCResults = true;
  // Differs in case from the file on disk, so the repair must find West.cst regardless of case.
  repair.QCViewTarget = QStringLiteral("West.CST");
  forms::Open<frmConvert>(repair);
  frmConvert* c = forms::Find<frmConvert>();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->optCustomer->isChecked());
  EXPECT_FALSE(c->optCustomer->isEnabled() || c->optItem->isEnabled());
  EXPECT_FALSE(c->cmdOK->isEnabled());
  c->filFiles->findItems(QStringLiteral("New.csv"), Qt::MatchExactly).first()->setSelected(true);
  ASSERT_TRUE(c->cmdOK->isEnabled());
  c->cmdOK->click();
  // "Old.csv" is 7 characters long, so mid(7) is the rest of the file: only the name in the first
  // line may change.
  EXPECT_EQ(ReadAll(storage::Folders().ImportTemplatePath + "West.cst"), QByteArray("New.csv") + west.mid(7));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConvert")));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmImport1")));
  EXPECT_TRUE(messages.isEmpty());

  // The first Cancel deletes the template without asking. The second finds nothing to delete,
  // which accounts for the single prompt, with the name as the request gave it.
  for (int pass = 0; pass < 2; ++pass) {
    forms::Open<frmConvert>(repair);
    forms::Find<frmConvert>()->cmdCancel->click();
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConvert")));
  }
  EXPECT_FALSE(QFile::exists(storage::Folders().ImportTemplatePath + "West.cst"));
  ASSERT_EQ(answers.prompts().size(), 1);
  EXPECT_TRUE(answers.prompts()[0].startsWith("Could not delete West.CST! "));
}

TEST_F(Windows, AMissingDataInFolderIsMadeAgainAndListedEmpty) {
  // Both folders are absent: the program's own DataIn is removed here, and the configured one
  // under Gone was not made. The chooser must fall back to the first, create it and name the
  // second in its message.
  QDir(storage::Folders().DataInPath).removeRecursively();
  storage::FolderPaths folders = storage::Folders();
  folders.DataInPath = pf.file(QStringLiteral("Gone/DataIn/"));
  storage::ReplaceFolders(folders);
  forms::Show(QStringLiteral("frmConvert"));
  frmConvert* c = forms::Find<frmConvert>();
  ASSERT_TRUE(c);
  EXPECT_EQ(storage::Folders().DataInPath, pf.file(QStringLiteral("DataIn/")));
  EXPECT_TRUE(QDir(storage::Folders().DataInPath).exists());
  EXPECT_EQ(c->filFiles->count(), 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(pf.file(QStringLiteral("Gone/DataIn/"))));
  // The instructions name the folder the files are listed from.
  EXPECT_TRUE(c->lblHelp->text().remove(QChar(0x200B)).contains(QDir::cleanPath(storage::Folders().DataInPath)));
  // The height that the wrapped text needs at the label's width must fit in the label, or its last
  // lines would be cut off.
  EXPECT_LE(c->lblHelp->heightForWidth(c->lblHelp->width()), c->lblHelp->height());
}

// The folder's path is the operator's own: however long, it shows whole
// in the instructions, wrapped at its "/" (or anywhere in a long part), the
// box grown to its lines and the buttons below it, at the desktop's font
// and at a smaller one.
TEST_F(Windows, TheInstructionsShowTheDataInFolderWholeWhateverItIsCalled) {
  // Kept so that it can be put back at the end, since the font set below applies to the whole
  // application and would reach later tests.
  const QFont desktop = QApplication::font();
  QFont smaller = desktop;
  smaller.setPointSizeF(8);
  // A short name, one with spaces and a "/" to wrap at, and two without any natural break, of
  // which the longest stays under the usual limit of 255 bytes for a file name.
  const QString parts[] = {QString(8, QLatin1Char('d')), QStringLiteral("Branch office/Sales data/Imports from the accounts"),
                           QString(70, QLatin1Char('d')), QString(240, QLatin1Char('d'))};
  for (const QFont& font : {desktop, smaller}) {
    QApplication::setFont(font);
    for (const QString& part : parts) {
      SCOPED_TRACE(font.toString().toStdString() + " " + part.toStdString());
      const QString folder = pf.file(part + QStringLiteral("/DataIn/"));
      // The folder must exist, or the chooser would switch to the default DataIn and show that
      // path instead.
      ASSERT_TRUE(QDir().mkpath(folder));
      storage::FolderPaths folders = storage::Folders();
      folders.DataInPath = folder;
      storage::ReplaceFolders(folders);
      forms::Show(QStringLiteral("frmConvert"));
      frmConvert* c = forms::Find<frmConvert>();
      ASSERT_TRUE(c);
      QLabel* box = c->lblHelp;
      // The breaks the path may wrap at show nothing.
      const QString text = box->text().remove(QChar(0x200B));
      EXPECT_TRUE(text.contains("the files in " + QDir::cleanPath(folder) + " are listed")) << text.toStdString();
      EXPECT_LE(box->heightForWidth(box->width()), box->height());
      for (QWidget* below : {static_cast<QWidget*>(c->cmdOK), static_cast<QWidget*>(c->cmdCancel),
                             static_cast<QWidget*>(c->cmdHelp)})
        EXPECT_GT(below->y(), box->geometry().bottom()) << below->objectName().toStdString();
      EXPECT_EQ(CutTexts(c), QStringList{});
      // The next pass needs a new window, laid out for its own folder and font.
      forms::UnloadAllExcept({});
    }
  }
  QApplication::setFont(desktop);
}

}  // namespace
