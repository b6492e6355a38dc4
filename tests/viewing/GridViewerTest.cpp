/*
 * Tests the grid window that shows a table with one row per record: its columns, formats, sorting
 * by header click, marking of quality-check results and the passing of the selected record to the
 * record viewer or an editor. A typical test writes records into a table file, opens the grid
 * through the fixture, drives it by its handlers or buttons and reads the cells back. Rows and
 * columns count from 1. Column 1 carries a record number, which is how a test tells a record from
 * the row it stands on after a sort. Two helpers build a table of 100000 customers byte by byte
 * for the large-table test.
 */
#include "KeyPress.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <numeric>
#include <QTest>

#include "TextFit.h"
#include "ViewingFixture.h"
#include "forms/FormUtils.h"
#include "dbf/DbfStructure.h"
#include "platform/Screen.h"
#include "platform/vbalGrid.h"
#include "storage/PCTotals.h"
#include "viewing/ViewerCommon.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

namespace {


class GridViewer : public GridViewingTest {
 protected:
  // Reads a column from top to bottom as the grid stands now, so after a sort the list is in
  // sorted order. A grid without rows gives an empty list.
  static QStringList Column(vbalGrid* g, int c, int from = 1) {
    QStringList out;
    for (int r = from; r <= g->Rows(); ++r) out << g->CellText(r, c);
    return out;
  }
  // Calls the handler of a header click directly, without a mouse event, so a test can read the
  // new order on its next line.
  static void ClickHeader(frmViewGrid* f, int c) { f->FG1_ColumnClick(c); }
};

// FillNumbered writes a prefix and a running number into the named field, here A1 to A3. Without a
// prefix it uses R, as in the R7 expected further down.
TEST_F(GridViewer, OrderHeadersShowOneColumnPerFieldWithRowNumbersAndCaptions) {
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 3, "A");
  frmViewGrid* f = Open(forms::Table::OrHdr, 2);
  ASSERT_NE(f, nullptr);
  vbalGrid* g = f->FG1;
  EXPECT_EQ(f->windowTitle(), QStringLiteral("View Order Headers"));
  // 57 is the record number column and the 56 fields of the order headers.
  EXPECT_EQ(g->Columns(), 57);
  EXPECT_EQ(Column(g, 1), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Column(g, 2), (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(g->ColumnHeader(1), QString());
  EXPECT_EQ(g->ColumnHeader(2), QStringLiteral("Order Code"));
  EXPECT_EQ(g->ColumnHeader(28), QStringLiteral("Total $ of Order"));
  // The tag steers how a column sorts: N compares the cells as numbers as long as they are
  // numbers.
  EXPECT_EQ(g->ColumnTag(1), QStringLiteral("N"));
  EXPECT_EQ(g->ColumnTag(7), QStringLiteral("D"));
  // H_TOTTOTAL is numeric: header and cells right-aligned; text fields not.
  EXPECT_EQ(g->ColumnAlign(28), vbalGrid::AlignRight);
  EXPECT_EQ(g->CellTextAlign(1, 28), vbalGrid::DT_RIGHT);
  EXPECT_EQ(g->ColumnAlign(2), vbalGrid::AlignLeft);
  // The literal has its top bit set and is therefore unsigned; the cast makes it the negative
  // qint32 that it is compared with. Elsewhere in these tests -1 stands for a cell without a
  // colour of its own.
  EXPECT_EQ(g->CellBackColor(1, 1), qint32(0x8000000F));
  EXPECT_EQ(g->SelectedRow(), 2);
  EXPECT_TRUE(f->cmdEdit->isHidden());
  EXPECT_TRUE(f->cmdPrint->isHidden());
  EXPECT_FALSE(f->cmdDataView->isHidden());
  EXPECT_TRUE(f->isMaximized());
  // A column is at least its header's width plus 36.
  for (int c = 1; c <= g->Columns(); ++c) EXPECT_GE(g->ColumnWidth(c), 36) << c;
}

// Asks for record 5 of a table without records. The selection stays 0 instead of pointing past the
// end, and a header click leaves the column's sort order at 0.
TEST_F(GridViewer, AnEmptyTableGivesHeadersWithoutRowsAndIgnoresHeaderClicks) {
  frmViewGrid* f = Open(forms::Table::OrLin, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FG1->Columns(), 18);
  EXPECT_EQ(f->FG1->Rows(), 0);
  EXPECT_EQ(f->FG1->SelectedRow(), 0);
  f->FG1_ColumnClick(2);
  EXPECT_EQ(f->FG1->ColumnSortOrder(2), 0);
}

// The first click on a column sorts it ascending, and further clicks on the same column turn the
// order round. Twelve rows are enough to tell a text sort from a numeric one: as text B10 comes
// before B2, as numbers 9 comes before 10.
TEST_F(GridViewer, HeaderClicksAlternateTheOrderAndNumbersFallBackToTextWhenTheyMust) {
  FillNumbered("KEMBARIN.DBF", "BARCODE", 12, "B");
  frmViewGrid* f = Open(forms::Table::BarIn);
  ASSERT_NE(f, nullptr);
  vbalGrid* g = f->FG1;
  ClickHeader(f, 2);  // text: B1, B10, B11, B12, B2 ...
  EXPECT_EQ(Column(g, 2).mid(0, 3), (QStringList{"B1", "B10", "B11"}));
  ClickHeader(f, 2);
  EXPECT_EQ(Column(g, 2).first(), QStringLiteral("B9"));
  ClickHeader(f, 2);
  EXPECT_EQ(Column(g, 2).first(), QStringLiteral("B1"));
  // Column 1 sorts as numbers: 9 before 10, and the record numbers travel
  // with their rows.
  ClickHeader(f, 1);
  // mid counts from 0 while rows count from 1, so mid(8, 2) is rows 9 and 10.
  EXPECT_EQ(Column(g, 1).mid(8, 2), (QStringList{"9", "10"}));
  EXPECT_EQ(g->CellText(9, 2), QStringLiteral("B9"));
  // An N column holding text sorts as text, without error.
  g->SetCellText(1, 3, QStringLiteral("abc"));
  // A cell that is no number makes the column compare as text although its tag stays N. In
  // ascending order "5" comes before "abc", which therefore ends in the last row.
  g->SetCellText(2, 3, QStringLiteral("5"));
  ClickHeader(f, 3);
  EXPECT_EQ(g->ColumnTag(3), QStringLiteral("N"));
  EXPECT_EQ(g->CellText(g->Rows(), 3), QStringLiteral("abc"));
}

TEST_F(GridViewer, AQualityCheckResultShowsOnlyItsRecordsWithTheProblemCellColoured) {
  FillNumbered("KEMCUST.DBF", "C_SEARCH", 14);
  // target is a comma-separated list of record numbers, and level decides the colour of the
  // problem cell, with -1 for no colour. In the last case x is no number and 99 lies beyond the 14
  // rows, so row 4 alone stays visible.
  const struct {
    const char* target;
    const char* level;
    QList<int> visible;
    qint32 colour;
  } cases[] = {{"3, 7, 12", "Fatal", {3, 7, 12}, 0xFF},
               {"3, 7, 12", "warn", {3, 7, 12}, 0xFFFF},
               {"7", "Fatal", {7}, 0xFF},
               {"2, 5", "Info", {2, 5}, -1},
               // Entries that are no row of the grid are passed over.
               {"x, 4, 99", "Fatal", {4}, 0xFF}};
  for (const auto& c : cases) {
    // The field name is passed in lower case while the table calls it C_SEARCH: the match ignores
    // case.
    frmViewGrid* f = OpenMarked(QLatin1String(c.target), QStringLiteral("c_search"), QLatin1String(c.level));
    ASSERT_NE(f, nullptr);
    for (int r = 1; r <= 14; ++r) {
      EXPECT_EQ(f->FG1->RowVisible(r), c.visible.contains(r)) << c.target << " row " << r;
      // Column 14 is C_SEARCH, the last of the customer columns. Hidden rows are checked too, so a
      // colour set on the wrong row is caught even where it could not be seen.
      EXPECT_EQ(f->FG1->CellBackColor(r, 14), c.visible.contains(r) ? c.colour : -1) << c.target << " row " << r;
    }
    // Row 7 is hidden in the cases "2, 5" and "x, 4, 99", yet its text can still be read: marking
    // hides rows and does not remove them.
    EXPECT_EQ(f->FG1->CellText(7, 14), QStringLiteral("R7"));
    f->Unload();
  }
}

// Beside the record number, customers show 13 fields, items 6 and sales tax codes 3. A column
// number here is a place in that chosen list, not in the file.
TEST_F(GridViewer, CustomerItemAndSalesTaxGridsShowTheirChosenColumns) {
  Fill("KEMCUST.DBF", {{{"C_CODE", "C1"}, {"C_NAME", "Acme"}, {"C_CONTACT", "Ann"}, {"C_ALTSRCH", "hidden"}}});
  frmViewGrid* f = Open(forms::Table::Cust);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FG1->Columns(), 14);
  EXPECT_EQ(f->FG1->ColumnHeader(3), QStringLiteral("Contact Name"));
  EXPECT_EQ(f->FG1->CellText(1, 3), QStringLiteral("Ann"));
  EXPECT_EQ(f->FG1->CellText(1, 4), QStringLiteral("Acme"));
  EXPECT_EQ(f->FG1->ColumnHeader(14), QStringLiteral("Search Value"));
  EXPECT_FALSE(f->cmdEdit->isHidden());
  f->Unload();

  // Prices are stored as text with leading blanks and varying decimals. The grid brings them to
  // two decimals, so " 7.5" is shown as "7.50".
  Fill("KEMITEM.DBF", {{{"I_ITEMCODE", "I1"}, {"I_PRICE", " 7.5"}},
                       {{"I_ITEMCODE", "I2"}, {"I_PRICE", "10"}},
                       {{"I_ITEMCODE", "I3"}, {"I_PRICE", "9.5"}},
                       {{"I_ITEMCODE", "I4"}}});
  f = Open(forms::Table::Item);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FG1->Columns(), 7);
  EXPECT_EQ(f->FG1->ColumnHeader(5), QStringLiteral("Price per UM"));
  EXPECT_EQ(Column(f->FG1, 5), (QStringList{"7.50", "10.00", "9.50", ""}));  // blank stays blank
  EXPECT_EQ(f->FG1->CellTextAlign(1, 5), vbalGrid::DT_RIGHT);
  // The price column carries no tag: it sorts as text.
  f->FG1_ColumnClick(5);
  // As text the first characters decide, 1 before 7 before 9, so 10.00 precedes 7.50; the blank
  // comes before them.
  EXPECT_EQ(Column(f->FG1, 5), (QStringList{"", "10.00", "7.50", "9.50"}));
  f->Unload();

