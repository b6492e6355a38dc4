// The customer, item, sales tax and printing configurator windows, and the
// item check run from the item window.
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "ConfiguratorFixture.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/SearchKey.h"
#include "configurator/frmConfigMaster.h"
#include "configurator/frmConfigSmall.h"
#include "quality/QualityState.h"
#include "storage/StorageState.h"

namespace {

// Customers as (search, code, phone, name).
QList<QStringList> SomeCustomers() {
  // The first name starts with a space and is longer than a key, the second is empty and the third
  // is short, so one rewrite covers cutting, blank and padded keys.
  return {{"S1", "C1", "555-0101", " Acme Wholesale Incorporated Ltd"},
          {"S2", "C2", "555-0102", ""},
          {"S3", "C3", "555-0103", "Bolt"}};
}

}  // namespace

class TableWindows : public ConfigTest {
 protected:
  template <class T>
  T* Open() {
    forms::Show(QString::fromLatin1(T::kName));
    return forms::Find<T>();
  }
  // Select Search Field, then pick entry i of the list.
  void Choose(frmConfigMaster* f, int i) {
    // The list is locked until this button is clicked, and the pick locks it again. The last check
    // touches the window after the pick, so the pick must leave it loaded.
    f->cmdSetup->click();
    EXPECT_TRUE(f->cboSrch->isEnabled());
    f->cboSrch->setCurrentIndex(i);
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the test sends it by
    // hand.
    emit f->cboSrch->activated(i);
    EXPECT_FALSE(f->cboSrch->isEnabled());
  }
  // Returns the field with its padding, so callers either trim it or compare against a padded
  // value. A failed read marks the test as failed but does not stop it.
  QString Stored(const char* field) {
    QString v, why;
    EXPECT_TRUE(configurator::ReadSetupChoice(Path("KEMSETUP.DBF"), field, &v, &why)) << why.toStdString();
    return v;
  }
  void StoreChoice(const char* field, const QString& value) {
    QString why;
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(configurator::WriteSetupChoice(Path("KEMSETUP.DBF"), field, value, &why));
  }
};

TEST_F(TableWindows, YesRewritesEveryCustomerKeyFromTheChosenField) {
  Put("KEMCUST.DBF", SomeCustomers());
  forms::Load(QStringLiteral("frmEditCust"));
  auto* f = Open<frmConfigCust>();
  EXPECT_EQ(f->cboSrch->currentText(), QStringLiteral("Code"));
  // Answers each message box with Yes while it is in scope and records the calls, which is where
  // prompts() and calls() below get their data.
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  Choose(f, 1);  // Company
  ASSERT_EQ(yes.prompts(), QStringList{Res(58411)});
  EXPECT_EQ(yes.calls()[0].buttons, vbmsg::vbYesNo + vbmsg::vbQuestion);
  // A key is the first 20 characters of the field, with the leading space kept: " Acme Wholesale
  // Incorporated Ltd" is cut after "Inco". "Bolt" is filled up with 16 spaces, and the empty name
  // becomes 20 spaces.
  EXPECT_EQ(Column("KEMCUST.DBF", "C_SEARCH"),
            QStringList({" Acme Wholesale Inco", QString(20, ' '), QString("Bolt").leftJustified(20)}));
  EXPECT_EQ(configurator::State().CustSearchBy, QStringLiteral("Company"));
  // The open editor would have written its stale key back: it is closed.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmEditCust")));
  // The choice reaches the setup table when the window closes, so the stored value is read after
  // Cancel.
  f->cmdCancel->click();
  EXPECT_EQ(Stored("SU_SRCHCUS").trimmed(), QStringLiteral("Company"));
}

TEST_F(TableWindows, NoChangesNoRecordButTheChoiceIsStoredOnClosing) {
  Put("KEMCUST.DBF", SomeCustomers());
  // Comparing the whole file also catches a change outside the records, such as in the header.
  const QByteArray before = ReadAll(Path("KEMCUST.DBF"));
  // Set beforehand, so that the check after the answer No can tell an untouched value from a new
  // one.
  configurator::State().CustSearchBy = QStringLiteral("Code");
  auto* f = Open<frmConfigCust>();
  vbmsg::ScopedResponder no([](const vbmsg::Call&) { return vbmsg::vbNo; });
  Choose(f, 2);  // Phone
  EXPECT_EQ(ReadAll(Path("KEMCUST.DBF")), before);
  EXPECT_EQ(configurator::State().CustSearchBy, QStringLiteral("Code"));
  f->close();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConfigCust")));
  // The answer No protects the keys and the state in memory, but the entry picked in the list is
  // still written on closing, padded to the field's 10 characters.
  EXPECT_EQ(Stored("SU_SRCHCUS"), QString("Phone").leftJustified(10));
}

