// An upload as the HotSync engine converts it and the merge of a saved
// table after it, on tables larger than the storage blocks: the merged
// table and the dump are fixed byte for byte, so that no change of speed
// changes what the merge writes. The saved values take every form the
// merge reads: stored and written dates, impossible days, blanks, text with
// the dump's separator and line breaks, numbers written loosely.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include "MergeFixture.h"
#include "PinnedOutput.h"
#include "ProgramFolder.h"
#include "hotsync/AppendMerge.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/PalmDb.h"
#include "storage/DBFEdit.h"

namespace {

std::string Sha(const QByteArray& b) {
  return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString();
}

// Whether a table's bytes are those the digest holds; a failure names the
// first record and field that differ.
::testing::AssertionResult PinnedTable(const char* name, const QByteArray& table, const std::string& digest) {
  return pinned::Matches(QStringLiteral("UploadMergeBytes ") + QLatin1String(name), Sha(table), digest,
                         [&] { return pinned::Table(table, QLatin1String(name)); });
}

int Field(const QList<DbfFieldDef>& fields, const char* name) {
  for (int k = 0; k < fields.size(); ++k)
    if (fields[k].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return k;
  return -1;
}

}  // namespace

TEST(UploadMergeBytes, TheMergedTableOfAConvertedUploadAndASavedTableIsFixed) {
  ProgramFolder pf(false);
  ASSERT_TRUE(QDir().mkpath(pf.file("DBFFiles")));
  const QString dir = pf.file("DBFFiles/");
  const QList<DbfFieldDef> fields = handheldsim::SuppliedFields(QStringLiteral("KEMORLIN"));
  ASSERT_FALSE(fields.isEmpty());
  const int code = Field(fields, "L_ORDCODE"), item = Field(fields, "L_ITEMCODE"), des = Field(fields, "L_ITEMDES1"),
            qty = Field(fields, "L_QTY"), price = Field(fields, "L_PRICE"), date = Field(fields, "L_DATE"),
            time = Field(fields, "L_TIME");
  ASSERT_TRUE(code >= 0 && item >= 0 && des >= 0 && qty >= 0 && price >= 0 && date >= 0 && time >= 0);

  // The upload: handheld records through the engine's conversion.
  palmdb::Table hh;
  hh.fields = fields;
  for (int r = 0; r < 6000; ++r) {
    hh.AppendBlank();
    hh.SetValue(r, code, QStringLiteral("9%1").arg(r / 3));
    hh.SetValue(r, item, QStringLiteral("ITEM%1").arg(r % 500));
    hh.SetValue(r, des, QStringLiteral("Uploaded \u00e9 %1").arg(r));
    hh.SetValue(r, qty, QString::number(r % 9 + 1));
    hh.SetValue(r, price, QStringLiteral("%1.50").arg(r % 90));
    hh.SetValue(r, date, QStringLiteral("2026%1%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 31 + 1, 2, 10, QLatin1Char('0')));
    hh.SetValue(r, time, QStringLiteral("%1:30:00").arg(r % 24, 2, 10, QLatin1Char('0')));
  }
  QByteArray pdb;
  QString error;
  ASSERT_TRUE(palmdb::WritePdb(hh, QStringLiteral("EKEM20000_KEMORLIN"), "KEM2",
                               QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC), &pdb, &error));
  palmdb::Table back;
  ASSERT_TRUE(palmdb::ReadPdb(pdb, &back, &error)) << error.toStdString();
  const QByteArray uploaded = palmdb::DbfFromTable(back, QDate(2026, 12, 15));
  ASSERT_TRUE(WriteAll(dir + "KEMORLIN.DBF", uploaded));

  // The saved table, byte for byte.
  const QByteArray dates[] = {"20261215", "12/15/26", "1/2/2026", "Dec 15 2", "15-Dec-2", "", "20260230",
                              "2/30/26", "  1215", "26-12-15", "99999999", "12:30", "1/2/29", "1/2/30",
                              "2026-1-2", "5 May 26", "May 5 26", "00000000", "1-2-03", " 20261215"};
  const QByteArray texts[] = {"plain", "  leading", "with \xA5 sep", "cr\rlf\n", "caf\xE9", "", "  "};
  const QByteArray numbers[] = {"1", "  2.5", "3.", ".25", "", "1,234.00", "-7"};
  QList<QList<QByteArray>> saved;
  for (int r = 0; r < 12000; ++r) {
    QList<QByteArray> v(fields.size());
    v[code] = (r % 11 ? "" : "  ") + QByteArray::number(r / 4);
    v[item] = "IT" + QByteArray::number(r % 700);
    v[des] = texts[r % std::size(texts)] + QByteArray(" ") + QByteArray::number(r);
    v[qty] = numbers[r % std::size(numbers)];
    v[price] = numbers[(r / 7) % std::size(numbers)];
    v[date] = dates[r % std::size(dates)];
    v[time] = r % 5 ? "08:15:00" : "";
    saved.append(v);
  }
  ASSERT_TRUE(WriteAll(dir + "KEMORLIN.DAP", MakeTable(fields, saved)));

  DBFEdit table;
  AppendMerge::TextDump dump;
  AppendMerge::PendingAppend pending;
  ASSERT_TRUE(AppendMerge::DBFtoText(QStringLiteral("frmAppend"), table, dir + "KEMORLIN.DAP", dir + "OLDLIN.TXT",
                                     &dump, &error))
      << error.toStdString();
  const QByteArray dumped = ReadAll(dir + "OLDLIN.TXT");
  ASSERT_TRUE(AppendMerge::TextToDBF(QStringLiteral("frmAppend"), table, dir + "KEMORLIN.DBF", dir + "OLDLIN.TXT",
                                     dump, {}, &pending, &error))
      << error.toStdString();
  QList<AppendMerge::PendingAppend> all{pending};
  ASSERT_TRUE(AppendMerge::Commit(&all, &error)) << error.toStdString();

  const QByteArray merged = ReadAll(dir + "KEMORLIN.DBF");
  EXPECT_GT(merged.size(), 3 << 20);
  EXPECT_TRUE(PinnedTable("uploaded KEMORLIN.DBF", uploaded,
                          "eb4dc39896cf49b6b06160f77b62e10712fb36c7b5c926ffa102f9b90340eaa4"));
  EXPECT_TRUE(pinned::Matches(QStringLiteral("UploadMergeBytes OLDLIN.TXT"), Sha(dumped),
                              "fddb99feef89d8136c81e52059558d8361971f059b810b91aad0dee0710adf15",
                              [&] { return pinned::Lines(dumped, '\xA5', QStringLiteral("OLDLIN.TXT line")); }));
  // The saved dates go back as they stood, read or not: the uploaded
  // table's date field is the saved table's own.
  int rl = 1, at = 0;
  for (const auto& f : fields) rl += f.length;
  for (int k = 0; k < date; ++k) at += fields[k].length;
  const QList<QByteArray> records = Records(merged, int(fields.size()), rl);
  ASSERT_EQ(records.size(), 18000);
  for (int r : {0, 1, 2, 3, 5, 6, 7, 11, 12, 13}) {
    const QByteArray stood = dates[r].left(8).trimmed();
    EXPECT_EQ(records[6000 + r].mid(at, 8), stood + QByteArray(8 - stood.size(), ' ')) << dates[r].constData();
  }
  EXPECT_TRUE(PinnedTable("merged KEMORLIN.DBF", merged,
                          "e775253ac6c1c6c09ed845080d285b87eda523f4f2765501bf3b3d4eaae5e210"));
}