  Fill("KEMSTAX.DBF", {{{"ST_CODE", "TX"}, {"ST_TYPE", "P"}, {"ST_DESC", "Texas"}, {"ST_RATE", "0.0825"}}});
  f = Open(forms::Table::Stax);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FG1->Columns(), 4);
  // Rates are shown with five decimals, so the stored 0.0825 gains a zero.
  EXPECT_EQ(f->FG1->CellText(1, 4), QStringLiteral("0.08250"));
  EXPECT_EQ(f->FG1->ColumnAlign(4), vbalGrid::AlignRight);
}

TEST_F(GridViewer, CellsAreTheirFieldsTrimmedOfWhiteSpaceWhateverTheirBytes) {
  // The ellipsis is byte 0x85 in Windows-1252, which read as Latin-1 is a control character that
  // counts as white space. Trimming before the bytes are decoded would lose it, so the text has to
  // be decoded first. 0x1F is a control character but no white space and must stay.
  const struct {
    QString stored, shown;
  } cases[] = {
      {QStringLiteral(" \tAb c\r"), QStringLiteral("Ab c")},
      {QString(QChar(0xA0)) + QStringLiteral("x") + QChar(0xA0), QStringLiteral("x")},  // no-break spaces
      {QStringLiteral("M") + QChar(0xFC) + QStringLiteral("ller  "), QStringLiteral("M") + QChar(0xFC) + QStringLiteral("ller")},
      {QString(QChar(0x2026)) + QStringLiteral("y "), QString(QChar(0x2026)) + QStringLiteral("y")},  // a Windows byte
      {QStringLiteral(" ") + QChar(0x20AC) + QChar(0xA0), QString(QChar(0x20AC))},
      {QString(QChar(0x1F)) + QStringLiteral("z"), QString(QChar(0x1F)) + QStringLiteral("z")},
      {QString(), QString()},
  };
  QList<Record> records;
  // The same text goes into two fields so that two columns are checked: C_CODE is column 2 and
  // C_NAME is column 4.
  for (const auto& c : cases) records << Record{{QStringLiteral("C_CODE"), c.stored}, {QStringLiteral("C_NAME"), c.stored}};
  Fill("KEMCUST.DBF", records);
  frmViewGrid* f = Open(forms::Table::Cust);
  ASSERT_NE(f, nullptr);
  for (int r = 1; r <= int(std::size(cases)); ++r) {
    EXPECT_EQ(f->FG1->CellText(r, 2), cases[r - 1].shown) << r;
    EXPECT_EQ(f->FG1->CellText(r, 4), cases[r - 1].shown) << r;
  }
}

