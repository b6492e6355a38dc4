#pragma once
// Printouts made of lines of text: each line in the font set before it, top
// to bottom, a fresh sheet when a page is full or asked for. The support
// windows' printouts and the paged grid reports both go through it, so that
// they reach a printer, a PDF file or a test's recorder alike.
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace lineprint {

class LinePrinter {
 public:
  virtual ~LinePrinter() = default;
  // Starts the document; false, with the cause, when there is no printer or
  // it cannot start one.
  virtual bool Begin(QString* error) = 0;
  virtual void SetFont(const QString& family, int points, bool bold = false, bool underline = false) = 0;
  // The lines to come hold at most this many characters of a fixed-pitch
  // font: where that many would not fit across the page's printable width
  // at the size a font is set to, the printer takes it smaller, so that no
  // line is cut at the page's edge; it never takes one larger. 0: the
  // sizes as set.
  virtual void FitWidth(int characters) { (void)characters; }
  // One printed line; a text with line breaks prints as several lines.
  virtual bool PrintLine(const QString& text, QString* error = nullptr) = 0;
  virtual bool NewPage(QString* error = nullptr) = 0;
  // Ends the document, sending it to the printer.
  virtual bool End(QString* error = nullptr) = 0;
  // Cancels the document begun, so nothing is left pending.
  virtual void Abort() = 0;
  // Begin failed because the operator cancelled the print dialog: nothing
  // is printed and nothing needs saying.
  virtual bool Cancelled() const { return false; }
};

// Draws the lines on a paged device (a QPrinter or a QPdfWriter) from its
// printable corner; a line wider than the printable width goes on in the
// lines below it, broken after a blank where one fits, so that nothing is
// lost past the edge. The document starts at the first line if Begin was
// not called. Owns the device when given ownership.
class PainterLinePrinter : public LinePrinter {
 public:
  explicit PainterLinePrinter(QPagedPaintDevice* device = nullptr, bool own = false);
  ~PainterLinePrinter() override;
  bool Begin(QString* error) override;
  void SetFont(const QString& family, int points, bool bold = false, bool underline = false) override;
  void FitWidth(int characters) override;
  bool PrintLine(const QString& text, QString* error = nullptr) override;
  bool NewPage(QString* error = nullptr) override;
  bool End(QString* error = nullptr) override;
  void Abort() override;
  // Sheets begun so far (the first counts once the document has started).
  int Sheets() const { return sheets_; }

 protected:
  void SetDevice(QPagedPaintDevice* device, bool own);

 private:
  void ApplyFont();
  QPagedPaintDevice* device_;
  bool own_;
  std::unique_ptr<QPainter> painter_;
  QString family_ = QStringLiteral("Courier New");
  int points_ = 10;
  bool bold_ = false;
  bool underline_ = false;
  int fit_ = 0;
  double y_ = 0;
  int sheets_ = 0;
};

// The printer the next printout goes to: the desktop's default printer
// (no dialog), or the test's. Without a default printer the print dialog
// asks at Begin (Print to File (PDF) is always among its printers);
// docName names the document and the proposed PDF file.
std::unique_ptr<LinePrinter> MakePrinter(const QString& docName = QString());
// The print dialog without a choice of pages: true when the operator
// chose a printer (or a file) for printer. Tests put an answer here; an
// empty function restores the dialog.
using PrintDialog = std::function<bool(QPrinter* printer, QWidget* parent)>;
void SetPrintDialog(PrintDialog dialog);
bool AskPrinter(QPrinter* printer, QWidget* parent);
using PrinterFactory = std::function<std::unique_ptr<LinePrinter>()>;
void SetPrinterFactory(PrinterFactory factory);

}  // namespace lineprint
