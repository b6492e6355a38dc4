#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <QtGlobal>

#include "ByteKernels.h"

namespace numbertext {

namespace {

constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Digits with at most one point and 15 digits in all, as prices and
// quantities stand: m / 10^k of two doubles that hold them exactly, which
// is the correct rounding. Beside from_chars alone it reads the export's
// two operands of 100 000 lines in 25 M instructions instead of 44 M
// (bench/ExportBench, callgrind). False for any other text.
bool ReadShort(const char* p, const char* end, double* x) {
  const bool minus = p < end && *p == '-';
  if (minus || (p < end && *p == '+')) ++p;
  quint64 m = 0;
  int digits = 0, decimals = -1;
  for (; p < end; ++p) {
    if (*p >= '0' && *p <= '9') {
      m = m * 10 + quint64(*p - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (*p == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 15) return false;
  const double v = double(m) / kTens[decimals < 0 ? 0 : decimals];
  *x = minus ? -v : v;
  return true;
}

}  // namespace

bool ReadPlain(QByteArrayView text, double* x) { return ReadShort(text.data(), text.data() + text.size(), x); }

bool ReadVal(QByteArrayView field, double* x) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p < end && blank(*p)) ++p;
  const char* const start = p;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  const char* const digitsFrom = p;
  while (p < end && *p >= '0' && *p <= '9') ++p;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
  }
  const bool digits = std::any_of(digitsFrom, p, [](char c) { return c >= '0' && c <= '9'; });
  // What follows: Val strips every blank before it reads, so a blank may
  // join two parts; an exponent, or a number of its own kind, is Val's.
  const char* next = p;
  while (next < end && blank(*next)) ++next;
  if (next < end) {
    const char c = *next;
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == '&') return false;
  }
  if (!digits) {
    *x = 0.0;
    return true;
  }
  // Val reads "12." as "12", which the quick reader takes as it stands.
  return ReadShort(start, p, x);
}

bool ReadDecimal(QByteArrayView text, double* x) {
  text = bytekernels::TrimBlanks(text);
  const char* p = text.data();
  const char* end = p + text.size();
  if (ReadShort(p, end, x)) return true;
  // from_chars takes no "+"; after the sign a digit or the point, so that
  // "inf", "nan" and a second sign are left to the plain reader.
  const bool plus = p < end && *p == '+';
  if (plus) ++p;
  const char* first = !plus && p < end && *p == '-' ? p + 1 : p;
  if (first == end || !((*first >= '0' && *first <= '9') || *first == '.')) return false;
  double v = 0;
  const auto [stop, ec] = std::from_chars(p, end, v, std::chars_format::general);
  if (ec != std::errc() || stop != end) return false;
  // Subnormals: where a reader may differ in how far it rounds.
  if (v != 0 && !std::isnormal(v)) return false;
  *x = v;
  return true;
}

