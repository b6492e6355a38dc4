#include "GridSort.h"

#include <algorithm>
#include <array>
#include <utility>

#include "VB.h"

namespace gridsort {

namespace {

// The cells of one key made comparable, held in the order they were read
// (a large grid's data order), so that reading fills every array front to
// back. Texts are folded and laid end to end in one buffer, so a large
// sort holds no string a row; numbers and dates (as milliseconds) hold a
// value a row. An empty cell sorts first.
struct KeyCells {
  int type = SortString;
  std::vector<char16_t> chars;
  std::vector<qsizetype> start;  // the i-th text read spans start[i] .. start[i + 1]
  std::vector<double> number;
  std::vector<char> empty;

  QStringView Text(size_t i) const { return QStringView(chars.data() + start[i], start[i + 1] - start[i]); }
  int Compare(int a, int b) const {
    if (type == SortString) return Text(size_t(a)).compare(Text(size_t(b)), Qt::CaseSensitive);
    const bool ea = empty[size_t(a)], eb = empty[size_t(b)];
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    const double x = number[size_t(a)], y = number[size_t(b)];
    return x < y ? -1 : (x > y ? 1 : 0);
  }
};

// Appends the folded text; plain ASCII folds to its lower case without a
// new string.
void AppendFolded(QStringView text, std::vector<char16_t>* chars) {
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (ascii) {
    for (qsizetype i = 0; i < n; ++i) chars->push_back(p[i] >= u'A' && p[i] <= u'Z' ? char16_t(p[i] + 32) : p[i]);
    return;
  }
  const QString folded = text.toString().toCaseFolded();
  const char16_t* f = reinterpret_cast<const char16_t*>(folded.constData());
  chars->insert(chars->end(), f, f + folded.size());
}

void AppendFolded(QLatin1StringView text, std::vector<char16_t>* chars) {
  const char* p = text.data();
  const qsizetype n = text.size();
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
  if (!ascii) {
    AppendFolded(QStringView(QString(text)), chars);
    return;
  }
  const size_t at = chars->size();
  chars->resize(at + size_t(n));
  char16_t* out = chars->data() + at;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = char16_t(static_cast<unsigned char>(p[i]));
    out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  }
}

// A row under sorting (row), where its cells were read (at), and the first
// characters of its first text key packed high character first and padded
// with zeros. Prefixes that differ order as the texts do (an empty text, or
// one that ends sooner, has the zeros); equal prefixes leave it to the
// texts. Eight characters below 256 take a byte each (16 bytes an entry);
// any other takes its full unit (eight units, 24 bytes).
struct NarrowEntry {
  static constexpr int kBytes = 8;
  quint64 prefix = 0;
  int row = 0, at = 0;

  void Complement() { prefix = ~prefix; }
  unsigned Byte(int b) const { return unsigned(prefix >> (8 * b)) & 0xFF; }
  bool SamePrefix(const NarrowEntry& o) const { return prefix == o.prefix; }
  bool Before(const NarrowEntry& o) const { return prefix < o.prefix; }
};

struct WideEntry {
  static constexpr int kBytes = 16;
  quint64 high = 0, low = 0;
  int row = 0, at = 0;

  void Fill(QStringView text) {
    const qsizetype n = std::min<qsizetype>(text.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
      const quint64 unit = text.at(i).unicode();
      if (i < 4) high |= unit << (16 * (3 - i));
      else low |= unit << (16 * (7 - i));
    }
  }
  void Complement() {
    high = ~high;
    low = ~low;
  }
  unsigned Byte(int b) const { return unsigned(b < 8 ? low >> (8 * b) : high >> (8 * (b - 8))) & 0xFF; }
  bool SamePrefix(const WideEntry& o) const { return high == o.high && low == o.low; }
  bool Before(const WideEntry& o) const { return high != o.high ? high < o.high : low < o.low; }
};

template <typename E>
using ByteCounts = std::array<std::array<size_t, 256>, E::kBytes>;

// The narrow entries of the first text key, made as its cells are read
// (while each text is still in the cache), with how often each value of
// each byte occurs; given up at the first prefix that needs a wide entry.
struct NarrowPrefixes {
  bool descending = false;
  bool narrow = true;
  std::vector<NarrowEntry> entries;
  ByteCounts<NarrowEntry> counts{};

