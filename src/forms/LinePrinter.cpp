#include "forms/LinePrinter.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>

namespace lineprint {

namespace {

PrinterFactory& Factory() {
  static PrinterFactory f;
  return f;
}

PrintDialog& Dialog() {
  static PrintDialog d;
  return d;
}

void Say(QString* error, const QString& text) {
  if (error) *error = text;
}

// The default printer of the desktop, through Qt's print system; without
// one the operator picks a printer or a PDF file in the print dialog.
class DefaultPrinter : public PainterLinePrinter {
 public:
  explicit DefaultPrinter(const QString& docName) : docName_(docName) {}
  bool Begin(QString* error) override {
    if (printer_) return PainterLinePrinter::Begin(error);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution) : std::make_unique<QPrinter>(info);
    if (!docName_.isEmpty()) printer->setDocName(docName_);
    if (info.isNull() && !AskPrinter(printer.get(), QApplication::activeWindow())) {
      cancelled_ = true;
      Say(error, QStringLiteral("the printing was cancelled"));
      return false;
    }
    printer_ = printer.release();
    SetDevice(printer_, true);
    if (!PainterLinePrinter::Begin(nullptr)) {
      Say(error, QStringLiteral("the printer %1 cannot start a document").arg(printer_->printerName()));
      return false;
    }
    return true;
  }
  void Abort() override {
    if (printer_) printer_->abort();
    PainterLinePrinter::Abort();
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  QString docName_;
  QPrinter* printer_ = nullptr;  // owned as the device
  bool cancelled_ = false;
};

}  // namespace

PainterLinePrinter::PainterLinePrinter(QPagedPaintDevice* device, bool own) : device_(device), own_(own) {}

PainterLinePrinter::~PainterLinePrinter() {
  End(nullptr);
  if (own_) delete device_;
}

void PainterLinePrinter::SetDevice(QPagedPaintDevice* device, bool own) {
  if (own_) delete device_;
  device_ = device;
  own_ = own;
}

bool PainterLinePrinter::Begin(QString* error) {
  if (painter_) return true;
  if (!device_) {
    Say(error, QStringLiteral("no printer is installed"));
    return false;
  }
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_)) {
    painter_.reset();
    Say(error, QStringLiteral("the printer cannot start a document"));
    return false;
  }
  sheets_ = 1;
  y_ = 0;
  ApplyFont();
  return true;
}

void PainterLinePrinter::ApplyFont() {
  if (!painter_) return;
  QFont f(family_);
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSize(points_);
  f.setBold(bold_);
  f.setUnderline(underline_);
  if (fit_ > 0) {
    // The device's width is its printable width: the painter starts at the
    // printable corner. A size in proportion first, then a little less
    // while the font's hinting still rounds the letters wider.
    const QString widest(fit_, QLatin1Char('0'));
    const double room = device_->width();
    double wide = QFontMetricsF(f, device_).horizontalAdvance(widest);
    if (wide > room) {
      double points = points_ * room / wide;
      for (int tries = 0; tries < 20; ++tries) {
        f.setPointSizeF(points);
        wide = QFontMetricsF(f, device_).horizontalAdvance(widest);
        if (wide <= room) break;
        points *= 0.995;
      }
    }
  }
  painter_->setFont(f);
}

void PainterLinePrinter::FitWidth(int characters) {
  fit_ = qMax(0, characters);
  ApplyFont();
}

void PainterLinePrinter::SetFont(const QString& family, int points, bool bold, bool underline) {
  family_ = family;
  points_ = points;
  bold_ = bold;
  underline_ = underline;
  ApplyFont();
}

namespace {

// line in pieces that each fit across room: broken after the last blank
// that fits, or where the room ends for a word wider than the room.
QStringList Fitted(const QString& line, const QFontMetricsF& fm, double room) {
  QStringList pieces;
  QString rest = line;
  while (rest.size() > 1 && fm.horizontalAdvance(rest) > room) {
    // The most characters that fit, at least one.
    qsizetype low = 1, high = rest.size() - 1;
    while (low < high) {
      const qsizetype mid = (low + high + 1) / 2;
      if (fm.horizontalAdvance(rest.left(mid)) <= room) low = mid;
      else high = mid - 1;
    }
    const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), low - 1);
    const qsizetype cut = blank > 0 ? blank + 1 : low;
    pieces << rest.left(cut);
    rest = rest.mid(cut);
  }
  pieces << rest;
  return pieces;
}

}  // namespace

bool PainterLinePrinter::PrintLine(const QString& text, QString* error) {
  if (!Begin(error)) return false;
  const QFontMetricsF fm(painter_->font(), device_);
  const double pageHeight = device_->height();
  // A line wider than the paper goes on in the lines below it rather than
  // being lost past the printable edge.
  QStringList lines;
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
    lines << Fitted(line, fm, device_->width());
  for (const QString& line : lines) {
    // A page that runs out of paper before the printout's own page break
    // continues on a fresh sheet, so that no line is lost below the edge.
    if (y_ > 0 && y_ + fm.height() > pageHeight && !NewPage(error)) return false;
    painter_->drawText(QPointF(0, y_ + fm.ascent()), line);
    y_ += fm.height();
  }
  return true;
}

bool PainterLinePrinter::NewPage(QString* error) {
  if (!Begin(error)) return false;
  if (!device_->newPage()) {
    Say(error, QStringLiteral("the printer refused a new page"));
    return false;
  }
  ++sheets_;
  y_ = 0;
  return true;
}

bool PainterLinePrinter::End(QString* error) {
  if (!painter_) return true;
  const bool ok = painter_->end();
  painter_.reset();
  if (!ok) Say(error, QStringLiteral("the printer did not take the document"));
  return ok;
}

void PainterLinePrinter::Abort() {
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
}

std::unique_ptr<LinePrinter> MakePrinter(const QString& docName) {
  if (Factory()) return Factory()();
  return std::make_unique<DefaultPrinter>(docName);
}

void SetPrintDialog(PrintDialog dialog) { Dialog() = std::move(dialog); }

bool AskPrinter(QPrinter* printer, QWidget* parent) {
  if (Dialog()) return Dialog()(printer, parent);
  QPrintDialog dialog(printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  return dialog.exec() == QDialog::Accepted;
}

void SetPrinterFactory(PrinterFactory factory) { Factory() = std::move(factory); }

}  // namespace lineprint
