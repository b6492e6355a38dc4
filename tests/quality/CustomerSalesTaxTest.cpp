// The customer and sales tax checks, alone and in a series.
#include "QualityFixture.h"
#include "forms/Forms.h"
#include "quality/QualityState.h"
#include "quality/TableChecks.h"
#include "storage/Trace.h"

#include <algorithm>

using namespace quality;

namespace {
// The group texts expected in the second cell of each result row.
const QString kCustGroup = "Handheld: Basic Setup: Customers";
const QString kSTaxGroup = "Handheld: Special Processes: Sales Tax";
}  // namespace

TEST_F(QualityTest, AMissingSalesTaxCodeGivesOneFatalLookupRow) {
  // Only ZZ and QQ are missing from the sales tax table. The blank code is passed over, and " tx "
  // matches TX once blanks and case are ignored.
  Customers({{"A", "A1", "TX"}, {"B", "B1", "ZZ"}, {"C", "C1", "QQ"}, {"D", "D1", ""}, {"E", "E1", " tx "}});
  SalesTax({"TX"});
  CustomerCheck(host);
  ASSERT_EQ(model.Rows(), 1);
  // The eight cells of a row: severity, group, problem, issue, correction, then the hidden path,
  // record list and field name. The record list stands both in the issue text and alone in the
  // seventh cell.
  EXPECT_EQ(Row(1), (QStringList{"Fatal", kCustGroup, "Invalid secondary field",
                                 "Customer sales tax code (C_STCODE) not found in sales tax table.\nRecords: 2, 3",
                                 "Either:\n1. Remove the customer sales tax code (C_STCODE) or\n"
                                 "2. Add a sales tax code (ST_CODE) to the sales tax table.",
                                 Path("KEMCUST.DBF"), "2, 3", "C_STCODE"}));
  EXPECT_TRUE(quality::State().QCFatalFound);
  EXPECT_TRUE(model.IsShown());
  // A check that finds something shows its rows and no message box.
  EXPECT_TRUE(boxes.calls().isEmpty());
  // The header and the one result.
  EXPECT_EQ(model.FGPrint().rows, 2);
}

TEST_F(QualityTest, EveryCustomerProblemHasItsRowInOrder) {
  // Sorted on the cleaned search key: "" (from "---") is record 1.
  Customers({{"---", "K1", ""}, {"B", "", ""}, {"C", "a1", ""}, {"D", "A1", ""}, {"E", "A-1", "X"}, {"F", "a1", ""}});
  SalesTax({});
  CustomerCheck(host);
  ASSERT_EQ(model.Rows(), 5);
  EXPECT_EQ(Row(1).mid(2, 3), (QStringList{"Field contains blank value",
                                           "Blank customer search field (C_SEARCH) in customer table.\nRecords: 1",
                                           "Place a unique value in the Customer Search field (C_SEARCH) for every customer."}));
  EXPECT_EQ(Row(2).mid(2, 3), (QStringList{"Field contains blank value",
                                           "Blank customer code (C_CODE) in customer table.\nRecords: 2",
                                           "Place a unique value in the Customer Code field (C_CODE) for every customer."}));
  // Codes compare without regard to case, so records 3, 4 and 6 all hold A1. The neighbouring
  // pairs 3, 4 and 4, 6 are listed one after the other, which is why 4 appears twice.
  EXPECT_EQ(Row(3).mid(2, 2), (QStringList{"Field contains duplicate value",
                                           "Duplicate customer code (C_CODE) in customer table.\nRecords: 3, 4, 4, 6"}));
  // Record 5 holds A-1, whose hyphen is invalid; the blank code of record 2 is not repeated here.
  EXPECT_EQ(Row(4).mid(2, 3),
            (QStringList{"Field contains invalid value",
                         "Customer Code (C_CODE) in customer table contains invalid characters.\nRecords: 5",
                         "Remove characters other than 0 through 9 and a through z (upper or lower case) from the "
                         "Customer Code field (C_CODE) for every customer."}));
  EXPECT_EQ(Row(5)[6], "5");  // an empty sales tax table knows no code
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(Row(r)[0], "Fatal");
    EXPECT_EQ(Row(r)[1], kCustGroup);
  }
  EXPECT_EQ(Row(1)[7], "C_SEARCH");
  EXPECT_EQ(Row(4)[7], "C_CODE");
}