// A sort reads a column's fields for many records at once: it orders the
// texts the cells show, a text set on a cell in place of its field's, and
// keeps ties in record order, both ways and again from a sorted order.
TEST_F(GridViewer, ASortOrdersTheTextsTheCellsShow) {
  // Trimmed and case-folded, records 2 and 5 both give "b", and record 9 joins them when its cell
  // is set below. Ascending, the records come as 6, 8, 2, 5, 9, 1, 7, 3, 4; "mz" precedes the name
  // with the umlaut because z has the lower character code. Descending they come as 4, 3, 7, 1, 2,
  // 5, 9, 8, 6.
  const QStringList stored = {QStringLiteral(" \tb c\r"), QString(QChar(0xA0)) + QStringLiteral("B") + QChar(0xA0),
                              QStringLiteral("M") + QChar(0xFC) + QStringLiteral("ller"),
                              QString(QChar(0x2026)) + QStringLiteral("y "), QStringLiteral("b"), QString(),
                              QStringLiteral("mz"), QStringLiteral("A"), QStringLiteral("z ")};
  QList<Record> records;
  for (const QString& s : stored) records << Record{{QStringLiteral("C_CODE"), s}};
  Fill("KEMCUST.DBF", records);
  frmViewGrid* f = Open(forms::Table::Cust);
  ASSERT_NE(f, nullptr);
  vbalGrid* g = f->FG1;
  g->SetCellText(9, 2, QStringLiteral("b"));  // "z" shown as "b"
  const int n = int(stored.size());
  QStringList shown;
  // Taken before the first sort, while row r still shows record r, so shown[r - 1] is the text of
  // record r. Folding the case here lets the plain comparison below ignore case as the grid does.
  for (int r = 1; r <= n; ++r) shown << g->CellText(r, 2).toCaseFolded();
  for (const bool descending : {false, true, false}) {
    std::vector<int> want(static_cast<size_t>(n));
    std::iota(want.begin(), want.end(), 1);
    // Descending is a stable sort with the comparison turned round, not the ascending list read
    // backwards. The ties 2, 5, 9 keep that order both ways, where a reversal would give 9, 5, 2.
    std::stable_sort(want.begin(), want.end(), [&](int x, int y) {
      const int c = QString::compare(shown[x - 1], shown[y - 1], Qt::CaseSensitive);
      return descending ? c > 0 : c < 0;
    });
    // Three clicks on one header give ascending, descending, ascending, the same sequence as the
    // loop's values. Another click on the grid in between would put the two out of step.
    ClickHeader(f, 2);
    for (int r = 1; r <= n; ++r) ASSERT_EQ(g->CellText(r, 1).toInt(), want[size_t(r - 1)]) << descending << " " << r;
  }
}