  void Add(QStringView text, int row, int at) {
    if (!narrow) return;
    NarrowEntry e;
    char16_t any = 0;
    for (qsizetype i = 0, n = std::min<qsizetype>(text.size(), 8); i < n; ++i) {
      const char16_t unit = text.at(i).unicode();
      any |= unit;
      e.prefix |= quint64(unit & 0xFF) << (8 * (7 - i));
    }
    if (any >= 0x100) {
      narrow = false;
      std::vector<NarrowEntry>().swap(entries);
      return;
    }
    if (descending) e.Complement();
    e.row = row;
    e.at = at;
    entries.push_back(e);
    for (int b = 0; b < NarrowEntry::kBytes; ++b) ++counts[size_t(b)][e.Byte(b)];
  }
};

// From byte down, the first byte whose values part the n entries, with the
// count of each value in count (given: that count for byte, already made;
// taken once). A byte the same in every entry parts nothing and is passed
// over. False, with byte -1, when no byte parts them.
template <typename E>
bool PartingByte(const E* a, size_t n, int& byte, const std::array<size_t, 256>*& given,
                 std::array<size_t, 256>& count) {
  for (; byte >= 0; --byte) {
    if (given) {
      count = *given;
      given = nullptr;
    } else {
      count.fill(0);
      for (size_t i = 0; i < n; ++i) ++count[a[i].Byte(byte)];
    }
    if (std::find(count.begin(), count.end(), n) == count.end()) return true;
  }
  return false;
}

// Orders the n entries at a by their prefixes from byte `byte` down, a byte
// at a time from the highest: each byte parts the entries into its values
// in order (into b), and each part goes on to the next byte, the two
// buffers changing places. Once the parts are small they are worked on
// within the cache, which a pass over every entry for every byte is not at
// a million rows. The result ends in b when toB, else in a; entries with
// the same prefix end next to each other, in no particular order. given:
// the counts of byte's values, when known.
template <typename E>
void RadixByPrefix(E* a, E* b, size_t n, int byte, bool toB, const std::array<size_t, 256>* given) {
  constexpr size_t kSmall = 64;
  std::array<size_t, 256> count;
  if (n > kSmall && PartingByte(a, n, byte, given, count)) {
    std::array<size_t, 256> at;
    at[0] = 0;
    for (size_t v = 1; v < 256; ++v) at[v] = at[v - 1] + count[v - 1];
    std::array<size_t, 256> next = at;
    for (size_t i = 0; i < n; ++i) b[next[a[i].Byte(byte)]++] = a[i];
    for (size_t v = 0; v < 256; ++v)
      if (count[v] > 0) RadixByPrefix(b + at[v], a + at[v], count[v], byte - 1, !toB, nullptr);
    return;
  }
  if (byte >= 0 && n > 1) std::sort(a, a + n, [](const E& x, const E& y) { return x.Before(y); });
  if (toB) std::copy(a, a + n, b);
}

// The same for a large number of entries, parted in place (each entry
// swapped into its part) until the parts are small enough for spare, which
// holds kInPlace entries: a large sort then needs no second copy of its
// entries, whose fresh pages cost more than the sort.
constexpr size_t kInPlace = size_t(1) << 16;

template <typename E>
void RadixInPlace(E* a, E* spare, size_t n, int byte, const std::array<size_t, 256>* given) {
  std::array<size_t, 256> count;
  if (n > kInPlace && PartingByte(a, n, byte, given, count)) {
    std::array<size_t, 256> at, next;
    at[0] = 0;
    for (size_t v = 1; v < 256; ++v) at[v] = at[v - 1] + count[v - 1];
    next = at;
    for (size_t v = 0; v < 256; ++v) {
      const size_t end = at[v] + count[v];
      while (next[v] < end) {
        E e = a[next[v]];
        for (unsigned d = e.Byte(byte); d != v; d = e.Byte(byte)) std::swap(e, a[next[d]++]);
        a[next[v]++] = e;
      }
    }
    for (size_t v = 0; v < 256; ++v)
      if (count[v] > 1) RadixInPlace(a + at[v], spare, count[v], byte - 1, nullptr);
    return;
  }
  RadixByPrefix(a, spare, n, byte, false, given);
}

// The first text key's first characters order the rows at once (their
// complement when descending); only rows whose prefixes are the same are
// compared further.
template <typename E, typename Less>
void OrderByPrefix(std::vector<E>* entries, const ByteCounts<E>& counts, const Less& less, QVector<int>* perm) {
  const size_t n = entries->size();
  // Bytes the same in every entry are passed over without a pass.
  int byte = E::kBytes - 1;
  while (byte >= 0 && std::find(counts[size_t(byte)].begin(), counts[size_t(byte)].end(), n) != counts[size_t(byte)].end())
    --byte;
  if (byte >= 0) {
    std::vector<E> spare(std::min(n, kInPlace));
    RadixInPlace(entries->data(), spare.data(), n, byte, &counts[size_t(byte)]);
  }
  perm->resize(qsizetype(n));
  E* e = entries->data();
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && e[j].SamePrefix(e[i])) ++j;
    if (j - i > 1) std::sort(e + i, e + j, less);
    for (; i < j; ++i) (*perm)[qsizetype(i)] = e[i].row;
  }
}

