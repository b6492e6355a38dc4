#include "AppendMerge.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>
#include <cstdio>
#include <unistd.h>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Ansi.h"
#include "platform/FileNumbers.h"
#include "platform/Files.h"
#include "platform/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/ReplaceSet.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace AppendMerge {

namespace {

constexpr char kSep = char(0xA5);
// The merged records go to the table in blocks of about this many bytes.
constexpr qsizetype kAppendBlock = qsizetype(1) << 16;

// Blanks only, as the dump has always trimmed.
QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// A field name as the header's name area holds it, up to its first zero
// byte: the same name matches whatever filler follows it.
QString FieldNameOf(const QString& area) {
  const qsizetype nul = area.indexOf(QChar(0));
  return TrimBlanks(nul < 0 ? area : area.left(nul));
}

// What a byte of a table becomes after it is read as text and written back
// (a round trip through Windows-1252), and whether its character is one a
// dump line cannot carry.
struct ByteTables {
  char again[256];
  bool carry[256];
};
const ByteTables& Bytes() {
  static const ByteTables t = [] {
    ByteTables b{};
    for (int i = 0; i < 256; ++i) {
      const QChar c = ansi::DecodeChar(static_cast<unsigned char>(i));
      b.again[i] = ansi::EncodeChar(c);
      b.carry[i] = c.unicode() == 0xA5 || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    return b;
  }();
  return t;
}

// The bytes from..to without the blanks at either end. Fields are mostly
// blanks after short values: the blanks go eight at a time first.
Q_ALWAYS_INLINE void TrimBytes(const char* p, qsizetype* from, qsizetype* to) {
  constexpr quint64 kBlanks = 0x2020202020202020ull;
  quint64 w;
  while (*to - *from >= 8 && (std::memcpy(&w, p + *to - 8, 8), w == kBlanks)) *to -= 8;
  while (*to > *from && p[*to - 1] == ' ') --*to;
  while (*to - *from >= 8 && (std::memcpy(&w, p + *from, 8), w == kBlanks)) *from += 8;
  while (*from < *to && p[*from] == ' ') ++*from;
}

// Printable ASCII only: bytes that read and write back as they are and
// that a dump line carries. One pass the compiler can widen.
Q_ALWAYS_INLINE bool Plain(const char* p, qsizetype n) {
  unsigned char outside = 0;
  for (qsizetype i = 0; i < n; ++i)
    outside |= static_cast<unsigned char>(static_cast<unsigned char>(p[i]) - 0x20) >= 0x5F;
  return !outside;
}

// The same for a dump line, whose separators are no part of its values.
Q_ALWAYS_INLINE bool PlainLine(const char* p, qsizetype n) {
  unsigned char outside = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F && c != static_cast<unsigned char>(kSep);
  }
  return !outside;
}

// Copies n bytes that do not overlap, short ones without a call: a value
// is mostly a few bytes long.
Q_ALWAYS_INLINE void CopyShort(char* to, const char* from, qsizetype n) {
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(to, from, size_t(n));
      return;
    }
    quint64 a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    quint32 a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    for (qsizetype i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Bytes a scan may read past the end of what it scans: the buffers it
// reads keep this much room after their bytes.
constexpr qsizetype kReadAhead = 64;

// One pass over a record's n bytes: bit i of bits is set where byte i is
// no blank, the bits past n clear (bits holds (n + 63) / 64 words and one
// more, which is cleared), and the answer is what Plain(p, n) says. Reads
// up to kReadAhead bytes past n.
bool ScanRecord(const char* p, qsizetype n, quint64* bits) {
  quint64 outside = 0;
  qsizetype w = 0;
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(' '), below = _mm_set1_epi8(0x1F), above = _mm_set1_epi8(0x7F);
  for (qsizetype i = 0; i < n; i += 64, ++w) {
    quint64 filled = 0, odd = 0;
    for (int j = 0; j < 4; ++j) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * j));
      filled |= quint64(~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank))) & 0xFFFFu) << (16 * j);
      // Signed, the printable bytes are those above 0x1F and below 0x7F.
      const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(c, below), _mm_cmplt_epi8(c, above));
      odd |= quint64(~unsigned(_mm_movemask_epi8(printable)) & 0xFFFFu) << (16 * j);
    }
    const quint64 keep = n - i >= 64 ? ~quint64(0) : (quint64(1) << (n - i)) - 1;
    bits[w] = filled & keep;
    outside |= odd & keep;
  }
