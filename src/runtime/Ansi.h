#pragma once
// Windows-1252 text: one byte per character on disk, QString in memory.
#include <QByteArray>
#include <QString>
#include <array>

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

// Each byte's rank among the case-folded characters, for bytes compared
// without regard to case: two bytes rank alike exactly when their
// characters are equal with case ignored, and ranks order as the folded
// characters order. Every character folds to one UTF-16 unit, so a field's
// bytes compared rank by rank compare as its case-folded text does.
const std::array<unsigned char, 256>& FoldedRanks();
}  // namespace ansi