// This grid hides its header, and its first two rows act as headings, so the records begin in row
// 3. Column 1 numbers the records from the newest, which is why the one written last shows as 1.
TEST_F(GridViewer, PCTotalsShowNewestFirstUnderTwoHeadingRowsThatASortNeverMoves) {
  // ASSERT_TRUE needs a function that returns void, and a failure leaves this lambda, not the test
  // around it.
  auto record = [](const char* kind, const char* dollars, const char* machine) {
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord({5, 12, QString::fromLatin1(dollars), 9, 30, "2000", machine, kind,
                                     "12/15/2026 8:00:00 AM", "Sales 1", "A100"},
                                    true, &error))
        << error.toStdString();
  };
  // The order of the two writes matters: UPLOAD-ADD comes second, is therefore the newest record
  // and stands above EXPORT.
  record("EXPORT", "1234.5", "");
  record("UPLOAD-ADD", "", "M7");
  frmViewGrid* f = Open(forms::Table::PCTotals, 2);
  ASSERT_NE(f, nullptr);
  vbalGrid* g = f->FG1;
  EXPECT_FALSE(g->Header());
  EXPECT_EQ(g->Columns(), 12);
  EXPECT_EQ(g->Rows(), 4);
  EXPECT_EQ(g->CellText(1, 2), QStringLiteral("|-----"));
  EXPECT_EQ(g->CellText(1, 3), QStringLiteral("LAST EVENT"));
  EXPECT_EQ(g->CellText(1, 6), QStringLiteral("-----|"));
  EXPECT_EQ(g->CellText(2, 2), QStringLiteral("Event"));
  EXPECT_EQ(g->CellText(2, 12), QStringLiteral("Last Order #"));
  EXPECT_EQ(g->CellText(3, 1), QStringLiteral("1"));
  EXPECT_EQ(g->CellText(3, 2), QStringLiteral("UPLOAD-ADD"));
  EXPECT_EQ(g->CellText(3, 11), QStringLiteral("M7"));
  EXPECT_EQ(g->CellText(4, 1), QStringLiteral("2"));
  EXPECT_EQ(g->CellText(4, 2), QStringLiteral("EXPORT"));
  // Amounts are brought to two decimals, 1234.5 to 1234.50 and 2000 to 2000.00, while the empty
  // machine name stays empty.
  EXPECT_EQ(g->CellText(4, 6), QStringLiteral("1234.50"));
  EXPECT_EQ(g->CellText(4, 9), QStringLiteral("2000.00"));
  EXPECT_EQ(g->CellText(4, 11), QString());
  EXPECT_EQ(g->SelectedRow(), 0);  // StartRecord is not used here
  EXPECT_TRUE(f->cmdDataView->isHidden());
  EXPECT_FALSE(f->cmdPrint->isHidden());
  for (int c = 1; c <= 12; ++c) EXPECT_GE(g->ColumnWidth(c), 36);

  f->FG1_ColumnClick(2);  // ascending: EXPORT before UPLOAD-ADD
  EXPECT_EQ(Column(g, 2), (QStringList{"|-----", "Event", "EXPORT", "UPLOAD-ADD"}));
  f->FG1_ColumnClick(2);
  EXPECT_EQ(Column(g, 2), (QStringList{"|-----", "Event", "UPLOAD-ADD", "EXPORT"}));
  // A heading row cannot be selected.
  g->SetSelectedRow(1);
  // The selection asked for on heading row 1 lands on row 3, the first row that holds a record.
  EXPECT_EQ(g->SelectedRow(), 3);

  f->Unload();
}

