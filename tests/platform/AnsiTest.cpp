/*
 * Checks that ansi::Decode and ansi::Encode convert one byte to one character and back, so that no
 * byte value is lost or merged with another.
 */
#include <gtest/gtest.h>

#include "platform/Ansi.h"

TEST(Ansi, RoundTripsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  QString text = ansi::Decode(all);
  EXPECT_EQ(text.size(), 256);
  EXPECT_EQ(ansi::Encode(text), all);
}

TEST(Ansi, MapsWindowsCharacters) {
  EXPECT_EQ(ansi::Decode(QByteArray("\x80\xA5\xE9", 3)), QString::fromUtf8("€¥é"));
  EXPECT_EQ(ansi::Encode(QString::fromUtf8("€¥é")), QByteArray("\x80\xA5\xE9", 3));
  // Outside the code page: one "?" each.
  EXPECT_EQ(ansi::Encode(QString::fromUtf8("aЖb")), QByteArray("a?b"));
}
