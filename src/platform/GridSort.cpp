#include "GridSort.h"

#include <algorithm>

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
      const QString t = cell(r, key.column);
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
        v.text = t.toCaseFolded();
      }
    }
  }
  QVector<int> perm(rowCount);
  for (int i = 0; i < rowCount; ++i) perm[i] = i;
  std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
    for (int k = 0; k < active.size(); ++k) {
      int c = Compare(values[k][a], values[k][b], active[k].type);
      if (active[k].order == OrderDescending) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
  *order = std::move(perm);
  return true;
}

}  // namespace gridsort
