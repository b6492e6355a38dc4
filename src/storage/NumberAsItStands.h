#pragma once
// The first question of the rule for a number in an N field
// (DBFEdit::FitNumberText): is the text a plain number that the field stores
// exactly as written? FitNumberText asks it first; the bulk paths (the
// upload merge, the import) ask it of a value's bytes and put such a value
// in place themselves, leaving any other to WriteData.
#include <QChar>
#include <QtGlobal>

#include "runtime/ByteKernels.h"

namespace numberfit {

inline char16_t Unit(char c) { return static_cast<unsigned char>(c); }
inline char16_t Unit(QChar c) { return c.unicode(); }

// True for p[0, n): an optional sign, digits and at most one decimal point
// among them, at least one digit, no wider than the field, and no zero at
// its end beyond the decimal count (such zeros would go). Any other text,
// a blank at either end included, is false.
template <class Char>
bool StoresAsItStands(const Char* p, qsizetype n, int width, int decimals) {
  if (n == 0 || n > width) return false;
  auto digit = [](char16_t u) { return u >= u'0' && u <= u'9'; };
  qsizetype i = (Unit(p[0]) == u'+' || Unit(p[0]) == u'-') ? 1 : 0;
  qsizetype digits = 0, frac = 0;
  while (i < n && digit(Unit(p[i]))) ++i, ++digits;
  if (i < n && Unit(p[i]) == u'.') {
    ++i;
    while (i < n && digit(Unit(p[i]))) ++i, ++frac;
  }
  if (i < n || digits + frac == 0) return false;
  return frac <= decimals || Unit(p[n - 1]) != u'0';
}

// StoresAsItStands for bytes after which 16 more may be read (a line of the
// upload merge's dump): a number of up to 16 bytes, as nearly all are, is
// told by one vector test.
inline bool StoresAsItStandsReadingAhead(const char* p, qsizetype n, int width, int decimals) {
  if (n == 0 || n > width) return false;
  if (n > 16) return StoresAsItStands(p, n, width, decimals);
  const bytekernels::DecimalShape shape = bytekernels::ShapeOfDecimal(p, n);
  return shape.plain && (shape.decimals <= decimals || p[n - 1] != '0');
}

}  // namespace numberfit
