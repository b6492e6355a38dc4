#include "Ansi.h"

#include <algorithm>
#include <array>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value as the Windows converter does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

#if defined(__SSE2__)
// The mask of the bytes of v that are 0x80..0x9F, where Windows-1252 is no
// Latin-1.
inline unsigned Windows(__m128i v) {
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)))));
}
// 16 bytes widened as Latin-1 into d, and their Windows mask.
inline unsigned Widen16(const unsigned char* p, char16_t* d) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
  return Windows(v);
}
// The same for 8 bytes.
inline unsigned Widen8(const unsigned char* p, char16_t* d) {
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
  return Windows(v);
}
#endif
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
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) return char(0x80 + i);
  }
  if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0) return char(u);
  return '?';
}

qsizetype FirstUnencodable(const QString& text) {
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

void DecodeTo(const char* data, qsizetype n, char16_t* d) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  unsigned windows = 0;
  qsizetype i = 0;
#if defined(__SSE2__)
  // Blocks of 16 or 8, the last one overlapping the one before when n is
  // no multiple of it: the fields of a record take one or two steps, not a
  // byte at a time. A scan of every field of 100 000 customers takes
  // 1 406 M instructions so against 1 531 M a byte at a time
  // (bench/DBFEditBench, callgrind).
  if (n >= 16) {
    for (; n - i >= 16; i += 16) windows |= Widen16(p + i, d + i);
    if (i < n) windows |= Widen16(p + n - 16, d + n - 16);
    i = n;
  } else if (n >= 8) {
    windows = Widen8(p, d) | Widen8(p + n - 8, d + n - 8);
    i = n;
  }
#endif
  for (; i < n; ++i) {
    d[i] = p[i];
    windows |= unsigned((p[i] & 0xE0) == 0x80);
  }
  if (windows)
    for (i = 0; i < n; ++i)
      if (p[i] >= 0x80 && p[i] < 0xA0) d[i] = DecodeChar(p[i]).unicode();
}

QString Decode(const char* data, int size) {
  QString out;
  out.resize(size);
  DecodeTo(data, size, reinterpret_cast<char16_t*>(out.data()));
  return out;
}

QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), int(bytes.size())); }

const std::array<unsigned char, 256>& FoldedRanks() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<char16_t, 256> fold{};
    for (int b = 0; b < 256; ++b) fold[b] = DecodeChar(static_cast<unsigned char>(b)).toCaseFolded().unicode();
    std::vector<char16_t> distinct(fold.begin(), fold.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
      t[b] = static_cast<unsigned char>(std::lower_bound(distinct.begin(), distinct.end(), fold[b]) - distinct.begin());
    return t;
  }();
  return table;
}

}  // namespace ansi
