// How a golden test says where its output differs: on a fresh build from
// the digests kept beside this test, after a match from the output kept
// then. Each case pins an output and then changes one value of it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "DbfFixture.h"
#include "PinnedOutput.h"

namespace {

std::string Sha1(const QByteArray& b) {
  return QCryptographicHash::hash(b, QCryptographicHash::Sha1).toHex().toStdString();
}

// n customers: search key, code, amount, date.
QByteArray Customers(int n, int changed = 0, const QByteArray& code = {}) {
  QList<QByteArray> records;
  for (int r = 1; r <= n; ++r)
    records << Rec(' ', {"KEY" + QByteArray::number(r), r == changed ? code : "C" + QByteArray::number(r),
                         QByteArray::number(r % 50) + ".25", "202401" + QByteArray::number(10 + r % 18)});
  return Table(records, "\x1A");
}

struct Case {
  const char* name;
  QByteArray pinned, changed;
  bool lines;
  const char* fresh;  // what the digests beside the test say
  const char* kept;   // what the kept output says
};

pinned::Output OutputOf(const Case& c, const QByteArray& bytes) {
  return c.lines ? pinned::Lines(bytes, ',') : pinned::Table(bytes, QStringLiteral("KEMCUST.DBF"));
}

::testing::AssertionResult Pin(const Case& c, const QByteArray& bytes) {
  return pinned::Matches(QLatin1String(c.name), Sha1(bytes), Sha1(c.pinned), [&] { return OutputOf(c, bytes); });
}

TEST(PinnedOutput, AChangedOutputIsSaidToDifferInItsRecordAndField) {
  const Case cases[] = {
      {"PinnedOutput small table", Customers(6), Customers(6, 4, "ZZ"), false,
       "the first record that differs is KEMCUST.DBF record 4; the fields that differ: C_CODE.",
       "KEMCUST.DBF record 4: C_CODE is \"ZZ    \", was \"C4    \"."},
      // 1 002 records of output, 8 a block: the block is named.
      {"PinnedOutput large table", Customers(1000), Customers(1000, 500, "ZZ"), false,
       "the first records that differ lie in KEMCUST.DBF record 496 to KEMCUST.DBF record 503; the fields that "
       "differ: C_CODE.",
       "KEMCUST.DBF record 500: C_CODE is \"ZZ    \", was \"C500  \"."},
      {"PinnedOutput lines", "a,b,c\r\nd,e,f\r\ng,h,i\r\n", "a,b,c\r\nd,x,f\r\ng,h,i\r\n", true,
       "the first record that differs is line 2; the fields that differ: field 2.",
       "line 2: field 2 is \"x\", was \"e\"."},
      {"PinnedOutput longer lines", "a,b\r\nc,d", "a,b\r\nc,d\r\ne,f", true,
       "3 records where there were 2; the first 2 agree.", "3 records where there were 2; the first 2 agree."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pinned::KeptPath(QLatin1String(c.name)));
    const ::testing::AssertionResult fresh = Pin(c, c.changed);
    ASSERT_FALSE(fresh);
    EXPECT_TRUE(std::string(fresh.message()).ends_with("Against the digests beside the test (" +
                                                       pinned::DigestsPath(QLatin1String(c.name)).toStdString() +
                                                       "): " + c.fresh))
        << fresh.message();
    // A match keeps the output, which then names the values too.
    EXPECT_TRUE(Pin(c, c.pinned));
    const ::testing::AssertionResult kept = Pin(c, c.changed);
    ASSERT_FALSE(kept);
    EXPECT_TRUE(std::string(kept.message()).ends_with(std::string("Against the output of the last match: ") + c.kept))
        << kept.message();
    QFile::remove(pinned::KeptPath(QLatin1String(c.name)));
  }
}

TEST(PinnedOutput, AMatchWithoutItsDigestsBesideTheTestFails) {
  if (qEnvironmentVariableIsSet("KEM_WRITE_DIGESTS")) GTEST_SKIP() << "the run writes the digests";
  const QString name = QStringLiteral("PinnedOutput unwritten");
  const QByteArray bytes = "a,b\r\n";
  const ::testing::AssertionResult r =
      pinned::Matches(name, Sha1(bytes), Sha1(bytes), [&] { return pinned::Lines(bytes, ','); });
  QFile::remove(pinned::KeptPath(name));
  ASSERT_FALSE(r);
  EXPECT_TRUE(std::string(r.message()).ends_with("holds no digests of it at the pinned digest: a run of the test with "
                                                 "KEM_WRITE_DIGESTS=1 writes them; commit the file with the digest."))
      << r.message();
}

}  // namespace