#else
  for (qsizetype i = 0; i < n; i += 64, ++w) {
    quint64 filled = 0;
    for (qsizetype j = i; j < std::min(n, i + 64); ++j) {
      const unsigned char c = static_cast<unsigned char>(p[j]);
      if (c != ' ') filled |= quint64(1) << (j & 63);
      outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F;
    }
    bits[w] = filled;
  }
#endif
  bits[w] = 0;
  return !outside;
}

// The same for a field of at most 64 bytes at bit at, from a scanned
// record's bits: mask keeps the field's width.
Q_ALWAYS_INLINE void TrimShortByBits(const quint64* bits, qsizetype at, quint64 mask, qsizetype* from,
                                     qsizetype* to) {
  const qsizetype w = at >> 6;
  const unsigned s = unsigned(at & 63);
  // The second word's share, shifted in two steps so that no shift is 64.
  const quint64 m = ((bits[w] >> s) | ((bits[w + 1] << 1) << (63 - s))) & mask;
  if (!m) {
    *from = *to = at;
    return;
  }
  *from = at + std::countr_zero(m);
  *to = at + 64 - std::countl_zero(m);
}

// Copies n bytes that do not overlap where 16 bytes more may be read from
// and written to: a short value is one move.
Q_ALWAYS_INLINE void CopyOver(char* to, const char* from, qsizetype n) {
#ifdef __SSE2__
  if (n <= 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    return;
  }
#endif
  std::memcpy(to, from, size_t(n));
}

// The bytes from..to of a scanned record without the blanks at either end.
Q_ALWAYS_INLINE void TrimByBits(const quint64* bits, qsizetype* from, qsizetype* to) {
  const qsizetype end = *to;
  if (*from >= end) return;
  qsizetype w = *from >> 6;
  quint64 m = bits[w] & (~quint64(0) << (*from & 63));
  while (!m) {
    if (++w << 6 >= end) {
      *to = *from;
      return;
    }
    m = bits[w];
  }
  const qsizetype first = (w << 6) + std::countr_zero(m);
  if (first >= end) {
    *to = *from;
    return;
  }
  w = (end - 1) >> 6;
  m = bits[w] & (~quint64(0) >> (63 - ((end - 1) & 63)));
  // A byte that is no blank lies at first, before end: the search ends there.
  while (!m) m = bits[--w];
  *from = first;
  *to = (w << 6) + 64 - std::countl_zero(m);
}

// One pass over a dump line of n bytes: the places of its first separators
// (at most max of them; seps has room for 15 more) into seps, their count
// returned, *plain set as
// PlainLine(p, n) says, and *edges whether a blank begins the line or lies
// beside a separator (whether a value may need trimming). Reads up to 16
// bytes past n.
int ScanLine(const char* p, qsizetype n, qsizetype* seps, int max, bool* plain, bool* edges) {
  unsigned outside = 0, edge = 0;
  int found = 0;
#ifdef __SSE2__
  const __m128i sep = _mm_set1_epi8(kSep), blank = _mm_set1_epi8(' '), below = _mm_set1_epi8(0x1F),
                above = _mm_set1_epi8(0x7F);
  // The last byte of the chunk before: a separator (as if one came before
  // the line), a blank.
  unsigned sepBefore = 1, blankBefore = 0;
  for (qsizetype i = 0; i < n; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned keep = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
    const __m128i isSep = _mm_cmpeq_epi8(c, sep);
    const __m128i carried = _mm_or_si128(isSep, _mm_and_si128(_mm_cmpgt_epi8(c, below), _mm_cmplt_epi8(c, above)));
    outside |= ~unsigned(_mm_movemask_epi8(carried)) & keep;
    unsigned m = unsigned(_mm_movemask_epi8(isSep)) & keep;
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, blank))) & keep;
    edge |= (blanks & ((m << 1) | sepBefore)) | (m & ((blanks << 1) | blankBefore));
    sepBefore = (m >> 15) & 1;
    blankBefore = (blanks >> 15) & 1;
    // A chunk holds 16 separators at most: seps has room for them. They
    // go four at a time, the places past the last written but not counted,
    // so that the steps do not depend on where the separators lie.
    if (found < max) {
      unsigned c = m - ((m >> 1) & 0x5555u);
      c = (c & 0x3333u) + ((c >> 2) & 0x3333u);
      c = (c + (c >> 4)) & 0x0F0Fu;
      const int count = int((c + (c >> 8)) & 0x1Fu);
      for (int j = 0; j < count; j += 4) {
        for (int q = 0; q < 4; ++q) {
          seps[found + j + q] = i + std::countr_zero(m | 0x10000u);
          m &= m - 1;
        }
      }
      found += count;
    }
  }
  found = std::min(found, max);
