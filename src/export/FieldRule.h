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
#include <cstring>
#include <type_traits>

namespace exportrun {

namespace fieldrule {

inline char16_t Unit(char c) { return static_cast<unsigned char>(c); }
inline char16_t Unit(QChar c) { return c.unicode(); }

inline bool IsBreak(char16_t u) { return u == u'\r' || u == u'\n'; }

// The most a field of n characters can take.
constexpr qsizetype Room(qsizetype n) { return 2 * n + 2; }

// Whether a byte of the word w is b (the word's bytes are any bytes).
template <class Word>
inline bool HasByte(Word w, unsigned char b) {
  constexpr Word kOnes = Word(~Word(0)) / 0xFF;
  const Word x = w ^ Word(kOnes * b);
  return ((x - kOnes) & ~x & Word(kOnes << 7)) != 0;
}
// Whether no byte of w is a line break or a quote. They all lie below
// 0x23: a word with no byte below it (most words, a blank being the one
// such byte text often holds) is clean at one test instead of three.
template <class Word>
inline bool Clean(Word w) {
  constexpr Word kOnes = Word(~Word(0)) / 0xFF;
  const bool low = ((w - Word(kOnes * 0x23)) & ~w & Word(kOnes << 7)) != 0;
  return !low || (!HasByte(w, '\r') && !HasByte(w, '\n') && !HasByte(w, '"'));
}

// Copies the bytes p[0, n) to to when none of them is a line break or a
// quote, a word a step (the last step overlapping the one before it, so
// that nothing outside either run is touched), and says whether it did;
// false leaves to written in part. The export's plain fields are mostly
// such bytes: at 100 000 lines the calculated export's 500 000 fields are
// written in 31 M instructions instead of 52 M a byte at a time
// (bench/ExportBench, callgrind; 46 M without the one test in Clean).
inline bool CopyClean(const char* p, qsizetype n, char* to) {
  if (n < 4) {
    for (qsizetype i = 0; i < n; ++i) {
      if (p[i] == '\r' || p[i] == '\n' || p[i] == '"') return false;
      to[i] = p[i];
    }
    return true;
  }
  if (n < 8) {
    quint32 head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    if (!Clean(head) || !Clean(tail)) return false;
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
    return true;
  }
  quint64 w;
  for (qsizetype i = 0; i < n; i += 8) {
    const qsizetype at = i + 8 <= n ? i : n - 8;
    std::memcpy(&w, p + at, 8);
    if (!Clean(w)) return false;
    std::memcpy(to + at, &w, 8);
  }
  return true;
}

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
    if (CopyClean(p, end - p, to)) {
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
