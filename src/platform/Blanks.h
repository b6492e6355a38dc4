#pragma once
// Trimming as the old runtime's Trim did: blanks (the space) only, at either
// end. Tabs, zero bytes and other white space are data and stay.
#include <QByteArray>
#include <QString>

namespace blanks {

QString TrimBlanks(const QString& s);
QByteArray TrimBlankBytes(const QByteArray& b);

// The white space QString::trimmed removes, as a Latin-1 or Windows-1252
// byte: the space, tab to carriage return, and the no-break space. For the
// byte paths that must give the same value as the text path.
inline bool IsWhiteByte(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D) || b == 0xA0; }

}  // namespace blanks
