#pragma once
// Trimming as the old runtime's Trim did: blanks (the space) only, at either
// end. Tabs, zero bytes and other white space are data and stay.
#include <QByteArray>
#include <QString>
#include <array>

namespace blanks {

QString TrimBlanks(const QString& s);
QByteArray TrimBlankBytes(const QByteArray& b);

// The white space QString::trimmed removes, as a Latin-1 or Windows-1252
// byte: the space, tab to carriage return, and the no-break space. For the
// byte paths that must give the same value as the text path.
constexpr bool IsWhiteByte(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D) || b == 0xA0; }
// The same for every byte, for a loop that looks each byte up: the
// line-level export of 100 000 lines trims its fields so in 327 M
// instructions instead of 346 M by the test above (bench/ExportBench,
// callgrind).
inline constexpr std::array<bool, 256> kWhiteBytes = [] {
  std::array<bool, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = IsWhiteByte(static_cast<unsigned char>(b));
  return t;
}();

}  // namespace blanks
