/*
 * Converts between Windows-1252 bytes and UTF-16 units one for one, so a text and its bytes have
 * the same length. Outside 0x80 to 0x9F a byte is its own code; inside, kHigh decides in both
 * directions.
 */
#include "Ansi.h"

#include <array>

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value as the Windows converter does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

namespace ansi {

QChar DecodeChar(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) {
    char16_t u = kHigh[b - 0x80];
    return QChar(u ? u : char16_t(b));
  }
  return QChar(char16_t(b));
}

char EncodeChar(QChar c) {
  char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
  // The index gives the byte: U+20AC stands at 0 and becomes 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) return char(0x80 + i);
  }
  // An unassigned byte makes the round trip: 0x81 decodes to U+0081 and comes back here, while
  // U+0080 becomes '?'.
  if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0) return char(u);
  return '?';
}

qsizetype FirstUnencodable(const QString& text) {
  // A real question mark also encodes to '?', so it is passed over first.
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] != QLatin1Char('?') && EncodeChar(text[i]) == '?') return i;
  return -1;
}

QByteArray Encode(const QString& text) {
  QByteArray out;
  out.resize(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = EncodeChar(text[i]);
  return out;
}

QString Decode(const char* data, int size) {
  QString out;
  out.resize(size);
  QChar* d = out.data();
  for (int i = 0; i < size; ++i) d[i] = DecodeChar(static_cast<unsigned char>(data[i]));
  return out;
}

QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), int(bytes.size())); }

}  // namespace ansi
