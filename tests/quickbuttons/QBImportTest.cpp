/*
 * Drives the quick button import window from choice to result: an activity naming saved settings
 * is written to disk, chosen in the list, confirmed and run, and the tests then read the row
 * texts, row icons, prompts and customer table. The helpers write a template and the data file it
 * names, and a small window takes the place of PC setup. An activity has to be on disk before Open
 * if the list is to offer it, because the list is filled then and again once setup closes. Where
 * rows fail, the customer table must keep its exact bytes.
 */
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "QBFixture.h"
#include "TextFit.h"
#include "forms/FormsState.h"
#include "forms/OptionsRequest.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmQBImport.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace at = ActivityTemplate;

namespace {

// Stands for the PC setup window: notes the flags it opened with and closes
// itself at once.
class SetupWindow : public Form {
 public:
  static constexpr char kName[] = "frmOptions";
  using Request = forms::OptionsRequest;  // as the setup window's
  // Static so that it outlives the window, which has already unloaded when the test reads it. -1
  // means editing mode was on, 0 that it was off.
  static inline qint16 seenEditMode = 0;
  static inline std::function<void()> whileOpen;
  SetupWindow() : Form(QString::fromLatin1(kName)) {}

 protected:
  void Form_Load() override {
    seenEditMode = forms::TakeRequest<Request>(Name()).EditTemplateMode ? -1 : 0;
    // The zero timer puts this off until the event loop turns, so the window does not unload
    // inside its own load. whileOpen runs before Unload, so whatever it saves is on disk before
    // the opener carries on.
    QTimer::singleShot(0, this, [this] {
      if (whileOpen) whileOpen();
      Unload();
    });
  }
  // The opener waits for its child window; this ends that wait so that the click on the setup
  // button can go on to refill the list.
  void Form_Unload(int&) override { forms::EndChildWait(); }
};

class QBImportWindow : public QBTest {
 protected:
  void SetUp() override {
    QBTest::SetUp();
    RegisterQuickButtonWindows();
    forms::Register<SetupWindow>();
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    // whileOpen is static, so a function left here would run in the next test that opens setup.
    SetupWindow::whileOpen = {};
    QBTest::TearDown();
  }
  frmQBImport* Open() { return forms::Load<frmQBImport>(); }
  // Calls the click handler itself after selecting, so the choice takes effect however the list
  // was changed. A name that is not in the list gives index -1, which means no selection.
  static void Choose(frmQBImport* f, const QString& name) {
    f->cboMaster->setCurrentIndex(f->cboMaster->findText(name));
    f->cboMaster_Click();
  }
  // startLine is pasted in whole, line end included, so passing "" leaves the line out of the
  // template.
  void CustomerTemplate(const char* name = "Cust.cst", const char* startLine = "StartLine=2\r\n") {
    Write(storage::Folders().ImportTemplatePath + QLatin1String(name),
          QByteArray("cust.csv\r\nCSV\r\n") + startLine + "[FIELDS]\r\nC_CODE\r\nC_NAME\r\n[LITERALS]\r\n");
  }
  // With the default StartLine=2 the heading is skipped, and the blank line before C3 is not
  // counted as a record, which is why the import test expects "3 of 3" from four remaining lines.
  void CustomerData(const QByteArray& bytes = "Code,Name\r\nA1,Alpha\r\nB2,Beta\r\n\r\nC3,Gamma\r\n") {
    Write(storage::Folders().DataInPath + QStringLiteral("cust.csv"), bytes);
  }
  QString Cust() const { return storage::Folders().DBFPath + QString(tableset::KEMCUST); }
};

TEST_F(QBImportWindow, ListsTheImportActivitiesAndShowsTheChosenOnesRows) {
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  ASSERT_TRUE(at::Write(at::Kind::Export, QStringLiteral("Other"), QStringLiteral("x.xor"), QString()));
  frmQBImport* f = Open();
  ASSERT_TRUE(f);
  f->Show();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Quick Button Import"));
  // The blank entry at index 0 plus "Daily"; the export activity "Other" must not be listed.
  ASSERT_EQ(f->cboMaster->count(), 2);
  EXPECT_EQ(f->cboMaster->itemText(1), QStringLiteral("Daily"));
  EXPECT_EQ(f->cboMaster->currentIndex(), -1);
  EXPECT_FALSE(f->cmdOK->isEnabled());
  EXPECT_FALSE(f->lblSS[0]->isVisible());

  Choose(f, QStringLiteral("Daily"));
  EXPECT_TRUE(f->cmdOK->isEnabled());
  EXPECT_FALSE(f->cmdSetup->isVisible());
  EXPECT_TRUE(f->lblSST[1]->isVisible());
  EXPECT_EQ(f->lblSSHeading->text(), QStringLiteral("Activity contents:"));
  EXPECT_EQ(f->lblSS[0]->text(), QStringLiteral("Saved Setting 1:"));
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("Cust.cst"));
  EXPECT_EQ(f->lblSST[1]->text(), QStringLiteral("None"));
  // The window is 1500 units taller while the rows show: 3630 here against 2130 once the blank
  // entry is chosen below.
  EXPECT_EQ(f->Height(), 3630);
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");

