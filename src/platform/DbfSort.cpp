#include "DbfSort.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/Arena.h"

namespace dbf {

namespace {

// A record's first eight key ranks as one number, so that most comparisons
// take one step; the rest of the key only on a tie there.
struct Item {
  quint64 prefix;
  quint32 record;
};

}  // namespace

bool SortRecords(qint64 n, qsizetype width, const KeyRanks& rank, bool descending, quint32* order) {
  if (n <= 0) return true;
  // Keys are padded with zero bytes to whole words and ranked once into one
  // block, so that the sort reads them close together.
  const qsizetype words = std::max<qsizetype>(1, (width + 7) / 8);
  const qsizetype stride = words * 8;
  Arena memory(size_t(n) * (size_t(stride) + 1 + sizeof(Item)) + 64);
  auto* keys = memory.Take<unsigned char>(size_t(n) * size_t(stride));
  auto* sizes = memory.Take<unsigned char>(size_t(n));
  auto* items = memory.Take<Item>(size_t(n));
  if (!keys || !sizes || !items) return false;
  for (qint64 r = 0; r < n; ++r) {
    unsigned char* key = keys + r * stride;
    std::memset(key, 0, size_t(stride));
    const qsizetype m = rank(r, key);
    sizes[r] = static_cast<unsigned char>(std::min<qsizetype>(m, 255));
    items[r] = {qFromBigEndian<quint64>(key), quint32(r)};
  }
  auto compare = [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    const unsigned char* x = keys + qint64(a.record) * stride;
    const unsigned char* y = keys + qint64(b.record) * stride;
    for (qsizetype w = 1; w < words; ++w) {
      const quint64 u = qFromBigEndian<quint64>(x + 8 * w), v = qFromBigEndian<quint64>(y + 8 * w);
      if (u != v) return u < v ? -1 : 1;
    }
    return int(sizes[a.record]) - int(sizes[b.record]);
  };
  std::stable_sort(items, items + n, [&](const Item& a, const Item& b) {
    const int c = compare(a, b);
    return descending ? c > 0 : c < 0;
  });
  for (qint64 r = 0; r < n; ++r) order[r] = items[r].record;
  return true;
}

}  // namespace dbf
