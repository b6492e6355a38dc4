// Printing the results: pages laid out by height, the header row on every
// page, the heading block on the first, and what the operator is told.
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ConfiguratorFixture.h"
#include "PrintedPage.h"
#include "RecordingDevice.h"
#include "configurator/ConfiguratorState.h"
#include "forms/LinePrinter.h"

using configurator::PagePlan;
using configurator::PlanPages;

namespace {

// A print grid of the results window's shape: headers and n rows of the
// given height in twips.
quality::PrintGrid Grid(int n, int rowTwips) {
  // Row 0 is the header row and the n data rows follow, so text and rowHeight both end up with n +
  // 1 entries, as rows says.
  quality::PrintGrid g;
  g.cols = 5;
  g.rows = n + 1;
  g.colWidth = {1200, 2850, 1425, 2850, 2880};
  g.text.append({"Severity", "Configurator Group", "Problem", "Issue", "Correction"});
  // The header row is given no height of its own. The printing tests still expect it to take 240
  // twips, with the first data row beginning below that.
  g.rowHeight.append(0);
  for (int r = 1; r <= n; ++r) {
    // The second column numbers each row, so that a test can find a given row on a page or count
    // how often it was drawn.
    g.text.append({"Warn", QStringLiteral("row%1").arg(r), "p", "i", "c"});
    g.rowHeight.append(rowTwips);
  }
  return g;
}

// Defined outside the namespace of PagePlan, where gtest's own templates would not find it. That
// is why the test compares inside EXPECT_TRUE instead of using EXPECT_EQ.
bool operator==(const PagePlan& a, const PagePlan& b) { return a.first == b.first && a.count == b.count; }

}  // namespace

