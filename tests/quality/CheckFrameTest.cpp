// The frame's list operations, the result rows, the print grid and the
// Configure buttons of the table rows.
#include "QualityFixture.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "quality/CheckTexts.h"
#include "quality/ConfigRows.h"
#include "quality/QualityState.h"
#include "storage/Trace.h"

#include <algorithm>

using namespace quality;

namespace {

// A grid of (record number, value) rows.
CheckGrid Grid(const QList<QPair<int, QString>>& rows) {
  // Cells are counted from 1 and the list from 0, hence the i + 1 below.
  CheckGrid g;
  g.AddColumn();
  g.AddColumn();
  g.SetRows(int(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    g.SetCell(i + 1, 1, QString::number(rows[i].first));
    g.SetCell(i + 1, 2, rows[i].second);
  }
  return g;
}

}  // namespace

TEST(CheckLists, BlankDuplicateInvalidAndMissingRecords) {
  CheckGrid dup = Grid({{7, "X"}, {8, "x"}, {9, "X"}, {3, ""}, {4, ""}});
  // Every neighbouring pair of equal values adds both its records, so three equal values give 7, 8
  // and 8, 9. Case is ignored, and the two blanks do not count as duplicates.
  EXPECT_EQ(ListDuplicateRecords(dup, 2), "7, 8, 8, 9");
  EXPECT_EQ(ListBlankRecords(dup, 2), "3, 4");

  CheckGrid chars = Grid({{1, "abc"}, {2, "AB-1"}, {3, "AB 1"}, {4, ""}, {5, "a.b-c"}});
  // The hyphen, the space and the full stop are invalid; a blank value is not listed here, as it
  // has a list of its own.
  EXPECT_EQ(ListInvalidCharacterRecords(chars, 2), "2, 3, 5");
  EXPECT_EQ(chars.Cell(1, 2), "ABC");  // upper-cased in the grid only

  const CheckGrid codes = Grid({{1, "tx"}, {2, "ZZ"}, {3, ""}, {4, "ZZ"}});
  // The code tx matches TX and the blank is passed over, which leaves the two ZZ records.
  EXPECT_EQ(ListMissingReferences(codes, 2, Grid({{1, "TX"}}), 2), "2, 4");
  // Against an empty table every code that is not blank is missing.
  EXPECT_EQ(ListMissingReferences(codes, 2, CheckGrid(), 2), "1, 2, 4");
}

TEST(CheckLists, TheSortIsTheTextOrderOfThePreparationAndStable) {
  CheckGrid g = Grid({{1, "b"}, {2, "A"}, {3, "10"}, {4, "9"}, {5, "a"}, {6, ""}});
  g.SortOn(2);
  QStringList order;
  for (int r = 1; r <= g.Rows(); ++r) order << g.Cell(r, 1);
  // The values compare as text, so 10 comes before 9 and the blank comes first. A and a are equal
  // and keep their order, record 2 before record 5.
  EXPECT_EQ(order, (QStringList{"6", "3", "4", "2", "5", "1"}));
}

// The first call must set up the eight columns, of which the last three are hidden and carry the
// table's path, the record list and the field name. The second call must add a row without adding
// columns.
TEST_F(QualityTest, TheFirstRowMakesTheColumnSetAndOnlyFatalRowsSetTheFlag) {
  model.Load();
  AddResultRow(host, Warn(), "g", "p", "i", "c", "path", "1", "F");
  EXPECT_FALSE(quality::State().QCFatalFound);
  ASSERT_EQ(model.Cols(), 8);
  const QStringList headers = {"Severity", "Configurator Group", "Problem", "Issue", "Correction", "", "", ""};
  const int widths[] = {80, 190, 95, 190, 192};
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(model.Column(c).key, QString::number(c));
    EXPECT_EQ(model.Column(c).header, headers[c - 1]);
    EXPECT_EQ(model.Column(c).visible, c <= 5);
    if (c <= 5) {
      EXPECT_EQ(model.Column(c).widthPixels, widths[c - 1]);
    }
    EXPECT_EQ(model.Format(1, c), c <= 5 ? kWordBreak : kPlain);
  }
  AddResultRow(host, Fatal(), "g2", "p2", "i2\nRecords: 1", "c2", "path", "1", "F");
  EXPECT_TRUE(quality::State().QCFatalFound);
  EXPECT_EQ(model.Cols(), 8);
  EXPECT_EQ(host.ProblemCount, 2);
  EXPECT_TRUE(host.ProblemsFound);
  EXPECT_EQ(Row(2), (QStringList{"Fatal", "g2", "p2", "i2\nRecords: 1", "c2", "path", "1", "F"}));
}