// The largest totals the table holds show whole in their cells. The test
// runs once more at twice the scale on a 1 920 x 1 080 screen.
TEST_F(GridViewer, PCTotalsShowTheLargestFiguresWhole) {
  // The larger amount is written second, so it is the newest record and stands in row 3.
  for (const char* dollars : {"41881208.06", "9999999999.99"}) {
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord({99999999, 12345678, QString::fromLatin1(dollars), 99999999, 99999999,
                                     "9999999999.99", "M7", "UPLOAD-ADD", "12/28/2026 10:45:59 PM", "Sales 01",
                                     "M1-99999999"},
                                    true, &error))
        << error.toStdString();
  }
  frmViewGrid* f = Open(forms::Table::PCTotals, 2);
  ASSERT_NE(f, nullptr);
  // Lets pending layout and paint events run, so that the texts are measured against the cells as
  // they finally stand.
  QApplication::processEvents();
  EXPECT_EQ(f->FG1->CellText(3, 6), QStringLiteral("9999999999.99"));
  EXPECT_EQ(f->FG1->CellText(4, 6), QStringLiteral("41881208.06"));
  // CutTexts names the texts that do not fit their place. Comparing the joined list with an empty
  // string puts those texts into the failure message.
  EXPECT_EQ(CutTexts(f).join("; ").toStdString(), "");
  f->Unload();
}

// The probes take the editors' names and keep the request they are opened with. What has to be
// handed on is the record number of the selected row, not the row's place: after the descending
// sort row 1 must give 7.
TEST_F(GridViewer, ViewRecordsAndEditHandTheRecordOfTheSelectedRowOn) {
  RegisterEditorProbes();
  FillNumbered("KEMCUST.DBF", "C_CODE", 7);
  frmViewGrid* f = Open(forms::Table::Cust);
  ASSERT_NE(f, nullptr);
  f->FG1_ColumnClick(1);
  f->FG1_ColumnClick(1);  // descending: row 1 shows record 7
  f->FG1->SetSelectedRow(1);
  f->cmdEdit->click();
  ASSERT_NE(FindEditorProbe("frmEditCust"), nullptr);
  EXPECT_EQ(FindEditorProbe("frmEditCust")->request.StartRecord, 7);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
  EXPECT_TRUE(FindEditorProbe("frmEditCust")->request.Is(forms::Table::Cust));  // the table goes on to the editor
  // Closes the probe, so that the checks below cannot be met by a window left over from this part.
  forms::UnloadAllExcept({});

  const struct {
    forms::Table flag;
    const char* editor;
  } editors[] = {{forms::Table::Item, "frmEditItem"}, {forms::Table::Stax, "frmEditSTax"},   {forms::Table::Company, "frmCompany"},
                 {forms::Table::Links, "frmChgLink"}, {forms::Table::Payments, "frmPay"},    {forms::Table::Printer, "frmPrinter"},
                 {forms::Table::Setup, "frmChSetup"}};
  for (const auto& e : editors) {
    f = Open(e.flag);
    ASSERT_NE(f, nullptr) << e.editor;
    EXPECT_FALSE(f->cmdEdit->isHidden()) << e.editor;
    // A double-click does the same as Edit: the editor gets the table's request and the grid is
    // unloaded.
    f->FG1_DblClick();
    ASSERT_NE(FindEditorProbe(e.editor), nullptr) << e.editor;
    EXPECT_TRUE(FindEditorProbe(e.editor)->request.Is(e.flag)) << e.editor;
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
    forms::UnloadAllExcept({});
  }

  // Order headers have no editor: a double-click closes the grid only.
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 3);
  f = Open(forms::Table::OrHdr);
  ASSERT_NE(f, nullptr);
  f->FG1_DblClick();
  EXPECT_EQ(forms::LoadedNames(), QStringList());

  f = Open(forms::Table::OrHdr, 3);
  ASSERT_NE(f, nullptr);
  f->cmdDataView->click();
  ASSERT_NE(forms::Find<frmViewData>(), nullptr);
  // The grid was opened at record 3 and not sorted, so the selected row 3 is also record 3.
  EXPECT_EQ(forms::Find<frmViewData>()->OpenedOn().StartRecord, 3);
  EXPECT_TRUE(forms::Find<frmViewData>()->OpenedOn().Is(forms::Table::OrHdr));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
  forms::UnloadAllExcept({});

  // No selected row: the record viewer opens at the first record.
  f = Open(forms::Table::OrHdr, 0);
  ASSERT_NE(f, nullptr);
  f->cmdDataView->click();
  ASSERT_NE(forms::Find<frmViewData>(), nullptr);
  EXPECT_EQ(forms::Find<frmViewData>()->OpenedOn().StartRecord, 0);
}

