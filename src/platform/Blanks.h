#pragma once
// Trimming as the old runtime's Trim did: blanks (the space) only, at either
// end. Tabs, zero bytes and other white space are data and stay.
#include <QByteArray>
#include <QString>

namespace blanks {

QString TrimBlanks(const QString& s);
QByteArray TrimBlankBytes(const QByteArray& b);

}  // namespace blanks