  Choose(f, QString());
  EXPECT_FALSE(f->cmdOK->isEnabled());
  EXPECT_TRUE(f->cmdSetup->isVisible());
  EXPECT_FALSE(f->lblSST[0]->isVisible());
  EXPECT_EQ(f->Height(), 2130);
}

// A saved setting's name longer than its place shows shortened, the whole
// name in its tool tip; a short one has no tool tip.
TEST_F(QBImportWindow, ALongSavedSettingNameIsShortenedWithTheWholeNameAsToolTip) {
  const QString name = QStringLiteral("Customers of the northern sales region with every address line.cst");
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Long"), name, QStringLiteral("Item.itm")));
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Long"));
  EXPECT_NE(f->lblSST[0]->text(), name);
  EXPECT_EQ(f->lblSST[0]->toolTip(), name);
  EXPECT_EQ(f->lblSST[1]->text(), QStringLiteral("Item.itm"));
  EXPECT_TRUE(f->lblSST[1]->toolTip().isEmpty());
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");
}

TEST_F(QBImportWindow, AnActivityGoneSinceTheListWasMadeKeepsTheRowsAndSays) {
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Gone"), QStringLiteral("Item.itm"), QString()));
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Daily"));
  // Removed after the list was filled, so the list still offers "Gone" and the failure comes only
  // when its contents are read. The rows then keep what "Daily" put there, and OK stays enabled.
  ASSERT_TRUE(at::Remove(at::Kind::Import, QStringLiteral("Gone")));
  Choose(f, QStringLiteral("Gone"));
  EXPECT_EQ(Prompts(), QStringList{LoadResString(42007)});
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("Cust.cst"));
  EXPECT_TRUE(f->cmdOK->isEnabled());
}

TEST_F(QBImportWindow, SetupWaitsForThePCSetupWindowInEditingModeAndListsAfresh) {
  frmQBImport* f = Open();
  f->Show();
  ASSERT_EQ(f->cboMaster->count(), 1);
  // The activity is saved while setup is open, after the list was first filled with just its blank
  // entry. It can appear only if the window waits for setup to close and then reads the folder
  // again.
  SetupWindow::whileOpen = [] {
    at::Write(at::Kind::Import, QStringLiteral("New"), QString(), QString());
  };
  f->cmdSetup->click();
  EXPECT_EQ(SetupWindow::seenEditMode, -1);
  ASSERT_EQ(f->cboMaster->count(), 2);
  EXPECT_EQ(f->cboMaster->itemText(1), QStringLiteral("New"));
  EXPECT_EQ(f->cboMaster->currentIndex(), -1);
}

