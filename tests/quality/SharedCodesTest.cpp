// The duplicate code test on codes whose hashes collide: such codes must
// be told apart by their bytes, never taken for one code.
#include <gtest/gtest.h>

#include <charconv>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quality/SharedCodes.h"

using quality::SharedCodes;

namespace {

// Two different codes of one hash, found by search.
std::pair<QByteArray, QByteArray> CollidingCodes() {
  // Some 2^16 codes make a pair likely.
  std::unordered_map<quint32, int> seen;
  seen.reserve(1 << 20);
  char text[16] = {'C'};
  for (int i = 0; i < (1 << 24); ++i) {
    const QByteArrayView code(text, std::to_chars(text + 1, text + sizeof text, i).ptr - text);
    const auto [at, added] = seen.emplace(quality::CodeHash(code), i);
    if (!added) return {"C" + QByteArray::number(at->second), code.toByteArray()};
  }
  return {};
}

// Which records the test marks among codes given in table order ("" blank).
std::vector<int> Marked(const QList<QByteArray>& codes) {
  tableprep::FieldColumn column;
  column.width = 15;
  for (const QByteArray& c : codes) column.bytes += c.leftJustified(column.width, ' ');
  SharedCodes shared;
  EXPECT_TRUE(shared.Reserve(codes.size()));
  for (qsizetype r = 0; r < codes.size(); ++r)
    if (!codes[r].isEmpty()) shared.Add(quint32(r), column.Trimmed(r));
  std::vector<unsigned char> flags(size_t(codes.size()), 0x40);
  EXPECT_TRUE(shared.Mark(column, 1, flags.data()));
  std::vector<int> marked;
  for (size_t r = 0; r < flags.size(); ++r) {
    EXPECT_EQ(flags[r] & 0x40, 0x40) << "other marks are kept";
    if (flags[r] & 1) marked.push_back(int(r));
  }
  return marked;
}

}  // namespace

TEST(SharedCodesTest, CodesOfOneHashAreToldApartByTheirBytes) {
  const auto [x, y] = CollidingCodes();
  ASSERT_FALSE(x.isEmpty()) << "no two codes of one hash were found";
  ASSERT_NE(x, y);
  ASSERT_EQ(quality::CodeHash(x), quality::CodeHash(y));
  const QByteArray lowerX = x.toLower();
  struct Case {
    QList<QByteArray> codes;
    std::vector<int> marked;
  } cases[] = {
      {{x, y}, {}},
      {{y, x}, {}},
      {{x, y, y}, {1, 2}},
      {{y, x, y, "", x}, {0, 1, 2, 4}},
      {{x, "", y, lowerX, "K7"}, {0, 3}},  // equal but for case
      {{x, y, "K7", "", "", "K7", y}, {1, 2, 5, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.codes), c.marked) << c.codes.join(',').toStdString();
}