namespace {
// The code of customer record r of the large table: scattered, mixed case.
QString LargeCode(int r, int n) {
  // 7919 shares no factor with 100000, so records 1 to 100000 get 100000 different numbers and a
  // sort by code has no ties. Record 1 gives C7919, record 3 gives c23757, since 23757 divides by
  // 3, and record 100000 gives c0. The product is formed in 64 bits so that a larger r does not
  // overflow.
  const int k = int((qint64(r) * 7919) % n);
  return QLatin1String(k % 3 == 0 ? "c" : "C") + QString::number(k);
}

// KEMCUST.DBF with n customers written straight into the file.
bool WriteLargeCustomers(const QString& path, int n) {
  // The file must already exist as a valid table: its header and field list are kept, and its
  // records are replaced.
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray t = in.readAll();
  in.close();
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return false;
  // Drops the old records and any end mark, leaving the header with its field list.
  t.truncate(h.headerLength);
  // Bytes 4 to 7 of a DBF header hold the record count, lowest byte first: 100000 is 0x000186A0
  // and is written as A0 86 01 00. Readers go by this count, so it must match the records appended
  // below.
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  QHash<QString, int> at;
  // A DBF record begins with a one-byte deletion flag, so the first field starts at offset 1 and
  // each further one after the lengths before it.
  int offset = 1;
  for (const DbfFieldDef& f : FieldDefs(h)) {
    at.insert(f.name, offset);
    offset += f.length;
  }
  // Room for the records and the end mark at once, so that appending does not copy the growing
  // buffer again and again.
  t.reserve(t.size() + qsizetype(n) * h.recordLength + 1);
  for (int r = 1; r <= n; ++r) {
    // A record of blanks is a valid empty one, and the blank in its first byte marks it as not
    // deleted.
    QByteArray rec(h.recordLength, ' ');
    // Overwrites as many bytes as the value has characters, so the record keeps its length. The
    // field must exist in the table, because an unknown name gives offset 0, the deletion flag,
    // and the value must fit its field.
    auto put = [&](const char* field, const QString& v) { rec.replace(at.value(QLatin1String(field)), v.size(), v.toLatin1()); };
    put("C_CODE", LargeCode(r, n));
    put("C_SEARCH", QStringLiteral("S") + QString::number(r));
    put("C_NAME", QStringLiteral("Customer ") + QString::number(r));
    t += rec;
  }
  // 0x1A is the end-of-file mark that follows the last DBF record.
  t += '\x1A';
  QFile out(path);
  // A short write counts as a failure as well, so the test does not go on with a cut table.
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(t) == t.size();
}
}  // namespace