TEST_F(QBImportWindow, ImportsTheCustomerTemplateAndReportsNoErrors) {
  CustomerTemplate();
  CustomerData();
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Daily"));
  f->cmdOK->click();
  // The confirmation is the sole prompt, so a second one would mean that the run reported a
  // problem. value(0) gives an empty string instead of failing when there are no prompts.
  EXPECT_EQ(Prompts().value(0), QStringLiteral("Perform Daily - Is that correct?"));
  EXPECT_EQ(Prompts().size(), 1);
  // During the run the columns change roles: the template name moves to the left label and the
  // record count takes its place on the right. A successful row has icon 102, a failed one 103,
  // and an unused row keeps 0.
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("3 of 3"));
  EXPECT_EQ(f->RowIcon(0), 102);
  EXPECT_EQ(f->lblSS[0]->text(), QStringLiteral("Cust.cst"));
  EXPECT_EQ(f->lblSST[1]->text(), QStringLiteral("None"));
  EXPECT_EQ(f->RowIcon(1), 0);
  EXPECT_EQ(Records(Cust(), QStringLiteral("C_CODE")),
            (QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}));
  EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Process completed with no errors!"));
  EXPECT_EQ(f->cmdCancel->text(), QStringLiteral("Done"));
  EXPECT_TRUE(f->cmdCancel->isEnabled());
  EXPECT_FALSE(f->cmdOK->isVisible());
  EXPECT_FALSE(f->cmdSetup->isVisible());
  f->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQBImport")));
}

TEST_F(QBImportWindow, FailedRowsShowACrossAndAreCounted) {
  // Row 1: a template that is missing; row 2: a template whose data file is
  // missing. Both fail, the table is untouched.
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Items.itm"),
        "nowhere.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nI_CODE\r\n[LITERALS]\r\n");
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Both"), QStringLiteral("Cust.cst"),
                        QStringLiteral("Items.itm")));
  const QByteArray before = ReadAll(Cust());
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Both"));
  f->cmdOK->click();
  // One confirmation and then one message per failed row. This has to be an ASSERT, because the
  // indexing below needs three entries.
  ASSERT_EQ(Prompts().size(), 3);
  EXPECT_EQ(Prompts()[1], QStringLiteral("Error opening Cust.cst. Please make sure the file exists."));
  EXPECT_EQ(Prompts()[2], LoadResString(42012) + QStringLiteral(" Items.itm. ") + LoadResString(42013));
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(f->lblSST[row]->text(), QStringLiteral("None"));
    EXPECT_EQ(f->RowIcon(row), 103);
  }
  EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Process completed with 2 errors!"));
  EXPECT_EQ(ReadAll(Cust()), before);
}

TEST_F(QBImportWindow, AMissingTemplateIsOneError) {
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Daily"));
  f->cmdOK->click();
  // Prompt 0 is the confirmation, so the error is at index 1. The closing text must use the
  // singular for one error.
  EXPECT_EQ(Prompts().value(1), QStringLiteral("Error opening Cust.cst. Please make sure the file exists."));
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("None"));
  EXPECT_EQ(f->RowIcon(0), 103);
  EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Process completed with 1 error!"));
}

TEST_F(QBImportWindow, ARefusedDataFileAndAForeignSettingFailTheirRows) {
  // Three field lines against two columns: the engine refuses, the table
  // stays. A saved setting of another kind is refused by the run itself.
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Wide.cst"),
        "cust.csv\r\nCSV\r\nStartLine=2\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\nC_PHONE\r\n[LITERALS]\r\n");
  CustomerData();
  // Written as plain text, in the layout the window reads: a label, padding, the file name and a
  // closing semicolon. The name in the second place belongs to a kind of setting that import does
  // not run.
  Write(storage::Folders().QuickButtonsPath + QStringLiteral("Odd.ipm"),
        "Saved Setting 1:    Wide.cst;\r\nSaved Setting 2:    Orders.xor;\r\n");
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Orders.xor"),
        "cust.csv\r\nCSV\r\n[FIELDS]\r\nC_CODE\r\n");
  const QByteArray before = ReadAll(Cust());
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Odd"));
  f->cmdOK->click();
  // The two failures look different: row 1 reached its data file and shows a count of nothing
  // read, while row 2 was refused earlier and shows "None".
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("0 of 0"));
  EXPECT_EQ(f->RowIcon(0), 103);
  EXPECT_EQ(f->lblSST[1]->text(), QStringLiteral("None"));
  EXPECT_EQ(f->RowIcon(1), 103);
  EXPECT_TRUE(Prompts().contains(LoadResString(42014).arg(QStringLiteral("Orders.xor"))));
  EXPECT_EQ(f->lblProgress->text(), QStringLiteral("Process completed with 2 errors!"));
  EXPECT_EQ(ReadAll(Cust()), before);
}

