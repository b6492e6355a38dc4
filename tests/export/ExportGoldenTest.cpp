// The export file, byte for byte, from order tables big enough to span
// several of the table engine's blocks: values with blanks at either end,
// quotes, commas, line breaks and Windows-1252 letters; order codes in two
// cases, a repeated header, headers without lines and lines without a
// header, the lines out of order. Each case keeps the file's SHA-1, its
// size and one line of it; the tables opened write what the grids loaded
// write.
#include <QCryptographicHash>

#include "ExportFixture.h"
#include "PinnedOutput.h"
#include "export/ExportRun.h"
#include "storage/StorageState.h"

using namespace exportrun;

namespace {

QString Tricky(int i) {
  static const char16_t* const kPieces[] = {u" lead", u"trail ", u"a,b", u"say \"hi\"", u"\"quoted\"",
                                            u"two\r\nrows", u"cr\ronly", u"lf\nonly", u"caf\u00e9 \u20ac5", u"",
                                            u"   ", u"plain"};
  return QString::fromUtf16(kPieces[i % 12]) + (i % 5 ? QString::number(i) : QString());
}

class ExportGoldenTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // Headers of about 900 bytes, lines of about 250: 1400 headers and 4400
    // lines cross more than one 1 MB block in each table.
    QList<Values> headers, lines;
    for (int h = 1; h <= 1400; ++h) {
      const QString code = h % 7 == 0 ? QStringLiteral("ord%1").arg(h) : QStringLiteral("ORD%1").arg(h);
      headers.append(Values{{"H_ORDCODE", code},
                            {"H_CUSTCODE", QStringLiteral("C%1").arg(h % 37)},
                            {"H_BILLNAME", Tricky(h)},
                            {"H_CUST_PO", Tricky(h + 3)},
                            {"H_ORDDATE", h % 11 ? QStringLiteral("202401%1").arg(h % 28 + 1, 2, 10, QLatin1Char('0'))
                                                 : QString()},
                            {"H_TOTTOTAL", h % 13 ? QStringLiteral("%1.25").arg(h) : QString()},
                            {"H_CHG2TYP", h % 4 == 0 ? QStringLiteral("P") : QStringLiteral("C")}});
      if (h % 100 == 0) headers.append(Values{{"H_ORDCODE", code}, {"H_BILLNAME", QStringLiteral("second")}});
    }
    // Descending, so that a sort has work; every 9th order has no lines and
    // every 50th line no header.
    for (int l = 4400; l >= 1; --l) {
      const int order = (l + 2) / 3;
      if (order % 9 == 0) continue;
      const QString code = l % 50 == 0 ? QStringLiteral("NOHDR%1").arg(l)
                           : l % 2    ? QStringLiteral("ORD%1").arg(order)
                                      : QStringLiteral("ord%1").arg(order);
      lines.append(Values{{"L_ORDCODE", code},
                          {"L_ITEMCODE", QStringLiteral("IT%1").arg(l % 90)},
                          {"L_KEY", QString::number(l)},
                          {"L_ITEMDES1", Tricky(l)},
                          {"L_QTY", l % 17 ? QString::number(l % 12 + 1) : QString()},
                          {"L_PRICE", QStringLiteral("%1.5").arg(l % 40)},
                          {"L_TOTPRICE", QStringLiteral("%1.75").arg(l % 30)}});
    }
    WriteOrders(headers, lines);
  }
};

struct Golden {
  const char* name;
  bool lineLevel;
  Delimiter delimiter;
  bool sort;
  const char* sha1;
  qint64 size;
  int lineNo;  // from 1
  const char* line;
};