TEST_F(TableWindows, TheStoredChoiceIsFoundWithoutAQuestion) {
  // A stored value is matched without regard to case or surrounding spaces. One that is not in the
  // list, or is blank, falls back to Code.
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"  phone  ", "Phone"}, {"Fax", "Code"}, {"", "Code"}};
  for (const auto& c : cases) {
    StoreChoice("SU_SRCHCUS", QLatin1String(c.stored));
    auto* f = Open<frmConfigCust>();
    EXPECT_EQ(f->cboSrch->currentText(), QLatin1String(c.shown)) << c.stored;
    EXPECT_FALSE(f->cboSrch->isEnabled());
    f->cmdCancel->click();
    // Closing writes back the entry shown, so "  phone  " becomes "Phone" and the unknown "Fax" is
    // replaced by "Code".
    EXPECT_EQ(Stored("SU_SRCHCUS").trimmed(), QLatin1String(c.shown)) << c.stored;
  }
  EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(TableWindows, AnEmptySetupTableGainsItsRecord) {
  // With no record to update, closing the window has to append one; the column read below then
  // holds exactly one value.
  Put("KEMSETUP.DBF", {});
  auto* f = Open<frmConfigItem>();
  EXPECT_EQ(f->cboSrch->currentText(), QStringLiteral("Code"));
  f->cmdCancel->click();
  EXPECT_EQ(Column("KEMSETUP.DBF", "SU_SRCHITM"), QStringList{QString("Code").leftJustified(10)});
}

TEST_F(TableWindows, TheItemWindowBuildsKeysFromTheDescription) {
  // The first description is longer than 20 characters and is cut inside "plated", after "plate";
  // "nut" is padded to the full width.
  Put("KEMITEM.DBF", {{"A", "A1", "", "Hex bolt, zinc plated, M8 x 40 mm"}, {"B", "B1", "", "nut"}});
  auto* f = Open<frmConfigItem>();
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  Choose(f, 1);
  EXPECT_EQ(yes.prompts(), QStringList{Res(58611)});
  EXPECT_EQ(Column("KEMITEM.DBF", "I_SEARCH"), QStringList({"Hex bolt, zinc plate", QString("nut").leftJustified(20)}));
  EXPECT_EQ(configurator::State().ItemSearchBy, QStringLiteral("Description"));
}

TEST_F(TableWindows, ARewriteThatFailsPartWayLeavesTheTableAsItWas) {
  Put("KEMCUST.DBF", SomeCustomers());
  const QByteArray before = ReadAll(Path("KEMCUST.DBF"));
  QString why;
  // The callback can stop the rewrite by returning false. It does so from record 2 on, so the run
  // breaks off after it has started and before the three customers are done.
  EXPECT_FALSE(configurator::RewriteSearchKeys(Path("KEMCUST.DBF"), configurator::CustomerTable(),
                                               QStringLiteral("Company"), &why,
                                               [](qint32 record) { return record < 2; }));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(ReadAll(Path("KEMCUST.DBF")), before);
  // A failed rewrite must also leave no temporary file beside the table.
  EXPECT_EQ(QDir(storage::Folders().DBFPath).entryList({"*.tmp", "*.kemnew"}), QStringList());
  // An empty table: nothing to change, and it stays whole.
  Put("KEMCUST.DBF", {});
  const QByteArray empty = ReadAll(Path("KEMCUST.DBF"));
  // The field name is passed in lower case here and is accepted. No callback is given, so nothing
  // stops the run.
  EXPECT_TRUE(configurator::RewriteSearchKeys(Path("KEMCUST.DBF"), configurator::CustomerTable(),
                                              QStringLiteral("phone"), &why));
  EXPECT_EQ(ReadAll(Path("KEMCUST.DBF")), empty);
}

