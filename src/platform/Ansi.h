#pragma once
// Windows-1252 text: one byte per character on disk, QString in memory.
#include <QByteArray>
#include <QString>

namespace ansi {
// Characters outside Windows-1252 become '?'.
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);
QString Decode(const char* data, int size);
// The same into out, size characters: for text made where it is kept.
void DecodeTo(const char* data, qsizetype size, char16_t* out);
char EncodeChar(QChar c);
// Where the first character that Windows-1252 cannot hold stands; -1 when
// every character fits.
qsizetype FirstUnencodable(const QString& text);
QChar DecodeChar(unsigned char b);
}  // namespace ansi
