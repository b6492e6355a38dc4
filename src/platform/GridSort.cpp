#include "GridSort.h"

#include <algorithm>
#include <vector>

#include "VB.h"

namespace gridsort {

namespace {
// One cell made comparable: empty first, then numbers, dates (as
// milliseconds) or folded text.
struct Value {
  bool empty = true;
  double number = 0;
  QString text;
};

// A row under sorting and the first eight UTF-16 units of its first text
// key, packed high unit first and padded with zeros. Prefixes that differ
// order as the texts do (an empty text, or one that ends sooner, has the
// zeros); equal prefixes leave it to the texts.
struct Entry {
  quint64 high = 0, low = 0;
  int row = 0;
};

void Prefix(const QString& text, Entry* e) {
  const qsizetype n = std::min<qsizetype>(text.size(), 8);
  for (qsizetype i = 0; i < n; ++i) {
    const quint64 unit = text.at(i).unicode();
    if (i < 4) e->high |= unit << (16 * (3 - i));
    else e->low |= unit << (16 * (7 - i));
  }
}

int Compare(const Value& a, const Value& b, int type) {
  if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
  if (type == SortString) return QString::compare(a.text, b.text, Qt::CaseSensitive);
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}
}  // namespace

bool Order(int rowCount, const QList<SortKey>& keys, const std::function<QString(int, int)>& cell,
           QVector<int>* order) {
  QList<SortKey> active;
  for (const SortKey& k : keys)
    if (k.order == OrderAscending || k.order == OrderDescending) active << k;
  QVector<QVector<Value>> values(active.size(), QVector<Value>(rowCount));
  for (int k = 0; k < active.size(); ++k) {
    const SortKey& key = active[k];
    for (int r = 0; r < rowCount; ++r) {
      QString t = cell(r, key.column);
      Value& v = values[k][r];
      if (key.type == SortNumeric || key.type == SortDate) {
        const QString trimmed = t.trimmed();
        if (trimmed.isEmpty()) continue;
        v.empty = false;
        if (key.type == SortNumeric) {
          if (!vb::IsNumeric(trimmed)) return false;
          v.number = vb::Val(trimmed);
        } else {
          const QDateTime d = vb::CDate(trimmed);
          if (!d.isValid()) return false;
          v.number = static_cast<double>(d.toMSecsSinceEpoch());
        }
      } else {
        v.empty = t.isEmpty();
        v.text = std::move(t).toCaseFolded();  // in place when the text is not shared
      }
    }
  }
  // The first text key's first eight characters travel with each row, so
  // that most comparisons of a large sort need not reach the texts.
  const bool prefixed = !active.isEmpty() && active[0].type == SortString;
  std::vector<Entry> entries(static_cast<size_t>(rowCount));
  for (int i = 0; i < rowCount; ++i) {
    entries[size_t(i)].row = i;
    if (prefixed) Prefix(values[0][i].text, &entries[size_t(i)]);
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    for (int k = 0; k < active.size(); ++k) {
      int c;
      if (k == 0 && prefixed && (x.high != y.high || x.low != y.low))
        c = x.high != y.high ? (x.high < y.high ? -1 : 1) : (x.low < y.low ? -1 : 1);
      else
        c = Compare(values[k][x.row], values[k][y.row], active[k].type);
      if (active[k].order == OrderDescending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  QVector<int> perm(rowCount);
  for (int i = 0; i < rowCount; ++i) perm[i] = entries[size_t(i)].row;
  *order = std::move(perm);
  return true;
}

}  // namespace gridsort