// The wide entries of the first text key, from its cells as read.
std::vector<WideEntry> WideEntries(const KeyCells& text, bool descending, const std::vector<int>* readOrder,
                                   ByteCounts<WideEntry>* counts) {
  const size_t n = text.start.size() - 1;
  std::vector<WideEntry> entries(n);
  for (auto& c : *counts) c.fill(0);
  for (size_t i = 0; i < n; ++i) {
    WideEntry& e = entries[i];
    e.Fill(text.Text(i));
    if (descending) e.Complement();
    e.at = int(i);
    e.row = readOrder ? (*readOrder)[i] : int(i);
    for (int b = 0; b < WideEntry::kBytes; ++b) ++(*counts)[size_t(b)][e.Byte(b)];
  }
  return entries;
}

struct Plain {
  int row = 0, at = 0;
};

// Takes one key's cells as the reader hands them: texts folded into the
// key's buffer (with their prefixes when asked), other types as values.
// A cell that does not read as the key's type fails the key; the cells
// after it are passed over.
class KeySink : public TextSink {
 public:
  KeySink(int rowCount, const SortKey& key, const std::vector<int>* readOrder, KeyCells* out, NarrowPrefixes* prefixes)
      : rowCount_(rowCount), key_(key), readOrder_(readOrder), out_(out), prefixes_(prefixes) {
    out->type = key.type;
    text_ = key.type == SortString;
    value_ = key.type == SortNumeric || key.type == SortDate;
    if (text_) {
      out->start.reserve(size_t(rowCount) + 1);
      out->start.push_back(0);
      out->chars.reserve(size_t(rowCount) * 8);
      if (prefixes) prefixes->entries.reserve(size_t(rowCount));
    } else {
      out->number.assign(size_t(rowCount), 0);
      out->empty.assign(size_t(rowCount), 1);
    }
  }

  void Add(QStringView text) override {
    if (Full()) return;
    if (text_) Folded(text);
    else Value(text.toString());
  }
  void AddLatin1(QLatin1StringView text) override {
    if (Full()) return;
    if (text_) Folded(text);
    else Value(QString(text));
  }
  // Rows the reader left out read as empty cells.
  bool Finish() {
    while (!failed_ && read_ < rowCount_) Add(QStringView());
    return !failed_;
  }

 private:
  bool Full() const { return failed_ || read_ >= rowCount_; }

  template <typename View>
  void Folded(View text) {
    const int i = read_++;
    const qsizetype from = out_->start.back();
    AppendFolded(text, &out_->chars);
    out_->start.push_back(qsizetype(out_->chars.size()));
    if (prefixes_)
      prefixes_->Add(QStringView(out_->chars.data() + from, out_->start.back() - from),
                     readOrder_ ? (*readOrder_)[size_t(i)] : i, i);
  }

  void Value(const QString& t) {
    const size_t i = size_t(read_++);
    if (!value_) {
      // Any other type tells only empty cells from the rest.
      out_->empty[i] = t.isEmpty() ? 1 : 0;
      return;
    }
    const QString trimmed = t.trimmed();
    if (trimmed.isEmpty()) return;
    out_->empty[i] = 0;
    if (key_.type == SortNumeric) {
      if (!vb::IsNumeric(trimmed)) failed_ = true;
      else out_->number[i] = vb::Val(trimmed);
    } else {
      const QDateTime d = vb::CDate(trimmed);
      if (!d.isValid()) failed_ = true;
      else out_->number[i] = static_cast<double>(d.toMSecsSinceEpoch());
    }
  }

