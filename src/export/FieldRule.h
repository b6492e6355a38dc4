#pragma once
// How a value's text stands in an export's data line or heading, written
// once for the text as characters (QChar) and as its Windows-1252 bytes
// (char): every character the rule looks at is ASCII, which encodes to
// itself, so both give the same bytes in the file.
//
// - No line break inside a field: a carriage return or a line feed becomes a
//   blank, so that the value stays one row.
// - Quoted (a CSV with quotes, a value that is no number): the blanks at
//   either end go, and the text stands between quotes with its own quotes
//   doubled; typed text (the operator's own) that already stands between
//   quotes is kept as it is.
#include <QChar>
#include <QtGlobal>
#include <type_traits>

#include "runtime/ByteKernels.h"

namespace exportrun {

namespace fieldrule {

inline char16_t Unit(char c) { return static_cast<unsigned char>(c); }
inline char16_t Unit(QChar c) { return c.unicode(); }

inline bool IsBreak(char16_t u) { return u == u'\r' || u == u'\n'; }

// The most a field of n characters can take.
constexpr qsizetype Room(qsizetype n) { return 2 * n + 2; }

// Writes the field of text p[0, n) at to (Room(n) of room); returns its end.
template <class Char>
Char* Write(const Char* p, qsizetype n, bool quote, bool typed, Char* to) {
  const Char* end = p + n;
  if (quote) {
    // A line break at either end is a blank there, which goes too.
    auto blank = [](char16_t u) { return u == u' ' || IsBreak(u); };
    while (p < end && blank(Unit(p[0]))) ++p;
    while (end > p && blank(Unit(end[-1]))) --end;
    quote = !(typed && end - p >= 2 && Unit(p[0]) == u'"' && Unit(end[-1]) == u'"');
  }
  if (quote) *to++ = Char('"');
  if constexpr (std::is_same_v<Char, char>) {
    // Most fields hold neither: copied a word at a time.
    if (bytekernels::CopyWithoutBreakOrQuote(p, end - p, to)) {
      to += end - p;
      p = end;
    }
  }
  for (; p < end; ++p) {
    const char16_t u = Unit(*p);
    if (IsBreak(u)) {
      *to++ = Char(' ');
    } else {
      *to++ = *p;
      if (u == u'"' && quote) *to++ = *p;
    }
  }
  if (quote) *to++ = Char('"');
  return to;
}

}  // namespace fieldrule

}  // namespace exportrun