TEST_F(QualityTest, SalesTaxRowsComeInOrderAllFatal) {
  // Sorted on the code, the three blanks become records 1 to 3, the two A-1 records 4 and 5, and B
  // record 6. The record numbers below are those of the sorted table, not of this list.
  SalesTax({"B", "", "A-1", "", "A-1", ""});
  SalesTaxCheck(host);
  ASSERT_EQ(model.Rows(), 3);
  EXPECT_EQ(Row(1), (QStringList{"Fatal", kSTaxGroup, "Field contains blank value",
                                 "Blank sales tax code (ST_CODE) in sales tax table.\nRecords: 1, 2, 3",
                                 "Place a unique value in the Sales Tax Code field (ST_CODE) for every sales tax record.",
                                 Path("KEMSTAX.DBF"), "1, 2, 3", "ST_CODE"}));
  // The blanks equal each other too, but they are reported only in the row above.
  EXPECT_EQ(Row(2)[3], "Duplicate sales tax code (ST_CODE) in sales tax table.\nRecords: 4, 5");
  EXPECT_EQ(Row(3).mid(0, 5),
            (QStringList{"Fatal", kSTaxGroup, "Field contains invalid value",
                         "Sales Tax Code field (ST_CODE) in sales tax table contains invalid characters.\nRecords: 4, 5",
                         "Remove characters other than 0 through 9 and a through z (upper or lower case) from the "
                         "Sales Tax Code (ST_CODE) for every sales tax record."}));
}

TEST_F(QualityTest, ACleanRunAloneSaysSoOnceAndASecondRunReplacesTheRows) {
  // The lower case tx matches TX and a blank tax code is allowed, so there is nothing to report.
  Customers({{"A", "A1", "tx"}, {"B", "B2", ""}});
  SalesTax({"TX"});
  CustomerCheck(host);
  ASSERT_EQ(boxes.calls().size(), 1);
  EXPECT_EQ(boxes.calls()[0].prompt, "No problems found!");
  EXPECT_EQ(boxes.calls()[0].title, "KEM Plovix PC");
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbOKOnly + vbmsg::vbInformation);
  // A clean run leaves no result window behind, only the message.
  EXPECT_FALSE(model.IsLoaded());

  // One of each: blank search key, blank code, duplicate code, invalid code and a tax code that is
  // not in the table.
  Customers({{"---", "", "ZZ"}, {"B", "A-1", ""}, {"C", "A-1", ""}});  // five rows
  CustomerCheck(host);
  EXPECT_EQ(model.Rows(), 5);
  Customers({{"A", "", ""}, {"B", "B-1", ""}});  // two rows, the window still open
  CustomerCheck(host);
  // Only the blank code and the invalid code of this run; rows added to the old ones would make
  // seven.
  EXPECT_EQ(model.Rows(), 2);
  EXPECT_TRUE(model.IsShown());
  // Still the one box of the clean run.
  EXPECT_EQ(boxes.calls().size(), 1);
}

TEST_F(QualityTest, AMissingTableIsFatalAndNeverCreated) {
  ASSERT_TRUE(QFile::remove(Path("KEMCUST.DBF")));
  // First the check alone, then the same within a series, where the flags and the closing steps
  // differ.
  for (bool series : {false, true}) {
    // Drops the rows of the round before, so that each round counts its own.
    model.Unload();
    if (series) {
      ASSERT_TRUE(BeginSeries(host));
      CustomerCheck(host);
      // The sales tax check still runs after the customer table failed, and it adds no row.
      SalesTaxCheck(host);
      EndSeries(host);
    } else {
      CustomerCheck(host);
    }
    ASSERT_EQ(model.Rows(), 1) << series;
    EXPECT_EQ(Row(1)[0], "Fatal");
    EXPECT_EQ(Row(1)[2], "Table cannot be read");
    EXPECT_TRUE(Row(1)[3].contains(Path("KEMCUST.DBF"))) << Row(1)[3].toStdString();
    EXPECT_EQ(Row(1)[5], Path("KEMCUST.DBF"));
    EXPECT_TRUE(quality::State().QCFatalFound);
    // Opening the table for a check must not make an empty one in its place.
    EXPECT_FALSE(QFile::exists(Path("KEMCUST.DBF")));
  }
  // EndSeries must put the flag back, or later single checks would behave as part of a series.
  EXPECT_FALSE(quality::State().QCCheckAll);
}

TEST_F(QualityTest, ASeriesClearsAStaleFatalAndItsChecksShowNothing) {
  Customers({{"A", "A1", ""}});
  SalesTax({"TX", "T2"});
  // Left over from an earlier run. No check below finds a fatal problem, so the flag must be off
  // at the end.
  quality::State().QCFatalFound = true;
  ASSERT_TRUE(BeginSeries(host));
  CustomerCheck(host);
  SalesTaxCheck(host);
  EndSeries(host);
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_EQ(model.Rows(), 0);
  // A clean check run alone reports that no problems were found; within a series it stays silent.
  EXPECT_TRUE(boxes.calls().isEmpty());
  EXPECT_FALSE(model.IsShown());
}

TEST_F(QualityTest, EmptyTablesAddNoRow) {
  Customers({});
  // The blank code would give a row in the sales tax check, but only the customer check runs here.
  SalesTax({"", "x"});
  ASSERT_TRUE(BeginSeries(host));
  CustomerCheck(host);
  EndSeries(host);
  EXPECT_EQ(model.Rows(), 0);
}

