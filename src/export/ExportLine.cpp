#include "ExportLine.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

#include "FieldRule.h"
#include "runtime/Ansi.h"
#include "runtime/Blanks.h"
#include "runtime/ByteKernels.h"
#include "runtime/NumberText.h"

namespace exportrun {

namespace {

// The slots of a computing entry's memo: enough for the repeats within an
// order and the few values a column such as a date keeps coming back to.
// Measured at 100 000 lines, dates drawn over 120 days (CPU time,
// interleaved, loaded machine): without the memo the line-level export
// takes 30-40 % longer; keeping the last text alone, 15-20 % longer.
constexpr int kMemoSlots = 64;
constexpr int kMemoWays = 4;

// The white space the field's text would lose when trimmed, inline in the
// line loop.
[[gnu::always_inline]] inline QByteArrayView Trim(QByteArrayView field) {
  qsizetype a = 0, b = field.size();
  bytekernels::Trim(field.data(), &a, &b, [](unsigned char c) { return blanks::kWhiteBytes[c]; });
  return field.sliced(a, b - a);
}

// A memo's slot for a key: any spread will do, it only has to be quick.
inline size_t KeyHash(const char* p, qsizetype n) {
  quint64 h = 0xcbf29ce484222325ULL;
  for (qsizetype i = 0; i < n; ++i) h = (h ^ uchar(p[i])) * 0x100000001b3ULL;
  return size_t(h ^ (h >> 29));
}

}  // namespace

QByteArrayView TrimmedBytes(QByteArrayView field) { return Trim(field); }

unsigned char FoldedByte(unsigned char b) { return ansi::FoldedRanks()[b]; }

void FoldTrimmed(QByteArrayView field, QByteArray* out) {
  const QByteArrayView v = Trim(field);
  const std::array<unsigned char, 256>& fold = ansi::FoldedRanks();
  out->resize(v.size());
  char* to = out->data();
  for (qsizetype i = 0; i < v.size(); ++i) to[i] = char(fold[uchar(v[i])]);
}

void ByteRun::Append(const char* p, qsizetype n) {
  char* to = Room(n);
  if (n > 0) std::memcpy(to, p, size_t(n));
  used_ += n;
}

void ByteRun::Grow(qsizetype n) {
  const qsizetype cap = std::max({cap_ * 2, used_ + n, qsizetype(4096)});
  std::unique_ptr<char[]> bytes(new char[size_t(cap)]);
  if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_t(used_));
  bytes_ = std::move(bytes);
  cap_ = cap;
}

LineBuilder::LineBuilder(const QVector<exportentry::CompiledEntry>& entries, Delimiter delimiter)
    : delimiter_(delimiter), separator_(SeparatorOf(delimiter)) {
  int hdrColumns = 0, linColumns = 0;
  size_t widest = 0;
  for (const exportentry::CompiledEntry& c : entries) {
    Entry e;
    e.entry = &c;
    e.plain = c.PlainField(&e.line);
    if (!e.plain) {
      QList<int> h, l;
      c.AddColumns(&h, &l);
      for (int k : h) e.reads.append(Read{false, k});
      for (int k : l) e.reads.append(Read{true, k});
      for (const Read& r : e.reads) (r.line ? linColumns : hdrColumns) = std::max(r.line ? linColumns : hdrColumns, r.column);
      widest = std::max(widest, size_t(e.reads.size()));
      e.memo.resize(kMemoSlots);
      e.calculation = c.CalculationSources(&e.a, &e.b);
    }
    entries_.append(std::move(e));
  }
  hdrCells_.resize(hdrColumns);
  linCells_.resize(linColumns);
  views_.resize(widest);
}

char* LineBuilder::Plain(QByteArrayView v, char* to) const {
  const bool quote = delimiter_ == Delimiter::CsvQuotes && !exportentry::IsNumericText(v);
  return fieldrule::Write(v.data(), v.size(), quote, false, to);
}

