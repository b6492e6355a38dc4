#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include "PrintedPage.h"
#include "ViewingFixture.h"
#include "forms/FormUtils.h"
#include "platform/vbalGrid.h"
#include "storage/PCTotals.h"
#include "viewing/ViewingState.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;
using gridreports::Report;

namespace {

gridreports::GridCells Cells(const QList<QStringList>& rows) {
  int columns = 0;
  for (const QStringList& r : rows) columns = qMax(columns, int(r.size()));
  return {int(rows.size()), columns, [rows](int r, int c) { return rows.value(r - 1).value(c - 1); }};
}

// A body line read against the heading line above it: the line's cells
// between the heading's bars (the first from the line's start, where the
// event starts on the bar), and whether the line stays off every bar and
// inside the heading's length.
struct UnderBars {
  QStringList cells;
  bool offTheBars = true;
};

UnderBars UnderHeading(const QString& heading, const QString& line) {
  UnderBars out;
  const int first = int(heading.indexOf(QLatin1Char('|')));
  int from = first;
  for (int i = first + 1; i < heading.size(); ++i) {
    if (heading[i] != QLatin1Char('|')) continue;
    out.cells << line.mid(from, i - from);
    if (i < line.size() && line[i] != QLatin1Char(' ')) out.offTheBars = false;
    from = i + 1;
  }
  if (line.size() > heading.size() || line.left(first).trimmed().size() > 0) out.offTheBars = false;
  return out;
}

// The PC totals columns whose values are figures, right-aligned.
const QList<int> kFigureColumns = {2, 3, 4, 5, 6, 7, 9, 10};

// Each value of row stands in its column of heading: a figure ends where
// its column ends, a text starts where its column starts.
void ExpectUnderHeading(const QString& heading, const QString& line, const QStringList& values) {
  SCOPED_TRACE(heading.toStdString() + "\n" + line.toStdString());
  const UnderBars under = UnderHeading(heading, line);
  EXPECT_TRUE(under.offTheBars);
  ASSERT_EQ(under.cells.size(), values.size());
  for (int k = 0; k < values.size(); ++k) {
    const QString& cell = under.cells[k];
    EXPECT_EQ(cell.trimmed().toStdString(), values[k].toStdString()) << "column " << k;
    if (values[k].isEmpty()) continue;
    // A figure ends where its column ends, a text starts where its starts.
    const bool figure = kFigureColumns.contains(k);
    EXPECT_FALSE(figure ? cell.endsWith(QLatin1Char(' ')) : cell.startsWith(QLatin1Char(' '))) << "column " << k;
  }
}

// n data rows of the PC totals grid below its two heading rows.
QList<QStringList> TotalsRows(int n) {
  QList<QStringList> rows{QStringList(12, QStringLiteral("h")), QStringList(12, QStringLiteral("h"))};
  for (int i = 1; i <= n; ++i)
    rows << QStringList{QString::number(i), "EXPORT", "12/15/2026 8:00:00 AM", "5", "12", "1234.50", "9", "30",
                        "2000.00", "Sales 1", "M7", "A100"};
  return rows;
}

TEST(GridReports, PCTotalsPagesCarryTheirHeaderFortyEightLinesAndTheContinuation) {
  RecordingPrinter p;
  gridreports::PrintReport(Report::PCTotals, Cells(TotalsRows(100)), 60, p);
  ASSERT_EQ(p.pages.size(), 3);
  const QStringList& page1 = p.pages[0];
  EXPECT_EQ(p.font, QStringLiteral("Courier New 8"));
  EXPECT_EQ(p.fitWidth, 120);  // the printer is told the longest line first
  EXPECT_EQ(page1.mid(0, 3), (QStringList{"", "", ""}));
  EXPECT_EQ(page1[3], QString(49, ' ') + "SUMMARY OF TOTALS");
  EXPECT_EQ(page1[4], QString(49, ' ') + QString(17, '-'));
  EXPECT_EQ(page1[5], QString(113, ' ') + "Page 1");
  EXPECT_EQ(page1[6], QString());
  EXPECT_EQ(page1[7], QString(120, '-'));
  EXPECT_EQ(page1[8], QStringLiteral("|-----                    LAST EVENT                    -----|-----  TOTAL PC   -----|"
                                     "                |MACH. |LAST ORD.|"));
  EXPECT_EQ(page1[9], QStringLiteral("|EVENT          |DATE/TIME             |ORD'S|LINES|  $ TOTAL|ORD'S|LINES|    $ TOTAL|"
                                     "HOTSYNC ID      |NUMBER|   NUMBER|"));
  EXPECT_EQ(page1[8].size(), 120);
  EXPECT_EQ(page1[9].size(), 120);
  EXPECT_EQ(page1[10], QString(120, '-'));
  EXPECT_EQ(p.boldLines.mid(1, 2), page1.mid(3, 2));
  // 11 header lines, 48 body lines, the continuation: 60 in all.
  EXPECT_EQ(page1.size(), 60);
  EXPECT_EQ(page1[11], QStringLiteral("EXPORT           12/15/2026 8:00:00 AM      5    12   1234.50     9    30     "
                                      "2000.00 Sales 1              M7      A100"));
  EXPECT_EQ(page1[11].size(), 119);
  EXPECT_EQ(page1[59], QString(29, ' ') + "-----------------  Continued on Page 2  ----------------");
  EXPECT_EQ(p.pages[1][5], QString(113, ' ') + "Page 2");
  // 100 = 48 + 48 + 4: the last page holds 4 body lines, then the end line.
  EXPECT_EQ(p.pages[2].size(), 11 + 4 + 1);
  EXPECT_EQ(p.pages[2].last(), QString(47, ' ') + "*** End of Report ***");
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(viewing::State().PrintPageNo, 3);
}

// Every figure of a totals line ends where it ended before, under its
// heading, whatever the time of day and however many orders.
TEST(GridReports, APCTotalsDateOfAnyLengthKeepsTheFiguresUnderTheirHeadings) {
  for (const char* when : {"12/15/2026 6:04:51 PM", "12/15/2026 12:04:51 PM", "1/1/2026 1:00:00 AM"}) {
    SCOPED_TRACE(when);
    QList<QStringList> rows = TotalsRows(0);
    rows << QStringList{"1", "IMPORT-REPLACE", when, "123", "12345", "123456.78", "999", "99999", "1234567.89",
                        "Sales 1", "M7", "A100"};
    RecordingPrinter p;
    gridreports::PrintReport(Report::PCTotals, Cells(rows), 60, p);
    ASSERT_FALSE(p.pages.isEmpty());
    const QString heading = p.pages[0][9], line = p.pages[0][11];
    EXPECT_EQ(line.mid(17, int(strlen(when))), QLatin1String(when));
    EXPECT_EQ(heading.mid(17, 9), "DATE/TIME");
    // Each figure ends at its place, below its heading and under no bar.
    for (const auto& [figure, end] : {std::pair{"123", 45}, {"12345", 51}, {"123456.78", 61}, {"999", 67},
                                      {"99999", 73}, {"1234567.89", 85}, {"M7", 109}, {"A100", 119}}) {
      const int size = int(strlen(figure));
      EXPECT_EQ(line.mid(end - size, size), QLatin1String(figure)) << figure;
      EXPECT_FALSE(heading.mid(end - size, size).contains(QLatin1Char('|'))) << figure;
    }
    EXPECT_FALSE(heading.mid(17, int(strlen(when))).contains(QLatin1Char('|')));
    EXPECT_EQ(line.mid(86, 7), "Sales 1");
  }
}

// A figure wider than its heading widens its column for the whole report,
// the heading and the rule with it: every figure of every row, the narrow
// rows' as the wide one's, stands under its heading.
TEST(GridReports, AFigureWiderThanItsHeadingWidensItsColumnDownThePage) {
  QList<QStringList> rows = TotalsRows(2);
  rows.insert(3, {"2", "UPLOAD-ADD", "12/16/2026 10:45:59 AM", "29997", "100000", "1234567.89", "45173", "99999",
                  "4121569.42", "Sales Team North", "12345678", "9000046"});
  RecordingPrinter p;
  gridreports::PrintReport(Report::PCTotals, Cells(rows), 60, p);
  ASSERT_EQ(p.pages.size(), 1);
  const QStringList& page = p.pages[0];
  EXPECT_EQ(p.fitWidth, 124);
  EXPECT_EQ(page[5], QString(117, ' ') + "Page 1");
  EXPECT_EQ(page[7], QString(124, '-'));
  EXPECT_EQ(page[8], QStringLiteral("|-----%1LAST EVENT%1-----|-----  TOTAL PC   -----|                |  MACH. |"
                                    "LAST ORD.|")
                         .arg(QString(21, ' ')));
  EXPECT_EQ(page[9], QStringLiteral("|EVENT          |DATE/TIME             |ORD'S| LINES|   $ TOTAL|ORD'S|LINES|    $ "
                                    "TOTAL|HOTSYNC ID      |  NUMBER|   NUMBER|"));
  EXPECT_EQ(page[10], QString(124, '-'));
  const QStringList narrow{"EXPORT", "12/15/2026 8:00:00 AM", "5", "12", "1234.50", "9", "30", "2000.00",
                           "Sales 1", "M7", "A100"};
  ExpectUnderHeading(page[9], page[11], narrow);
  ExpectUnderHeading(page[9], page[12], rows[3].mid(1));
  ExpectUnderHeading(page[9], page[13], narrow);
  // The groups of the top line end where their columns do.
  for (int i = 0; i < page[8].size(); ++i) {
    if (page[8][i] == QLatin1Char('|')) {
      EXPECT_EQ(page[9][i], QLatin1Char('|')) << i;
    }
  }
}

TEST(GridReports, EachReportLaysOutItsOwnColumns) {
  const struct {
    Report kind;
    QStringList row;
    const char* line;
    int headingWidth;
  } cases[] = {
      {Report::OrHdrAudt,
       {"1", "A100", "C7", "99.50", "N", "D", "U", "20261215", "8:00", "M7"},
       " A100     C7                        99.50     N         D           U         20261215 8:00"
       "                  M7",
       112},
      {Report::OrLinAudt,
       {"1", "K1", "ITEM9", "20261215", "8:00", "M7"},
       "         K1 ITEM9            20261215        8:00 M7",
       75},
      {Report::AudtHH,
       {"1", "5", "12", "99.50", "M7", "A100", "20261215", "8:00", "UPLOAD"},
       "       5      12      99.50   M7     A100   20261215          8:00  UPLOAD",
       88},
      // Fields past the layout follow one another without blanks.
      {Report::OrLinAudt,
       {"1", "K1", "I", "U", "D", "T", "M", "X", "Y"},
       "         K1 I                U                  D T                      MXY",
       75},
  };
  for (const auto& c : cases) {
    RecordingPrinter p;
    gridreports::PrintReport(c.kind, Cells({c.row}), 60, p);
    ASSERT_EQ(p.pages.size(), 1);
    EXPECT_EQ(p.pages[0][8].size(), c.headingWidth);
    const int header = c.kind == Report::AudtHH ? 11 : 10;
    EXPECT_EQ(p.pages[0][header], QLatin1String(c.line));
  }
}

TEST(GridReports, EmptyGridsAndTinyPagesStillEndTheReport) {
  RecordingPrinter empty;
  gridreports::PrintReport(Report::OrHdrAudt, Cells({}), 60, empty);
  ASSERT_EQ(empty.pages.size(), 1);
  EXPECT_EQ(empty.pages[0].size(), 11);
  EXPECT_EQ(empty.pages[0][9], QString(112, '-'));
  EXPECT_EQ(empty.pages[0][10], QString(45, ' ') + "*** End of Report ***");

  RecordingPrinter heads;
  gridreports::PrintReport(Report::PCTotals, Cells(TotalsRows(0)), 60, heads);
  EXPECT_EQ(heads.pages.size(), 1);
  EXPECT_EQ(heads.pages[0].size(), 12);

  // A page length of 0: one body line a page, and the report ends.
  RecordingPrinter tiny;
  gridreports::PrintReport(Report::OrLinAudt, Cells({{"1", "K1"}, {"2", "K2"}, {"3", "K3"}}), 0, tiny);
  ASSERT_EQ(tiny.pages.size(), 4);
  EXPECT_EQ(tiny.pages[0].size(), 12);  // header, one line, continuation
  EXPECT_EQ(tiny.pages[3].size(), 11);  // header, end line

  // Page 10 ends its page line where page 9 does.
  RecordingPrinter ten;
  QList<QStringList> rows;
  for (int i = 0; i < 10; ++i) rows << QStringList{"1", "K"};
  gridreports::PrintReport(Report::OrLinAudt, Cells(rows), 12, ten);
  ASSERT_GE(ten.pages.size(), 10);
  EXPECT_EQ(ten.pages[8][5], QString(68, ' ') + "Page 9");
  EXPECT_EQ(ten.pages[9][5], QString(67, ' ') + "Page 10");
}

TEST(GridReports, ThePageLengthIsReadAsAWholeNumberOrDefaultsToSixty) {
  const struct {
    const char* text;
    qint16 lines;
    bool defaulted;
  } cases[] = {{"60", 60, false}, {" 45 ", 45, false}, {"0", 0, false},
               {"", 60, true},    {"6a", 60, true},    {"99999", 60, true}};
  for (const auto& c : cases) {
    bool defaulted = false;
    EXPECT_EQ(gridreports::PageLength(QLatin1String(c.text), &defaulted), c.lines) << c.text;
    EXPECT_EQ(defaulted, c.defaulted) << c.text;
  }
}

TEST(GridReports, APdfPrinterGetsOneSheetPerReportPage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  {
    auto* pdf = new QPdfWriter(path);
    lineprint::PainterLinePrinter printer(pdf, true);
    gridreports::PrintReport(Report::PCTotals, Cells(TotalsRows(60)), 60, printer);
    EXPECT_EQ(printer.Sheets(), 2);
  }
  EXPECT_GT(QFileInfo(path).size(), 0);
}

class GridPrint : public ViewingTest {};

// The PC totals as View > PC Totals prints them to pdf, on paper of size
// by a printer that keeps a quarter of an inch at each edge, read back;
// *printable is the page's printable rectangle, in points.
printedpage::Printed PrintTotalsOn(const QString& pdf, QPageSize::PageSizeId size, QRectF* printable) {
  frmViewGrid::SetPrinterChooser([&](QWidget*) -> std::unique_ptr<lineprint::LinePrinter> {
    std::unique_ptr<QPrinter> printer = printedpage::QuarterInchPrinter(pdf, size);
    *printable = printer->pageLayout().paintRect(QPageLayout::Point);
    return std::make_unique<lineprint::PainterLinePrinter>(printer.release(), true);
  });
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::PCTotals));
  frmViewGrid* f = forms::Find<frmViewGrid>();
  if (!f) {
    ADD_FAILURE() << "the PC totals window did not open";
    return {};
  }
  f->cmdPrint->click();
  f->Unload();
  frmViewGrid::SetPrinterChooser({});
  return printedpage::ReadBack(pdf);
}

