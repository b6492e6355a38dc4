#pragma once
// Searches over short runs of bytes (the values of a line, a line of a
// text file), eight bytes at a time in plain C++: where memchr would pay
// a call for every value of every line of a large file.
#include <QtEndian>
#include <QtGlobal>
#include <bit>
#include <cstring>

namespace bytescan {

namespace detail {

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

inline quint64 Load(const char* p) {
  quint64 w;
  std::memcpy(&w, p, 8);
  return qFromLittleEndian(w);
}

// The high bit of the lowest zero byte of w is set, and none below it
// (bytes above it may show as zero too): enough to find the first.
inline quint64 LowestZero(quint64 w) { return (w - kOnes) & ~w & kHighs; }

inline qsizetype At(qsizetype i, quint64 hit) { return i + std::countr_zero(hit) / 8; }

}  // namespace detail

// Where c first stands in d[from, to), or to.
inline qsizetype Find(const char* d, qsizetype from, qsizetype to, char c) {
  using namespace detail;
  const quint64 pattern = kOnes * quint8(c);
  qsizetype i = from;
  for (; to - i >= 8; i += 8)
    if (const quint64 hit = LowestZero(Load(d + i) ^ pattern)) return At(i, hit);
  while (i < to && d[i] != c) ++i;
  return i;
}

// Where the first of a or b stands in d[from, to), or to.
inline qsizetype FindEither(const char* d, qsizetype from, qsizetype to, char a, char b) {
  using namespace detail;
  const quint64 pa = kOnes * quint8(a), pb = kOnes * quint8(b);
  qsizetype i = from;
  for (; to - i >= 8; i += 8) {
    const quint64 w = Load(d + i);
    if (const quint64 hit = LowestZero(w ^ pa) | LowestZero(w ^ pb)) return At(i, hit);
  }
  while (i < to && d[i] != a && d[i] != b) ++i;
  return i;
}

// FindEither that also tells whether a byte above 127 stands before the
// place found: *high is set when one does, and left alone otherwise.
inline qsizetype FindEitherNotingHigh(const char* d, qsizetype from, qsizetype to, char a, char b, bool* high) {
  using namespace detail;
  const quint64 pa = kOnes * quint8(a), pb = kOnes * quint8(b);
  quint64 highs = 0;
  qsizetype i = from;
  for (; to - i >= 8; i += 8) {
    const quint64 w = Load(d + i);
    if (const quint64 hit = LowestZero(w ^ pa) | LowestZero(w ^ pb)) {
      // Only the bytes below the one found.
      const int below = std::countr_zero(hit) & ~7;
      if (below > 0) highs |= w & kHighs & (~quint64(0) >> (64 - below));
      if (highs) *high = true;
      return At(i, hit);
    }
    highs |= w & kHighs;
  }
  if (highs) *high = true;
  for (; i < to && d[i] != a && d[i] != b; ++i)
    if (quint8(d[i]) >= 0x80) *high = true;
  return i;
}

// Whether d[0, n) holds a zero byte.
inline bool HasZero(const char* d, qsizetype n) {
  using namespace detail;
  qsizetype i = 0;
  for (; n - i >= 8; i += 8)
    if (LowestZero(Load(d + i))) return true;
  for (; i < n; ++i)
    if (d[i] == 0) return true;
  return false;
}

}  // namespace bytescan
