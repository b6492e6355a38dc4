// The customer check's rows and the table it leaves, on a generated table
// of some 1.6 MB (it crosses the engine's 1 MB blocks) with every kind of
// problem, held as digests of what the check gave before its grid and the
// preparation were made to work on the records' bytes.
#include <QCryptographicHash>
#include <sys/stat.h>

#include "PinnedOutput.h"
#include "QualityFixture.h"
#include "quality/QualityState.h"
#include "quality/TableChecks.h"

using namespace quality;

namespace {

// Customers in scrambled order: blank, duplicate (in any case) and invalid
// codes and search keys, accented letters, sales tax codes the table lacks,
// blanks before values.
QList<QStringList> GoldenCustomers() {
  QList<QStringList> recs;
  quint32 x = 4711;
  const auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
  const QStringList odd = {"", "   ", "a-1", "Ä1", "x y", "é", "#", "  lead", "MiXeD", "z."};
  for (int r = 0; r < 5000; ++r) {
    QStringList f(14);
    const quint32 a = next(), b = next(), c = next();
    f[0] = a % 23 == 0 ? odd[a % odd.size()] : QString::number(a % 100000, 36);
    f[1] = b % 29 == 0   ? odd[b % odd.size()]
           : b % 13 == 0 ? QString("c%1").arg(b % 200)
                         : QString("C%1").arg(r);
    f[12] = c % 17 == 0 ? QString("t%1").arg(c % 30) : c % 19 == 0 ? QString() : QString("T%1").arg(c % 20);
    for (int k : {2, 3, 5, 7}) f[k] = (k == 3 ? " " : "") + QString::number(next(), 36);
    recs.append(f);
  }
  return recs;
}

// Whether the rows and the table are those the digest holds.
::testing::AssertionResult Pinned(const QString& name, const quality::ResultModel& model, const QString& table,
                                  const std::string& digest) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  pinned::Output out;
  // The table's path (a fresh folder every run) is left out.
  for (int r = 1; r <= model.Rows(); ++r) {
    QStringList cells = model.Row(r);
    EXPECT_EQ(cells.value(5), table);
    cells[5].clear();
    h.addData(cells.join(QChar(0x1f)).toUtf8() + '\x1e');
    QList<QByteArray> fields;
    for (const QString& c : cells) fields.append(c.toUtf8());
    out.Add(QStringLiteral("row %1").arg(r), fields);
  }
  const QByteArray bytes = ReadAll(table);
  h.addData(bytes);
  return pinned::Matches(name, h.result().toHex().left(16).toStdString(), digest, [&] {
    out.Append(pinned::Table(bytes, QStringLiteral("KEMCUST.DBF")));
    return out;
  });
}

}  // namespace

TEST_F(QualityTest, CustomerCheckGivesTheRowsAndTableItAlwaysGave) {
  Put("KEMCUST.DBF", GoldenCustomers());
  SalesTax({"T0", "t1", " T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "", "T12", "T14", "T19"});
  quality::State().QCCheckAll = true;  // in a series: the rows only
  CustomerCheck(host);
  // A search key is cleaned before the tests: it never holds an invalid character.
  EXPECT_EQ(model.Rows(), 5);
  EXPECT_TRUE(Pinned(QStringLiteral("CustomerGolden first"), model, Path("KEMCUST.DBF"), "5d02c932ca8ad0b1"));
  struct stat before{}, after{};
  ASSERT_EQ(stat(Path("KEMCUST.DBF").toLocal8Bit().constData(), &before), 0);
  // Again on the table as the check left it, which it leaves in place.
  model.Unload();
  model.Load();
  host.ProblemCount = 0;
  CustomerCheck(host);
  quality::State().QCCheckAll = false;
  ASSERT_EQ(stat(Path("KEMCUST.DBF").toLocal8Bit().constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_TRUE(Pinned(QStringLiteral("CustomerGolden again"), model, Path("KEMCUST.DBF"), "5d02c932ca8ad0b1"));
}
