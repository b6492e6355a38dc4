// An export from opened order tables, built from the records' bytes, writes
// exactly what the same export writes from loaded grids, built from the
// fields' texts: values that trimming, case folding, the number test and
// quoting treat differently byte by byte, order codes equal only with case
// ignored, headers reached out of order, and more distinct dates and
// calculations than an entry keeps.
#include "ExportFixture.h"
#include "export/ExportRun.h"
#include "storage/StorageState.h"

using namespace exportrun;

namespace {

const char16_t* const kValues[] = {
    u"\u00a0nbsp\u00a0", u"\ttab\t", u"dots\u2026", u"\u2026", u"  ", u"", u"\"", u"12\"", u"1e5", u"+1.5",
    u".5", u"5.", u"-", u"1.2.3", u" 42 ", u"4\r\n2", u"a\"b\"c", u"\u0160", u"\u00b5", u"\u00ff", u"\u0178",
    u"\u20ac", u"x,y", u"\x01" u"ctl", u"end\x1f", u"7\n", u"caf\u00e9"};
constexpr int kValueCount = int(sizeof kValues / sizeof *kValues);
QString Value(int i) { return QString::fromUtf16(kValues[i % kValueCount]); }

// Codes that match only with case ignored or once trimmed, a blank one,
// and one that a line names but no header has.
QString Code(int order) {
  static const char16_t* const kCodes[] = {u"\u0160K", u"\u0161k", u"\u00ffy", u"\u0178Y", u"\u00b5m",
                                           u" pad",    u"pad\u00a0", u"ORD",  u"ord",      u""};
  return QString::fromUtf16(kCodes[order % 10]) + (order % 10 == 9 ? QString() : QString::number(order / 10));
}

class ExportBytesTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    QList<Values> headers, lines;
    for (int h = 0; h < 300; ++h) {
      static const char* const kTypes[] = {"p", " P ", "P\u00a0", "PP", "C", "c", ""};
      headers.append(Values{{"H_ORDCODE", Code(h)},
                            {"H_BILLNAME", Value(h)},
                            {"H_CUST_PO", Value(h * 7 + 3)},
                            {"H_ORDDATE", h % 5 == 0   ? Value(h)
                                          : h % 5 == 1 ? QStringLiteral("20230229")
                                                       : QDate(2020, 1, 1).addDays(h * 3).toString("yyyyMMdd")},
                            {"H_TOTTOTAL", h % 4 ? QStringLiteral("%1.5").arg(h) : Value(h)},
                            {"H_CHG2TYP", QString::fromUtf8(kTypes[h % 7])}});
    }
    // Lines visit the orders out of order, in runs of one to three, and
    // some name an order no header has.
    for (int l = 0; l < 900; ++l) {
      const int order = (l / 3 * 37) % 320;
      lines.append(Values{{"L_ORDCODE", order >= 300 ? QStringLiteral("NONE%1").arg(order) : Code(order)},
                          {"L_ITEMCODE", Value(l + 5)},
                          {"L_ITEMDES1", Value(l)},
                          {"L_QTY", l % 3 ? QString::number(l % 50) : Value(l)},
                          {"L_PRICE", QStringLiteral("%1.25").arg(l % 13)},
                          {"L_TOTPRICE", Value(l * 11)}});
    }
    WriteOrders(headers, lines);
  }
};

TEST_F(ExportBytesTest, OpenedTablesWriteWhatLoadedGridsWrite) {
  const QStringList lineEntries{"H_ORDCODE", "H_ORDDATE Format: d mmm yy", "H_BILLNAME", "L_ITEMCODE", "L_ITEMDES1",
                                "L_QTY", "L_QTY * L_PRICE", "H_TOTTOTAL - L_TOTPRICE", "L_ITEMDES1 + [1]",
                                "L_QTY / [0]", "Literal = \"a\"", "L_NOSUCH", "H_CHG2TYP"};
  const QStringList headerEntries{"H_ORDCODE", "H_BILLNAME", "H_CUST_PO", "H_TOTTOTAL",
                                  "H_ORDDATE Format: mm/dd/yyyy", "H_TOTTOTAL * [2]", "Literal = x"};
  for (bool lineLevel : {true, false})
    for (Delimiter d : {Delimiter::CsvQuotes, Delimiter::Csv, Delimiter::Tab})
      for (const char* filter : {"", "Payments", "Charges"}) {
        SCOPED_TRACE(testing::Message() << (lineLevel ? "lines " : "headers ") << int(d) << " " << filter);
        Settings s;
        s.entries = lineLevel ? lineEntries : headerEntries;
        s.delimiter = d;
        s.heading = true;
        s.blankLines = true;
        s.filterName = QLatin1String(filter);
        QByteArray files[2];
        Result results[2];
        for (bool open : {false, true}) {
          s.filePath = basCommon::DataOutPath + (open ? QStringLiteral("OPENED.csv") : QStringLiteral("LOADED.csv"));
          OrderGrids g;
          ASSERT_TRUE(open ? OpenOrderTables(g) : LoadOrderTables(g));
          Hooks h;
          h.pauseSeconds = 0;
          results[open] = ExportOrders(g, s, h);
          ASSERT_TRUE(results[open].ok());
          files[open] = ReadAll(s.filePath);
        }
        EXPECT_GT(results[0].written, 0);
        EXPECT_EQ(results[1].written, results[0].written);
        EXPECT_EQ(results[1].rows, results[0].rows);
        EXPECT_EQ(results[1].orphans, results[0].orphans);
        if (lineLevel) {
          EXPECT_GT(results[0].orphans, 0);
        }
        qsizetype at = 0;
        while (at < files[0].size() && at < files[1].size() && files[0][at] == files[1][at]) ++at;
        EXPECT_TRUE(files[1] == files[0]) << "first difference at byte " << at << ":\n"
                                          << files[0].mid(at - 60, 120).toPercentEncoding(" ,").toStdString() << "\n"
                                          << files[1].mid(at - 60, 120).toPercentEncoding(" ,").toStdString();
      }
}

}  // namespace