// Every word printed lies inside the printable width, and the widest line
// reaches nearly across it: the letters are as large as that width allows.
void ExpectInsideAndAsLargeAsFits(const printedpage::Printed& printed, const QRectF& printable) {
  ASSERT_FALSE(printed.words.isEmpty());
  double left = printable.right(), right = printable.left();
  for (const printedpage::Printed::Word& w : printed.words) {
    EXPECT_GE(w.left, printable.left() - 0.01) << w.text.toStdString();
    EXPECT_LE(w.right, printable.right() + 0.01) << w.text.toStdString();
    left = qMin(left, w.left);
    right = qMax(right, w.right);
  }
  EXPECT_GT(right - left, printable.width() * 0.95);
}

TEST_F(GridPrint, ThePrintButtonPrintsTheShownRowsInTheirOrderOrNothingWhenCancelled) {
  Fill("KEMAUDTL.DBF", {{{"A_KEY", "K2"}}, {{"A_KEY", "K1"}}});
  Fill("KEMPRINT.DBF", {{{"LINEMAX", ""}}});
  RecordingPrinter printed;
  bool cancel = true;
  frmViewGrid::SetPrinterChooser([&](QWidget*) -> std::unique_ptr<lineprint::LinePrinter> {
    if (cancel) return nullptr;
    return std::make_unique<Forwarder>(&printed);
  });
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::OrLinAudt));
  frmViewGrid* f = forms::Find<frmViewGrid>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->cmdPrint->isHidden());
  f->cmdPrint->click();
  EXPECT_TRUE(printed.pages.isEmpty());
  EXPECT_TRUE(messages.isEmpty());

  cancel = false;
  f->FG1_ColumnClick(2);
  f->cmdPrint->click();
  ASSERT_EQ(printed.pages.size(), 1);
  EXPECT_EQ(printed.font, QStringLiteral("Courier New 10"));
  EXPECT_TRUE(printed.pages[0][10].startsWith(QStringLiteral("         K1 ")));
  EXPECT_TRUE(printed.pages[0][11].startsWith(QStringLiteral("         K2 ")));
  EXPECT_TRUE(printed.ended);
  EXPECT_EQ(viewing::State().LinesPerPage, 60);
  // A blank page length is said, not printed over silently.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("60 lines")));

  // A table without a report prints nothing.
  printed.pages.clear();
  f->Unload();
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::OrHdr));
  forms::Find<frmViewGrid>()->cmdPrint_Click();
  EXPECT_TRUE(printed.pages.isEmpty());
  frmViewGrid::SetPrinterChooser({});
}

