#include "configurator/FlexGridPrint.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTime>
#include <QTransform>
#include <cmath>

#include "forms/LinePrinter.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "quality/ResultSink.h"

namespace configurator {
namespace {

// The grid's own look: its default row height, font and cell padding.
constexpr int kDefaultRowTwips = 240;
constexpr double kGridPoints = 8.25;
constexpr double kCellPadTwips = 45;
constexpr int kTwipsPerInch = 1440;

PrintDeviceFactory& Factory() {
  static PrintDeviceFactory f;
  return f;
}

// Twips to device units and back, for one device.
struct Scale {
  explicit Scale(const QPaintDevice* d) : x(d->logicalDpiX() / double(kTwipsPerInch)), y(d->logicalDpiY() / double(kTwipsPerInch)) {}
  double x, y;
  QPointF P(double tx, double ty) const { return {tx * x, ty * y}; }
  QRectF R(double tx, double ty, double tw, double th) const { return {tx * x, ty * y, tw * x, th * y}; }
};

// Prints text with its top at (x, y) twips, as a print position places it.
void PrintAt(QPainter& p, const Scale& s, double x, double y, const QString& text) {
  const QFontMetricsF m(p.font(), p.device());
  p.drawText(QPointF(x * s.x, y * s.y + m.ascent()), text);
}

double TextWidth(const QPainter& p, const Scale& s, const QString& text) {
  return QFontMetricsF(p.font(), p.device()).horizontalAdvance(text) / s.x;
}
double TextHeight(const QPainter& p, const Scale& s) { return QFontMetricsF(p.font(), p.device()).height() / s.y; }

void SetFont(QPainter& p, double points, bool bold) {
  QFont f = p.font();
  f.setPointSizeF(points);
  f.setBold(bold);
  p.setFont(f);
}

void PrintHeadingBlock(QPainter& p, const Scale& s, double pageWidth, const PrintHeading& h) {
  SetFont(p, 18, true);
  PrintAt(p, s, (pageWidth - TextWidth(p, s, h.title) - 200) / 2, TextHeight(p, s) / 2 + 300, h.title);
  SetFont(p, 10, true);
  const double companyHeight = TextHeight(p, s);
  // The rule lies half a line below the company line and ends at 94 % of
  // the page's width.
  const double ruleY = std::round(2 * companyHeight + 700);
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(s.P(200, ruleY), s.P(pageWidth * 0.94, ruleY));
  PrintAt(p, s, 200, companyHeight / 2 + 700, h.company);
  SetFont(p, 10, false);
  PrintAt(p, s, pageWidth - TextWidth(p, s, h.dateLine) - 500, TextHeight(p, s) / 2 + 700, h.dateLine);
  SetFont(p, 10, false);
}

// Paints grid rows [first, first + count) as the grid draws itself, with
// the top left corner at (x, y) twips; nothing below bottom (twips).
void PaintRows(QPainter& p, const Scale& s, const quality::PrintGrid& g, int first, int count, double x, double y,
               double bottom) {
  p.save();
  double width = 0;
  for (int c = 0; c < g.cols; ++c) width += g.colWidth.value(c);
  double height = 0;
  for (int r = first; r < first + count; ++r) height += PrintRowHeight(g, r);
  // One device pixel around the strip keeps its outer grid lines.
  p.setClipRect(s.R(x, y, width, std::max(0.0, std::min(height, bottom - y))).adjusted(-1, -1, 1, 1));
  QFont f = p.font();
  f.setPointSizeF(kGridPoints);
  f.setBold(false);
  p.setFont(f);
  double top = y;
  for (int r = first; r < first + count; ++r) {
    const double h = PrintRowHeight(g, r);
    double left = x;
    for (int c = 0; c < g.cols; ++c) {
      const double w = g.colWidth.value(c);
      const QRectF cell = s.R(left, top, w, h);
      if (r == 0) p.fillRect(cell, QColor(0xC0, 0xC0, 0xC0));
      p.setPen(QPen(Qt::black, 0));
      p.drawRect(cell);
      const QRectF text = s.R(left + kCellPadTwips, top + kCellPadTwips / 2, w - 2 * kCellPadTwips, h - kCellPadTwips / 2);
      // The copied cells are placed top left and wrapped at words.
      p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.text.value(r).value(c));
      left += w;
    }
    top += h;
  }
  p.restore();
}

}  // namespace

void SetPrintDeviceFactory(PrintDeviceFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<QPaintDevice> DefaultPrinter(int orientation, QString* error) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    *error = LoadResString(50245);
    return nullptr;
  }
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setDocName(LoadResString(50001));
  return printer;
}

