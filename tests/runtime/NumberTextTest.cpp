// The byte twins of the number conversions give exactly what the plain
// ones give (QString::toDouble, vb::CStr), bit for bit and byte for byte,
// over a table of the awkward values and many drawn at random; where they
// decline, it is only for what they say they decline.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "runtime/Ansi.h"
#include "runtime/NumberText.h"
#include "runtime/VB.h"

namespace {

// The plain reader: the text with its blanks trimmed, read by QString.
double PlainRead(const QByteArray& text) {
  QByteArray t = text;
  while (t.startsWith(' ')) t.remove(0, 1);
  while (t.endsWith(' ')) t.chop(1);
  return QString::fromLatin1(t).toDouble();
}

constexpr double kTen[] = {1, 10, 100, 1000, 10000, 100000};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the byte reader takes text and, where it does, reads what the
// plain reader reads.
bool Takes(const QByteArray& text) {
  double x = 12345;
  if (!numbertext::ReadDecimal(text, &x)) return false;
  EXPECT_TRUE(SameBits(x, PlainRead(text))) << "'" << text.toStdString() << "' reads " << x;
  return true;
}

// The byte writer, where it writes, writes what vb::CStr writes.
bool Writes(double x) {
  char buf[numbertext::kCStrRoom + 8];
  std::memset(buf, '#', sizeof buf);
  const char* end = numbertext::WriteCStr(x, buf);
  if (!end) return false;
  EXPECT_LE(end - buf, numbertext::kCStrRoom);
  EXPECT_EQ(QByteArray(buf, end - buf), vb::CStr(x).toLatin1()) << "of " << x;
  return true;
}

}  // namespace

TEST(NumberText, ReadDecimalReadsEveryDecimalFormAsQStringDoesAndLeavesTheRestToIt) {
  for (const char* yes :
       {"0", "-0", "+0", "0.00", "5", "+5", "-5", ".5", "-.5", "+.5", "5.", "12.", "007", "  12 ", " -3 ", "12.50",
        "-3.25", "1e5", "1E+05", "2.5E-3", "-.5e-3", "1e0", "0e999", "0.0e-999", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827021181583404541015625", "9007199254740993", "9007199254740993.0000001",
        "1.7976931348623157e308", "2.2250738585072014e-308", "4.35", "19.99", "1234567.89", "-0.000001",
        "00000000000000000000000000000000000000000001.5"})
    EXPECT_TRUE(Takes(yes)) << yes;
  // Out of range, subnormal, or no decimal text: the plain reader decides.
  for (const char* no : {"", "   ", "1e309", "-1e309", "1.8e308", "1e-310", "4.9e-324", "1e-400", "inf", "-inf",
                         "nan", "+-5", "--5", "-+5", "++5", "1e", "1e+", ".", "-", "+", "5\n", "5\t", "\t5", "0x10",
                         "1,5", "1.2.3", "A1", "5-", "$5", "1 2", "1d5", "e5"})
    EXPECT_FALSE(Takes(no)) << no;
  // A long run of digits, and decimals drawn at random in every form.
  EXPECT_TRUE(Takes(QByteArray(300, '7') + ".5"));
  EXPECT_TRUE(Takes("0." + QByteArray(400, '0') + "7e350"));
  std::mt19937_64 random(56);
  auto digits = [&](int most) {
    QByteArray d;
    for (int n = int(random() % (most + 1)); n > 0; --n) d += char('0' + random() % 10);
    return d;
  };
  int taken = 0;
  for (int i = 0; i < 200000; ++i) {
    QByteArray t = random() % 4 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
    t += digits(18);
    if (random() % 2) t += '.' + digits(18);
    if (random() % 4 == 0) t += (random() % 2 ? "e" : "E-") + QByteArray::number(int(random() % 330));
    if (random() % 8 == 0) t = "  " + t + " ";
    taken += Takes(t);
  }
  EXPECT_GT(taken, 150000);
}

// The quick reader takes only a sign, digits and a point, and reads them as
// the full one does.
TEST(NumberText, ReadPlainTakesPlainDecimalsAndReadsThemAsReadDecimal) {
  for (const char* yes : {"0", "-0", "+5", "12.50", "-3.25", ".5", "-.5", "5.", "007", "999999999999999",
                          "0.00000000000001"}) {
    double x = 12345, y = 54321;
    EXPECT_TRUE(numbertext::ReadPlain(yes, &x)) << yes;
    EXPECT_TRUE(numbertext::ReadDecimal(yes, &y)) << yes;
    EXPECT_TRUE(SameBits(x, y)) << yes;
  }
  for (const char* no : {"", " 5", "5 ", "1e5", "1.2.3", "-", "+", ".", "+-5", "5\n", "1234567890123456", "A1"}) {
    double x = 0;
    EXPECT_FALSE(numbertext::ReadPlain(no, &x)) << no;
  }
}

