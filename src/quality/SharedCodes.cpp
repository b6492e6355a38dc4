#include "quality/SharedCodes.h"

#include <new>
#include <utility>

#include "tableprep/TextOrder.h"

namespace quality {
namespace {

// CompareText of two trimmed values is 0.
bool Equal(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  const tableprep::ByteRules& rules = tableprep::ByteRulesOf();
  for (qsizetype i = 0; i < a.size(); ++i)
    if (rules.rank[static_cast<unsigned char>(a[i])] != rules.rank[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

}  // namespace

quint32 CodeHash(QByteArrayView code) {
  // A hash of the ranks, so that codes equal but for case hash alike.
  const tableprep::ByteRules& rules = tableprep::ByteRulesOf();
  quint64 h = 14695981039346656037ull;
  for (char b : code) h = (h ^ rules.rank[static_cast<unsigned char>(b)]) * 1099511628211ull;
  return quint32((h ^ (h >> 29)) >> 32);
}

bool SharedCodes::Reserve(qint64 n) {
  try {
    items_.reserve(size_t(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool SharedCodes::Mark(const tableprep::FieldColumn& codes, unsigned char mark, unsigned char* flags) {
  // The hashes are sorted (three passes of a radix sort, each reading and
  // writing in order) so that equal codes meet.
  std::vector<Item> spare;
  try {
    spare.resize(items_.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  constexpr int kBits[3] = {11, 11, 10}, kShift[3] = {0, 11, 22};
  std::vector<size_t> counts(3 * 2048, 0);
  for (const Item& it : items_)
    for (int p = 0; p < 3; ++p) ++counts[size_t(p * 2048) + ((it.hash >> kShift[p]) & ((1u << kBits[p]) - 1))];
  for (int p = 0; p < 3; ++p) {
    size_t* at = counts.data() + p * 2048;
    size_t sum = 0;
    for (int d = 0; d < (1 << kBits[p]); ++d) sum += std::exchange(at[d], sum);
    for (const Item& it : items_) spare[at[(it.hash >> kShift[p]) & ((1u << kBits[p]) - 1)]++] = it;
    items_.swap(spare);
  }
  // Within a run of one hash, each record not yet placed is compared with
  // the others left; those of its code are placed with it.
  const size_t m = items_.size();
  for (size_t i = 0; i < m;) {
    size_t end = i + 1;
    while (end < m && items_[end].hash == items_[i].hash) ++end;
    for (size_t a = i; a + 1 < end; ++a) {
      const quint32 ra = items_[a].record;
      if (ra == quint32(-1)) continue;
      const QByteArrayView ca = codes.Trimmed(ra);
      for (size_t b = a + 1; b < end; ++b) {
        const quint32 rb = items_[b].record;
        if (rb == quint32(-1) || !Equal(ca, codes.Trimmed(rb))) continue;
        flags[ra] |= mark;
        flags[rb] |= mark;
        items_[b].record = quint32(-1);
      }
    }
    i = end;
  }
  return true;
}

}  // namespace quality