QList<PagePlan> PlanPages(const QList<int>& rowHeights, int pageHeight, int maxRowsPerPage, int topBorder,
                          int rowsToRepeat) {
  const int last = int(rowHeights.size()) - 1;
  qint64 heading = 0;
  for (int r = 0; r < rowsToRepeat && r <= last; ++r) heading += rowHeights[r];
  QList<PagePlan> pages;
  int printed = rowsToRepeat;
  do {
    PagePlan page{printed, 0};
    qint64 height = 0;
    for (int r = printed; r <= last; ++r) {
      height += rowHeights[r];
      if ((maxRowsPerPage != -1 && page.count > maxRowsPerPage) || 2LL * topBorder + height + heading > pageHeight)
        break;
      ++page.count;
    }
    // A row that fits on no page goes alone, cut at the bottom border.
    if (page.count == 0 && printed <= last) page.count = 1;
    pages.append(page);
    printed += page.count;
  } while (printed <= last);
  return pages;
}

int PrintRowHeight(const quality::PrintGrid& grid, int row) {
  const int h = grid.rowHeight.value(row);
  return h > 0 ? h : kDefaultRowTwips;
}

QString PrintedOnLine() {
  const QDateTime now = QDateTime::currentDateTime();
  return LoadResString(50241) + QLatin1Char(' ') + vb::ShortDate(now.date()) + QLatin1Char(' ') +
         LoadResString(50242) + QLatin1Char(' ') + QLocale::c().toString(now.time(), QStringLiteral("hh:mm AP"));
}

bool PrintGridPages(const quality::PrintGrid& grid, int orientation, int maxRowsPerPage, int topBorder,
                    int leftBorder, int rowsToRepeat, const PrintHeading& heading, QString* error, bool* cancelled) {
  const PrintDeviceFactory& make = Factory() ? Factory() : PrintDeviceFactory(DefaultPrinter);
  if (cancelled) *cancelled = false;
  // Without a default printer the operator picks a printer or a PDF file in
  // the print dialog, once; that choice takes the pages as one document, so
  // that a file holds them all.
  std::unique_ptr<QPrinter> chosen;
  if (!Factory() && QPrinterInfo::defaultPrinter().isNull()) {
    chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
    chosen->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    chosen->setDocName(LoadResString(50001));
    if (!lineprint::AskPrinter(chosen.get(), QApplication::activeWindow())) {
      if (cancelled) *cancelled = true;
      error->clear();
      return false;
    }
  }
  QPainter document;  // the chosen printer's, across the pages
  QList<int> heights;
  for (int r = 0; r < grid.rows; ++r) heights.append(PrintRowHeight(grid, r));
  const int repeat = std::clamp(rowsToRepeat, 0, int(grid.rows));
  qint64 headingHeight = 0;
  for (int r = 0; r < repeat; ++r) headingHeight += heights[r];

  QList<PagePlan> plan;
  bool first = true;
  for (int i = 0; first || i < plan.size(); ++i) {
    QString why;
    std::unique_ptr<QPaintDevice> own;
    QPaintDevice* device = chosen.get();
    if (!device) {
      own = make(orientation, &why);
      if (!own) {
        *error = why.isEmpty() ? LoadResString(50245) : why;
        return false;
      }
      device = own.get();
    }
    const Scale s(device);
    // A grid wider than the page's printable width (A4 at a quarter inch
    // leaves 7.77 inches for its 7.85) is drawn smaller as a whole, its
    // letters with it, so that its last column is not cut at the edge; the
    // page then holds as much more below.
    double gridWidth = leftBorder;
    for (int c = 0; c < grid.cols; ++c) gridWidth += grid.colWidth.value(c);
    const double across = device->width() / s.x;
    const double fit = gridWidth > across ? across / gridWidth : 1.0;
    const double pageWidth = across / fit;
    const double pageHeight = device->height() / s.y / fit;
    if (first) plan = PlanPages(heights, int(pageHeight), maxRowsPerPage, topBorder, repeat);
    const PagePlan page = plan[i];
    QPainter pagePainter;
    QPainter& p = chosen ? document : pagePainter;
    if (chosen && !first) {
      if (!chosen->newPage()) {
        document.end();
        *error = LoadResString(50247);
        return false;
      }
    } else if (!p.begin(device)) {
      *error = LoadResString(50246);
      return false;
    }
    p.setWorldTransform(QTransform::fromScale(fit, fit));
    if (first) PrintHeadingBlock(p, s, pageWidth, heading);
    const double bottom = pageHeight - topBorder;
    double y = topBorder;
    if (repeat > 0) {
      PaintRows(p, s, grid, 0, repeat, leftBorder, y, pageHeight);
      y += headingHeight;
    }
    PaintRows(p, s, grid, page.first, page.count, leftBorder, y, std::max(bottom, y + 1));
    if (chosen) {
      first = false;
      continue;
    }
    const bool ended = p.end();
    const auto* printer = dynamic_cast<const QPrinter*>(device);
    if (!ended || (printer && printer->printerState() == QPrinter::Error)) {
      *error = LoadResString(50247);
      return false;
    }
    first = false;
  }
  if (chosen && (!document.end() || chosen->printerState() == QPrinter::Error)) {
    *error = LoadResString(50247);
    return false;
  }
  return true;
}

}  // namespace configurator
