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

// Items in the order of their prefixes (of the prefixes' complements when
// descending), items of equal prefix in the order they came: a radix sort,
// a byte a pass, that leaves out the bytes every prefix shares.
void SortByPrefix(Item* items, Item* spare, qint64 n, bool descending) {
  const quint64 flip = descending ? ~quint64(0) : 0;
  qint64 counts[8][256] = {};
  for (qint64 r = 0; r < n; ++r) {
    const quint64 p = items[r].prefix ^ flip;
    for (int b = 0; b < 8; ++b) ++counts[b][(p >> (8 * b)) & 0xFF];
  }
  Item* from = items;
  Item* to = spare;
  const quint64 first = items[0].prefix ^ flip;
  for (int b = 0; b < 8; ++b) {
    qint64* count = counts[b];
    if (count[(first >> (8 * b)) & 0xFF] == n) continue;
    qint64 at = 0;
    for (int v = 0; v < 256; ++v) {
      const qint64 c = count[v];
      count[v] = at;
      at += c;
    }
    for (qint64 r = 0; r < n; ++r) {
      const Item& item = from[r];
      to[count[((item.prefix ^ flip) >> (8 * b)) & 0xFF]++] = item;
    }
    std::swap(from, to);
  }
  if (from != items) std::copy(from, from + n, items);
}

}  // namespace

bool SortRecords(qint64 n, qsizetype width, const KeyRanks& rank, bool descending, quint32* order) {
  if (n <= 0) return true;
  // Keys are padded with zero bytes to whole words, and a word more, and
  // ranked once into one block, so that the sort reads them close together.
  const qsizetype words = std::max<qsizetype>(1, (width + 7) / 8);
  const qsizetype stride = words * 8 + 8;
  Arena memory(size_t(n) * (size_t(stride) + 1 + 2 * sizeof(Item)) + 64, Arena::Pages::AsFilled);
  auto* keys = memory.Take<unsigned char>(size_t(n) * size_t(stride));
  auto* sizes = memory.Take<unsigned char>(size_t(n));
  auto* items = memory.Take<Item>(size_t(n));
  auto* spare = memory.Take<Item>(size_t(n));
  if (!keys || !sizes || !items || !spare) return false;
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
  // The prefixes order most records; records of one prefix are then put
  // in order by the rest of their keys.
  SortByPrefix(items, spare, n, descending);
  for (qint64 from = 0; from < n;) {
    qint64 to = from + 1;
    while (to < n && items[to].prefix == items[from].prefix) ++to;
    if (to - from > 1)
      std::stable_sort(items + from, items + to, [&](const Item& a, const Item& b) {
        const int c = compare(a, b);
        return descending ? c > 0 : c < 0;
      });
    from = to;
  }
  for (qint64 r = 0; r < n; ++r) order[r] = items[r].record;
  return true;
}

}  // namespace dbf
