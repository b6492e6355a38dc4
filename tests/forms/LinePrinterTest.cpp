// The line printer the support printouts and the grid reports share, on
// paper read back from the printed file: nothing of a line is lost past
// the printable edge of a printer that keeps a quarter of an inch.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PrintedPage.h"
#include "forms/LinePrinter.h"

namespace {

// A line of the event log wider than A4 (a long folder name among its
// words) and a word wider than the paper on its own: every character is
// printed, in the order written, inside the printable width.
TEST(LinePrinter, ALineWiderThanThePaperGoesOnBelowAndLosesNothing) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
  const QString wide = QStringLiteral("12/15/2026 6:04:51 PM frmExport1:cmdExport_Click the export file "
                                      "/home/office/KEM Plovix PC/DataOut/Sales orders of the northern region.csv "
                                      "was written with 15176 orders and 45528 lines");
  const QString word = QString(140, QLatin1Char('x')) + QStringLiteral("END");
  std::unique_ptr<QPrinter> printer = printedpage::QuarterInchPrinter(pdf, QPageSize::A4);
  const QRectF printable = printer->pageLayout().paintRect(QPageLayout::Point);
  {
    lineprint::PainterLinePrinter lines(printer.release(), true);
    lines.SetFont(QStringLiteral("Courier New"), 10);
    ASSERT_TRUE(lines.PrintLine(QStringLiteral("KEM Plovix PC Event Log")));
    ASSERT_TRUE(lines.PrintLine(wide));
    ASSERT_TRUE(lines.PrintLine(word));
    ASSERT_TRUE(lines.End());
  }
  const printedpage::Printed printed = printedpage::ReadBack(pdf);
  ASSERT_EQ(printed.pages.size(), 1);
  const QStringList& page = printed.pages[0];
  SCOPED_TRACE(page.join('\n').toStdString());
  ASSERT_GE(page.size(), 5);  // the title, the wide line in two, the word in two
  EXPECT_EQ(page[0], "KEM Plovix PC Event Log");
  QString read = page.mid(1).join(' ');
  read.remove(QLatin1Char(' '));
  QString written = wide + word;
  written.remove(QLatin1Char(' '));
  EXPECT_EQ(read.toStdString(), written.toStdString());
  ASSERT_FALSE(printed.words.isEmpty());
  for (const printedpage::Printed::Word& w : printed.words) {
    EXPECT_GE(w.left, printable.left() - 0.01) << w.text.toStdString();
    EXPECT_LE(w.right, printable.right() + 0.01) << w.text.toStdString();
  }
}

}  // namespace