#else
  bool afterSep = true;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == static_cast<unsigned char>(kSep)) {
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
  *plain = !outside;
  *edges = edge != 0;
  return found;
}

// A plain number that an N field of that width and decimal count stores as
// it stands (DBFEdit::FitNumberText gives it back unchanged): a sign, digits
// and a decimal point, no zero at the end beyond the decimals, no wider
// than the field.
bool StoresAsItStands(const char* p, qsizetype n, int width, int decimals) {
  if (n == 0 || n > width) return false;
  qsizetype i = (p[0] == '+' || p[0] == '-') ? 1 : 0;
  qsizetype digits = 0, frac = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  if (i < n && p[i] == '.') {
    ++i;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i, ++frac;
  }
  if (i < n || digits + frac == 0) return false;
  return frac <= decimals || p[n - 1] != '0';
}

#ifdef __SSE2__
// The first n bytes of a vector, n at most 16.
Q_ALWAYS_INLINE __m128i FirstBytes(int n) {
  alignas(16) static constexpr char kOnes[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnes + 16 - n));
}

// Puts the n bytes of v (n at most 16) at to, leaving the 16 - n after
// them as they are.
Q_ALWAYS_INLINE void PutFirst(char* to, __m128i v, int n) {
  const __m128i keep = FirstBytes(n);
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, old)));
}

// StoresAsItStands for a number of 1 to 16 bytes, from c, which holds them
// first: the same test by masks, without a step per byte.
Q_ALWAYS_INLINE bool StoresAsItStands16(__m128i c, const char* p, int n, int width, int decimals) {
  if (n > width) return false;
  const unsigned all = (1u << n) - 1;
  const unsigned digits = unsigned(_mm_movemask_epi8(
                              _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1))))) &
                          all;
  const unsigned point = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('.')))) & all;
  const unsigned sign = (p[0] == '+' || p[0] == '-') ? 1u : 0u;
  // Every byte a digit, the point or the leading sign; no more than one
  // point, and no digit before the sign.
  if ((digits | point | sign) != all || (point & (point - 1)) != 0 || digits == 0) return false;
  const int frac = point ? n - 1 - std::countr_zero(point) : 0;
  return frac <= decimals || p[n - 1] != '0';
}
#endif

// The first length bytes (at most 8) at p, the rest zero; 8 may be read.
Q_ALWAYS_INLINE quint64 TextOf(const char* p, qsizetype length) {
  quint64 v;
  std::memcpy(&v, p, 8);
  return v & (length == 8 ? ~quint64(0) : (quint64(1) << (8 * length)) - 1);
}

