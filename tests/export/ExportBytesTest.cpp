// An export from opened order tables, built from the records' bytes, writes
// exactly what the same export writes from loaded grids, built from the
// fields' texts: values that trimming, case folding, the number test and
// quoting treat differently byte by byte, order codes equal only with case
// ignored, headers reached out of order, and more distinct dates and
// calculations than an entry keeps.
#include "ExportFixture.h"
#include "export/ExportRun.h"
#include "export/FieldRule.h"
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
          s.filePath =
              storage::Folders().DataOutPath + (open ? QStringLiteral("OPENED.csv") : QStringLiteral("LOADED.csv"));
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

namespace {

// Operand texts a field may hold: numbers of every size and form, and
// texts that are no number or that only the plain reader takes.
const char16_t* const kOperands[] = {
    u"0", u"-0", u"0.00", u"1", u"-1", u"3", u"12.50", u"-3.25", u"0.1", u"0.2", u"4.35", u"19.99", u"1e5",
    u"2.5E-3", u"+1.5", u".5", u"5.", u" 12", u"12 ", u"", u" ", u"abc", u"12abc", u"1,5", u"1.2.3", u"-", u"+",
    u".", u"1e", u"1d5", u"&H10", u"\u00a05", u"5\u00a0", u"7\t", u"\u20ac5", u"1e309", u"1e-310", u"1e-400",
    u"1e308", u"-1e308", u"1.7976931348623157e308", u"123456789012345", u"1234567890123445", u"999999999999999",
    u"0.000001", u"0.00001", u"1e-300", u"9.999999999999995", u"0.3333333333333333", u"-0.000123456789012345678"};
constexpr int kOperandCount = int(sizeof kOperands / sizeof *kOperands);

// Every pair of operands, one order a pair: the header holds them in
// H_BILLNAME and H_CUST_PO, its line in L_ITEMDES1 and L_KEY; quantities
// and prices as the handhelds send them.
class ExportNumberTextTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    QList<Values> headers, lines;
    for (int i = 0; i < kOperandCount * kOperandCount; ++i) {
      const QString a = QString::fromUtf16(kOperands[i / kOperandCount]);
      const QString b = QString::fromUtf16(kOperands[i % kOperandCount]);
      const QString code = QStringLiteral("ORD%1").arg(i);
      headers.append(Values{{"H_ORDCODE", code}, {"H_BILLNAME", a}, {"H_CUST_PO", b}});
      lines.append(Values{{"L_ORDCODE", code},
                          {"L_ITEMDES1", a},
                          {"L_KEY", b},
                          {"L_QTY", QStringLiteral("%1%2.%3").arg(i % 17 ? "" : "-").arg(i % 200).arg(i % 4 * 25)},
                          {"L_PRICE", QString::number(double((i * 7919) % 1000000) / 100, 'f', 2)}});
    }
    WriteOrders(headers, lines);
  }
  // The export from opened tables (the records' bytes) and from loaded
  // grids (the fields' texts through the values of the entries).
  std::pair<QByteArray, QByteArray> Export(const QStringList& entries, Delimiter d) {
    Settings s;
    s.entries = entries;
    s.delimiter = d;
    QByteArray files[2];
    for (bool open : {false, true}) {
      s.filePath =
          storage::Folders().DataOutPath + (open ? QStringLiteral("OPENED.csv") : QStringLiteral("LOADED.csv"));
      OrderGrids g;
      EXPECT_TRUE(open ? OpenOrderTables(g) : LoadOrderTables(g));
      Hooks h;
      h.pauseSeconds = 0;
      EXPECT_TRUE(ExportOrders(g, s, h).ok());
      files[open] = ReadAll(s.filePath);
    }
    return {files[1], files[0]};
  }
};