// The text of a calculation on two numbers, or nullptr for operands that
// are not both numbers, or that the byte reader leaves to the text.
char* LineBuilder::Calculated(const Entry& e, const Row& row, char* to) const {
  auto operand = [&](const exportentry::CompiledEntry::Source& s) {
    return s.column ? Trim(row.Field(Read{s.line, s.column})) : QByteArrayView(s.text);
  };
  // A plain price or quantity is a number without the numeric test: the
  // two operands of 100 000 lines read in 24 M instructions instead of 40 M
  // (bench/ExportBench, callgrind).
  auto read = [](QByteArrayView v, double* x) {
    return numbertext::ReadPlain(v, x) || (exportentry::IsNumericText(v) && numbertext::ReadDecimal(v, x));
  };
  double x = 0, y = 0, r = 0;
  if (!read(operand(e.a), &x) || !read(operand(e.b), &y)) return nullptr;
  if (!e.entry->Calculate(x, y, &r)) return to;  // no value: an empty field
  return numbertext::WriteCStr(r, to);
}

const QByteArray& LineBuilder::Computed(Entry& e, const Row& row) {
  qsizetype total = 0;
  for (qsizetype i = 0; i < e.reads.size(); ++i) {
    views_[size_t(i)] = Trim(row.Field(e.reads[i]));
    total += 2 + views_[size_t(i)].size();
  }
  key_.clear();
  char* const key = key_.Room(total);
  char* k = key;
  for (qsizetype i = 0; i < e.reads.size(); ++i) {
    const QByteArrayView v = views_[size_t(i)];
    const qsizetype n = v.size();
    *k++ = char(n & 0xFF);
    *k++ = char((n >> 8) & 0xFF);
    if (n > 0) std::memcpy(k, v.data(), size_t(n));
    k += n;
  }
  auto holds = [&](const Memo& m) {
    return m.used && m.key.size() == total && SameBytes(m.key.constData(), key, total);
  };
  // Values repeat from one line to the next: the last slot first.
  if (const Memo& last = e.memo[e.last]; holds(last)) return last.text;
  // A few slots a key may take, the oldest of them making room.
  const size_t at = KeyHash(key, total) % kMemoSlots;
  for (int i = 0; i < kMemoWays; ++i) {
    const unsigned slot = unsigned((at + i) % kMemoSlots);
    if (holds(e.memo[slot])) {
      e.last = slot;
      return e.memo[slot].text;
    }
  }
  const unsigned slot = unsigned((at + e.victim++ % kMemoWays) % kMemoSlots);
  Memo& m = e.memo[slot];
  for (qsizetype i = 0; i < e.reads.size(); ++i) {
    const Read& r = e.reads[i];
    const QByteArrayView v = views_[size_t(i)];
    (r.line ? linCells_ : hdrCells_)[r.column - 1] = ansi::Decode(v.data(), int(v.size()));
  }
  const exportentry::RowContext context{nullptr, nullptr, 0, 0, &hdrCells_, &linCells_};
  m.text = ansi::Encode(FieldText(e.entry->Evaluate(context), delimiter_, e.entry->IsLiteral()));
  m.key = QByteArray(key, total);
  m.used = true;
  e.last = slot;
  return m.text;
}

void LineBuilder::Build(const dbf::RecordView& hdr, const char* hdrRecord, const dbf::RecordView* lin,
                        const char* linRecord, ByteRun* out) {
  const Row row{&hdr, hdrRecord, lin, linRecord};
  bool first = true;
  for (Entry& e : entries_) {
    if (e.calculation) {
      // A number's text needs no quotes and holds no line break.
      char* to = out->Room(numbertext::kCStrRoom + 1);
      if (!first) *to++ = separator_;
      if (char* end = Calculated(e, row, to)) {
        out->End(end);
        first = false;
        continue;
      }
    }
    if (!e.plain) {
      const QByteArray& text = Computed(e, row);
      char* to = out->Room(text.size() + 1);
      if (!first) *to++ = separator_;
      if (!text.isEmpty()) std::memcpy(to, text.constData(), size_t(text.size()));
      out->End(to + text.size());
    } else {
      const QByteArrayView v = Trim(row.Field(Read{e.line, e.plain}));
      char* to = out->Room(fieldrule::Room(v.size()) + 1);
      if (!first) *to++ = separator_;
      out->End(Plain(v, to));
    }
    first = false;
  }
}

}  // namespace exportrun
