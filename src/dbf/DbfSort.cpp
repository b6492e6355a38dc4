#include "DbfSort.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#include "dbf/Arena.h"

namespace dbf {

namespace {

// The ranks every key begins with: they decide nothing.
qsizetype CommonRanks(const unsigned char* keys, qint64 n, qsizetype stride) {
  qsizetype common = stride;
  for (qint64 r = 1; r < n && common > 0; ++r) {
    const unsigned char* a = keys;
    const unsigned char* b = keys + r * stride;
    qsizetype i = 0;
    while (i < common && a[i] == b[i]) ++i;
    common = i;
  }
  return common;
}

// Each record's eight ranks after the common ones as one number (its
// complement for a descending sort), and how often each byte of them
// stands at each place: counts[b * 256 + v] for byte b of value v.
std::vector<qint64> Prefixes(const unsigned char* keys, qint64 n, qsizetype stride, qsizetype common, bool descending,
                             quint64* prefixes) {
  // A prefix reaching past the key's end reads zero bytes there.
  const qsizetype inPrefix = std::min<qsizetype>(8, stride - common);
  const quint64 flip = descending ? ~quint64(0) : 0;
  std::vector<qint64> counts(8 * 256, 0);
  for (qint64 r = 0; r < n; ++r) {
    const unsigned char* from = keys + r * stride + common;
    quint64 p;
    if (inPrefix == 8) {
      p = qFromBigEndian<quint64>(from);
    } else {
      unsigned char word[8] = {};
      std::memcpy(word, from, size_t(inPrefix));
      p = qFromBigEndian<quint64>(word);
    }
    p ^= flip;
    prefixes[r] = p;
    for (int b = 0; b < 8; ++b) ++counts[size_t(b * 256 + ((p >> (8 * b)) & 0xFF))];
  }
  return counts;
}

// One stable pass on byte b of the prefixes: records (nullptr: 0..n-1) and
// their prefixes go to to and toPrefixes in the order of that byte.
void PassOnByte(qint64 n, int b, qint64* count, const quint64* prefixes, const quint32* records, quint64* toPrefixes,
                quint32* to) {
  qint64 at = 0;
  for (int v = 0; v < 256; ++v) {
    const qint64 c = count[v];
    count[v] = at;
    at += c;
  }
  if (!records) {
    for (qint64 i = 0; i < n; ++i) {
      const qint64 j = count[(prefixes[i] >> (8 * b)) & 0xFF]++;
      toPrefixes[j] = prefixes[i];
      to[j] = quint32(i);
    }
  } else {
    for (qint64 i = 0; i < n; ++i) {
      const qint64 j = count[(prefixes[i] >> (8 * b)) & 0xFF]++;
      toPrefixes[j] = prefixes[i];
      to[j] = records[i];
    }
  }
}

// Records of one prefix, in runs of order: the rest of the key, then its
// length, decide. Their ranks agree up to the prefix's end, so the
// comparison may start at the whole word that holds it and read whole
// words within the key.
void SortTies(qint64 n, const unsigned char* keys, const unsigned char* sizes, qsizetype stride, qsizetype common,
              bool descending, const quint64* prefixes, quint32* order) {
  const qsizetype restAt = (common + 8) / 8 * 8;
  auto rest = [&](quint32 a, quint32 b) {
    const unsigned char* x = keys + qint64(a) * stride;
    const unsigned char* y = keys + qint64(b) * stride;
    for (qsizetype at = restAt; at < stride; at += 8) {
      const quint64 u = qFromBigEndian<quint64>(x + at), v = qFromBigEndian<quint64>(y + at);
      if (u != v) return u < v ? -1 : 1;
    }
    return int(sizes[a]) - int(sizes[b]);
  };
  for (qint64 i = 0; i < n;) {
    qint64 j = i + 1;
    while (j < n && prefixes[j] == prefixes[i]) ++j;
    if (j - i > 1)
      std::stable_sort(order + i, order + j, [&](quint32 a, quint32 b) {
        const int c = rest(a, b);
        return descending ? c > 0 : c < 0;
      });
    i = j;
  }
}

}  // namespace

bool SortRecords(qint64 n, qsizetype width, const KeyRanks& rank, bool descending, quint32* order) {
  if (n <= 0) return true;
  // Keys are padded with zero bytes to whole words and ranked once into one
  // block, so that the sort reads them close together. Fresh pages read as
  // zero, so the padding needs no writing. Each byte of fresh memory costs
  // a page made, so the sort takes no more of it than it needs.
  const qsizetype words = std::max<qsizetype>(1, (width + 7) / 8);
  const qsizetype stride = words * 8;
  Arena memory(size_t(n) * (size_t(stride) + 1 + sizeof(quint64)) + 64, Arena::Pages::AsFilled);
  auto* keys = memory.Take<unsigned char>(size_t(n) * size_t(stride));
  auto* sizes = memory.Take<unsigned char>(size_t(n));
  // A record's first eight key ranks as one number, so that most records
  // are placed by it alone; the rest of the key only on a tie there.
  auto* prefixes = memory.Take<quint64>(size_t(n));
  if (!keys || !sizes || !prefixes) return false;
  for (qint64 r = 0; r < n; ++r) {
    const qsizetype m = rank(r, keys + r * stride);
    sizes[r] = static_cast<unsigned char>(std::min<qsizetype>(m, 255));
  }
  // The comparison starts after the common ranks, so that the first word
  // of a key (codes that all begin "CUST") mostly tells two keys apart.
  const qsizetype common = CommonRanks(keys, n, stride);
  std::vector<qint64> counts = Prefixes(keys, n, stride, common, descending, prefixes);
  // The prefixes are put in order a byte at a time from the last, each
  // pass stable, so that records of equal prefixes keep their order. A
  // byte all prefixes share needs no pass.
  std::vector<int> passes;
  for (int b = 0; b < 8; ++b)
    if (counts[size_t(b * 256 + ((prefixes[0] >> (8 * b)) & 0xFF))] != n) passes.push_back(b);
  // A key the prefix holds whole is not read again: its block takes the
  // prefixes the passes move. The record numbers move between order and a
  // spare array, starting where the last pass ends in order.
  const bool keysRead = common + 8 < stride;
  const size_t spareBytes = (keysRead ? size_t(n) * sizeof(quint64) : 0) +
                            (passes.size() > 1 ? size_t(n) * sizeof(quint32) : 0);
  Arena spare(spareBytes + 64, Arena::Pages::AsFilled);
  auto* sparePrefixes = keysRead ? spare.Take<quint64>(size_t(n)) : reinterpret_cast<quint64*>(keys);
  auto* spareRecords = passes.size() > 1 ? spare.Take<quint32>(size_t(n)) : order;
  if (!sparePrefixes || !spareRecords) return false;
  const quint32* records = nullptr;
  for (size_t k = 0; k < passes.size(); ++k) {
    quint32* to = (passes.size() - 1 - k) % 2 == 0 ? order : spareRecords;
    PassOnByte(n, passes[k], counts.data() + passes[k] * 256, prefixes, records, sparePrefixes, to);
    records = to;
    std::swap(prefixes, sparePrefixes);
  }
  if (!records)
    for (qint64 r = 0; r < n; ++r) order[r] = quint32(r);
  SortTies(n, keys, sizes, stride, common, descending, prefixes, order);
  return true;
}

}  // namespace dbf
