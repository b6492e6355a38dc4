/*
 * Prints text line by line on the default printer through Qt, or on a replacement made by the
 * factory that SetPrinterFactory stores. PrintTitledLines drives one printout: Begin, then SetFont
 * before the lines it applies to, then End. The first step that fails stops the rest and leads to
 * Abort. The Qt printer keeps its own vertical position between lines and starts pages itself, so
 * callers never deal with page breaks.
 */
#include "support/LinePrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>

namespace support {

namespace {

PrinterFactory& Factory() {
  static PrinterFactory f;
  return f;
}

// The default printer of the desktop, through Qt's print system.
class QtLinePrinter : public LinePrinter {
 public:
  bool Begin(QString* error) override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      if (error) *error = QStringLiteral("no printer is installed");
      return false;
    }
    printer_ = std::make_unique<QPrinter>(info);
    if (!painter_.begin(printer_.get())) {
      if (error) *error = QStringLiteral("the printer %1 cannot start a document").arg(info.printerName());
      return false;
    }
    y_ = 0;
    return true;
  }
  void SetFont(const QString& family, int points, bool bold, bool underline) override {
    QFont f(family, points);
    f.setBold(bold);
    f.setUnderline(underline);
    f.setStyleHint(QFont::TypeWriter);
    painter_.setFont(f);
  }
  bool PrintLine(const QString& text, QString* error) override {
    // Metrics are taken against the printer, so that heights and the page rectangle are both in
    // printer pixels.
    const QFontMetrics m(painter_.font(), printer_.get());
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // "\r\n" comes first in the pattern so that it counts as one break. An empty text still splits
    // into one empty line, which is how a blank line gets its height.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
      // With a page 1050 high and lines of 100, ten lines fit; the eleventh would end at 1100 and
      // starts a new page.
      if (y_ + m.height() > page.height()) {
        if (!printer_->newPage()) {
          if (error) *error = QStringLiteral("the printer refused a new page");
          return false;
        }
        y_ = 0;
      }
      painter_.drawText(0, y_ + m.ascent(), line);
      y_ += m.height();
    }
    return true;
  }
  bool End(QString* error) override {
    if (!painter_.end()) {
      if (error) *error = QStringLiteral("the printer did not take the document");
      return false;
    }
    return true;
  }
  void Abort() override {
    // The job is aborted before the painter ends, because ending the painter first would complete
    // the document. After a Begin that found no printer, printer_ is still null.
    if (printer_) printer_->abort();
    if (painter_.isActive()) painter_.end();
  }

 private:
  // Declared before painter_, so that the painter is destroyed while its device still exists.
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  int y_ = 0;
};

}  // namespace

std::unique_ptr<LinePrinter> MakePrinter() {
  if (Factory()) return Factory()();
  return std::make_unique<QtLinePrinter>();
}

void SetPrinterFactory(PrinterFactory factory) { Factory() = std::move(factory); }

bool PrintTitledLines(const QString& title, const QStringList& lines, QString* error) {
  std::unique_ptr<LinePrinter> p = MakePrinter();
  if (!p->Begin(error)) {
    p->Abort();
    return false;
  }
  const QString family = QStringLiteral("Courier New");
  p->SetFont(family, 12, true, true);
  bool ok = p->PrintLine(title, error);
  if (ok) {
    p->SetFont(family, 10, false, false);
    ok = p->PrintLine(QString(), error);
  }
  for (int i = 0; ok && i < lines.size(); ++i) ok = p->PrintLine(lines[i], error);
  if (ok) ok = p->End(error);
  if (!ok) p->Abort();
  return ok;
}

}  // namespace support
