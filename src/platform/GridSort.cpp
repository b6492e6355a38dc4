#include "GridSort.h"

#include <algorithm>
#include <array>
#include <utility>

#include "VB.h"

namespace gridsort {

namespace {
// A row under sorting and the first eight UTF-16 units of its first text
// key, packed high unit first and padded with zeros. Prefixes that differ
// order as the texts do (an empty text, or one that ends sooner, has the
// zeros); equal prefixes leave it to the texts.
struct Entry {
  quint64 high = 0, low = 0;
  int row = 0;
};

void Prefix(QStringView text, Entry* e) {
  const qsizetype n = std::min<qsizetype>(text.size(), 8);
  for (qsizetype i = 0; i < n; ++i) {
    const quint64 unit = text.at(i).unicode();
    if (i < 4) e->high |= unit << (16 * (3 - i));
    else e->low |= unit << (16 * (7 - i));
  }
}

// The cells of one key made comparable. Texts are folded and laid end to
// end in one buffer, so a large sort holds no string a row; numbers and
// dates (as milliseconds) hold a value a row. An empty cell sorts first.
struct KeyCells {
  int type = SortString;
  std::vector<char16_t> chars;
  std::vector<qsizetype> start;
  std::vector<int> length;
  std::vector<double> number;
  std::vector<char> empty;

  QStringView Text(int row) const {
    return QStringView(chars.data() + start[size_t(row)], length[size_t(row)]);
  }
  int Compare(int a, int b) const {
    if (type == SortString) return QStringView(Text(a)).compare(Text(b), Qt::CaseSensitive);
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

// False when a cell does not read as the key's type. With entries, each
// row's text prefix goes there as it is read.
bool Read(int rowCount, const SortKey& key, const std::function<QString(int, int)>& cell,
          const std::vector<int>* readOrder, KeyCells* out, std::vector<Entry>* entries) {
  out->type = key.type;
  const bool text = key.type == SortString, value = key.type == SortNumeric || key.type == SortDate;
  if (text) {
    out->start.resize(size_t(rowCount));
    out->length.resize(size_t(rowCount));
    out->chars.reserve(size_t(rowCount) * 8);
  } else {
    out->number.assign(size_t(rowCount), 0);
    out->empty.assign(size_t(rowCount), 1);
  }
  for (int i = 0; i < rowCount; ++i) {
    const int r = readOrder ? (*readOrder)[size_t(i)] : i;
    QString t = cell(r, key.column);
    if (text) {
      const qsizetype at = qsizetype(out->chars.size());
      AppendFolded(std::move(t), &out->chars);
      out->start[size_t(r)] = at;
      out->length[size_t(r)] = int(qsizetype(out->chars.size()) - at);
      if (entries) Prefix(out->Text(r), &(*entries)[size_t(r)]);
      continue;
    }
    if (!value) {
      // Any other type tells only empty cells from the rest.
      out->empty[size_t(r)] = t.isEmpty() ? 1 : 0;
      continue;
    }
    const QString trimmed = t.trimmed();
    if (trimmed.isEmpty()) continue;
    out->empty[size_t(r)] = 0;
    if (key.type == SortNumeric) {
      if (!vb::IsNumeric(trimmed)) return false;
      out->number[size_t(r)] = vb::Val(trimmed);
    } else {
      const QDateTime d = vb::CDate(trimmed);
      if (!d.isValid()) return false;
      out->number[size_t(r)] = static_cast<double>(d.toMSecsSinceEpoch());
    }
  }
  return true;
}

// Orders the entries by their prefixes, a byte at a time from the lowest
// (a byte the same in every entry is passed over); stable, and linear in
// the rows.
void RadixByPrefix(std::vector<Entry>* entries) {
  const size_t n = entries->size();
  const auto byte = [](const Entry& e, int b) {
    return unsigned((b < 8 ? e.low >> (8 * b) : e.high >> (8 * (b - 8))) & 0xFF);
  };
  std::vector<std::array<size_t, 256>> counts(16);
  for (auto& c : counts) c.fill(0);
  for (const Entry& e : *entries)
    for (int b = 0; b < 16; ++b) ++counts[size_t(b)][byte(e, b)];
  std::vector<Entry> next;
  for (int b = 0; b < 16; ++b) {
    std::array<size_t, 256>& c = counts[size_t(b)];
    if (std::find(c.begin(), c.end(), n) != c.end()) continue;
    size_t at = 0;
    for (size_t& k : c) at += std::exchange(k, at);
    next.resize(n);
    for (const Entry& e : *entries) next[c[byte(e, b)]++] = e;
    entries->swap(next);
  }
}
}  // namespace

bool Order(int rowCount, const QList<SortKey>& keys, const std::function<QString(int, int)>& cell,
           QVector<int>* order, const std::vector<int>* readOrder) {
  QList<SortKey> active;
  for (const SortKey& k : keys)
    if (k.order == OrderAscending || k.order == OrderDescending) active << k;
  rowCount = std::max(0, rowCount);
  const bool prefixed = !active.isEmpty() && active[0].type == SortString;
  std::vector<Entry> entries(static_cast<size_t>(rowCount));
  std::vector<KeyCells> values(size_t(active.size()));
  for (qsizetype k = 0; k < active.size(); ++k)
    if (!Read(rowCount, active[k], cell, readOrder, &values[size_t(k)], k == 0 && prefixed ? &entries : nullptr))
      return false;

  const auto compare = [&](int x, int y) {
    for (qsizetype k = 0; k < active.size(); ++k) {
      int c = values[size_t(k)].Compare(x, y);
      if (active[k].order == OrderDescending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  };
  for (int i = 0; i < rowCount; ++i) entries[size_t(i)].row = i;
  if (prefixed) {
    // The first text key's first eight characters order the rows at once
    // (their complement when descending); only rows whose prefixes are the
    // same are compared further, each such run in its own order.
    const bool descending = active[0].order == OrderDescending;
    if (descending)
      for (Entry& e : entries) e = {~e.high, ~e.low, e.row};
    RadixByPrefix(&entries);
    for (size_t i = 0; i < entries.size();) {
      size_t j = i + 1;
      while (j < entries.size() && entries[j].high == entries[i].high && entries[j].low == entries[i].low) ++j;
      if (j - i > 1)
        std::stable_sort(entries.begin() + qsizetype(i), entries.begin() + qsizetype(j),
                         [&](const Entry& x, const Entry& y) { return compare(x.row, y.row); });
      i = j;
    }
  } else if (!active.isEmpty()) {
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) { return compare(x.row, y.row); });
  }
  QVector<int> perm(rowCount);
  for (int i = 0; i < rowCount; ++i) perm[i] = entries[size_t(i)].row;
  *order = std::move(perm);
  return true;
}

}  // namespace gridsort