// A dump file's lines, each up to its LF (left out), read a block at a
// time: the lines QFile::readLine gives, in as little memory as the
// longest line needs. kReadAhead bytes after a line may be read.
class DumpLines {
 public:
  explicit DumpLines(QFile* f) : f_(f) {}
  bool Failed() const { return failed_; }
  bool Next(QByteArrayView* line) {
    for (;;) {
      const char* d = buffer_.constData();
      if (const void* lf = std::memchr(d + pos_, '\n', size_t(end_ - pos_))) {
        const qsizetype at = static_cast<const char*>(lf) - d;
        *line = QByteArrayView(d + pos_, at - pos_);
        pos_ = at + 1;
        return true;
      }
      if (eof_) {
        if (pos_ >= end_) return false;
        *line = QByteArrayView(d + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
      if (pos_ > 0) {
        std::memmove(buffer_.data(), d + pos_, size_t(end_ - pos_));
        end_ -= pos_;
        pos_ = 0;
      }
      if (buffer_.size() < end_ + kBlock + kReadAhead)
        buffer_.resize(std::max(buffer_.size() * 2, end_ + kBlock + kReadAhead));
      const qint64 got = f_->read(buffer_.data() + end_, buffer_.size() - kReadAhead - end_);
      if (got < 0) {
        failed_ = true;
        return false;
      }
      eof_ = got == 0;
      end_ += got;
      std::memset(buffer_.data() + end_, 0, size_t(kReadAhead));
    }
  }

 private:
  static constexpr qsizetype kBlock = qsizetype(1) << 18;
  QFile* f_;
  QByteArray buffer_;
  qsizetype pos_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
};

QByteArrayView ChopLineEnd(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line;
}

// The commit record of merges into the tables of this folder.
QString RecordOf(const QString& liveTable) {
  return files::Join(QFileInfo(liveTable).path(), tableset::MergeRecord);
}

bool Fsync(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

}  // namespace

QByteArray DumpLine(const QStringList& values) {
  QByteArray line;
  for (const QString& v : values) {
    line += ansi::Encode(v);
    line += kSep;
  }
  return line;
}

bool DBFtoText(const QString& owner, DBFEdit& table, const QString& savedCopy,
               const QString& dumpFile, TextDump* dump, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":DBFtoText"));
  dump->fields.clear();
  dump->lines = 0;
  dump->carried.clear();
  QString why;
  filenumbers::Handle h = filenumbers::Open(files::Find(dumpFile),
                                            QIODevice::WriteOnly | QIODevice::Truncate, &why);
  QFile* out = filenumbers::File(h);
  if (!out) {
    *error = QStringLiteral("cannot write %1: %2").arg(dumpFile, why);
    return false;
  }
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    return false;
  };
  if (!table.FileOpen(savedCopy)) return fail(table.LastError());
  const int n = table.NoFields();
  for (int k = 1; k <= n; ++k) dump->fields.append(FieldNameOf(table.FieldName(k)));
  const qint32 count = table.NoRecords;
  const ByteTables& bytes = Bytes();
  QStringList values;
  // Each field's place in a record after its flag; a field of at most 64
  // bytes is trimmed from one word of the record's bits.
  // Its bits lie in word word from bit shift on, running into the next
  // word when it crosses.
  enum Reach : quint8 { InWord, Crosses, Wide };
  struct Place {
    qsizetype offset, width;
    quint64 mask;
    qsizetype word;
    unsigned shift;
    Reach reach;
  };
  std::vector<Place> places(n);
  for (int k = 1; k <= n; ++k) {
    const qsizetype w = table.FieldWidth(k), at = table.FieldOffset(k);
    const unsigned shift = unsigned(at & 63);
    places[k - 1] = {at, w, w >= 64 ? ~quint64(0) : (quint64(1) << w) - 1, at >> 6, shift,
                     w > 64 ? Wide : shift + w > 64 ? Crosses : InWord};
  }
  // The most a line can take: every byte of the record, a separator after
  // each value and the line end.
  qsizetype longest = n + 2;
  for (const Place& p : places) longest += p.width;
  // The lines go into the block, which is written whenever it holds
  // kWriteAt bytes; a copy may write up to 16 bytes past its value.
  constexpr qsizetype kWriteAt = qsizetype(1) << 16;
  QByteArray block(kWriteAt + longest + kReadAhead, Qt::Uninitialized);
  char* const base = block.data();
  qsizetype used = 0;
  auto write = [&](const char* data, qsizetype size) { return out->write(data, size) == size; };
  const qsizetype recordBytes = std::max<qsizetype>(0, table.Recordlength - 1);
  std::vector<quint64> filled((recordBytes + 63) / 64 + 2, 0);
  // The records are read a run at a time, about 256 KB of them, and each
  // line is made from its record where it lies in the run; the scans read
  // a little past the last one.
  const qint32 perRun = qint32(std::max<qsizetype>(1, (qsizetype(256) << 10) / std::max<qsizetype>(1, table.Recordlength)));
  QByteArray run(qsizetype(std::min(perRun, count)) * table.Recordlength + kReadAhead, '\0');
  qint32 runFirst = 0, runEnd = 0;  // records runFirst..runEnd-1 (0-based) are in run
  for (qint32 r = 0; r < count; ++r) {
    if (r == runEnd) {
      const qint32 m = std::min(perRun, count - r);
      if (!table.ReadRecords(r + 1, m, run.data())) return fail(table.LastError());
      runFirst = r;
      runEnd = r + m;
    }
    // Each value goes into the block from the record's bytes; a record with
    // a value to carry is written again from its kept values.
    char* const lineStart = base + used;
    char* d = lineStart;
    bool carry = false;
    // The record's bytes after its flag.
    const char* rec = run.constData() + qsizetype(r - runFirst) * table.Recordlength + 1;
    // One pass over the record finds its blanks and whether it is plain
    // throughout, as most records are: that spares one over each value.
    const bool plain = ScanRecord(rec, recordBytes, filled.data());
    if (plain) {
      const quint64* bits = filled.data();
      for (const Place& place : places) {
        quint64 m;
        switch (place.reach) {
          case InWord: m = (bits[place.word] >> place.shift) & place.mask; break;
          case Crosses: m = ((bits[place.word] >> place.shift) | (bits[place.word + 1] << (64 - place.shift))) & place.mask; break;
          default: {
            qsizetype from = place.offset, to = place.offset + place.width;
            TrimByBits(bits, &from, &to);
            CopyOver(d, rec + from, to - from);
            d += to - from;
            *d++ = kSep;
            continue;
          }
        }
        if (m) {
          const int first = std::countr_zero(m);
          const qsizetype length = 64 - std::countl_zero(m) - first;
          CopyOver(d, rec + place.offset + first, length);
          d += length;
        }
        *d++ = kSep;
      }
    }
    for (int k = 0; k < n && !carry && !plain; ++k) {
      const Place& place = places[k];
      qsizetype from, to;
      if (place.width <= 64) {
        TrimShortByBits(filled.data(), place.offset, place.mask, &from, &to);
      } else {
        from = place.offset, to = place.offset + place.width;
        TrimByBits(filled.data(), &from, &to);
      }
      if (Plain(rec + from, to - from)) {
        CopyOver(d, rec + from, to - from);
        d += to - from;
      } else {
        for (qsizetype i = from; i < to; ++i) {
          const unsigned char c = static_cast<unsigned char>(rec[i]);
          carry = carry || bytes.carry[c];
          *d++ = bytes.again[c];
        }
      }
      *d++ = kSep;
    }
    if (!carry) {
      d[0] = '\r';
      d[1] = '\n';
      used = d + 2 - base;
    } else {
      if (!table.Go(r + 1)) return fail(table.LastError());
      values.clear();
      for (int k = 1; k <= n; ++k) values.append(TrimBlanks(table.GetData(k).toString()));
      dump->carried.insert(r, values);
      for (QString& v : values) {
        v.replace(QChar(0xA5), QLatin1Char(' '));
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
      }
      // Its values as text may be longer than the record: the line goes
      // after what the block holds.
      used = lineStart - base;
      const QByteArray line = DumpLine(values) + "\r\n";
      if (!write(base, used) || !write(line.constData(), line.size()))
        return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
      used = 0;
    }
    if (used >= kWriteAt) {
      if (!write(base, used)) return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
      used = 0;
    }
  }
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  if (!write(base, used) || !out->flush())
    return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
  dump->lines = count;
  table.FileClose();
  filenumbers::Close(h);
  return true;
}

