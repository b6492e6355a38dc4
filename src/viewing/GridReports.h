#pragma once
// The four paged grid reports (PC totals, order header audit, order line
// audit, handheld totals): the rows a grid shows, in its order, laid out in
// fixed-pitch columns under a page header, with a continuation line at the
// foot of each full page and an end line. The report text is built here and
// handed line by line to a LinePrinter, so that it can go to a printer, a
// PDF file or a recorder in a test.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace gridreports {

// A line printer: a fixed-pitch font, one line after the other, new pages
// and the end of the document.
class LinePrinter {
 public:
  virtual ~LinePrinter() = default;
  virtual void SetFont(const QString& name, int points) = 0;
  virtual void SetBold(bool on) = 0;
  virtual void PrintLine(const QString& text) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
};

// Draws the lines on a paged device (a QPrinter or a QPdfWriter), top to
// bottom from the device's printable corner. A page that runs out of paper
// before the report's own page break continues on a fresh sheet, so that
// no line is lost below the edge. Owns the device when given ownership.
class PainterLinePrinter : public LinePrinter {
 public:
  explicit PainterLinePrinter(QPagedPaintDevice* device, bool own = false);
  ~PainterLinePrinter() override;
  void SetFont(const QString& name, int points) override;
  void SetBold(bool on) override;
  void PrintLine(const QString& text) override;
  void NewPage() override;
  void EndDoc() override;
  // Sheets begun so far (the first sheet counts once a line is printed).
  int Sheets() const { return sheets_; }

 private:
  bool Begin();
  void ApplyFont();
  QPagedPaintDevice* device_;
  bool own_;
  std::unique_ptr<QPainter> painter_;
  QString fontName_ = QStringLiteral("Courier New");
  int points_ = 10;
  bool bold_ = false;
  double y_ = 0;
  int sheets_ = 0;
};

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
// the module variables follow the report as it goes; LinesPerPage is set
// from linesPerPage at the start.
void PrintReport(Report kind, const GridCells& grid, qint16 linesPerPage, LinePrinter& device);

// The line of one grid row (columns 2 onwards) as the report lays it out.
QString BodyLine(Report kind, const GridCells& grid, int row);

}  // namespace gridreports