// Printed from the PC totals window, every value that fits its column
// stands inside it under the heading: a HotSync id as wide as its column
// whole, a date of any length, and the numbers after them where they
// always stand.
TEST_F(GridPrint, PrintedPCTotalsKeepEveryValueInsideItsColumn) {
  Fill("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
  const struct {
    QVariantList fields;  // TP_CURHEAD .. TP_LSTONUM in table order
    QStringList printed;  // column by column, as the line shows them
  } cases[] = {
      {{5, 12, "1234.5", 9, 30, "2000", "900004", "UPLOAD-ADD", "12/15/2026 12:04:51 PM", "Sales Team North",
        "9000043"},
       {"UPLOAD-ADD", "12/15/2026 12:04:51 PM", "5", "12", "1234.50", "9", "30", "2000.00", "Sales Team North",
        "900004", "9000043"}},
      {{15176, 99999, "999999.99", 15176, 99999, "99999999.99", "900004", "UPLOAD-ADD", "1/1/2026 1:00:00 AM",
        "Sales Team North", "900000043"},
       {"UPLOAD-ADD", "1/1/2026 1:00:00 AM", "15176", "99999", "999999.99", "15176", "99999", "99999999.99",
        "Sales Team North", "900004", "900000043"}},
  };
  // The columns as the heading draws them: the event starts one place left
  // of its cell, every other value lies between the bars around it.
  const QList<std::pair<int, bool>> places = {{1, false},  {18, false}, {45, true}, {51, true},
                                              {61, true},  {67, true},  {73, true}, {85, true},
                                              {87, false}, {109, true}, {119, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.value(9).toString().toStdString());
    QFile::remove(Table("KEMTOTALPC.DBF"));
    QFile::copy(storage::Folders().InstallPath + "KEMTOTALPC.DBF", Table("KEMTOTALPC.DBF"));
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord(c.fields, true, &error)) << error.toStdString();
    RecordingPrinter printed;
    frmViewGrid::SetPrinterChooser(
        [&](QWidget*) -> std::unique_ptr<lineprint::LinePrinter> { return std::make_unique<Forwarder>(&printed); });
    forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::PCTotals));
    frmViewGrid* f = forms::Find<frmViewGrid>();
    ASSERT_NE(f, nullptr);
    f->cmdPrint->click();
    f->Unload();
    frmViewGrid::SetPrinterChooser({});
    ASSERT_EQ(printed.pages.size(), 1);
    const QString heading = printed.pages[0][9], line = printed.pages[0][11];
    EXPECT_EQ(line.size(), 119);
    for (int k = 0; k < places.size(); ++k) {
      const auto [pos, ends] = places[k];
      const QString& v = c.printed[k];
      const int start = ends ? pos - int(v.size()) : pos - 1;
      EXPECT_EQ(line.mid(start, v.size()).toStdString(), v.toStdString()) << k;
      // Nothing else of the line stands between this value and its bars.
      const int left = k == 0 ? -1 : int(heading.lastIndexOf(QLatin1Char('|'), start));
      const int right = int(heading.indexOf(QLatin1Char('|'), start + 1)), end = start + int(v.size());
      EXPECT_LT(left, start) << k;
      EXPECT_LE(end, right) << k;
      EXPECT_EQ(line.mid(left + 1, start - left - 1).trimmed().toStdString(), "") << k;
      EXPECT_EQ(line.mid(end, right - end).trimmed().toStdString(), "") << k;
    }
  }
}

