#pragma once
// Printouts of the support windows: lines of text on the default printer,
// each in the font set before it. A printout either goes to the printer
// whole or, on any failure, is cancelled so nothing is left pending.
// Tests put a recording printer in place of the real one.
#include <QString>
#include <functional>
#include <memory>

namespace support {

class LinePrinter {
 public:
  virtual ~LinePrinter() = default;
  // False when there is no printer or it cannot start a document.
  virtual bool Begin(QString* error) = 0;
  virtual void SetFont(const QString& family, int points, bool bold, bool underline) = 0;
  // One printed line; a text with line breaks prints as several lines.
  virtual bool PrintLine(const QString& text, QString* error) = 0;
  // Ends the document, sending it to the printer.
  virtual bool End(QString* error) = 0;
  // Cancels the document begun.
  virtual void Abort() = 0;
};

// The printer the next printout goes to: the default printer, or the test's.
std::unique_ptr<LinePrinter> MakePrinter();
using PrinterFactory = std::function<std::unique_ptr<LinePrinter>()>;
void SetPrinterFactory(PrinterFactory factory);

// The support printouts' layout: the title in Courier New 12 bold
// underlined, then an empty line and the lines in Courier New 10 plain.
// False, with the document cancelled, on any failure.
bool PrintTitledLines(const QString& title, const QStringList& lines, QString* error = nullptr);

}  // namespace support
