#pragma once
// The byte kernels of the bulk paths (the upload merge, the export, the
// grid): trims (one by one, or the fields of a record by its blank map),
// printable-byte tests, short copies, a field copy that stops at a line
// break or a quote, a compare of short runs, a number's shape, a separated
// line's scan and a memo of short texts. The business code asks these; each
// gives what the plain loop beside it in the tests gives.
//
// Invariants:
// - A blank is the byte 0x20; printable means 0x20 to 0x7E, the bytes that
//   read and write back as they are and that need no decoding.
// - Only a kernel that says "reads ahead" reads past the run it is given,
//   at most kReadAhead bytes, which its caller's buffer holds (their values
//   do not matter). No kernel writes outside the bytes it is given but
//   CopyAhead, which says so.
// - Every __SSE2__ block has a plain fallback with the same answers.
// - The word tests for a line break or a quote first ask whether any byte
//   lies below 0x23, which holds for CR, LF and '"' alike: a byte added to
//   that set must lie below it too, or that first test must change.
#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bytekernels {

// The bytes a kernel that reads ahead may read past its run.
constexpr qsizetype kReadAhead = 64;

namespace detail {

constexpr quint64 kBlanks = 0x2020202020202020ull;

inline quint64 Load(const char* p) {
  quint64 w;
  std::memcpy(&w, p, 8);
  return qFromLittleEndian(w);
}

}  // namespace detail

// p[*from, *to) less the bytes at either end for which blank(byte) holds
// (it must hold for the blank); TrimEnd and TrimStart the same at one end
// alone. Fields
// are mostly a short value and its padding: an end that is no blank costs
// one test, and eight blanks go as one step. The step gains where fields
// are wide and blank: the PC totals of 100 000 order lines take 935 M
// instructions with it against 1 023 M without, the upload's merge 446 M
// against 469 M (bench/ServicesBench, bench/AppendMergeBench, callgrind);
// the import's short values pay about 5 M for it.
template <class Blank>
inline void TrimEnd(const char* p, qsizetype from, qsizetype* to, Blank blank) {
  if (*to <= from || !blank(static_cast<unsigned char>(p[*to - 1]))) return;
  while (*to - from >= 8 && detail::Load(p + *to - 8) == detail::kBlanks) *to -= 8;
  while (*to > from && blank(static_cast<unsigned char>(p[*to - 1]))) --*to;
}
template <class Blank>
inline void TrimStart(const char* p, qsizetype* from, qsizetype to, Blank blank) {
  if (*from >= to || !blank(static_cast<unsigned char>(p[*from]))) return;
  while (to - *from >= 8 && detail::Load(p + *from) == detail::kBlanks) *from += 8;
  while (*from < to && blank(static_cast<unsigned char>(p[*from]))) ++*from;
}
template <class Blank>
inline void Trim(const char* p, qsizetype* from, qsizetype* to, Blank blank) {
  TrimEnd(p, *from, to, blank);
  TrimStart(p, from, *to, blank);
}

// Trim of the blanks only.
inline void TrimBlanks(const char* p, qsizetype* from, qsizetype* to) {
  Trim(p, from, to, [](unsigned char c) { return c == ' '; });
}
inline QByteArrayView TrimBlanks(QByteArrayView v) {
  qsizetype from = 0, to = v.size();
  TrimBlanks(v.data(), &from, &to);
  return v.sliced(from, to - from);
}
// The blanks at one end only: p[from, *to) less those at its end, p[*from,
// to) less those at its start; v less those at its end, or at its start.
inline void TrimBlanksEnd(const char* p, qsizetype from, qsizetype* to) {
  TrimEnd(p, from, to, [](unsigned char c) { return c == ' '; });
}
inline void TrimBlanksStart(const char* p, qsizetype* from, qsizetype to) {
  TrimStart(p, from, to, [](unsigned char c) { return c == ' '; });
}
inline QByteArrayView TrimBlanksEnd(QByteArrayView v) {
  qsizetype to = v.size();
  TrimBlanksEnd(v.data(), 0, &to);
  return v.first(to);
}
inline QByteArrayView TrimBlanksStart(QByteArrayView v) {
  qsizetype from = 0;
  TrimBlanksStart(v.data(), &from, v.size());
  return v.sliced(from);
}

