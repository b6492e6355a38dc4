#pragma once
// The four paged grid reports (PC totals, order header audit, order line
// audit, handheld totals): the rows a grid shows, in its order, laid out in
// fixed-pitch columns under a page header, with a continuation line at the
// foot of each full page and an end line. The report text is built here and
// handed line by line to a line printer, so that it can go to a printer, a
// PDF file or a recorder in a test.
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/LinePrinter.h"

namespace gridreports {

using lineprint::LinePrinter;

enum class Report { PCTotals, OrHdrAudt, OrLinAudt, AudtHH };

// The rows of the grid as the report reads them: row and column counts
// and each cell as text (rows and columns from 1).
struct GridCells {
  int rows = 0;
  int columns = 0;
  std::function<QString(int row, int column)> cell;
};

// The page length from the print settings' first cell (LINEMAX): a whole
// number from 0 to 32767. Blank or unreadable text gives 60 and sets
// *defaulted, so that the caller can say so.
qint16 PageLength(const QString& lineMax, bool* defaulted);

// Prints the whole report: PrintPageNo, PrintLineCount and LinesPerPage of
// viewing::State() follow the report as it goes; LinesPerPage is set from
// linesPerPage at the start. A note (what the report lacks) stands above
// the first row, in lines as wide as the report's rule, and a blank line.
void PrintReport(Report kind, const GridCells& grid, qint16 linesPerPage, LinePrinter& device,
                 const QString& note = QString());

}  // namespace gridreports