TEST(PrintPages, RowsGoOnAPageByHeightAndCount) {
  // Letter drawing area 15120 twips high, borders 1250: 12380 twips for the
  // rows below a 240-twip header row.
  struct Case {
    const char* what;
    // Heights in twips, with the header row at index 0.
    QList<int> heights;
    // With -1 the height alone limits a page. Otherwise a page takes one row more than the number
    // given: 2 puts rows 1 to 3 on the first page and rows 4 and 5 on the second.
    int maxRows;
    // With 1, row 0 is repeated and left out of the plan, so data starts at row 1. With 0 it is
    // planned like any other row, hence {0, 3} for three heights.
    int repeat;
    // Each entry is the first row and the number of rows. Two rows of 6190 fill the 12380 twips
    // exactly and still fit. Twelve rows of 1000 leave 380, too little for the last one of 500,
    // which gives {13, 1}.
    QList<PagePlan> pages;
  } cases[] = {
      {"fits one page", {240, 1000, 1000, 1000}, -1, 1, {{1, 3}}},
      {"header row alone", {240}, -1, 1, {{1, 0}}},
      {"exactly full, then the rest", {240, 6190, 6190, 10}, -1, 1, {{1, 2}, {3, 1}}},
      {"last row alone", QList<int>{240} + QList<int>(12, 1000) + QList<int>{500}, -1, 1, {{1, 12}, {13, 1}}},
      {"at most max + 1 rows", {240, 100, 100, 100, 100, 100}, 2, 1, {{1, 3}, {4, 2}}},
      {"nothing repeated", {240, 100, 100}, -1, 0, {{0, 3}}},
      {"a row taller than the page goes alone", {240, 20000, 100}, -1, 1, {{1, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    const QList<PagePlan> got = PlanPages(c.heights, 15120, c.maxRows, 1250, c.repeat);
    // Stops here on a wrong page count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.pages.size()) << c.what;
    for (int i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.pages[i]) << c.what << " page " << i;
  }
}

class PrintTest : public ResultsWindowTest {
 protected:
  // The base SetUp has to run first: it registers the results window that is loaded at the end.
  void SetUp() override {
    ResultsWindowTest::SetUp();
    // Each call to the factory stands for one page. The drawn page is kept in pages and outlives
    // the device that is handed to the printing code. Holding it by unique_ptr keeps its address
    // fixed while the vector grows, so the device's pointer stays valid.
    configurator::SetPrintDeviceFactory([this](int orientation, QString*) -> std::unique_ptr<QPaintDevice> {
      pages.push_back(std::make_unique<DrawnPage>());
      orientations.append(orientation);
      return std::make_unique<RecordingDevice>(pages.back().get(), orientation);
    });
    configurator::State().CompanyName = "Demo Company";
    quality::ResultsWindow().Load();
  }
  // Presses Print with the grid in the window's print grid.
  void Print(const quality::PrintGrid& g) {
    // Replaces whatever the checks would have put there, so a test decides the rows and heights
    // that Print sees.
    Window()->FGPrint = g;
    Window()->cmdPrint->click();
  }
  // How many pages show text.
  int Count(const QString& text) const {
    // Adds up the occurrences on all pages, so a row drawn twice on one page counts as 2 and is
    // noticed.
    int n = 0;
    for (const auto& p : pages) n += int(p->Strings().count(text));
    return n;
  }
  std::vector<std::unique_ptr<DrawnPage>> pages;
  QList<int> orientations;
};

TEST_F(PrintTest, AListThatFitsOnePagePrintsTheHeadingAndEveryRow) {
  Print(Grid(3, 500));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(orientations, QList<int>{1});
  const DrawnPage& p = *pages[0];

  const DrawnText* title = p.Find("Quality Check");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->points, 18);
  EXPECT_TRUE(title->bold);
  // This device has no page behind it. It only lends its resolution to the font metrics, so widths
  // are measured in the units the printing code draws in.
  RecordingDevice device(nullptr, 1);
  QFont big;
  big.setPointSizeF(18);
  big.setBold(true);
  const double titleWidth = QFontMetricsF(big, &device).horizontalAdvance("Quality Check");
  // The title is centred in the page width less 200 twips, so it sits 100 twips left of the true
  // middle.
  EXPECT_NEAR(title->at.x(), (RecordingDevice::kWidth - titleWidth - 200) / 2, 2);

  const DrawnText* company = p.Find("Demo Company");
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->points, 10);
  EXPECT_TRUE(company->bold);
  EXPECT_DOUBLE_EQ(company->at.x(), 200);
  const DrawnText* date = nullptr;
  for (const DrawnText& t : p.texts)
    if (t.text.startsWith("Printed on ")) date = &t;
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(QRegularExpression(R"(^Printed on \d{1,2}/\d{1,2}/\d{4} at \d\d:\d\d [AP]M$)").match(date->text).hasMatch())
      << date->text.toStdString();
  EXPECT_FALSE(date->bold);
  EXPECT_NEAR(date->at.y(), company->at.y(), 30);  // one line
  QFont small;
  small.setPointSizeF(10);
  // The date is set flush right: its start plus its measured width must end 500 twips before the
  // right edge. It is measured in the plain font, because the bold one would give another width.
  EXPECT_NEAR(date->at.x() + QFontMetricsF(small, &device).horizontalAdvance(date->text),
              RecordingDevice::kWidth - 500, 2);
  // The rule below them.
  ASSERT_FALSE(p.lines.isEmpty());
  EXPECT_GT(p.lines[0].y1(), company->at.y());
  // The heading block, its rule included, has to stay within the 1250-twip top border, as the grid
  // starts there.
  EXPECT_LT(p.lines[0].y1(), 1250);

  // From 1250 twips down: the header row, then the rows.
  const DrawnText* header = p.Find("Severity");
  ASSERT_NE(header, nullptr);
  EXPECT_GT(header->at.y(), 1250);
  EXPECT_LT(header->at.y(), 1250 + 240);
  // 8.25 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(header->points, 8.25);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Count(QStringLiteral("row%1").arg(r)), 1);
  EXPECT_GT(p.Find("row1")->at.y(), 1250 + 240);
  EXPECT_EQ(boxes.prompts(), QStringList{"Printing complete!"});
}

TEST_F(PrintTest, TheSecondPageRepeatsTheHeaderRowAndNoRowIsSplit) {
  // 12380 twips of room: six rows of 2000 on page 1, two on page 2.
  Print(Grid(8, 2000));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Count("Severity"), 2);
  // Only the header row comes back on page 2. The heading block belongs to page 1.
  EXPECT_EQ(Count("Quality Check"), 1);
  EXPECT_EQ(pages[1]->Find("Quality Check"), nullptr);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Count(QStringLiteral("row%1").arg(r)), 1) << r;
  EXPECT_NE(pages[0]->Find("row6"), nullptr);
  const DrawnText* first = pages[1]->Find("row7");
  ASSERT_NE(first, nullptr);
  // Row 7 starts right below the repeated header row: between 1490 twips, which is 1250 + 240, and
  // 3490, one row height further down.
  EXPECT_GT(first->at.y(), 1250 + 240);
  EXPECT_LT(first->at.y(), 1250 + 240 + 2000);
  EXPECT_EQ(boxes.prompts(), QStringList{"Printing complete!"});
}

TEST_F(PrintTest, WithoutAPrinterTheOperatorIsToldWhy) {
  // Takes the place of the recording factory from SetUp. A null device together with an error text
  // is how a factory reports failure.
  configurator::SetPrintDeviceFactory([](int, QString* error) -> std::unique_ptr<QPaintDevice> {
    *error = "No printer is installed.";
    return nullptr;
  });
  Window()->FGPrint = Grid(2, 300);
  // Called directly, because a click on Print would not give back the return value.
  EXPECT_FALSE(Window()->FlexGridPrint(Window()->FGPrint, 1, -1, 1250, 100, 1));
  EXPECT_EQ(boxes.prompts(), QStringList{"Error Printing Quality Check: No printer is installed."});
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbExclamation);

  // The program's own factory can be made to fail only on a machine without a default printer, so
  // this part runs only there.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    QString why;
    EXPECT_EQ(configurator::DefaultPrinter(1, &why), nullptr);
    EXPECT_EQ(why, "No printer is installed.");
  }
}

