/*
 * Prints a title and lines as one document, stopping at the first step that fails and telling a
 * cancelled dialog apart from a real failure.
 */
#include "support/TitledPrint.h"

#include "forms/LinePrinter.h"

namespace support {

bool PrintTitledLines(const QString& title, const QStringList& lines, QString* error, bool* cancelled) {
  std::unique_ptr<lineprint::LinePrinter> p = lineprint::MakePrinter(title);
  // Cleared first, so that a failure after Begin is not taken for a cancellation.
  if (cancelled) *cancelled = false;
  if (!p->Begin(error)) {
    if (cancelled) *cancelled = p->Cancelled();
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
