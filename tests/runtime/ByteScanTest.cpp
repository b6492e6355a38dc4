#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "runtime/ByteScan.h"

// The line end found, and whether a byte above 127 stands before it: only
// the bytes before the end count, wherever they fall in the eight bytes
// looked at together.
TEST(ByteScan, FindEitherNotingHighSeesOnlyTheBytesBeforeThePlaceFound) {
  const struct {
    QByteArray bytes;
    qsizetype from;
    qsizetype at;
    bool high;
  } cases[] = {
      {"", 0, 0, false},
      {"abc", 0, 3, false},
      {"ab\xE9", 0, 3, true},                       // in the tail, no end
      {"a\n\xE9\xE9\xE9\xE9\xE9\xE9", 0, 1, false},  // after the end, in the same eight
      {"abcdefg\xE9\r", 0, 8, true},                 // last of the eight, end in the next
      {"abcdefgh\xE9\n", 0, 9, true},                // first of the next eight
      {"\xE9" "bcdefgh\n", 1, 8, false},             // before where the search starts
      {"\x80" "bcdefg\r\xFF", 0, 7, true},           // first of the eight, end before the last
      {"abcdefghijklmnop\xE9", 0, 17, true},
      {"abcdefghijklmnop\n\xE9", 0, 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString() + " from " + std::to_string(c.from));
    bool high = false;
    EXPECT_EQ(bytescan::FindEitherNotingHigh(c.bytes.constData(), c.from, c.bytes.size(), '\r', '\n', &high), c.at);
    EXPECT_EQ(high, c.high);
  }
}