TEST_F(PrintTest, EachPageIsADocumentOfItsOwnOnARealPaintDevice) {
  QTemporaryDir dir;
  // Counts the calls of the factory and numbers the files, so 2 afterwards means one document for
  // each of the two pages.
  int n = 0;
  configurator::SetPrintDeviceFactory([&](int, QString*) -> std::unique_ptr<QPaintDevice> {
    auto pdf = std::make_unique<QPdfWriter>(dir.filePath(QStringLiteral("page%1.pdf").arg(++n)));
    pdf->setPageSize(QPageSize(QPageSize::Letter));
    return pdf;
  });
  Print(Grid(8, 2000));
  ASSERT_EQ(n, 2);
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("page%1.pdf").arg(i))).startsWith("%PDF"));
}

// The results printed on A4 by a printer that keeps a quarter of an inch
// at each edge, read back from the printed file: the five columns, the
// last one's text to its end, lie inside the printable width.
TEST_F(PrintTest, TheGridFitsThePrintableWidthOfAnA4PageAtAQuarterInch) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("check.pdf"));
  // Filled in by the factory while printing, so it holds the real limits only after Print has
  // returned.
  QRectF printable;
  configurator::SetPrintDeviceFactory([&](int, QString*) -> std::unique_ptr<QPaintDevice> {
    std::unique_ptr<QPrinter> printer = printedpage::QuarterInchPrinter(pdf, QPageSize::A4);
    printable = printer->pageLayout().paintRect(QPageLayout::Point);
    return printer;
  });
  quality::PrintGrid g = Grid(2, 600);
  // A long text in the last column, the one nearest the right edge. Its closing words are looked
  // for below, so a cut-off end would show.
  g.text[1][4] = QStringLiteral("Give the item a price, then check again");
  Print(g);
  const printedpage::Printed printed = printedpage::ReadBack(pdf);
  ASSERT_EQ(printed.pages.size(), 1);
  // Joined with blanks, so that a phrase is still found when its words were read back as separate
  // pieces.
  const QString page = printed.pages[0].join(' ');
  EXPECT_TRUE(page.contains(QStringLiteral("Correction"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("check again"))) << page.toStdString();
  ASSERT_FALSE(printed.words.isEmpty());
  for (const printedpage::Printed::Word& w : printed.words) {
    // Word edges and limits are both in points. The hundredth of a point allows for rounding in
    // the file.
    EXPECT_GE(w.left, printable.left() - 0.01) << w.text.toStdString();
    EXPECT_LE(w.right, printable.right() + 0.01) << w.text.toStdString();
  }
  EXPECT_EQ(boxes.prompts(), QStringList{"Printing complete!"});
}

// A desktop without a default printer: the print dialog asks once and the
// pages go to the chosen file as one document; a cancelled dialog prints
// nothing and says nothing.
TEST_F(PrintTest, WithoutADefaultPrinterThePrintDialogAsksAndAPdfFileTakesEveryPage) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
  // Takes out the recording factory from SetUp, so that printing goes the program's own way to a
  // printer.
  configurator::SetPrintDeviceFactory({});
  QTemporaryDir dir;
  const QString pdf = dir.filePath("check.pdf");
  int asked = 0;
  // Read by the dialog at each call, so one dialog serves both halves: it picks a file first and
  // is cancelled later.
  bool choose = true;
  lineprint::SetPrintDialog([&](QPrinter* printer, QWidget*) {
    ++asked;
    if (!choose) return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return true;
  });
  Print(Grid(8, 2000));
  // Two pages but one question: the dialog comes up once for a print run, not for each page.
  EXPECT_EQ(asked, 1);
  const QByteArray bytes = ReadAll(pdf);
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // Counts the page objects in the file. The [^s] keeps out /Pages, the node that groups them.
  // fromLatin1 turns every byte into one character, so binary parts do not disturb the search.
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), 2);
  EXPECT_EQ(boxes.prompts(), QStringList{"Printing complete!"});

  choose = false;
  // The first run's file has to go, or its presence would hide whether the cancelled run wrote
  // one.
  QFile::remove(pdf);
  Print(Grid(8, 2000));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(boxes.prompts(), QStringList{"Printing complete!"});  // nothing more said
  // TearDown does not reset this dialog, and the lambda refers to locals of this test, so it must
  // be taken out before they go.
  lineprint::SetPrintDialog({});
}