// The office's day printed from View > PC Totals on A4 and on Letter paper
// by a printer that keeps a quarter of an inch at each edge: the export of
// 15 176 orders reads whole under the last event as under the PC's total,
// so do 100 000 lines and an upload of 1 234 567.89; a HotSync ID longer
// than its column ends in a mark, so two that begin alike never read the
// same; and every line lies inside the printable width, as the page's own
// printable rectangle gives it, read back from the printed file.
TEST_F(GridPrint, ThePrintedPCTotalsOfAnOfficeDayReadWholeInsideThePrintableWidth) {
  Fill("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
  const QString id30 = QStringLiteral("Northern Regional Sales Team 1");
  ASSERT_EQ(id30.size(), 30);
  const QVariantList rows[] = {
      // TP_CURHEAD .. TP_LSTONUM in table order; the newest goes on top.
      {15176, 45528, "3998112.64", 15176, 45528, "3998112.64", "", "EXPORT", "12/15/2026 6:04:51 PM", id30,
       "9000043"},
      {64, 100000, "1234567.89", 30352, 100000, "7996225.28", "WAREHOUSE1", "UPLOAD-ADD", "12/16/2026 10:45:59 AM",
       "Sales Team North Western", "M1-000000012345"},
      {3, 9, "31.50", 30355, 100009, "7996256.78", "900004", "UPLOAD-ADD", "12/16/2026 11:02:03 AM",
       "Sales Team North", "9000046"},
  };
  for (const QVariantList& r : rows) {
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord(r, true, &error)) << error.toStdString();
  }
  QTemporaryDir dir;
  const struct {
    const char* name;
    QPageSize::PageSizeId size;
  } papers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.name);
    const QString pdf = dir.filePath(QLatin1String(paper.name) + QStringLiteral(".pdf"));
    QRectF printable;  // in points, on the page
    const printedpage::Printed printed = PrintTotalsOn(pdf, paper.size, &printable);
    ASSERT_EQ(printed.pages.size(), 1);
    const QStringList& page = printed.pages[0];
    SCOPED_TRACE(page.join('\n').toStdString());
    ASSERT_GE(page.size(), 10);

    // The rows as printed, newest first, each value whole or marked.
    const auto row = [&](const char* event, const char* when) {
      for (const QString& l : page)
        if (l.startsWith(QLatin1String(event) + QLatin1Char(' ') + QLatin1String(when))) return l;
      return QString();
    };
    EXPECT_EQ(row("UPLOAD-ADD", "12/16/2026 11:02:03 AM"),
              "UPLOAD-ADD 12/16/2026 11:02:03 AM 3 9 31.50 30355 100009 7996256.78 Sales Team North 900004 9000046");
    EXPECT_EQ(row("UPLOAD-ADD", "12/16/2026 10:45:59 AM"),
              QStringLiteral("UPLOAD-ADD 12/16/2026 10:45:59 AM 64 100000 1234567.89 30352 100000 7996225.28 "
                             "Sales Team Nort%1 WAREHOUSE1 M1-000000012345")
                  .arg(QChar(0x2026)));
    EXPECT_EQ(row("EXPORT", "12/15/2026 6:04:51 PM"),
              QStringLiteral("EXPORT 12/15/2026 6:04:51 PM 15176 45528 3998112.64 15176 45528 3998112.64 "
                             "Northern Region%1 9000043")
                  .arg(QChar(0x2026)));
    EXPECT_FALSE(page.join('\n').section(QStringLiteral("*** End of Report ***"), 0, 0).contains(QLatin1Char('*')));

    // Every word of every line, the rule of 120 dashes and the longest row
    // among them, lies inside the printable width; the letters are no
    // smaller than that width asks.
    ExpectInsideAndAsLargeAsFits(printed, printable);
  }
}