bool TextToDBF(const QString& owner, DBFEdit& table, const QString& liveTable,
               const QString& dumpFile, const TextDump& dump, const Progress& progress,
               PendingAppend* pending, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":TextToDBF"));
  const files::Resolved live = files::Resolve(liveTable);
  pending->liveTable = live.path;
  pending->workFile.clear();
  pending->dumpFile = files::Find(dumpFile);
  if (!live.exists || live.ambiguous) {
    *error = QStringLiteral("the table %1 does not exist").arg(liveTable);
    return false;
  }
  QString why;
  filenumbers::Handle h = filenumbers::Open(pending->dumpFile, QIODevice::ReadOnly, &why);
  QFile* in = filenumbers::File(h);
  if (!in) {
    *error = QStringLiteral("cannot read %1: %2").arg(dumpFile, why);
    return false;
  }
  // The bar's maximum is the count the dump was written with; the lines
  // are counted as they are merged, and a dump that holds another number
  // of lines fails the merge all the same. A dump of no records is only
  // counted, as it needs no work copy.
  const qint64 lines = dump.lines;
  auto mismatch = [&](qint64 held) {
    return QStringLiteral("%1 holds %2 lines where %3 records were written").arg(dumpFile).arg(held).arg(lines);
  };
  if (lines == 0) {
    qint64 held = 0;
    DumpLines count(in);
    for (QByteArrayView line; count.Next(&line);) ++held;
    filenumbers::Close(h);
    if (count.Failed()) {
      *error = QStringLiteral("cannot read %1").arg(dumpFile);
      return false;
    }
    if (held != 0) {
      *error = mismatch(held);
      return false;
    }
    // The empty dump stays; the next dump of this table empties it again.
    return true;
  }

  // The work copy lies beside the table, so that one rename replaces it.
  const QFileInfo fi(live.path);
  const QString work = files::Join(fi.path(), fi.completeBaseName() + QStringLiteral(".mrg"));
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    QFile::remove(work);
    pending->workFile.clear();
    return false;
  };
  // A commit cut short is completed first; afterwards no work file beside
  // these tables holds anything the tables lack, and this one may go.
  if (!replaceset::Finish(RecordOf(live.path), &why)) {
    filenumbers::Close(h);
    *error = why;
    return false;
  }
  QFile::remove(work);
  // Copied as a disk that refuses room tells it.
  if (QString why; !saferewrite::CopyOver(live.path, work, &why))
    return fail(QStringLiteral("cannot copy %1: %2").arg(live.path, why));
  pending->workFile = work;
  if (!table.FileOpen(work)) return fail(table.LastError());

  // Entry k of the field list goes to the live field of the same whole
  // name; 0 where the live table lacks it.
  QHash<QString, int> liveFields;
  for (int k = table.NoFields(); k >= 1; --k) liveFields.insert(FieldNameOf(table.FieldName(k)).toUpper(), k);
  QList<int> target;
  for (const QString& name : dump.fields) target.append(liveFields.value(name.toUpper(), 0));
  const int n = int(dump.fields.size());
  // When no live field takes two of the copy's, each is still blank (as
  // every record starts) when its value comes: the blanks after a value
  // need no writing.
  bool blankBefore = true;
  {
    QList<bool> taken(table.NoFields() + 1, false);
    for (int f : std::as_const(target)) {
      if (f > 0 && taken[f]) blankBefore = false;
      if (f > 0) taken[f] = true;
    }
  }

  const int maximum = int(std::min<qint64>(lines, INT_MAX));
  int value = 0;
  if (progress) progress(value, maximum);
  table.Go(-2);
  table.KillEOFFlag();
  const ByteTables& bytes = Bytes();
  // Dates are few and take the long way once each: what each date text
  // became, by live field.
  constexpr qsizetype kDatesKept = 1 << 16;
  QList<QHash<QByteArray, QByteArray>> dates(table.NoFields() + 1);
  QString text;
  struct Slot {
    int field = 0;  // the live field; 0 when none takes the value
    int offset = 0, width = 0, decimals = 0;
    char type = ' ';
    bool text = false;  // neither a number nor a date: the bytes go in as they are
    int memo = -1;      // a date field of 8 bytes: its memos' number
  };
  // What a date text of up to 8 bytes became in a date field the last time,
  // a few hundred texts per field, each in a place found by its bytes; the
  // way into the table is the same for the same text into a blank field.
  struct DateMemo {
    quint64 text = 0;  // its bytes, the rest zero
    int length = -1;   // -1: none yet
    char stored[8];
  };
  constexpr int kDateMemoBits = 9;
  constexpr size_t kDateMemos = size_t(1) << kDateMemoBits;
  std::vector<DateMemo> memos;
  // A value the long way, as its text: WriteData decides, in the table's
  // buffer, from the field as the record holds it so far; the field goes
  // back into the record.
  auto write = [&](char* rec, const Slot& slot, const char* p, qsizetype size) {
    char* own = table.RecordBytes() + slot.offset;
    std::memcpy(own, rec + slot.offset, size_t(slot.width));
    text.resize(size);
    QChar* d = text.data();
    for (qsizetype i = 0; i < size; ++i) *d++ = ansi::DecodeChar(static_cast<unsigned char>(p[i]));
    table.WriteData(slot.field, std::as_const(text));
    std::memcpy(rec + slot.offset, own, size_t(slot.width));
    return table.LastError().isEmpty();
  };
  // A value from its bytes: a text field takes them (cut or padded to its
  // width), an N field a number that stores as it stands, a date field
  // what the same date text became before; anything else goes through
  // WriteData.
  // The live field's place for each of the dump's values.
  std::vector<Slot> places(n);
  int dated = 0;
  for (int k = 0; k < n; ++k)
    if (const int f = target[k]; f > 0) {
      const char type = table.FieldTypeLetter(f);
      places[k] = {f, table.FieldOffset(f), table.FieldWidth(f), table.FieldDecimals(f), type,
                   type != 'N' && type != 'D', type == 'D' && table.FieldWidth(f) == 8 ? dated++ : -1};
    }
  memos.resize(size_t(dated) * kDateMemos);
  // False when a value that took the long way was refused.
  auto put = [&](char* rec, const Slot& slot, const char* p, qsizetype size, bool plain) -> bool {
    char* at = rec + slot.offset;
    const int width = slot.width;
    switch (slot.type) {
      case 'N':
        if (size == 0) {
          if (!blankBefore) std::fill(at, at + width, ' ');
        } else if (StoresAsItStands(p, size, width, slot.decimals)) {
          CopyShort(at, p, size);
          if (!blankBefore) std::fill(at + size, at + width, ' ');
        } else {
          return write(rec, slot, p, size);
        }
        return true;
      case 'D': {
        QHash<QByteArray, QByteArray>& known = dates[slot.field];
        // Looked up in place; only a new date text is copied.
        if (const auto it = known.constFind(QByteArray::fromRawData(p, size)); it != known.constEnd()) {
          std::copy(it->begin(), it->end(), at);
          return true;
        }
        if (!write(rec, slot, p, size)) return false;
        if (known.size() < kDatesKept) known.insert(QByteArray(p, size), QByteArray(at, width));
        return true;
      }
      default: {
        const qsizetype n = std::min<qsizetype>(size, width);
        if (plain || Plain(p, n)) CopyShort(at, p, n);
        else for (qsizetype i = 0; i < n; ++i) at[i] = bytes.again[static_cast<unsigned char>(p[i])];
        if (!blankBefore) std::fill(at + n, at + width, ' ');
        return true;
      }
    }
  };
  // Each record is made in its place in a block of records as the file
  // holds them, flag first, with room for the end mark after the last: the
  // table takes a block in one append, with one count update, and no copy
  // of its own. What takes the long way is made in the table's buffer and
  // copied into its place.
  const qsizetype width = table.Recordlength - 1;
  const qsizetype stride = std::max<qsizetype>(1, table.Recordlength);
  const qsizetype perBlock = std::max<qsizetype>(1, kAppendBlock / stride);
  // One byte more for the end mark, and room for a short value's move.
  QByteArray gathered(perBlock * stride + 1 + 16, ' ');
  qint32 count = 0;
  auto append = [&] {
    const bool ok = table.AppendStoredRecords(gathered.data(), count);
    count = 0;
    return ok;
  };
  // Where a date text's memo lies.
  auto memoOf = [&memos](const Slot& slot, const char* p, qsizetype length) -> DateMemo& {
    const quint64 v = TextOf(p, length);
    return memos[size_t(slot.memo) * kDateMemos +
                 size_t((v ^ quint64(length)) * 0x9E3779B97F4A7C15ull >> (64 - kDateMemoBits))];
  };
  // A value of plain bytes into a blank field: text and numbers that store
  // as they stand go in without the call, and a date text seen before in
  // its field as it went in then. False when a value was refused.
  auto direct = [&](char* rec, const Slot& slot, const char* p, qsizetype length) -> bool {
    char* const place = rec + slot.offset;
    if (slot.text) {
      const qsizetype cut = std::min<qsizetype>(length, slot.width);
#ifdef __SSE2__
      if (cut <= 16) PutFirst(place, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), int(cut));
      else
#endif
        std::memcpy(place, p, size_t(cut));
      return true;
    }
    if (slot.type == 'N') {
      if (length == 0) return true;  // the field stays blank
#ifdef __SSE2__
      if (const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
          length <= 16 && StoresAsItStands16(c, p, int(length), slot.width, slot.decimals)) {
        PutFirst(place, c, int(length));
        return true;
      }
#endif
      return put(rec, slot, p, length, true);
    }
    if (slot.memo < 0 || length > 8) return put(rec, slot, p, length, true);
    const quint64 v = TextOf(p, length);
    DateMemo& m = memoOf(slot, p, length);
    if (m.length == length && m.text == v) {
      std::memcpy(place, m.stored, 8);
      return true;
    }
    if (!put(rec, slot, p, length, true)) return false;
    m.text = v;
    m.length = int(length);
    std::memcpy(m.stored, place, 8);
    return true;
  };
  // The values that go into a field, by their field's place in the record:
  // a line's values are put in the record from its start to its end.
  struct Ordered {
    int value;
    const Slot* slot;
  };
  std::vector<Ordered> ordered;
  for (int k = 0; k < n; ++k)
    if (places[k].field != 0) ordered.push_back({k, &places[k]});
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Ordered& a, const Ordered& b) { return a.slot->offset < b.slot->offset; });
  std::vector<int> later;  // values that take the call, by number
  DumpLines dumpLines(in);
  // seps[k + 1] is where the separator after value k lies; seps[0] = -1,
  // as if one came before the line.
  std::vector<qsizetype> seps(n + 1 + 16, -1);
  // Only a value that takes the long way can set the error: the lines
  // without one need no look at it.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  for (qint64 r = 0; r < lines; ++r) {
    QByteArrayView read;
    if (!dumpLines.Next(&read))
      return fail(dumpLines.Failed() ? QStringLiteral("cannot read %1").arg(dumpFile) : mismatch(r));
    const QByteArrayView line = ChopLineEnd(read);
    // The record's bytes after its live flag.
    char* const rec = gathered.data() + count * stride + 1;
    std::fill(rec - 1, rec + width, ' ');
    const auto kept = dump.carried.isEmpty() ? dump.carried.constEnd() : dump.carried.constFind(r);
    bool refused = false;
    if (kept != dump.carried.constEnd()) {
      char* const own = table.RecordBytes();
      std::fill(own, own + width, ' ');
      const QStringList& values = *kept;
      for (int k = 0; k < n && k < values.size(); ++k)
        if (target[k] > 0) table.WriteData(target[k], values[k]);
      std::memcpy(rec, own, size_t(width));
      refused = !table.LastError().isEmpty();
    } else {
      // Each value is the text before the next separator, blanks trimmed;
      // a line with too few separators gives blank values.
      const char* d = line.data();
      const qsizetype size = line.size();
      bool plain = true, edges = true;
      const int found = ScanLine(d, size, seps.data() + 1, n, &plain, &edges);
#ifdef __SSE2__
      if (plain && blankBefore && found == n && !edges) {
        // A value to each field, none to trim, as most lines are. From the
        // record's start to its end, a short value goes in with blanks after
        // it in one move of 16 bytes: what that puts past its field is
        // blank, or the place of a value that comes after it. The values
        // that take the call come last, in the dump's order, so that the
        // first refused is the one the merge reports; each changes its
        // field only.
        const __m128i blanks = _mm_set1_epi8(' ');
        auto padded = [&blanks](char* to, __m128i v, int n) {
          const __m128i keep = FirstBytes(n);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, blanks)));
        };
        later.clear();
        for (const Ordered& o : ordered) {
          const Slot& slot = *o.slot;
          const qsizetype from = seps[o.value] + 1;
          const qsizetype length = seps[o.value + 1] - from;
          const char* const p = d + from;
          char* const place = rec + slot.offset;
          if (slot.text) {
            const qsizetype cut = std::min<qsizetype>(length, slot.width);
            if (cut <= 16) padded(place, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), int(cut));
            else std::memcpy(place, p, size_t(cut));
          } else if (slot.type == 'N') {
            if (length == 0) continue;  // the field stays blank
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (length <= 16 && StoresAsItStands16(c, p, int(length), slot.width, slot.decimals))
              padded(place, c, int(length));
            else
              later.push_back(o.value);
          } else if (const DateMemo* m = slot.memo >= 0 && length <= 8 ? &memoOf(slot, p, length) : nullptr;
                     m && m->length == length && m->text == TextOf(p, length)) {
            std::memcpy(place, m->stored, 8);
          } else {
            later.push_back(o.value);
          }
        }
        if (!later.empty()) {
          std::sort(later.begin(), later.end());
          for (const int k : later) {
            const qsizetype from = seps[k] + 1;
            if ((refused = !direct(rec, places[k], d + from, seps[k + 1] - from))) break;
          }
        }
      } else