namespace {

// The significant digits and the decimal exponent of a scientific text
// ("-1.2345e+06"): digits to digits (no point), the exponent returned.
int Split(const char* s, const char* end, char* digits, int* count) {
  if (*s == '-') ++s;
  int n = 0;
  for (; s < end && *s != 'e'; ++s)
    if (*s != '.') digits[n++] = *s;
  *count = n;
  int e = 0;
  std::from_chars(s + 1 + (s[1] == '+'), end, e);
  return e;
}

// Whether |x| is exactly the 16 digits d times 10^-j (j = 15 - exponent):
// a value halfway between two of 15 digits. That is (d / 5^j) / 2^j, or
// d * 5^-j * 2^-j for j below 0, which a double holds only where the odd
// part is whole and under 2^53.
bool IsExactly(double x, const char* digits, int exponent) {
  constexpr quint64 kWhole = quint64(1) << 53;
  quint64 d = 0;
  for (int i = 0; i < 16; ++i) d = d * 10 + quint64(digits[i] - '0');
  const int j = 15 - exponent;
  for (int k = 0; k < j; ++k, d /= 5)
    if (d % 5) return false;
  for (int k = 0; k < -j; ++k, d *= 5)
    if (d >= kWhole) return false;
  return d < kWhole && std::fabs(x) == std::ldexp(double(d), -j);
}

// x as a whole number of ten-thousandths or coarser, from 0.0001 to under
// 10^15: the results of prices and quantities, written without the
// standard library's digit search. If y = x * 10^d lies within a step of y
// (2^-52 y) of a whole n below 10^15, x * 10^d lies within 1.5 steps of n,
// under half a unit of its 15th digit (a unit is more than 10^-15 y), so
// n / 10^d is its 15-digit rounding and no tie. The step takes in a product
// such as 3 * 1.1, one step off 3.3, which took the digit search before
// (one result in seven of the export's). The export's 100 000 results
// (bench/ExportBench, callgrind): 114 M instructions through the digit
// search alone, 47 M with whole values only, 24 M with the step.
char* WriteShort(double x, char* to) {
  const double a = std::fabs(x);
  if (!(a >= 1e-4 && a < 1e15)) return nullptr;
  for (int d = 0; d <= 4; ++d) {
    const double y = a * kTens[d];
    if (y >= 1e15) return nullptr;
    // Rounded through the cast, not a library call a step.
    quint64 n = quint64(y);
    if (y - double(n) >= 0.5) ++n;
    if (std::fabs(y - double(n)) > y * 0x1p-52 || n >= quint64(1e15)) continue;
    int decimals = d;
    for (; decimals > 0 && n % 10 == 0; --decimals) n /= 10;
    char digits[20];
    const int count = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    if (x < 0) *to++ = '-';
    if (count <= decimals) {
      *to++ = '0';
      *to++ = '.';
      for (int z = decimals - count; z > 0; --z) *to++ = '0';
      std::memcpy(to, digits, size_t(count));
      return to + count;
    }
    std::memcpy(to, digits, size_t(count - decimals));
    to += count - decimals;
    if (decimals > 0) {
      *to++ = '.';
      std::memcpy(to, digits + count - decimals, size_t(decimals));
      to += decimals;
    }
    return to;
  }
  return nullptr;
}

}  // namespace

char* WriteCStr(double x, char* to) {
  if (x == 0) {
    *to = '0';
    return to + 1;
  }
  // Below the normal range the shortest digits are fewer than 15 that
  // still round to x: the standard library's then differ from CStr's.
  if (!std::isnormal(x)) return nullptr;
  if (char* end = WriteShort(x, to)) return end;
  char buf[64], digits[24];
  int n = 0;
  // The shortest digits that read back as x. At 15 digits or fewer they
  // are the 15-digit rounding too (a double's half step is below half a
  // step of the 15th digit).
  char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
  int exponent = Split(buf, end, digits, &n);
  if (n > 15) {
    // Sixteen digits ending in 5 may be x exactly: a tie, which the two
    // round differently.
    if (n == 16 && digits[15] == '5' && IsExactly(x, digits, exponent)) return nullptr;
    end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14).ptr;
    exponent = Split(buf, end, digits, &n);
    while (n > 1 && digits[n - 1] == '0') --n;
  }
  if (x < 0) *to++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *to++ = digits[0];
    if (n > 1) {
      *to++ = '.';
      std::memcpy(to, digits + 1, size_t(n - 1));
      to += n - 1;
    }
    *to++ = 'E';
    *to++ = exponent < 0 ? '-' : '+';
    const int a = std::abs(exponent);
    if (a < 10) *to++ = '0';
    return std::to_chars(to, to + 4, a).ptr;
  }
  if (exponent < 0) {
    *to++ = '0';
    *to++ = '.';
    for (int z = -exponent - 1; z > 0; --z) *to++ = '0';
    std::memcpy(to, digits, size_t(n));
    return to + n;
  }
  const int whole = exponent + 1;
  for (int i = 0; i < whole; ++i) *to++ = i < n ? digits[i] : '0';
  if (n > whole) {
    *to++ = '.';
    std::memcpy(to, digits + whole, size_t(n - whole));
    to += n - whole;
  }
  return to;
}

}  // namespace numbertext