TEST_F(QualityTest, ThePrintGridHoldsTheShownCellsUnderTheHeaders) {
  model.Load();
  // Issue texts of one, two and three lines, so that the rows need different heights.
  for (int i = 1; i <= 3; ++i) AddResultRow(host, Warn(), "g", "p", QString("line\n").repeated(i), "c", "P", "7", "F");
  FinishGrid(model);
  UpdateFlexGrid("frmConfigSTax", model);
  // The trace spells the window's name its own way, not as it was passed in.
  EXPECT_EQ(basCommon::TraceRing[0], "frmConfigStax:UpdateFlexGrid");
  const PrintGrid& p = model.FGPrint();
  EXPECT_EQ(p.cols, 5);
  // The header row counts as row 0, followed by the three results.
  ASSERT_EQ(p.rows, 4);
  // The shown widths in twips, 15 to a pixel: 80 gives 1200, 190 gives 2850, 95 gives 1425 and 192
  // gives 2880.
  EXPECT_EQ(p.colWidth, (QList<int>{1200, 2850, 1425, 2850, 2880}));
  EXPECT_EQ(p.text[0], (QStringList{"Severity", "Configurator Group", "Problem", "Issue", "Correction"}));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(p.text[r], (QStringList{"Warn", "g", "p", QString("line\n").repeated(r), "c"}));
    EXPECT_EQ(p.rowHeight[r], model.RowHeightPixels(r) * 15);
  }
  EXPECT_LT(p.rowHeight[1], p.rowHeight[3]);  // fitted to the text
}

namespace {
// A bare window that keeps the request it was opened with, so that a test can look at it after the
// load.
class Plain : public Form {
 public:
  explicit Plain(const QString& name) : Form(name) {}
  forms::ErasedRequest handed;  // what it was opened on (empty: nothing)
  forms::TableRequest request;  // the same, when a table request

 protected:
  void Form_Load() override {
    handed = forms::TakeErasedRequest(Name());
    // A request of another type, or none, leaves request at its defaults; handed tells the cases
    // apart.
    if (const auto* r = handed.As<forms::TableRequest>()) request = *r;
  }
};
Plain* Opened(const char* name) { return dynamic_cast<Plain*>(forms::Find(QLatin1String(name))); }
const forms::TableRequest* RequestOf(const char* name) {
  Plain* p = Opened(name);
  return p ? &p->request : nullptr;
}
// Each stand-in takes what the window of its name takes, so that the open
// refuses anything else.
void RegisterPlain(const QString& name, forms::Takes takes) {
  // The name is captured by value because the factory is called later, when the parameter is gone.
  forms::Register(name, [name] { return new Plain(name); }, takes);
}
}  // namespace

TEST_F(QualityTest, ConfigureOpensTheRowsWindowWithItsFlags) {
  for (const char* n : {"frmConfig", "frmConfigCust"}) RegisterPlain(n, forms::TakesRequest<void>());
  for (const char* n : {"frmPay", "frmViewGrid"}) RegisterPlain(n, forms::TakesRequest<forms::TableRequest>());
  // Collects the opens that were refused because of their request; the list must still be empty at
  // the end.
  forms::RequestWatch watch;
  forms::Load("frmConfig");
  // A window left open, to show when Configure closes the others.
  forms::Load("frmViewGrid");

  // While the gate waits nothing is unloaded.
  quality::State().QCWaiting = true;
  Configure(ConfigRow::Customers);
  EXPECT_TRUE(forms::IsLoaded("frmViewGrid"));
  EXPECT_TRUE(forms::IsLoaded("frmConfigCust"));
  ASSERT_NE(Opened("frmConfigCust"), nullptr);
  EXPECT_TRUE(Opened("frmConfigCust")->handed.Empty());  // the customer window takes no request

  quality::State().QCWaiting = false;
  // With the gate off, the same call first closes the other windows and keeps only the
  // Configurator beside the one it opens.
  Configure(ConfigRow::Payments);
  EXPECT_NE(std::find(basCommon::TraceRing.begin(), basCommon::TraceRing.end(), "frmConfig:cmdPay1_Click"),
            basCommon::TraceRing.end());
  EXPECT_FALSE(forms::IsLoaded("frmViewGrid"));
  EXPECT_FALSE(forms::IsLoaded("frmConfigCust"));
  EXPECT_TRUE(forms::IsLoaded("frmConfig"));
  EXPECT_TRUE(forms::IsLoaded("frmPay"));
  ASSERT_NE(RequestOf("frmPay"), nullptr);
  // The request names the table of the row that was pressed and marks the Configurator as its
  // sender.
  EXPECT_TRUE(RequestOf("frmPay")->Is(forms::Table::Payments));
  EXPECT_FALSE(RequestOf("frmPay")->Is(forms::Table::Cust));
  EXPECT_EQ(RequestOf("frmPay")->StartRecord, 0);
  EXPECT_TRUE(RequestOf("frmPay")->FromConfigurator);

  EXPECT_EQ(RowHint(ConfigRow::Payments, RowButton::Configure),
            "Opens the relevant 'Edit' window so that records can be added, removed or modified.");
  // The bar code row has no hint for Configure, though it has one for Check.
  EXPECT_EQ(RowHint(ConfigRow::BarCodes, RowButton::Configure), "");
  EXPECT_TRUE(RowHint(ConfigRow::BarCodes, RowButton::Check).startsWith("Run a quality check on this process"));
  EXPECT_TRUE(watch.Refused().isEmpty()) << watch.Refused().join(", ").toStdString();
  // Nothing is spared, so that no window stays loaded for the next test.
  forms::UnloadAllExcept({});
}
