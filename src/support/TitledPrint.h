#pragma once
// The support windows' printouts: a title and lines on the default printer,
// or, without one, on the printer or PDF file chosen in the print dialog.
#include <QString>
#include <QStringList>

namespace support {

// The title in Courier New 12 bold underlined, then an empty line and the
// lines in Courier New 10 plain. A printout either goes to the printer whole
// or, on any failure, is cancelled; false then, with the cause. cancelled
// tells that the operator cancelled the print dialog (nothing to report).
bool PrintTitledLines(const QString& title, const QStringList& lines, QString* error = nullptr,
                      bool* cancelled = nullptr);

}  // namespace support