TEST_F(GridViewer, OnAHundredThousandCustomersSortMarkingSelectionAndHandOverWork) {
  RegisterEditorProbes();
  constexpr int n = 100000;
  ASSERT_TRUE(WriteLargeCustomers(Table("KEMCUST.DBF"), n));
  frmViewGrid* f = Open(forms::Table::Cust, 54321);
  ASSERT_NE(f, nullptr);
  vbalGrid* g = f->FG1;
  ASSERT_EQ(g->Rows(), n);
  EXPECT_EQ(g->SelectedRow(), 54321);
  EXPECT_EQ(f->SelectedRecord(), 54321);
  EXPECT_EQ(g->CellText(n, 2), LargeCode(n, n));
  EXPECT_EQ(g->CellText(n, 14), QStringLiteral("S100000"));

  // Text ascending, case ignored; each row keeps its record's cells and the
  // selected record stays selected.
  f->FG1_ColumnClick(2);
  // Column 1 names the record a row shows, and the other cells are checked against what was
  // written for that record. A sort that moved one column without the others would fail here.
  for (int r = 1; r <= n; ++r) {
    const int record = g->CellText(r, 1).toInt();
    ASSERT_EQ(g->CellText(r, 2), LargeCode(record, n)) << r;
    ASSERT_EQ(g->CellText(r, 4), QStringLiteral("Customer ") + QString::number(record)) << r;
    if (r > 1) {
      ASSERT_LE(QString::compare(g->CellText(r - 1, 2).toCaseFolded(), g->CellText(r, 2).toCaseFolded()), 0) << r;
    }
  }
  // The selection belongs to the record and not to the place: the row number has changed, the
  // record behind it has not.
  EXPECT_EQ(f->SelectedRecord(), 54321);
  EXPECT_EQ(g->CellText(g->SelectedRow(), 2), LargeCode(54321, n));
  // The record numbers as numbers, descending.
  f->FG1_ColumnClick(1);
  f->FG1_ColumnClick(1);
  EXPECT_EQ(g->CellText(1, 1), QStringLiteral("100000"));
  EXPECT_EQ(g->CellText(n, 1), QStringLiteral("1"));
  EXPECT_EQ(g->CellText(1, 2), LargeCode(n, n));

  // The View Records button, Edit and a double-click hand the record of
  // the selected row on.
  g->SetSelectedRow(10);
  f->cmdDataView->click();
  ASSERT_NE(forms::Find<frmViewData>(), nullptr);
  // In descending order row 1 is record n, so row 10 is record n - 9, here 99991.
  EXPECT_EQ(forms::Find<frmViewData>()->OpenedOn().StartRecord, n - 9);
  forms::UnloadAllExcept({});
  f = Open(forms::Table::Cust, 77777);
  ASSERT_NE(f, nullptr);
  f->cmdEdit->click();
  ASSERT_NE(FindEditorProbe("frmEditCust"), nullptr);
  EXPECT_EQ(FindEditorProbe("frmEditCust")->request.StartRecord, 77777);
  forms::UnloadAllExcept({});
  f = Open(forms::Table::Cust, 0);
  ASSERT_NE(f, nullptr);
  // A newly opened grid is in record order, so row 99999 is record 99999.
  f->FG1->SetSelectedRow(99999);
  f->FG1_DblClick();
  ASSERT_NE(FindEditorProbe("frmEditCust"), nullptr);
  EXPECT_EQ(FindEditorProbe("frmEditCust")->request.StartRecord, 99999);
  forms::UnloadAllExcept({});

  // A quality-check result: only its records shown, the problem cell red,
  // and both travel with their rows through a sort.
  QStringList target;
  QSet<int> marked;
  // Gives 17, 1014, 2011 and so on up to 99717, 101 records spread over the whole table.
  for (int r = 17; r <= n; r += 997) {
    target << QString::number(r);
    marked.insert(r);
  }
  f = OpenMarked(target.join(QStringLiteral(", ")), QStringLiteral("C_SEARCH"), QStringLiteral("Fatal"));
  ASSERT_NE(f, nullptr);
  g = f->FG1;
  // The first pass checks the grid as opened, the second after the sort at the end of the first.
  for (int pass = 0; pass < 2; ++pass) {
    int shown = 0;
    for (int r = 1; r <= n; ++r) {
      // The mark is looked up by the record number in column 1, since after the sort row r is no
      // longer record r.
      const bool mark = marked.contains(g->CellText(r, 1).toInt());
      ASSERT_EQ(g->RowVisible(r), mark) << pass << " row " << r;
      ASSERT_EQ(g->CellBackColor(r, 14), mark ? 0xFF : -1) << pass << " row " << r;
      ASSERT_EQ(g->CellBackColor(r, 2), -1) << pass << " row " << r;
      shown += mark;
    }
    EXPECT_EQ(shown, marked.size());
    f->FG1_ColumnClick(2);
  }
}

