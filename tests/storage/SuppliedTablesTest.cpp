/*
 * Checks the empty tables installed with the program by parsing each one's header from the Install
 * folder beside the build. One helper reads a table and already requires that it holds a header
 * and nothing else; the tests then look at version, record count, field layout and order. The last
 * test damages a good header in three ways and expects the reader to refuse each.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProgramFolder.h"
#include "dbf/DbfStructure.h"

namespace {
dbf::Header ReadInstalled(const QString& name) {
  dbf::Header h;
  QString err;
  QByteArray bytes = ReadAll(BuildAppDir() + QStringLiteral("/Install/") + name);
  EXPECT_TRUE(ReadDbfHeader(bytes, &h, &err)) << name.toStdString() << ": " << err.toStdString();
  // An empty table here ends with its header, so the damage test can treat the last byte of the
  // file as the header's end.
  EXPECT_EQ(bytes.size(), h.headerLength) << "no records, no end mark";
  return h;
}
}  // namespace

TEST(SuppliedTables, AllTwentySixAreValidEmptyDbaseIII) {
  const QStringList names = {
      "KEMCUST.DBF", "KEMITEM.DBF", "KEMSTAX.DBF", "KEMPAY.DBF", "KEMCOMP.DBF", "KEMPRINT.DBF",
      "KEMSETUP.DBF", "KEMLINK.DBF", "KEMHELP.DBF", "KEMBARIN.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF",
      "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMAUDHH.DBF", "KEMPRN.DBF", "KEMTOTALPC.DBF", "KEMVER.DBF",
      "KEMTCUST.DBF", "KEMTITEM.DBF", "KEMTORHD.DBF", "KEMTORLI.DBF", "KEMTPMNT.DBF", "KEMAUDBH.DBF",
      "KEMAUDBL.DBF", "KEMXPDAT.DBF"};
  // Counting the files on disk catches a table that was added to the folder but not to the list
  // above.
  EXPECT_EQ(QDir(BuildAppDir() + QStringLiteral("/Install")).entryList({"*.DBF"}, QDir::Files).size(), 26);
  for (const QString& n : names) {
    dbf::Header h = ReadInstalled(n);
    EXPECT_EQ(h.version, 0x03) << n.toStdString();
    EXPECT_EQ(h.count, 0);
    // A 32-byte file header, 32 bytes a field and one closing byte: the 56 fields of KEMORHDR.DBF
    // give 32 + 1792 + 1 = 1825.
    EXPECT_EQ(h.headerLength, 32 + 32 * h.fields.size() + 1);
  }
}

TEST(SuppliedTables, OrderHeadersHaveTheirFieldsInOrder) {
  const QList<DbfFieldDef> h = FieldDefs(ReadInstalled(QStringLiteral("KEMORHDR.DBF")));
  // Asserted, not expected, because the indexing below needs the fields to be there.
  ASSERT_EQ(h.size(), 56);
  EXPECT_EQ(h.first().name, "H_ORDCODE");
  EXPECT_EQ(h[5].name, "H_ORDDATE");
  EXPECT_EQ(h[5].type, 'D');
  EXPECT_EQ(h.last().name, "H_TIME2");
  const QList<DbfFieldDef> c = FieldDefs(ReadInstalled(QStringLiteral("KEMCUST.DBF")));
  ASSERT_EQ(c.size(), 14);
  EXPECT_EQ(c[12].name, "C_STCODE");
}

TEST(SuppliedTables, HeaderReaderRejectsDamage) {
  QByteArray good = ReadAll(BuildAppDir() + QStringLiteral("/Install/KEMSTAX.DBF"));
  dbf::Header h;
  QString err;
  // 40 bytes hold the 32-byte file header and only 8 bytes of the first field's descriptor.
  EXPECT_FALSE(ReadDbfHeader(good.left(40), &h, &err));
  QByteArray noTerm = good;
  noTerm.chop(1);
  EXPECT_FALSE(ReadDbfHeader(noTerm, &h, &err));
  QByteArray badCount = good;
  // The record count is stored low byte first from byte 4, so this alone turns 0 into 5.
  badCount[4] = 5;  // five records that are not there
  EXPECT_FALSE(ReadDbfHeader(badCount, &h, &err));
}
