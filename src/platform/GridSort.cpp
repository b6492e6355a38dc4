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
void AppendFolded(QString text, std::vector<char16_t>* chars) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (ascii) {
    for (qsizetype i = 0; i < n; ++i) chars->push_back(p[i] >= u'A' && p[i] <= u'Z' ? char16_t(p[i] + 32) : p[i]);
    return;
  }
  const QString folded = std::move(text).toCaseFolded();
  const char16_t* f = reinterpret_cast<const char16_t*>(folded.constData());
  chars->insert(chars->end(), f, f + folded.size());
}

// False when a cell does not read as the key's type.
bool Read(int rowCount, const SortKey& key, const std::function<QString(int, int)>& cell,
          const std::vector<int>* readOrder, KeyCells* out) {
  out->type = key.type;
  const bool text = key.type == SortString, value = key.type == SortNumeric || key.type == SortDate;
  if (text) {
    out->start.reserve(size_t(rowCount) + 1);
    out->start.push_back(0);
    out->chars.reserve(size_t(rowCount) * 8);
  } else {
    out->number.assign(size_t(rowCount), 0);
    out->empty.assign(size_t(rowCount), 1);
  }
  for (int i = 0; i < rowCount; ++i) {
    QString t = cell(readOrder ? (*readOrder)[size_t(i)] : i, key.column);
    if (text) {
      AppendFolded(std::move(t), &out->chars);
      out->start.push_back(qsizetype(out->chars.size()));
      continue;
    }
    if (!value) {
      // Any other type tells only empty cells from the rest.
      out->empty[size_t(i)] = t.isEmpty() ? 1 : 0;
      continue;
    }
    const QString trimmed = t.trimmed();
    if (trimmed.isEmpty()) continue;
    out->empty[size_t(i)] = 0;
    if (key.type == SortNumeric) {
      if (!vb::IsNumeric(trimmed)) return false;
      out->number[size_t(i)] = vb::Val(trimmed);
    } else {
      const QDateTime d = vb::CDate(trimmed);
      if (!d.isValid()) return false;
      out->number[size_t(i)] = static_cast<double>(d.toMSecsSinceEpoch());
    }
  }
  return true;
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

  void Fill(QStringView text) {
    const qsizetype n = std::min<qsizetype>(text.size(), 8);
    for (qsizetype i = 0; i < n; ++i) prefix |= quint64(text.at(i).unicode()) << (8 * (7 - i));
  }
  void Complement() { prefix = ~prefix; }
  unsigned Byte(int b) const { return unsigned(prefix >> (8 * b)) & 0xFF; }
  bool SamePrefix(const NarrowEntry& o) const { return prefix == o.prefix; }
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
};

// Whether every text's first eight units are below 256.
bool NarrowPrefixes(const KeyCells& text) {
  for (size_t i = 0; i + 1 < text.start.size(); ++i) {
    const QStringView t = text.Text(i);
    char16_t any = 0;
    for (qsizetype k = 0, n = std::min<qsizetype>(t.size(), 8); k < n; ++k) any |= t.at(k).unicode();
    if (any >= 0x100) return false;
  }
  return true;
}

// Orders entries[0, n) by their prefixes, from byte `byte` down, a byte at
// a time from the highest: each byte parts the entries into its values in
// order, and each part goes on to the next byte. Once the parts are small
// they are worked on within the cache, which a pass over every entry for
// every byte is not at a million rows. Entries with the same prefix end
// next to each other, in no particular order.
template <typename E>
void RadixByPrefix(E* entries, E* spare, size_t n, int byte) {
  constexpr size_t kSmall = 32;
  const auto before = [](const E& x, const E& y) {
    for (int b = E::kBytes - 1; b >= 0; --b)
      if (x.Byte(b) != y.Byte(b)) return x.Byte(b) < y.Byte(b);
    return false;
  };
  while (n > 1 && byte >= 0) {
    if (n <= kSmall) {
      std::sort(entries, entries + n, before);
      return;
    }
    std::array<size_t, 256> count{};
    for (size_t i = 0; i < n; ++i) ++count[entries[i].Byte(byte)];
    // A byte the same in every entry parts nothing.
    if (std::find(count.begin(), count.end(), n) != count.end()) {
      --byte;
      continue;
    }
    std::array<size_t, 256> at{};
    for (size_t v = 1; v < 256; ++v) at[v] = at[v - 1] + count[v - 1];
    std::array<size_t, 256> next = at;
    for (size_t i = 0; i < n; ++i) spare[next[entries[i].Byte(byte)]++] = entries[i];
    std::copy(spare, spare + n, entries);
    for (size_t v = 0; v < 256; ++v)
      if (count[v] > 1) RadixByPrefix(entries + at[v], spare + at[v], count[v], byte - 1);
    return;
  }
}

// The first text key's first characters order the rows at once (their
// complement when descending); only rows whose prefixes are the same are
// compared further.
template <typename E, typename Less>
void OrderByPrefix(const KeyCells& text, bool descending, const std::vector<int>* readOrder, const Less& less,
                   QVector<int>* perm) {
  const size_t n = text.start.size() - 1;
  std::vector<E> entries(n);
  for (size_t i = 0; i < n; ++i) {
    E& e = entries[i];
    e.Fill(text.Text(i));
    if (descending) e.Complement();
    e.at = int(i);
    e.row = readOrder ? (*readOrder)[i] : int(i);
  }
  {
    std::vector<E> spare(n);
    RadixByPrefix(entries.data(), spare.data(), n, E::kBytes - 1);
  }
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && entries[j].SamePrefix(entries[i])) ++j;
    if (j - i > 1) std::sort(entries.begin() + qsizetype(i), entries.begin() + qsizetype(j), less);
    i = j;
  }
  perm->resize(qsizetype(n));
  for (size_t i = 0; i < n; ++i) (*perm)[qsizetype(i)] = entries[i].row;
}

struct Plain {
  int row = 0, at = 0;
};

}  // namespace

bool Order(int rowCount, const QList<SortKey>& keys, const std::function<QString(int, int)>& cell,
           QVector<int>* order, const std::vector<int>* readOrder) {
  QList<SortKey> active;
  for (const SortKey& k : keys)
    if (k.order == OrderAscending || k.order == OrderDescending) active << k;
  rowCount = std::max(0, rowCount);
  std::vector<KeyCells> values(size_t(active.size()));
  for (qsizetype k = 0; k < active.size(); ++k)
    if (!Read(rowCount, active[k], cell, readOrder, &values[size_t(k)])) return false;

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
  if (!active.isEmpty() && active[0].type == SortString) {
    const bool descending = active[0].order == OrderDescending;
    if (NarrowPrefixes(values[0])) OrderByPrefix<NarrowEntry>(values[0], descending, readOrder, less, &perm);
    else OrderByPrefix<WideEntry>(values[0], descending, readOrder, less, &perm);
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
