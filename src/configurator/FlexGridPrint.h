#pragma once
// Printing the quality check's print grid: a heading block (title, company
// name, date line and a rule) on the first page, then the grid's rows page
// by page at their own heights and widths, the first rows (the header row)
// repeated at the top of every page. Each page is a print job of its own,
// sent to the default printer without a dialog; there is no retry and no
// cancel, and pages already sent stay sent when a later one fails.
//
// Promises:
//  - no row is split between pages; a row taller than a whole page's room
//    is printed alone on its page, cut at the bottom border, so printing
//    always comes to an end;
//  - every failure is a value: false with the cause in *error.
//
// The device comes from a replaceable factory: by default a QPrinter on the
// system's default printer; tests put a PDF writer or a recording device.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPaintDevice;

namespace quality {
struct PrintGrid;
}

namespace configurator {

// A new device for one document in orientation (1 portrait, 2 landscape);
// nullptr with *error when there is none. The document ends when the
// device's painter ends; the device is then destroyed.
using PrintDeviceFactory = std::function<std::unique_ptr<QPaintDevice>(int orientation, QString* error)>;
// Installs the factory; an empty one restores the default printer.
void SetPrintDeviceFactory(PrintDeviceFactory factory);
// The default: the system's default printer, or "No printer is installed."
// (PrintGridPages asks in the print dialog before it comes to that).
std::unique_ptr<QPaintDevice> DefaultPrinter(int orientation, QString* error);

// The rows one page takes: the grid rows first .. first + count - 1.
struct PagePlan {
  int first = 0;
  int count = 0;
};
// Fills pages from rowsToRepeat on, as the print does: a row goes on the
// page while 2 × topBorder + the page's rows + the repeated rows fit the
// page height and, unless maxRowsPerPage is -1, no more than maxRowsPerPage
// rows are already on it. Heights in twips, one per grid row. At least one
// page, even for a grid of repeated rows alone.
QList<PagePlan> PlanPages(const QList<int>& rowHeights, int pageHeight, int maxRowsPerPage, int topBorder,
                          int rowsToRepeat);

// A row's printed height in twips: its own, or the grid's default.
int PrintRowHeight(const quality::PrintGrid& grid, int row);

struct PrintHeading {
  QString title;    // "Quality Check"
  QString company;  // CompanyName
  QString dateLine; // "Printed on <date> at <time>"
};
// The date line for now: "Printed on", the short date, "at", the medium time.
QString PrintedOnLine();

// Prints the grid; true when every page was printed. Without a default
// printer (and no factory set) the print dialog asks once, and the pages go
// to the chosen printer or PDF file as one document; cancelled tells that
// the operator cancelled it (nothing printed, nothing to say).
bool PrintGridPages(const quality::PrintGrid& grid, int orientation, int maxRowsPerPage, int topBorder,
                    int leftBorder, int rowsToRepeat, const PrintHeading& heading, QString* error,
                    bool* cancelled = nullptr);

}  // namespace configurator