namespace {
// A window with no behaviour, used only to see whether it is loaded.
class Plain : public Form {
 public:
  explicit Plain(const QString& name) : Form(name) {}
};

// Starts another check when the preparation begins, as a click during the
// paint pause would.
class NestedStart : public tableprep::PrepProgress {
 public:
  explicit NestedStart(CheckHost& h) : host(h) {}
  // The count goes up only after the nested call has come back, so it also shows that the refused
  // check returned normally.
  void Begin(const QString&) override { SalesTaxCheck(host), ++begun; }
  void SetMax(double) override {}
  void Step() override {}
  void End() override {}
  CheckHost& host;
  int begun = 0;
};
}  // namespace

TEST_F(QualityTest, TheSalesTaxWindowsCheckUnloadsAConfiguratorLeftOpen) {
  forms::Register("frmConfig", [] { return new Plain("frmConfig"); });
  forms::Load("frmConfig");
  // Equal when case is ignored, so the check gives exactly one duplicate row.
  SalesTax({"A", "a"});
  // The waiting gate protects open windows from the Configurator's own check, but not from a table
  // window's.
  quality::State().QCWaiting = true;
  QuietHost stax(quality::HostKind::TableWindow, "frmConfigSTax", &model);
  SalesTaxCheck(stax);
  EXPECT_FALSE(forms::IsLoaded("frmConfig"));
  EXPECT_EQ(model.Rows(), 1);
  EXPECT_NE(std::find(basCommon::TraceRing.begin(), basCommon::TraceRing.end(), "frmConfigStax:cmdQC_Click"),
            basCommon::TraceRing.end());

  // The Configurator's own check leaves the windows alone while the gate waits.
  forms::Load("frmConfig");
  // The fixture's host is the Configurator, so with the gate still waiting nothing is unloaded.
  SalesTaxCheck(host);
  EXPECT_TRUE(forms::IsLoaded("frmConfig"));
  forms::UnloadAllExcept({});
}

// The procedure a check traces is its host's: the Configurator's button,
// page 4's routine or a table window's Check button.
TEST_F(QualityTest, EachHostTracesTheProcedureOfItsKind) {
  Customers({{"A", "A1", "TX"}});
  SalesTax({"TX"});
  // An empty item table, so that the item checks have a file to read.
  Put("KEMITEM.DBF", {});
  using quality::HostKind;
  // Pairs each kind of host and its window with a check and the procedure name the trace must then
  // hold. The name follows the host as well as the table: the customer check appears under three
  // different names.
  const struct {
    HostKind kind;
    const char* window;
    void (*check)(CheckHost&);
    const char* want;
  } cases[] = {
      {HostKind::Configurator, "frmConfig", CustomerCheck, "frmConfig:cmdCust2_Click"},
      {HostKind::Configurator, "frmConfig", ItemCheck, "frmConfig:cmdItems2_Click"},
      {HostKind::Configurator, "frmConfig", SalesTaxCheck, "frmConfig:cmdSTax2_Click"},
      {HostKind::GuidePage4, "frmQuickStart4", CustomerCheck, "frmQuickStart4:QCCust"},
      {HostKind::GuidePage4, "frmQuickStart4", ItemCheck, "frmQuickStart4:QCItems"},
      {HostKind::TableWindow, "frmConfigCust", CustomerCheck, "frmConfigCust:cmdQC_Click"},
      {HostKind::TableWindow, "frmConfigItem", ItemCheck, "frmConfigItem:cmdQC_Click"},
      {HostKind::TableWindow, "frmConfigSTax", SalesTaxCheck, "frmConfigStax:cmdQC_Click"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that only this check can have put the name there.
    basCommon::ResetTrace();
    QuietHost h(c.kind, c.window, &model);
    c.check(h);
    EXPECT_NE(std::find(basCommon::TraceRing.begin(), basCommon::TraceRing.end(), c.want), basCommon::TraceRing.end())
        << c.want;
  }
}

TEST_F(QualityTest, ASecondCheckCannotStartInsideARunningOne) {
  Customers({{"A", "", ""}});
  // The blank code would add a sales tax row if the nested check ran, which makes a wrong start
  // visible in the result.
  SalesTax({""});
  NestedStart nested(host);
  host.progress = &nested;
  CustomerCheck(host);
  // The customer check prepares its own table and the sales tax table, and Begin is called once
  // for each.
  EXPECT_EQ(nested.begun, 2);  // both preparations ran, no nested check
  ASSERT_EQ(model.Rows(), 1);
  // The one row is the customer check's own, for the blank customer code.
  EXPECT_EQ(Row(1)[7], "C_CODE");
  // The mark that holds off a second check must be gone once the first one ends.
  EXPECT_FALSE(CheckRunning());
}
