#include <gtest/gtest.h>

#include <array>

#include "runtime/Ansi.h"
#include "runtime/Blanks.h"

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

// The byte paths trim and fold a field's bytes where the text paths trim
// and fold its text: each byte must give what its character gives.
TEST(Ansi, EachBytesWhiteSpaceAndCaseFoldAreItsCharactersOwn) {
  const std::array<unsigned char, 256>& rank = ansi::FoldedRanks();
  for (int a = 0; a < 256; ++a) {
    const QString text(ansi::DecodeChar(uchar(a)));
    ASSERT_EQ(blanks::IsWhiteByte(uchar(a)), text.trimmed().isEmpty()) << a;
    const QString folded = text.toCaseFolded();
    for (int b = 0; b < 256; ++b) {
      const int order = folded.compare(QString(ansi::DecodeChar(uchar(b))).toCaseFolded());
      ASSERT_EQ(rank[a] < rank[b], order < 0) << a << " " << b;
      ASSERT_EQ(rank[a] == rank[b], order == 0) << a << " " << b;
    }
  }
}