TEST_F(ExportGoldenTest, FileIsByteForByteTheSame) {
  const QStringList lineEntries{"H_ORDCODE",    "H_ORDDATE Format: mmddyyyy", "H_BILLNAME", "L_ITEMCODE",
                                "L_ITEMDES1",   "L_QTY",  "L_PRICE",   "L_QTY * L_PRICE",
                                "Literal = \"NET, 30\"", "Literal = x\"y", "H_TOTTOTAL - L_TOTPRICE", "L_KEY"};
  const QStringList headerEntries{"H_ORDCODE", "H_BILLNAME", "H_CUST_PO", "H_TOTTOTAL", "H_ORDDATE Format: dd/mm/yyyy",
                                  "Literal = \"x\""};
  // The sorting case comes last: it rewrites the tables.
  const Golden cases[] = {
      {"lines CSV Quotes", true, Delimiter::CsvQuotes, false,
       "fd18842ea5577f28594f4436971ee213575b5fca", 324606, 20,
       "%22ORD1396%22,01252024,%22%22%22quoted%22%221396%22,%22IT46%22,4186,11,26.5,291.5,%22NET, 30%22,%22x%22%22y%22,1379.5,4186%0D"},
      {"lines CSV", true, Delimiter::Csv, false,
       "0ed31d735e59d57218da6025acc98cbf550a8b89", 282255, 20,
       "ORD1396,01252024,%22quoted%221396,IT46,4186,11,26.5,291.5,%22NET, 30%22,x%22y,1379.5,4186%0D"},
      {"lines TAB", true, Delimiter::Tab, false,
       "01d39af8aeca931d0b201b4f4720e417f76d44a6", 282255, 20,
       "ORD1396%0901252024%09%22quoted%221396%09IT46%094186%0911%0926.5%09291.5%09%22NET, 30%22%09x%22y%091379.5%094186%0D"},
      {"headers CSV Quotes", false, Delimiter::CsvQuotes, false,
       "95982990ee737ef05034e55063794c0145e1ad66", 80528, 20,
       "%22ORD10%22,%22%22,%22trail 13%22,10.25,%2211/01/2024%22,%22x%22%0D"},
      {"headers CSV", false, Delimiter::Csv, false,
       "12904709f346ff865503ec90668dd2717bf3aac5", 68770, 20,
       "ORD10,,trail 13,10.25,11/01/2024,%22x%22%0D"},
      {"headers TAB", false, Delimiter::Tab, false,
       "50d9ea45b6eb4016bf477d550eec13d0bbc79c11", 68770, 20,
       "ORD10%09%09trail 13%0910.25%0911/01/2024%09%22x%22%0D"},
      {"lines CSV Quotes sorted", true, Delimiter::CsvQuotes, true,
       "3ddb5844f4af75e466be79d86afc67522e5712fd", 325470, 20,
       "%22ORD34%22,01072024,34,%22IT11%22,%22two  rows101%22,6,21.5,129,%22NET, 30%22,%22x%22%22y%22,22.5,101%0D"},
  };
  // Grids loaded whole, as the duplicate check leaves them, and tables
  // opened only, as the export window and the QuickButton open them.
  for (const Golden& c : cases) {
    pinned::Output loaded;
    for (bool open : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (open ? " (opened)" : " (loaded)"));
      Settings s;
      s.entries = c.lineLevel ? lineEntries : headerEntries;
      s.delimiter = c.delimiter;
      s.heading = true;
      s.blankLines = true;
      s.sort = c.sort;
      s.filePath = storage::Folders().DataOutPath + QStringLiteral("OUT.csv");
      OrderGrids g;
      ASSERT_TRUE(open ? OpenOrderTables(g) : LoadOrderTables(g));
      Hooks h;
      h.pauseSeconds = 0;
      ASSERT_TRUE(ExportOrders(g, s, h).ok());
      const QByteArray out = ReadAll(s.filePath);
      const QList<QByteArray> rows = out.split('\n');
      const int at = c.lineNo;
      const pinned::Output lines = pinned::Lines(out, SeparatorOf(c.delimiter));
      const QString name =
          QStringLiteral("ExportGolden %1 %2").arg(QLatin1String(c.name), QLatin1String(open ? "opened" : "loaded"));
      const std::string digest = QCryptographicHash::hash(out, QCryptographicHash::Sha1).toHex().toStdString();
      EXPECT_TRUE(pinned::Matches(name, digest, c.sha1, [&] { return lines; }));
      if (open) {
        EXPECT_EQ(pinned::FirstDifference(lines, loaded), "");
      } else {
        loaded = lines;
      }
      EXPECT_EQ(out.size(), c.size);
      EXPECT_EQ(rows.value(at - 1).toPercentEncoding(" ,:/.()=-"), QByteArray(c.line));
    }
  }
}

}  // namespace
