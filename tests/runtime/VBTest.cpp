/*
 * Pins the vb helpers to hand-written results for reading numbers and dates from text, rounding,
 * and turning values back into text. The tests share no state; the round trip alone joins two
 * helpers, feeding GeneralDate's text to CDate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/VB.h"

// Reading stops where the number can no longer go on, so "7e" gives 7. Blanks are skipped, making
// "1 2 3" 123, and &H starts hex: 1F is 31.
TEST(VB, Val) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12}, {" 3.5", 3.5}, {"", 0}, {"1e3", 1000}, {"-4.25x", -4.25},
      {"1 2 3", 123}, {"abc", 0}, {".5", 0.5}, {"&H1F", 31}, {"7e", 7}, {"  -0", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(VB, IsNumeric) {
  EXPECT_TRUE(vb::IsNumeric(QStringLiteral("12")));
  EXPECT_TRUE(vb::IsNumeric(QStringLiteral(" -3.5 ")));
  EXPECT_TRUE(vb::IsNumeric(QStringLiteral("1e3")));
  EXPECT_TRUE(vb::IsNumeric(5));
  EXPECT_FALSE(vb::IsNumeric(QStringLiteral("")));
  EXPECT_FALSE(vb::IsNumeric(QStringLiteral("12abc")));
  EXPECT_FALSE(vb::IsNumeric(QVariant()));
  EXPECT_FALSE(vb::IsNumeric(QStringLiteral("1.2.3")));
}

TEST(VB, IsDateAndCDate) {
  EXPECT_TRUE(vb::IsDate(QStringLiteral("8/5/2003")));
  EXPECT_TRUE(vb::IsDate(QStringLiteral("2003-08-05")));
  EXPECT_TRUE(vb::IsDate(QStringLiteral("5 August 2003")));
  EXPECT_TRUE(vb::IsDate(QDate(2003, 8, 5)));
  EXPECT_FALSE(vb::IsDate(QStringLiteral("20030805")));
  EXPECT_FALSE(vb::IsDate(QStringLiteral("")));
  EXPECT_FALSE(vb::IsDate(QStringLiteral("13/45/2003")));
  EXPECT_EQ(vb::CDate(QStringLiteral("8/5/2003 2:07:09 PM")), QDateTime(QDate(2003, 8, 5), QTime(14, 7, 9)));
}

// Ties go to the even digit: 2.5 to 2, 3.5 to 4, 1.125 to 1.12. 2.675 counts as a tie although its
// double lies slightly off, and goes to 2.68.
TEST(VB, BankersRounding) {
  EXPECT_EQ(vb::Round(2.5), 2);
  EXPECT_EQ(vb::Round(3.5), 4);
  EXPECT_EQ(vb::Round(-2.5), -2);
  EXPECT_DOUBLE_EQ(vb::Round(1.125, 2), 1.12);
  EXPECT_DOUBLE_EQ(vb::Round(2.675, 2), 2.68);
}

// Here halves go away from zero, unlike Round: 123456789.125 ends in .13. A result of zero carries
// no minus sign.
TEST(VB, Format00) {
  EXPECT_EQ(vb::Format00(0.005), "0.01");
  EXPECT_EQ(vb::Format00(-1.2), "-1.20");
  EXPECT_EQ(vb::Format00(0), "0.00");
  EXPECT_EQ(vb::Format00(845.5), "845.50");
  EXPECT_EQ(vb::Format00(2.675), "2.68");
  EXPECT_EQ(vb::Format00(-0.001), "0.00");
  EXPECT_EQ(vb::Format00(99.995), "100.00");
  EXPECT_EQ(vb::Format00(123456789.125), "123456789.13");
}

TEST(VB, CStr) {
  EXPECT_EQ(vb::CStr(5.0), "5");
  EXPECT_EQ(vb::CStr(-1.25), "-1.25");
  EXPECT_EQ(vb::CStr(0.5), "0.5");
  EXPECT_EQ(vb::CStr(1e20), "1E+20");
  EXPECT_EQ(vb::CStr(QVariant()), "");
}

TEST(VB, GeneralDateRoundTrip) {
  QDateTime t(QDate(2003, 8, 5), QTime(14, 7, 9));
  EXPECT_EQ(vb::GeneralDate(t), "8/5/2003 2:07:09 PM");
  EXPECT_EQ(vb::CDate(vb::GeneralDate(t)), t);
  QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0));
  EXPECT_EQ(vb::GeneralDate(midnight), "12/15/2026");
  EXPECT_EQ(vb::CDate(vb::GeneralDate(midnight)), midnight);
  QDateTime noon(QDate(2026, 1, 1), QTime(12, 0, 1));
  EXPECT_EQ(vb::CDate(vb::GeneralDate(noon)), noon);
  // ZeroDate as the day marks a bare time, so the text has no date.
  QDateTime timeOnly(vb::ZeroDate(), QTime(0, 30, 0));
  EXPECT_EQ(vb::GeneralDate(timeOnly), "12:30:00 AM");
  EXPECT_EQ(vb::CDate(vb::GeneralDate(timeOnly)), timeOnly);
}