TEST_F(TableWindows, ImportAndEditSetTheirFlagsOnlyWhileTheyNeedThem) {
  auto* f = Open<frmConfigItem>();
  QList<qint16> during;
  QObject scope;  // a timer that did not fire dies with the test
  // Queued before the click because the request has to be read while the import window is open.
  // The click must run an event loop of its own for this timer to fire before the check that
  // follows; otherwise the list stays empty and the comparison fails.
  QTimer::singleShot(0, &scope, [&] {
    if (const auto* r = HandedTo<forms::ImportRequest>("frmImport1")) {
      // Writes a set flag as -1 and a clear one as 0, the values Visual Basic uses for True and
      // False.
      auto flag = [](bool set) -> qint16 { return set ? -1 : 0; };
      during = {flag(r->ImportItemOnly), flag(r->EditTemplateMode), flag(r->FromConfigurator),
                flag(r->ImportCustOnly)};
    }
    // Closes the import window from inside the timer, so that the click can return.
    forms::Unload(QStringLiteral("frmImport1"));
  });
  f->cmdImport->click();
  // In the order filled above: items only, template mode and the Configurator's mark are set,
  // customers only is not.
  EXPECT_EQ(during, QList<qint16>({-1, -1, -1, 0}));

  f->cmdEdit->click();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmEditItem")));
  // The editor's request names the item table and no other tested one, starts at record 0 and
  // carries the Configurator's mark. The item window stays loaded beside the editor.
  EXPECT_TRUE(RequestOf("frmEditItem").Is(forms::Table::Item));
  EXPECT_FALSE(RequestOf("frmEditItem").Is(forms::Table::Cust));
  EXPECT_EQ(RequestOf("frmEditItem").StartRecord, 0);
  EXPECT_TRUE(RequestOf("frmEditItem").FromConfigurator);
  EXPECT_TRUE(f->IsLoaded());
}

TEST_F(TableWindows, FromGuidePage4TheCheckClosesThePageAndCancelBringsItBack) {
  // The second value is left blank, and the check of this item ends with a fatal finding.
  Items({{"A1", "", "1.00"}});
  forms::Show(QStringLiteral("frmQuickStart4"));
  // Cancel reads this name to decide which page to bring back, so it is set before the window is
  // used. The page is shown first so that the check has something to close.
  configurator::State().ReturnForm = QStringLiteral("frmQuickStart4");
  auto* f = Open<frmConfigItem>();
  f->cmdQC->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQuickStart4")));
  EXPECT_TRUE(results.IsShown());
  EXPECT_TRUE(quality::State().QCFatalFound);
  f->cmdCancel->click();
  // Looked up afresh, because the check unloaded the page shown at the start.
  Form* page = forms::Find(QStringLiteral("frmQuickStart4"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  // The name is used up by the return, so a later closing of the window does not bring the page
  // back again.
  EXPECT_TRUE(configurator::State().ReturnForm.isEmpty());
  // Opened from the Configurator, closing shows nothing.
  page->Unload();
  Open<frmConfigItem>()->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQuickStart4")));
}

TEST_F(TableWindows, TheItemWindowsCheckWarnsOfKeysThatDifferOnlyInCase) {
  // The keys "ab1" and "AB1" differ as stored. The check writes them back in upper case, as the
  // last expectation shows, and they then count as duplicates.
  Items({{"ab1", "X2", "2.00"}, {"AB1", "X1", "1.00"}});
  forms::Show(QStringLiteral("frmConfig"));
  auto* f = Open<frmConfigItem>();
  // The flag is preset both ways because a warning must neither raise it nor clear it. The second
  // pass meets keys that are already in upper case and still reports them.
  for (bool fatal : {false, true}) {
    quality::State().QCFatalFound = fatal;
    // Drops the rows of the previous pass, so the count below belongs to this click.
    results.Unload();
    f->cmdQC->click();
    ASSERT_EQ(results.Rows(), 1);
    EXPECT_EQ(results.Cell(1, 1), Res(50016));
    // Column 1 holds the severity and column 8 the field at fault.
    EXPECT_EQ(results.Cell(1, 8), QStringLiteral("I_SEARCH"));
    EXPECT_TRUE(results.IsShown());
    EXPECT_EQ(quality::State().QCFatalFound, fatal);
  }
  // The check closed the Configurator that opened the window; it stays.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConfig")));
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_EQ(Column("KEMITEM.DBF", "I_SEARCH"),
            QStringList({QString("AB1").leftJustified(20), QString("AB1").leftJustified(20)}));
}

// No item, nothing to report: no row, no box, no results window.
TEST_F(TableWindows, TheItemWindowsCheckOfAnEmptyTableSaysNothing) {
  Items({});
  auto* f = Open<frmConfigItem>();
  f->cmdQC->click();
  EXPECT_TRUE(boxes.calls().isEmpty());
  EXPECT_EQ(results.Rows(), 0);
  EXPECT_FALSE(results.IsShown());
  EXPECT_TRUE(f->IsLoaded());
}

TEST_F(TableWindows, ThePrintingWindowHasNothingToCheckAndOpensItsEditors) {
  forms::Show(QStringLiteral("frmConfig"));
  auto* f = Open<frmConfigPrint>();
  // Under Check All the window stays silent about having nothing to check. With the flag off, the
  // same click shows one box, so the single prompt below comes from the second click.
  quality::State().QCCheckAll = true;
  f->cmdQC->click();
  EXPECT_TRUE(boxes.prompts().isEmpty());
  quality::State().QCCheckAll = false;
  f->cmdQC->click();
  EXPECT_EQ(boxes.prompts(), QStringList{Res(50005)});
  EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("KEM Plovix PC"));
  EXPECT_FALSE(results.IsLoaded());
  // Unlike the item window's check, this one finds nothing to run and leaves the Configurator
  // open.
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfig")));

  f->cmdComp()->click();
  f->cmdPrinter()->click();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmCompany")));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmPrinter")));
  // Both editors are open before the requests are read, so this also shows that each keeps its own
  // request.
  EXPECT_TRUE(RequestOf("frmCompany").Is(forms::Table::Company));
  EXPECT_TRUE(RequestOf("frmPrinter").Is(forms::Table::Printer));
  EXPECT_FALSE(RequestOf("frmPrinter").Is(forms::Table::Company));
}