// The calculations' texts from the records' bytes are those of the values
// from the fields' texts, line by line, at both levels.
TEST_F(ExportNumberTextTest, CalculationsFromTheRecordsWriteTheTextsOfTheirValues) {
  const QStringList lineEntries{"L_ITEMDES1 * L_KEY", "L_ITEMDES1 / L_KEY", "L_ITEMDES1 + L_KEY", "L_ITEMDES1 - L_KEY",
                                "L_QTY * L_PRICE",    "L_ITEMDES1 * [2]",   "[0.1] + L_KEY",      "[ 3 ] / [x]",
                                "H_BILLNAME * L_KEY"};
  const QStringList headerEntries{"H_BILLNAME * H_CUST_PO", "H_BILLNAME / H_CUST_PO", "H_CUST_PO - [1e-3]"};
  for (const QStringList* entries : {&lineEntries, &headerEntries})
    for (Delimiter d : {Delimiter::CsvQuotes, Delimiter::Tab}) {
      SCOPED_TRACE(testing::Message() << entries->first().toStdString() << " " << int(d));
      const auto [opened, loaded] = Export(*entries, d);
      const QList<QByteArray> a = opened.split('\n'), b = loaded.split('\n');
      ASSERT_EQ(a.size(), kOperandCount * kOperandCount + 1);
      ASSERT_EQ(a.size(), b.size());
      for (qsizetype i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i << ": " << kOperandCount;
    }
}

// The texts themselves, as the export has always written them.
TEST_F(ExportNumberTextTest, CalculationsWriteFifteenDigitsAndTheirOwnTexts) {
  auto at = [](const char16_t* text) {
    for (int i = 0; i < kOperandCount; ++i)
      if (std::u16string_view(kOperands[i]) == text) return i;
    return -1;
  };
  const struct {
    const char16_t *a, *b;
    const char *product, *quotient;
  } cases[] = {
      {u"3", u"3", "9", "1"},
      {u"1", u"3", "3", "0.333333333333333"},
      {u"0.1", u"0.2", "0.02", "0.5"},
      {u"-3.25", u"3", "-9.75", "-1.08333333333333"},
      {u"123456789012345", u"1", "123456789012345", "123456789012345"},
      {u"1234567890123445", u"1", "1.23456789012345E+15", "1.23456789012345E+15"},
      {u"999999999999999", u"12.50", "1.25E+16", "79999999999999.9"},
      {u"0.00001", u"1", "1E-05", "1E-05"},
      {u"0.000001", u"0.1", "1E-07", "1E-05"},
      {u"1e308", u"12.50", "", "8E+306"},
      {u"1e-310", u"1", "9.99999999999997E-311", "9.99999999999997E-311"},
      {u"1e-300", u"1e-300", "0", "1"},
      {u"-0", u"3", "0", "0"},
      {u"3", u"0", "0", ""},
      {u"1e5", u" 12", "1200000", "8333.33333333333"},
      {u"\u00a05", u".5", "2.5", "10"},
      {u"12abc", u"3", "\"12abc * 3\"", "\"12abc / 3\""},
      {u"", u"3", "\"* 3\"", "\"/ 3\""},
      {u"&H10", u"1d5", "\"&H10 * 1d5\"", "\"&H10 / 1d5\""},
  };
  const auto [opened, loaded] = Export({"L_ITEMDES1 * L_KEY", "L_ITEMDES1 / L_KEY"}, Delimiter::CsvQuotes);
  EXPECT_EQ(opened, loaded);
  const QList<QByteArray> lines = opened.split('\n');
  for (const auto& c : cases) {
    const int i = at(c.a), j = at(c.b);
    ASSERT_GE(i, 0);
    ASSERT_GE(j, 0);
    SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " and " + QString::fromUtf16(c.b).toStdString());
    EXPECT_EQ(lines.value(i * kOperandCount + j).trimmed(), QByteArray(c.product) + "," + c.quotient);
  }
}

}  // namespace

// The field rule on bytes writes what it writes on characters, for fields of
// every length up to a few words with a line break or a quote at each place
// (where the bytes are copied a word at a time, a mark in any word counts).
TEST(FieldRule, BytesWriteWhatCharactersWriteWhereverALineBreakOrAQuoteStands) {
  for (int n = 0; n <= 24; ++n)
    for (int at = -1; at < n; ++at)
      for (char mark : {'"', '\r', '\n', ','})
        for (bool quote : {false, true}) {
          QByteArray field;
          for (int i = 0; i < n; ++i) field += char('a' + i);
          if (at >= 0) field[at] = mark;
          const QString text = QString::fromLatin1(field);
          QByteArray bytes(fieldrule::Room(n), '#');
          QString chars(fieldrule::Room(n), u'#');
          bytes.truncate(fieldrule::Write(field.constData(), n, quote, false, bytes.data()) - bytes.constData());
          chars.truncate(fieldrule::Write(text.constData(), n, quote, false, chars.data()) - chars.constData());
          EXPECT_EQ(bytes, chars.toLatin1()) << n << " " << at << " " << int(mark) << " " << quote;
        }
}
