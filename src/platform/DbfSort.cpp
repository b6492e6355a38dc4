#include "DbfSort.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Arena.h"

namespace dbf {

bool SortRecords(qint64 n, qsizetype width, const KeyRanks& rank, bool descending, quint32* order) {
  if (n <= 0) return true;
  // Keys are padded with zero bytes to whole words, and a word more, and
  // ranked once into one block, so that the sort reads them close together.
  const qsizetype words = std::max<qsizetype>(1, (width + 7) / 8);
  const qsizetype stride = words * 8 + 8;
  Arena memory(size_t(n) * (size_t(stride) + 1 + 2 * (sizeof(quint64) + sizeof(quint32))) + 64, Arena::Pages::AsFilled);
  auto* keys = memory.Take<unsigned char>(size_t(n) * size_t(stride));
  auto* sizes = memory.Take<unsigned char>(size_t(n));
  // A record's first eight key ranks as one number, so that most records
  // are placed by it alone; the rest of the key only on a tie there.
  auto* prefixes = memory.Take<quint64>(size_t(n));
  auto* sparePrefixes = memory.Take<quint64>(size_t(n));
  auto* records = memory.Take<quint32>(size_t(n));
  auto* spareRecords = memory.Take<quint32>(size_t(n));
  if (!keys || !sizes || !prefixes || !sparePrefixes || !records || !spareRecords) return false;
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
  // The prefixes are put in order a byte at a time from the last, each
  // pass stable, so that records of equal prefixes keep their order; a
  // descending sort orders the prefixes' complements. A byte all prefixes
  // share needs no pass.
  const quint64 flip = descending ? ~quint64(0) : 0;
  std::vector<qint64> counts(8 * 256, 0);
  for (qint64 r = 0; r < n; ++r) {
    const quint64 p = qFromBigEndian<quint64>(keys + r * stride + common) ^ flip;
    prefixes[r] = p;
    records[r] = quint32(r);
    for (int b = 0; b < 8; ++b) ++counts[size_t(b * 256 + ((p >> (8 * b)) & 0xFF))];
  }
  for (int b = 0; b < 8; ++b) {
    qint64* count = counts.data() + b * 256;
    if (count[(prefixes[0] >> (8 * b)) & 0xFF] == n) continue;
    qint64 at = 0;
    for (int v = 0; v < 256; ++v) {
      const qint64 c = count[v];
      count[v] = at;
      at += c;
    }
    for (qint64 i = 0; i < n; ++i) {
      const qint64 to = count[(prefixes[i] >> (8 * b)) & 0xFF]++;
      sparePrefixes[to] = prefixes[i];
      spareRecords[to] = records[i];
    }
    std::swap(prefixes, sparePrefixes);
    std::swap(records, spareRecords);
  }
  // Records of one prefix: the rest of the key, then its length, decide.
  auto rest = [&](quint32 a, quint32 b) {
    const unsigned char* x = keys + qint64(a) * stride;
    const unsigned char* y = keys + qint64(b) * stride;
    for (qsizetype at = common + 8; at < words * 8; at += 8) {
      const quint64 u = qFromBigEndian<quint64>(x + at), v = qFromBigEndian<quint64>(y + at);
      if (u != v) return u < v ? -1 : 1;
    }
    return int(sizes[a]) - int(sizes[b]);
  };
  for (qint64 i = 0; i < n;) {
    qint64 j = i + 1;
    while (j < n && prefixes[j] == prefixes[i]) ++j;
    if (j - i > 1)
      std::stable_sort(records + i, records + j, [&](quint32 a, quint32 b) {
        const int c = rest(a, b);
        return descending ? c > 0 : c < 0;
      });
    i = j;
  }
  std::memcpy(order, records, size_t(n) * sizeof(quint32));
  return true;
}

}  // namespace dbf