TEST_F(TableWindows, ThePrintingWindowGivesPage3BackOnlyThroughCancel) {
  configurator::State().ReturnForm = QStringLiteral("frmQuickStart3");
  // Closing the window in another way than Cancel shows no page and keeps ReturnForm, which is why
  // the second opening can still use it without setting it again.
  Open<frmConfigPrint>()->close();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQuickStart3")));
  EXPECT_EQ(configurator::State().ReturnForm, QStringLiteral("frmQuickStart3"));
  Open<frmConfigPrint>()->cmdCancel->click();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmQuickStart3")));
  EXPECT_TRUE(configurator::State().ReturnForm.isEmpty());
}

TEST_F(TableWindows, TheSalesTaxWindowChecksAndGivesPage3BackHoweverItCloses) {
  // Two records with the same code give the check its one finding.
  Put("KEMSTAX.DBF", {{"T1"}, {"T1"}});
  forms::Show(QStringLiteral("frmQuickStart3"));
  configurator::State().ReturnForm = QStringLiteral("frmQuickStart3");
  auto* f = Open<frmConfigSTax>();
  f->cmdSTax()->click();
  f->cmdCust()->click();
  EXPECT_TRUE(RequestOf("frmEditCust").Is(forms::Table::Cust));
  EXPECT_FALSE(RequestOf("frmEditCust").Is(forms::Table::Stax));
  f->cmdQC->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQuickStart3")));
  // The check unloads the customer editor along with the guide page, while the sales tax window
  // itself stays open and is closed below.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmEditCust")));
  EXPECT_EQ(Severities(), QStringList{Res(50015)});
  EXPECT_TRUE(results.IsShown());
  // Here a plain close is enough to bring the page back and clear ReturnForm, where the printing
  // window needs Cancel.
  f->close();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmQuickStart3")));
  EXPECT_TRUE(configurator::State().ReturnForm.isEmpty());
  // ReturnForm naming another page: nothing shown, nothing changed.
  forms::UnloadAllExcept({});
  // All windows were just unloaded, so page 3 could be loaded at the end only if Cancel showed it.
  // Since the name is page 4's, this window must leave it for its owner.
  configurator::State().ReturnForm = QStringLiteral("frmQuickStart4");
  Open<frmConfigSTax>()->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmQuickStart3")));
  EXPECT_EQ(configurator::State().ReturnForm, QStringLiteral("frmQuickStart4"));
}
