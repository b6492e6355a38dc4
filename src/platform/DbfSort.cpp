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
  // Keys are padded with zero bytes to whole words, and a word more, and
  // ranked once into one block, so that the sort reads them close together.
  const qsizetype words = std::max<qsizetype>(1, (width + 7) / 8);
  const qsizetype stride = words * 8 + 8;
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
  }
  // The ranks every key begins with decide nothing: the comparison starts
  // after them, so that the first word of a key (codes that all begin
  // "CUST") mostly tells two keys apart.
  qsizetype common = words * 8;
  for (qint64 r = 1; r < n && common > 0; ++r) {
    const unsigned char* a = keys;
    const unsigned char* b = keys + r * stride;
    qsizetype i = 0;
    while (i < common && a[i] == b[i]) ++i;
    common = i;
  }
  for (qint64 r = 0; r < n; ++r) items[r] = {qFromBigEndian<quint64>(keys + r * stride + common), quint32(r)};
  auto compare = [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    const unsigned char* x = keys + qint64(a.record) * stride;
    const unsigned char* y = keys + qint64(b.record) * stride;
    for (qsizetype at = common + 8; at < words * 8; at += 8) {
      const quint64 u = qFromBigEndian<quint64>(x + at), v = qFromBigEndian<quint64>(y + at);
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