#endif
      {
        qsizetype at = 0;
        for (int k = 0; k < n && !refused; ++k) {
          const qsizetype sep = k < found ? seps[k + 1] : size;
          if (const Slot& slot = places[k]; slot.field != 0) {
            qsizetype from = at, to = sep;
            if (at < size) TrimBytes(d, &from, &to);
            else from = to = 0;
            if (plain && blankBefore) refused = !direct(rec, slot, d + from, to - from);
            else refused = !put(rec, slot, d + from, to - from, plain);
          }
          at = sep + 1;
        }
      }
    }
    if (refused) return fail(table.LastError());
    if (++count >= perBlock && !append()) return fail(table.LastError());
    if (maximum - 1 > value) {
      ++value;
      if (progress) progress(value, maximum);
    }
  }
  if (count > 0 && !append()) return fail(table.LastError());
  {
    qint64 held = lines;
    for (QByteArrayView read; dumpLines.Next(&read);) ++held;
    if (dumpLines.Failed()) return fail(QStringLiteral("cannot read %1").arg(dumpFile));
    if (held != lines) return fail(mismatch(held));
  }
  table.FileClose();
  // Closing writes the last gathered records: its failure counts too.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  filenumbers::Close(h);
  if (!Fsync(work)) return fail(QStringLiteral("cannot write %1").arg(work));
  return true;
}

bool Commit(QList<PendingAppend>* pending, QString* error) {
  QList<replaceset::Step> steps;
  for (const PendingAppend& p : *pending)
    if (!p.workFile.isEmpty()) steps.append({p.workFile, p.liveTable, p.dumpFile});
  if (steps.isEmpty()) return true;
  // One record covers every table, so that the headers never stand
  // without their lines.
  const QString record = RecordOf(steps.first().target);
  const bool done = replaceset::Replace(record, steps, error);
  if (!done && !replaceset::Pending(record)) {
    Discard(pending);
    return false;
  }
  // Put in place, or waiting in the record to be: no longer ours to remove.
  for (PendingAppend& p : *pending) p.workFile.clear();
  return done;
}

void Discard(QList<PendingAppend>* pending) {
  for (PendingAppend& p : *pending) {
    if (!p.workFile.isEmpty()) QFile::remove(p.workFile);
    p.workFile.clear();
  }
}

}  // namespace AppendMerge