// A field's value read as vb::Val reads its text, bit for bit; where the
// byte reader declines, Val decides.
TEST(NumberText, ReadValReadsAFieldAsValDoesAndLeavesTheRestToIt) {
  auto takes = [](const QByteArray& field) {
    double x = 12345;
    if (!numbertext::ReadVal(field, &x)) return false;
    EXPECT_TRUE(SameBits(x, vb::Val(ansi::Decode(field)))) << "'" << field.toStdString() << "' reads " << x;
    return true;
  };
  for (const char* yes : {"", "            ", "       12.50", "12.50       ", "0.00", "-0.00", "  -3.25", "+5", "007",
                          ".5", "-.5", "5.", "12.5abc", "12.5 abc", "5-", "5 -3", "abc", "-", ".", "-.", "--5",
                          "\t\r\n 7", "$5", "999999999999999", "3\xb2", "4\xa0", "1,5"})
    EXPECT_TRUE(takes(yes)) << yes;
  // A blank inside the number (Val strips them all), an exponent, a hex or
  // octal number, or too many digits: Val's.
  for (const char* no : {"1 2", "- 5", "12 .5", "1e5", "1E+05", "2d3", "12.5 e3", "&H1F", "&o17", "1.5.3", "1.2.3x",
                         "1234567890123456", "0000000000000001"})
    EXPECT_FALSE(takes(no)) << no;
  // Fields drawn at random from the bytes values are made of.
  std::mt19937_64 random(56);
  const QByteArray alphabet = QByteArray("0123456789000000.....--++   \t eEdD&HhOoAx,$") + char(0xA0) + char(0xB2);
  int taken = 0;
  for (int i = 0; i < 200000; ++i) {
    QByteArray f;
    for (int n = int(random() % 14); n > 0; --n) f += alphabet[qsizetype(random() % alphabet.size())];
    taken += takes(f);
  }
  EXPECT_GT(taken, 100000);
}

TEST(NumberText, WriteCStrWritesWhatCStrWritesForEveryNormalValueButExactTies) {
  const double values[] = {0.0, -0.0, 1, -1, 0.1, 0.1 + 0.2, 1.0 / 3, 10.0 / 3, -2.0 / 3, 59.97, 3 * 19.99, 12 * 4.35,
                           -7 * 4.25, 123456.789, 999999999999999, 1e15, -1e15, 1e14, 123456789012345,
                           9.999999999999995, 9.9999999999999, 99999999999999.9, 0.0001, 0.00012345, 0.00001,
                           -2.5e-5, 1e16, 1e21, 1e100, 1.5e300, DBL_MAX, -DBL_MAX, 1e-100, 1.5e-300, DBL_MIN,
                           4503599627370495.5, 11732521780045051.0, 0.1234567890123445, 0.000123456789012345678, 1234567.891234567891};
  for (double x : values) EXPECT_TRUE(Writes(x)) << x;
  // Exactly halfway at the 16th digit: CStr rounds up, so the writer stays out.
  for (double x : {1234567890123445.0, 1234567890123455.0, -1000000000000005.0, 11732521780045050.0,
                   123456789012344.5})
    if (Writes(x)) ADD_FAILURE() << "wrote the tie " << x;
  // Below the normal range, and no number.
  for (double x : {5e-324, 1e-310, -DBL_MIN / 2, qInf(), -qInf(), qQNaN()})
    EXPECT_EQ(numbertext::WriteCStr(x, nullptr), nullptr) << x;
  // Every bit pattern may come; and products of quantities and prices.
  std::mt19937_64 random(56);
  int written = 0, drawn = 0;
  for (int i = 0; i < 200000; ++i) {
    const quint64 bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ++drawn;
    written += Writes(x);
  }
  // Only the subnormals, one in 2 048, are left out.
  EXPECT_GT(written, drawn - drawn / 1000);
  for (int i = 0; i < 200000; ++i) {
    const double qty = double(int(random() % 400) - 100) / (random() % 4 ? 1 : 4);
    const double price = double(random() % 10000000) / 100;
    Writes(qty * price);
    Writes(price / (qty == 0 ? 3 : qty));
  }
  // Short decimals and the doubles a few steps either side of them, where
  // a result one step off a short text still writes that text.
  for (int i = 0; i < 200000; ++i) {
    double x = double(random() % 1000000000000000ULL / (random() % 2 ? 1 : 1000)) / kTen[random() % 6];
    for (int step = int(random() % 4); step > 0; --step) x = std::nextafter(x, random() % 2 ? 0.0 : 1e300);
    Writes(x);
  }
}