  const int rowCount_;
  const SortKey key_;
  const std::vector<int>* readOrder_;
  KeyCells* out_;
  NarrowPrefixes* prefixes_;
  bool text_ = false, value_ = false, failed_ = false;
  int read_ = 0;
};

}  // namespace

struct SortRoom::Arrays {
  std::vector<char16_t> chars;
  std::vector<qsizetype> start;
  std::vector<NarrowEntry> entries;
};

SortRoom::SortRoom() = default;
SortRoom::~SortRoom() = default;
void SortRoom::Release() { arrays_.reset(); }

bool Order(int rowCount, const QList<SortKey>& keys, const std::function<QString(int, int)>& cell,
           QVector<int>* order, const std::vector<int>* readOrder) {
  const int n = std::max(0, rowCount);
  return OrderByColumns(n, keys, [&](int column, TextSink& sink) {
    for (int i = 0; i < n; ++i) sink.Add(cell(readOrder ? (*readOrder)[size_t(i)] : i, column));
  }, order, readOrder);
}

bool OrderByColumns(int rowCount, const QList<SortKey>& keys, const ColumnReader& read, QVector<int>* order,
                    const std::vector<int>* readOrder, SortRoom* room) {
  QList<SortKey> active;
  for (const SortKey& k : keys)
    if (k.order == OrderAscending || k.order == OrderDescending) active << k;
  rowCount = std::max(0, rowCount);
  const bool prefixed = !active.isEmpty() && active[0].type == SortString;
  NarrowPrefixes narrow;
  narrow.descending = prefixed && active[0].order == OrderDescending;
  std::vector<KeyCells> values(size_t(active.size()));
  // The first text key's arrays are the room's while the sort runs, and go
  // back to it emptied (their memory kept) however the sort ends.
  struct Lend {
    SortRoom::Arrays* kept;
    KeyCells* cells;
    NarrowPrefixes* narrow;
    ~Lend() {
      if (!kept) return;
      kept->chars = std::move(cells->chars);
      kept->start = std::move(cells->start);
      kept->entries = std::move(narrow->entries);
      kept->chars.clear();
      kept->start.clear();
      kept->entries.clear();
    }
  } lend{nullptr, nullptr, &narrow};
  if (room && prefixed) {
    if (!room->arrays_) room->arrays_ = std::make_unique<SortRoom::Arrays>();
    lend.kept = room->arrays_.get();
    lend.cells = &values[0];
    values[0].chars = std::move(lend.kept->chars);
    values[0].start = std::move(lend.kept->start);
    narrow.entries = std::move(lend.kept->entries);
  }
  for (qsizetype k = 0; k < active.size(); ++k) {
    KeySink sink(rowCount, active[k], readOrder, &values[size_t(k)], k == 0 && prefixed ? &narrow : nullptr);
    read(active[k].column, sink);
    if (!sink.Finish()) return false;
  }

  // Cells compare by where they were read; rows equal under every key keep
  // their order, so the sorts need not be stable.
  const auto less = [&](const auto& x, const auto& y) {
    for (qsizetype k = 0; k < active.size(); ++k) {
      int c = values[size_t(k)].Compare(x.at, y.at);
      if (active[k].order == OrderDescending) c = -c;
      if (c != 0) return c < 0;
    }
    return x.row < y.row;
  };
  QVector<int> perm;
  if (prefixed && narrow.narrow) {
    OrderByPrefix(&narrow.entries, narrow.counts, less, &perm);
  } else if (prefixed) {
    ByteCounts<WideEntry> counts;
    std::vector<WideEntry> wide = WideEntries(values[0], narrow.descending, readOrder, &counts);
    OrderByPrefix(&wide, counts, less, &perm);
  } else {
    perm.resize(rowCount);
    if (active.isEmpty()) {
      for (int i = 0; i < rowCount; ++i) perm[i] = i;
    } else {
      std::vector<Plain> rows(static_cast<size_t>(rowCount));
      for (int i = 0; i < rowCount; ++i) rows[size_t(i)] = {readOrder ? (*readOrder)[size_t(i)] : i, i};
      std::sort(rows.begin(), rows.end(), less);
      for (int i = 0; i < rowCount; ++i) perm[i] = rows[size_t(i)].row;
    }
  }
  *order = std::move(perm);
  return true;
}

}  // namespace gridsort
