#include "ExportLine.h"

#include <QHash>
#include <array>
#include <map>

#include "platform/Ansi.h"
#include "storage/DBFEdit.h"

namespace exportrun {

namespace {

// Taken from the text functions themselves, so that the bytes agree with
// what the text of the same field would do.
const std::array<bool, 256>& SpaceBytes() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = QString(ansi::DecodeChar(uchar(b))).trimmed().isEmpty();
    return t;
  }();
  return table;
}

const std::array<unsigned char, 256>& FoldTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    std::map<QString, int> first;  // each folded character's lowest byte
    for (int b = 0; b < 256; ++b) {
      const auto [at, fresh] = first.emplace(QString(ansi::DecodeChar(uchar(b))).toCaseFolded(), b);
      t[b] = uchar(at->second);
    }
    return t;
  }();
  return table;
}

// The slots of a computing entry's memo: enough for the repeats within an
// order and the few values a column such as a date keeps coming back to.
constexpr int kMemoSlots = 64;
constexpr int kMemoWays = 4;

}  // namespace

QByteArrayView TrimmedBytes(QByteArrayView field) {
  const std::array<bool, 256>& space = SpaceBytes();
  qsizetype a = 0, b = field.size();
  while (a < b && space[uchar(field[a])]) ++a;
  while (b > a && space[uchar(field[b - 1])]) --b;
  return field.sliced(a, b - a);
}

unsigned char FoldedByte(unsigned char b) { return FoldTable()[b]; }

void FoldTrimmed(QByteArrayView field, QByteArray* out) {
  const QByteArrayView v = TrimmedBytes(field);
  const std::array<unsigned char, 256>& fold = FoldTable();
  out->resize(v.size());
  char* to = out->data();
  for (qsizetype i = 0; i < v.size(); ++i) to[i] = char(fold[uchar(v[i])]);
}

LineBuilder::LineBuilder(const QVector<exportentry::CompiledEntry>& entries, Delimiter delimiter)
    : delimiter_(delimiter), separator_(delimiter == Delimiter::Tab ? '\t' : ',') {
  int hdrColumns = 0, linColumns = 0;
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
      e.memo.resize(kMemoSlots);
    }
    entries_.append(std::move(e));
  }
  hdrCells_.resize(hdrColumns);
  linCells_.resize(linColumns);
}

void LineBuilder::Plain(QByteArrayView v, QByteArray* line) const {
  // No line break inside a value, so that it stays one row.
  auto oneRow = [](char c) { return c == '\r' || c == '\n' ? ' ' : c; };
  const bool quote = delimiter_ == Delimiter::CsvQuotes && !exportentry::IsNumericText(v);
  bool plain = true;
  for (char c : v) plain &= c != '\r' && c != '\n' && !(quote && c == '"');
  if (quote) line->append('"');
  if (plain) {
    line->append(v.data(), v.size());
  } else {
    for (char c : v) {
      line->append(oneRow(c));
      if (quote && c == '"') line->append('"');
    }
  }
  if (quote) line->append('"');
}

void LineBuilder::Computed(Entry& e, const DBFEdit& hdr, const DBFEdit* lin, QByteArray* line) {
  key_.resize(0);  // keeps its room, as the line does
  for (const Read& r : e.reads) {
    const QByteArrayView v = TrimmedBytes(r.line ? (lin ? lin->FieldBytes(r.column) : QByteArrayView())
                                                 : hdr.FieldBytes(r.column));
    const qsizetype n = v.size();
    key_.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(v.data(), n);
  }
  // A few slots a key may take, the oldest of them making room.
  const size_t at = qHashBits(key_.constData(), size_t(key_.size())) % kMemoSlots;
  Memo* m = nullptr;
  for (int i = 0; i < kMemoWays && !m; ++i) {
    Memo& slot = e.memo[(at + i) % kMemoSlots];
    if (slot.used && slot.key == key_) m = &slot;
  }
  if (!m) {
    m = &e.memo[(at + e.victim++ % kMemoWays) % kMemoSlots];
    for (const Read& r : e.reads) {
      const QByteArrayView v = TrimmedBytes(r.line ? (lin ? lin->FieldBytes(r.column) : QByteArrayView())
                                                   : hdr.FieldBytes(r.column));
      (r.line ? linCells_ : hdrCells_)[r.column - 1] = ansi::Decode(v.data(), int(v.size()));
    }
    const exportentry::RowContext row{nullptr, nullptr, 0, 0, &hdrCells_, &linCells_};
    m->text = ansi::Encode(FieldText(e.entry->Evaluate(row), delimiter_, e.entry->IsLiteral()));
    m->key = key_;
    m->used = true;
  }
  line->append(m->text);
}

void LineBuilder::Build(const DBFEdit& hdr, const DBFEdit* lin, QByteArray* line) {
  line->resize(0);
  bool first = true;
  for (Entry& e : entries_) {
    if (!first) line->append(separator_);
    first = false;
    if (!e.plain) {
      Computed(e, hdr, lin, line);
    } else if (!e.line) {
      Plain(TrimmedBytes(hdr.FieldBytes(e.plain)), line);
    } else {
      Plain(TrimmedBytes(lin ? lin->FieldBytes(e.plain) : QByteArrayView()), line);
    }
  }
}

}  // namespace exportrun