// Whether a byte of the word w is b (the word's bytes are any bytes).
template <class Word>
inline bool HasByte(Word w, unsigned char b) {
  constexpr Word kOnes = Word(~Word(0)) / 0xFF;
  const Word x = w ^ Word(kOnes * b);
  return ((x - kOnes) & ~x & Word(kOnes << 7)) != 0;
}
// Whether no byte of w is a line break (CR, LF) or a double quote. They
// all lie below 0x23: a word with no byte below it (most words, a blank
// being the one such byte text often holds) is clean at one test instead
// of three.
template <class Word>
inline bool NoBreakOrQuote(Word w) {
  constexpr Word kOnes = Word(~Word(0)) / 0xFF;
  const bool low = ((w - Word(kOnes * 0x23)) & ~w & Word(kOnes << 7)) != 0;
  return !low || (!HasByte(w, '\r') && !HasByte(w, '\n') && !HasByte(w, '"'));
}

// Copies p[0, n) to to when none of its bytes is a line break or a double
// quote, a word a step (the last step overlapping the one before it, so
// that nothing outside either run is read or written), and says whether it
// did; false leaves to written in part. The export's plain fields are
// mostly such bytes: at 100 000 lines the calculated export's 500 000
// fields are written in 31 M instructions instead of 52 M a byte at a time
// (bench/ExportBench, callgrind; 46 M without the first test in
// NoBreakOrQuote).
inline bool CopyWithoutBreakOrQuote(const char* p, qsizetype n, char* to) {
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
    if (!NoBreakOrQuote(head) || !NoBreakOrQuote(tail)) return false;
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
    return true;
  }
  quint64 w;
  for (qsizetype i = 0; i < n; i += 8) {
    const qsizetype at = i + 8 <= n ? i : n - 8;
    std::memcpy(&w, p + at, 8);
    if (!NoBreakOrQuote(w)) return false;
    std::memcpy(to + at, &w, 8);
  }
  return true;
}

// Whether n bytes at a and b are the same, a word a step, inline: for the
// short keys and codes of a line loop, where memcmp would pay a call.
inline bool SameBytes(const char* a, const char* b, qsizetype n) {
  for (; n >= 8; n -= 8, a += 8, b += 8)
    if (detail::Load(a) != detail::Load(b)) return false;
  for (; n > 0; --n)
    if (*a++ != *b++) return false;
  return true;
}
inline bool SameBytes(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// Whether every byte of p[0, n) is printable. One pass without a branch a
// byte, which the compiler widens: the merge's dump of 100 000 saved order
// lines takes 130 M instructions fewer this way than with a loop that
// stops at the first byte outside (bench/AppendMergeBench, callgrind).
inline bool Printable(const char* p, qsizetype n) {
  unsigned char outside = 0;
  for (qsizetype i = 0; i < n; ++i)
    outside |= static_cast<unsigned char>(static_cast<unsigned char>(p[i]) - 0x20) >= 0x5F;
  return !outside;
}

// Copies n bytes to a place they do not overlap. A field's value is mostly
// a few bytes: up to 32 go as two moves that may overlap, without a call.
inline void CopyShort(char* to, const char* from, qsizetype n) {
  if (n > 32) {
    std::memcpy(to, from, size_t(n));
  } else if (n >= 16) {
    char a[16], b[16];
    std::memcpy(a, from, 16);
    std::memcpy(b, from + n - 16, 16);
    std::memcpy(to, a, 16);
    std::memcpy(to + n - 16, b, 16);
  } else if (n >= 8) {
    const quint64 a = detail::Load(from), b = detail::Load(from + n - 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    quint32 a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

// Copies n bytes to a place they do not overlap, reading and writing up to
// 16 bytes past them: a value of up to 16 bytes, as most are, is one move.
// Reads ahead, and writes up to 16 bytes past the n, into room its caller
// holds and fills afterwards.
inline void CopyAhead(char* to, const char* from, qsizetype n) {
  if (n > 16) {
    CopyShort(to, from, n);
    return;
  }
  char v[16];
  std::memcpy(v, from, 16);
  std::memcpy(to, v, 16);
}

// A record's bytes as one bit a byte, set where the byte is no blank, so
// that each of its fields is trimmed in a few steps whatever its width: one
// pass over the record (Map), which also tells whether it is printable
// throughout, then a trim a field (Trim), whose place in the bits is worked
// out once for all records (Field).
class BlankMap {
 public:
  // A field of the records mapped: its bytes [offset, offset + width).
  class Field {
   public:
    Field(qsizetype offset, qsizetype width)
        : offset_(offset), width_(std::max<qsizetype>(0, width)), word_(size_t(offset >> 6)),
          shift_(unsigned(offset & 63)), mask_(width_ >= 64 ? ~quint64(0) : (quint64(1) << width_) - 1),
          crosses_(shift_ + width_ > 64) {}
    qsizetype offset() const { return offset_; }
    qsizetype width() const { return width_; }

   private:
    friend class BlankMap;
    qsizetype offset_, width_;
    size_t word_;     // the word its first bit lies in
    unsigned shift_;  // that bit's place in the word
    quint64 mask_;    // its width's bits, for a field of at most 64 bytes
    bool crosses_;    // its bits run on into the next word
  };

  // Maps p[0, n); returns Printable(p, n). Reads ahead.
  bool Map(const char* p, qsizetype n) {
    const size_t words = size_t(n + 63) / 64;
    if (words_.size() < words + 2) words_.assign(words + 2, 0);
    quint64* const bits = words_.data();
    unsigned char outside = 0;
    qsizetype i = 0;
    size_t w = 0;
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(' '), below = _mm_set1_epi8(0x1F), above = _mm_set1_epi8(0x7F);
    quint64 odd = 0;
    for (; i < n; i += 64, ++w) {
      quint64 filled = 0, oddHere = 0;
      for (int j = 0; j < 4; ++j) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * j));
        filled |= quint64(~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank))) & 0xFFFFu) << (16 * j);
        // Signed, the printable bytes are those above 0x1F and below 0x7F.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(c, below), _mm_cmplt_epi8(c, above));
        oddHere |= quint64(~unsigned(_mm_movemask_epi8(printable)) & 0xFFFFu) << (16 * j);
      }
      const quint64 keep = n - i >= 64 ? ~quint64(0) : (quint64(1) << (n - i)) - 1;
      bits[w] = filled & keep;
      odd |= oddHere & keep;
    }
    outside = odd != 0;