// The second argument tells the grid, true, from the record viewer, false. The totals table shows
// the difference: here it has a topic of its own, in the record viewer it gets the introduction.
TEST_F(GridViewer, HelpFollowsTheTable) {
  const struct {
    forms::Table table;
    const char* topic;
  } cases[] = {{forms::Table::PCTotals, "Processing_Upload.htm"},
               {forms::Table::Links, "Change_the_Setup_Tables_to_Match_Your_Company._.htm"},
               {forms::Table::Payments, "Payments.htm"},
               {forms::Table::Cust, "Master_Tables.htm"},
               {forms::Table::OrLin, "Transaction_Tables.htm"},
               {forms::Table::Restore, "Restoring_PC_Tables_from_Backup_.htm"},
               {forms::Table::None, "INTRODUCTION.htm"}};
  for (const auto& c : cases) EXPECT_EQ(viewing::ViewerHelpTopic(forms::RequestFor(c.table), true), QLatin1String(c.topic));
}

// The buttons keep 105 twips between them, View Records and Edit at
// least their designed 1215 twips wide and wider when their captions with
// the style's padding need it.
TEST_F(GridViewer, TheButtonRowClosesUpWhenPrintIsHidden) {
  // The layout is designed in twips while Qt measures in pixels, so both edges are converted
  // before they are compared.
  auto right = [](QWidget* w) { return screen::ToTwips(w->x() + w->width()); };
  auto left = [](QWidget* w) { return screen::ToTwips(w->x()); };
  // dataViewRight is the distance from the right edge of the window to the right edge of View
  // Records. For customers the row lies 3480 - 2400 = 1080 twips further to the right.
  const struct {
    forms::Table table;
    int dataViewRight;
  } cases[] = {{forms::Table::OrHdrAudt, 3480}, {forms::Table::Cust, 2400}};
  for (const auto& c : cases) {
    frmViewGrid* f = Open(c.table);
    ASSERT_NE(f, nullptr);
    // The grid opens maximized, so it is brought back to a normal window before it is given a
    // size.
    f->showNormal();
    f->SetSize(12000, 9000);
    // The resize has to be handled before the buttons are measured.
    QCoreApplication::processEvents();
    const int W = f->Width(), H = f->Height();
    // The tolerance of 15 twips is one pixel at 96 dpi, which allows for rounding between the two
    // units.
    EXPECT_NEAR(right(f->cmdDataView), W - c.dataViewRight, 15);
    EXPECT_NEAR(right(f->cmdEdit), left(f->cmdDataView) - 105, 15);
    EXPECT_NEAR(screen::ToTwips(f->cmdOK->y()), H - 900, 15);
    for (QPushButton* b : {f->cmdDataView, f->cmdEdit}) {
      SCOPED_TRACE(b->text().toStdString());
      EXPECT_GE(b->width(), screen::ToPixels(1215));
      EXPECT_GE(b->width(), b->sizeHint().width());
    }
    f->Unload();
  }
}

TEST_F(GridViewer, ATableThatCannotBeOpenedIsReportedAndTheWindowCloses) {
  QFile::remove(Table("KEMAUDHH.DBF"));
  // Uses forms::Open directly, because a grid that closes itself leaves no form to return. The
  // failure is seen in the single message collected by the fixture.
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::HHTotals));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("KEMAUDHH.DBF")));
}

TEST_F(GridViewer, AHeaderCountingFarMoreRecordsThanTheFileHoldsIsReportedAsACut) {
  QByteArray bytes = ReadAll(Table("KEMAUDHH.DBF"));
  // The fixed part of a DBF header is 32 bytes long, and the count replaced below lies within it.
  ASSERT_GE(bytes.size(), 32);
  // Sets the record count in bytes 4 to 7 to 0x7FFFFFFF, lowest byte first, which is 2147483647
  // records. The count has to be checked against the file's length before it is used to size
  // anything.
  bytes.replace(4, 4, QByteArray("\xff\xff\xff\x7f", 4));
  ASSERT_TRUE(WriteAll(Table("KEMAUDHH.DBF"), bytes));
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::HHTotals));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("KEMAUDHH.DBF is not a usable table: the table is cut")))
      << messages[0].toStdString();
  // The refused table is left as it was, byte for byte.
  EXPECT_EQ(ReadAll(Table("KEMAUDHH.DBF")), bytes);
}

TEST_F(GridViewer, EscClosesTheGridAsOkDoes) {
  frmViewGrid* f = Open(forms::Table::OrHdr, 0);
  ASSERT_NE(f, nullptr);
  PressEscapeIn(f);
  // Esc has to unload the form, not merely hide it, since other windows ask IsLoaded and Find for
  // it.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
}

}  // namespace