// An office's day printed from View > PC Totals on A4 and on Letter paper
// at a quarter-inch margin: uploads of more than 99 999.99, the PC's
// 100 000 lines and more, HotSync IDs of 16, 19 and 30 characters, a
// machine and a last order wider than their headings. Read back from the
// printed file in character columns, every value of every row stands in
// its heading's column, the rows of narrow figures as the wide ones, and
// every line lies inside the printable width.
TEST_F(GridPrint, ThePrintedPCTotalsOfAnOfficeDayReadDownThePageUnderTheirHeadings) {
  Fill("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
  const QString id30 = QStringLiteral("Northern Regional Sales Team 1"), id19 = QStringLiteral("Sales Team Northern");
  ASSERT_EQ(id30.size(), 30);
  ASSERT_EQ(id19.size(), 19);
  const QVariantList records[] = {
      // TP_CURHEAD .. TP_LSTONUM in table order; the newest goes on top.
      {15176, 45528, "3998112.64", 15176, 45528, "3998112.64", "", "EXPORT", "12/15/2026 6:04:51 PM", id30,
       "9000043"},
      {29997, 100000, "123456.78", 45173, 145528, "4121569.42", "900004", "UPLOAD-ADD", "12/16/2026 10:45:59 AM",
       id19, "9000046"},
      {3, 9, "31.50", 45176, 145537, "4121600.92", "WAREHOUSE1", "UPLOAD-REPLACE", "12/16/2026 11:02:03 AM",
       "Sales Team North", "M1-000000012345"},
  };
  for (const QVariantList& r : records) {
    QString error;
    ASSERT_TRUE(WritePCTotalsRecord(r, true, &error)) << error.toStdString();
  }
  const QString cut(QChar(0x2026));
  const QStringList rows[] = {
      {"UPLOAD-REPLACE", "12/16/2026 11:02:03 AM", "3", "9", "31.50", "45176", "145537", "4121600.92",
       "Sales Team North", "WAREHOUSE1", "M1-000000012345"},
      {"UPLOAD-ADD", "12/16/2026 10:45:59 AM", "29997", "100000", "123456.78", "45173", "145528", "4121569.42",
       "Sales Team Nort" + cut, "900004", "9000046"},
      {"EXPORT", "12/15/2026 6:04:51 PM", "15176", "45528", "3998112.64", "15176", "45528", "3998112.64",
       "Northern Region" + cut, "", "9000043"},
  };
  QTemporaryDir dir;
  const struct {
    const char* name;
    QPageSize::PageSizeId size;
  } papers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.name);
    QRectF printable;
    const printedpage::Printed printed =
        PrintTotalsOn(dir.filePath(QLatin1String(paper.name) + QStringLiteral(".pdf")), paper.size, &printable);
    ASSERT_EQ(printed.columnPages.size(), 1);
    const QStringList& page = printed.columnPages[0];
    SCOPED_TRACE(page.join('\n').toStdString());
    qsizetype h = -1;
    for (qsizetype i = 0; i < page.size() && h < 0; ++i)
      if (page[i].trimmed().startsWith(QLatin1String("|EVENT "))) h = i;
    ASSERT_GE(h, 2);
    const QString top = page[h - 1], heading = page[h];
    EXPECT_EQ(page[h - 2].trimmed(), QString(heading.trimmed().size(), QLatin1Char('-')));
    EXPECT_EQ(page[h + 1].trimmed(), QString(heading.trimmed().size(), QLatin1Char('-')));
    for (int i = 0; i < top.size(); ++i) {
      if (top[i] == QLatin1Char('|')) {
        EXPECT_EQ(heading.mid(i, 1), QStringLiteral("|")) << i;
      }
    }
    ASSERT_GE(page.size(), h + 2 + 3);
    for (int r = 0; r < 3; ++r) ExpectUnderHeading(heading, page[h + 2 + r], rows[r]);
    ExpectInsideAndAsLargeAsFits(printed, printable);
  }
}

}  // namespace