#else
    for (; i < n; i += 64, ++w) {
      quint64 filled = 0;
      for (qsizetype j = i; j < std::min(n, i + 64); ++j) {
        const unsigned char c = static_cast<unsigned char>(p[j]);
        if (c != ' ') filled |= quint64(1) << (j & 63);
        outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F;
      }
      bits[w] = filled;
    }
#endif
    bits[w] = bits[w + 1] = 0;
    return !outside;
  }

  // The field's bytes in the mapped record less the blanks at either end:
  // *from and *to as TrimBlanks gives them.
  void Trim(const Field& f, qsizetype* from, qsizetype* to) const {
    const quint64* const bits = words_.data();
    if (f.width_ <= 64) {
      // Its bits in one word (the next word's share shifted in when it
      // crosses, where the shift is above 0).
      quint64 m = bits[f.word_] >> f.shift_;
      if (f.crosses_) m |= bits[f.word_ + 1] << (64 - f.shift_);
      m &= f.mask_;
      *from = m ? f.offset_ + std::countr_zero(m) : f.offset_;
      *to = m ? f.offset_ + 64 - std::countl_zero(m) : f.offset_;
      return;
    }
    const qsizetype a = f.offset_, b = f.offset_ + f.width_;
    qsizetype w = a >> 6;
    quint64 m = bits[w] & (~quint64(0) << (a & 63));
    while (!m && (w + 1) << 6 < b) m = bits[++w];
    const qsizetype first = (w << 6) + (m ? std::countr_zero(m) : 64);
    if (first >= b) {
      *from = *to = a;
      return;
    }
    // A byte that is no blank lies at first, before b: the search ends there.
    w = (b - 1) >> 6;
    m = bits[w] & (~quint64(0) >> (63 - ((b - 1) & 63)));
    while (!m) m = bits[--w];
    *from = first;
    *to = (w << 6) + 64 - std::countl_zero(m);
  }

 private:
  std::vector<quint64> words_;  // a word a 64 bytes, and two more, clear
};

// What a text of 1 to 16 bytes is as a number: plain when it is an optional
// sign, then digits with at most one point among them and at least one
// digit; decimals, the digits after the point.
struct DecimalShape {
  bool plain = false;
  int decimals = 0;
};

// The shape of p[0, n), n from 1 to 16, by one vector test instead of a
// step a byte. Reads ahead.
inline DecimalShape ShapeOfDecimal(const char* p, qsizetype n) {
  DecimalShape shape;
  const unsigned all = (1u << n) - 1;
  const unsigned sign = (p[0] == '+' || p[0] == '-') ? 1u : 0u;
  unsigned digits = 0, point = 0;
#ifdef __SSE2__
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  digits = unsigned(_mm_movemask_epi8(
               _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1))))) &
           all;
  point = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('.')))) & all;
#else
  for (qsizetype i = 0; i < n; ++i) {
    digits |= unsigned(p[i] >= '0' && p[i] <= '9') << i;
    point |= unsigned(p[i] == '.') << i;
  }
#endif
  // Every byte a digit, the point or the leading sign; one point at most.
  if ((digits | point | sign) != all || (point & (point - 1)) != 0 || digits == 0) return shape;
  shape.plain = true;
  shape.decimals = point ? int(n) - 1 - std::countr_zero(point) : 0;
  return shape;
}