TEST_F(QBImportWindow, AFirstLineThatClimbsOutOfDataInReadsNoFileThere) {
  // The file lies beside DataIn; the line's last backslash is followed by a
  // folder step up.
  Write(storage::Folders().AppPath + QStringLiteral("Secret.csv"), "S1,Secret\r\n");
  // In the file the line reads x\..\../Secret.csv. Keeping what follows the last backslash still
  // leaves ../Secret.csv, which, taken from DataIn, would name the file written above. The row
  // must instead report a missing data file.
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Climb.cst"),
        "x\\..\\../Secret.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n[LITERALS]\r\n");
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Climb"), QStringLiteral("Climb.cst"), QString()));
  const QByteArray before = ReadAll(Cust());
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Climb"));
  f->cmdOK->click();
  EXPECT_EQ(Prompts().value(1), LoadResString(42012) + QStringLiteral(" Climb.cst. ") + LoadResString(42013));
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("None"));
  EXPECT_EQ(f->RowIcon(0), 103);
  EXPECT_EQ(ReadAll(Cust()), before);
}

TEST_F(QBImportWindow, ATemplateWithoutStartLineImportsFromTheFirstLine) {
  // No heading line in the data and no StartLine in this template. Path.cst below reads the same
  // two lines with StartLine=2, so it takes B2 alone.
  CustomerTemplate("Cust.cst", "");
  CustomerData("A1,Alpha\r\nB2,Beta\r\n");
  Write(storage::Folders().ImportTemplatePath + QStringLiteral("Path.cst"),
        "C:\\Old\\Data\\cust.csv\r\nCSV\r\nStartLine=2\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n");
  // Row 2 spells the name cust.CST although the file is Cust.cst, so on a case-sensitive file
  // system it runs only if case is ignored.
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Two"), QStringLiteral("Path.cst"),
                        QStringLiteral("cust.CST")));
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Two"));
  f->cmdOK->click();
  // Row 1 names the file by an old full path: only its name counts.
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("1 of 1"));
  // Row 2 has no start line of its own: line 1 on, not the row before's 2.
  EXPECT_EQ(f->lblSST[1]->text(), QStringLiteral("2 of 2"));
  // Two records and not three: the Beta that row 1 imported does not remain as a duplicate beside
  // the two from row 2.
  EXPECT_EQ(Records(Cust(), QStringLiteral("C_NAME")), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
}

TEST_F(QBImportWindow, AnsweringNoLeavesTheActivityShown) {
  CustomerTemplate();
  CustomerData();
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  const QByteArray before = ReadAll(Cust());
  frmQBImport* f = Open();
  f->Show();
  Choose(f, QStringLiteral("Daily"));
  // Set just before the click, so the confirmation is the message that gets No. The row must still
  // show the template name and not a count, since nothing ran.
  answer = vbmsg::vbNo;
  f->cmdOK->click();
  EXPECT_TRUE(f->cmdOK->isEnabled());
  EXPECT_TRUE(f->cboMaster->isVisible());
  EXPECT_EQ(f->lblSST[0]->text(), QStringLiteral("Cust.cst"));
  EXPECT_EQ(ReadAll(Cust()), before);
}

}  // namespace