// What ScanSeparated finds in a line.
struct LineScan {
  int found = 0;           // separators placed, at most the max asked
  bool printable = true;   // every byte printable or the separator
  bool edges = false;      // a blank begins the line or stands beside a separator
};

// One pass over the line p[0, n) separated by sep (a byte above 127): the
// places of its first max separators go into seps, which has room for max +
// 16 places (the ones past the count are scratch). Reads up to 16 bytes
// ahead.
inline LineScan ScanSeparated(const char* p, qsizetype n, char sep, qsizetype* seps, int max) {
  LineScan scan;
  unsigned outside = 0, edge = 0;
  int found = 0;
#ifdef __SSE2__
  const __m128i isSepByte = _mm_set1_epi8(sep), blank = _mm_set1_epi8(' '), below = _mm_set1_epi8(0x1F),
                above = _mm_set1_epi8(0x7F);
  // The last byte of the chunk before: a separator (as if one came before
  // the line), a blank.
  unsigned sepBefore = 1, blankBefore = 0;
  for (qsizetype i = 0; i < n; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned keep = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
    const __m128i isSep = _mm_cmpeq_epi8(c, isSepByte);
    const __m128i carried = _mm_or_si128(isSep, _mm_and_si128(_mm_cmpgt_epi8(c, below), _mm_cmplt_epi8(c, above)));
    outside |= ~unsigned(_mm_movemask_epi8(carried)) & keep;
    unsigned m = unsigned(_mm_movemask_epi8(isSep)) & keep;
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank))) & keep;
    edge |= (blanks & ((m << 1) | sepBefore)) | (m & ((blanks << 1) | blankBefore));
    sepBefore = (m >> 15) & 1;
    blankBefore = (blanks >> 15) & 1;
    // A chunk holds 16 separators at most, which seps has room for. One a
    // step: the merge's append at 100 000 lines takes 298 M instructions
    // this way against 351 M four at a time after a bit count (callgrind),
    // and no more time.
    if (found < max)
      for (; m; m &= m - 1) seps[found++] = i + std::countr_zero(m);
  }
  found = std::min(found, max);
#else
  bool afterSep = true;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == static_cast<unsigned char>(sep)) {
      if (found < max) seps[found++] = i;
      edge |= i > 0 && p[i - 1] == ' ';
      afterSep = true;
    } else {
      outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F;
      edge |= afterSep && c == ' ';
      afterSep = false;
    }
  }
#endif
  scan.found = found;
  scan.printable = !outside;
  scan.edges = edge != 0;
  return scan;
}

// What texts of up to 8 bytes became, each kept as 8 bytes, for the few
// thousand values a column comes back to (the dates of a table): 2^bits
// places, a text kept in one of the kProbes places after the one its bytes
// point to; when all of those are taken, the newest text takes the first.
class ShortTextMemo {
 public:
  explicit ShortTextMemo(int bits = 12) : bits_(bits), places_((size_t(1) << bits) + kProbes) {}

  // What p[0, n) became, or nullptr; n at most 8. Reads 8 bytes at p.
  const char* Find(const char* p, qsizetype n) const {
    const quint64 key = Key(p, n);
    const Place* at = &places_[Index(key, n)];
    for (int i = 0; i < kProbes && at[i].length >= 0; ++i)
      if (at[i].length == n && at[i].text == key) return at[i].stored;
    return nullptr;
  }
  // Keeps what p[0, n) became (8 bytes at stored); n at most 8. Reads 8
  // bytes at p.
  void Keep(const char* p, qsizetype n, const char* stored) {
    const quint64 key = Key(p, n);
    Place* at = &places_[Index(key, n)];
    int i = 0;
    while (i < kProbes && at[i].length >= 0 && !(at[i].length == n && at[i].text == key)) ++i;
    Place& place = at[i < kProbes ? i : 0];
    place.text = key;
    place.length = int(n);
    std::memcpy(place.stored, stored, 8);
  }

 private:
  static constexpr int kProbes = 4;
  struct Place {
    quint64 text = 0;  // its bytes, the rest zero
    int length = -1;   // -1: none yet
    char stored[8] = {};
  };
  static quint64 Key(const char* p, qsizetype n) {
    return detail::Load(p) & (n == 8 ? ~quint64(0) : (quint64(1) << (8 * n)) - 1);
  }
  size_t Index(quint64 key, qsizetype n) const {
    return size_t((key ^ quint64(n)) * 0x9E3779B97F4A7C15ull >> (64 - bits_));
  }
  int bits_;
  std::vector<Place> places_;
};

}  // namespace bytekernels
