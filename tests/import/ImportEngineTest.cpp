/*
 * Runs ImportEngine against table files on disk and checks what reaches the table, the messages
 * shown and the engine's counters. A typical test writes a data file, builds settings with
 * Customers, calls ImportDataFile and hands the result to frmImport1::ShowReport, whose text then
 * stands in messages. A run that imports lines replaces the table's records; a refused one sets
 * ImportMismatch and has to leave the table's bytes alone. Messages, tables and
 * forms::State().ErrorCount outlast a single run, so a test with several runs resets what it
 * compares again. SplitLine is also tested on its own, without the fixture.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <memory>

#include "FileSizeLimit.h"

#include "ImportFixture.h"
#include "forms/FormsState.h"
#include "import/ImportEngine.h"
#include "dbf/DiskRefusal.h"
#include "storage/StorageState.h"

using import::Delimiter;
using import::ImportEngine;
using import::ImportSettings;

namespace {

// A literal's bytes, NUL bytes included.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, hence N - 1. Passing the length matters: a QByteArray
  // built from a bare pointer would end at the first NUL inside the text.
  return QByteArray(text, qsizetype(N - 1));
}

// Adds to the import fixture a ready set of customer settings and a table with known contents.
// Tests for the item table fill their own settings or change tablePath afterwards.
class Engine : public ImportTest {
 protected:
  // The line total is counted from the data file as it stands at the call, and the count's result
  // is not checked, so settings can also be built for a file that does not exist. The start line
  // stays text, which lets a test pass "two" as an operator might type it.
  ImportSettings Customers(const QString& file, Delimiter d, const QStringList& fields,
                           const QStringList& literals = {}, const QString& startLine = QStringLiteral("1")) {
    ImportSettings s;
    s.tablePath = Table("KEMCUST.DBF");
    s.dataFilePath = storage::Folders().DataInPath + file;
    s.delimiter = d;
    s.startLine = startLine;
    s.fields = fields;
    s.literals = literals;
    ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
    return s;
  }
  // Two customers already there, to see whether they survive.
  void TwoCustomers() {
    ImportSettings s = Customers(QStringLiteral("old.csv"), Delimiter::Csv, {"C_CODE", "C_NAME"});
    DataFile(QStringLiteral("old.csv"), "K1,Kim\r\nK2,Kay\r\n");
    ImportEngine e(s);
    frmImport1::ShowReport(e.ImportDataFile());
    // An ASSERT here ends only this helper, not the calling test; the failure is still recorded
    // against that test.
    ASSERT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE"}), QStringList({"K1", "K2"}));
    // Drops the report of this first import, so that a caller can expect exactly the messages of
    // its own run.
    messages.clear();
  }
  // Serves both as the column template of two-column files and as the field list for Records,
  // which then gives rows such as "a|b".
  const QStringList codeName{"C_CODE", "C_NAME"};
};

TEST_F(Engine, TheExampleTemplateFillsOneCustomer) {
  DataFile(QStringLiteral("Cust.csv"), "Code,Skip,Name\r\n\"A1\",\"x, y\",Bob\r\n");
  ImportEngine e(Customers(QStringLiteral("Cust.csv"), Delimiter::CsvQuotes, {"C_SEARCH; C_CODE", "Ignore", "C_NAME"},
                           {"C_PAYTERMS = COD"}, QStringLiteral("2")));
  frmImport1::ShowReport(e.ImportDataFile());
  EXPECT_FALSE(e.ImportMismatch);
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_SEARCH", "C_CODE", "C_NAME", "C_PAYTERMS", "C_PHONE"}),
            QStringList({"A1|A1|Bob|COD|"}));
  EXPECT_EQ(messages, QStringList({"1 of 1 lines successfully imported!"}));
  EXPECT_EQ(icons.value(0), basCommon::MsgIcon::None);
  // The import works on a copy named after the table plus ".imp"; once the run is over that copy
  // must be gone.
  EXPECT_FALSE(QFile::exists(Table("KEMCUST.DBF") + ".imp"));
}

// Each case breaks one precondition: as many template entries as columns, a start line that is a
// number from 1 up, and a data file that exists. The comparison is of raw bytes, so even a changed
// header would show.
TEST_F(Engine, RefusedRunsLeaveTheTableByteForByte) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  DataFile(QStringLiteral("three.csv"), "a,b,c\r\nd,e,f\r\n");
  const struct {
    const char* file;
    const char* startLine;
    QStringList fields;
    int message;
  } cases[] = {
      {"three.csv", "1", {"C_CODE", "C_NAME", "Ignore", "C_CITY"}, 14001},  // two commas, four entries
      {"three.csv", "0", {"C_CODE"}, 14064},
      {"three.csv", "two", {"C_CODE"}, 14064},
      {"missing.csv", "1", {"C_CODE"}, 14065},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.startLine);
    // Without this the size check below would also count the report of the case before.
    messages.clear();
    ImportEngine e(Customers(QLatin1String(c.file), Delimiter::Csv, c.fields, {}, QLatin1String(c.startLine)));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_TRUE(e.ImportMismatch);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(LoadResString(c.message))) << messages[0].toStdString();
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
  }
  // Three entries for three columns go on.
  ImportEngine ok(Customers(QStringLiteral("three.csv"), Delimiter::Csv, {"C_CODE", "C_NAME", "Ignore"}));
  frmImport1::ShowReport(ok.ImportDataFile());
  EXPECT_FALSE(ok.ImportMismatch);
  // K1 and K2 are gone, since a successful import replaces the table's records and does not append
  // to them. The third column goes to Ignore.
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName), QStringList({"a|b", "d|e"}));
}

// Finding no data line is neither a mismatch nor a reason to empty the table, although an import
// with lines would replace K1 and K2.
TEST_F(Engine, AnEmptyDataFileImportsNothingAndKeepsTheTable) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n\r\n"), QByteArray("Heading only\r\n")}) {
    messages.clear();
    DataFile(QStringLiteral("empty.csv"), bytes);
    ImportEngine e(Customers(QStringLiteral("empty.csv"), Delimiter::Csv, {"C_CODE"}, {}, QStringLiteral("2")));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_FALSE(e.ImportMismatch);
    EXPECT_EQ(messages, QStringList({"0 of 0 lines successfully imported!"}));
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
  }
}

TEST_F(Engine, FailedLinesAddNoRecordAndAreCountedApart) {
  TwoCustomers();
  QByteArray bytes = "Code,Name\r\n";
  for (int i = 1; i <= 10; ++i) bytes += (i == 4 || i == 9) ? QByteArray("X,too,many\r\n") : "C" + QByteArray::number(i) + ",N\r\n";
  DataFile(QStringLiteral("ten.csv"), bytes);
  // The data file has to be written first here, because Customers takes the line total from it and
  // the progress values below depend on that total.
  ImportSettings s = Customers(QStringLiteral("ten.csv"), Delimiter::Csv, codeName, {}, QStringLiteral("2"));
  QList<int> progress;
  s.progress = [&](int v) { progress << v; };
  ImportEngine e(s);
  frmImport1::ShowReport(e.ImportDataFile());
  // The total of 10 leaves out the heading, and the two failed lines are added as a second line of
  // the same message instead of a message of their own.
  EXPECT_EQ(messages, QStringList({"8 of 10 lines successfully imported!\r\n" + LoadResString(14075).arg(2)}));
  // The count ends no sentence by itself ("...: 2."), where it would read as
  // the first item of a numbered list.
  EXPECT_FALSE(messages.value(0).contains(QRegularExpression(QStringLiteral(":\\s*\\d+\\."))))
      << messages.value(0).toStdString();
  EXPECT_TRUE(messages.value(0).contains(QStringLiteral("2 in all."))) << messages.value(0).toStdString();
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE"}),
            QStringList({"C1", "C2", "C3", "C5", "C6", "C7", "C8", "C10"}));
  // The heading counts in the total, never in the lines read: 10 / 11.
  ASSERT_EQ(progress.size(), 10);
  EXPECT_EQ(progress.first(), 9);
  EXPECT_EQ(progress.last(), 91);
}

TEST_F(Engine, ALineWithANulByteFailsLikeAnyFailedLine) {
  // Under every delimiter, in a value and between values.
  const struct {
    Delimiter d;
    // An octal escape takes at most three digits, so "B\0002" is B, a NUL and the digit 2. Writing
    // "\02" instead would give one byte of value 2 and no NUL.
    QByteArray bytes;
  } cases[] = {
      {Delimiter::Csv, Bytes("A1,Ann\r\nB\0002,Bob\r\nC3,Cy\r\n")},
      {Delimiter::CsvQuotes, Bytes("A1,Ann\r\n\"B2\",\"B\000b\"\r\nC3,Cy\r\n")},
      {Delimiter::Tab, Bytes("A1\tAnn\r\nB2\t\000\r\nC3\tCy\r\n")},
  };
  for (const auto& c : cases) {
    messages.clear();
    DataFile(QStringLiteral("nul.csv"), c.bytes);
    ImportEngine e(Customers(QStringLiteral("nul.csv"), c.d, codeName));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_EQ(messages, QStringList({"2 of 3 lines successfully imported!\r\n" + LoadResString(14075).arg(1)}))
        << int(c.d);
    // The lines before and after the bad one arrive whole, so the NUL neither ends the reading of
    // the file nor shifts the values of the next line.
    EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName), QStringList({"A1|Ann", "C3|Cy"})) << int(c.d);
  }
}

// Prices as accounting systems write them, with thousands separators, are
// stored as their numbers; a price that is no number, or one too long for
// the field, fails its line instead of becoming 0 or a cut number.
TEST_F(Engine, ItemPricesAreStoredAsTheirNumbersOrTheirLineFails) {
  // Under CsvQuotes the quotes keep "1,234.50" one value. A3 is no number, A5 has 13 characters
  // even without its commas, and the comma in A7 does not separate thousands; these three fail.
  // The missing price in A6 is no error and leaves the field empty.
  DataFile(QStringLiteral("items.csv"),
           "Code,Price\r\n"
           "A1,\"1,234.50\"\r\n"
           "A2,12.5\r\n"
           "A3,abc\r\n"
           "A4,\"1,000,000.00\"\r\n"
           "A5,\"9,999,999,999.99\"\r\n"
           "A6,\r\n"
           "A7,\"12,5\"\r\n");
  // The same file is imported with and without the end message: the stored records and counters
  // must agree, and only the place where the failures are reported differs.
  for (const bool window : {true, false}) {
    messages.clear();
    // ErrorCount is shared state that lives beyond one engine, so it is set back before each run.
    forms::State().ErrorCount = 0;
    ImportSettings s;
    s.tablePath = Table("KEMITEM.DBF");
    s.dataFilePath = storage::Folders().DataInPath + QStringLiteral("items.csv");
    s.delimiter = Delimiter::CsvQuotes;
    s.startLine = QStringLiteral("2");
    s.fields = QStringList{"I_ITEMCODE", "I_PRICE"};
    s.endMessage = window;
    ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
    ImportEngine e(s);
    frmImport1::ShowReport(e.ImportDataFile());
    // The digits are kept as written apart from the separators: 12.5 does not become 12.50, and
    // 1,000,000.00 keeps its two decimals.
    EXPECT_EQ(Records(Table("KEMITEM.DBF"), {"I_ITEMCODE", "I_PRICE"}),
              QStringList({"A1|1234.50", "A2|12.5", "A4|1000000.00", "A6|"}));
    EXPECT_EQ(e.LinesRead, 7);
    EXPECT_EQ(e.LinesFailed, 3);
    if (window) {
      EXPECT_EQ(messages, QStringList({"4 of 7 lines successfully imported!\r\n" + LoadResString(14075).arg(3)}));
    } else {
      EXPECT_TRUE(messages.isEmpty());
      // With the end message turned off, the number of failed lines is passed on through the
      // shared state.
      EXPECT_EQ(forms::State().ErrorCount, 3);
    }
  }
}

// Every price goes into its field as the table engine's WriteData puts the
// same text, or fails its line as WriteData refuses it: plain digits among
// the forms that need trimming, cutting zeros or a value.
TEST_F(Engine, PricesGiveTheBytesWriteDataGives) {
  // The position in this list becomes the item code, P0 for "0", P1 for "007" and so on, which
  // ties each stored price to its input even when prices in between are refused.
  const QStringList prices = {"0",          "007",           "12",          "12.5",         "12.50",
                              "12.505",     "12.",           ".5",          "1.000",        "123456789012",
                              "1234567890123", "123456789.50", "12345678.500", "+5",         "-5",
                              "1e3",        "5.",            "9999999999.99"};
  QByteArray csv;
  for (qsizetype i = 0; i < prices.size(); ++i) csv += "P" + QByteArray::number(i) + "," + prices[i].toLatin1() + "\r\n";
  DataFile(QStringLiteral("prices.csv"), csv);
  // What WriteData makes of each, in a copy of the table.
  const QString scratch = storage::Folders().DBFPath + QStringLiteral("PRICES.DBF");
  // The expected values are made in a copy, so the trial writes never touch the table the import
  // is about to fill.
  ASSERT_TRUE(QFile::copy(Table("KEMITEM.DBF"), scratch));
  QStringList expected;
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(scratch));
    ASSERT_TRUE(t.Go(-5));
    // A refused price adds nothing to expected, just as a failed line adds no record, so the two
    // lists stay in step without any table of widths or rules in this test.
    for (qsizetype i = 0; i < prices.size(); ++i)
      if (t.WriteData(QStringLiteral("I_PRICE"), prices[i]))
        expected << QStringLiteral("P%1|").arg(i) + t.GetData(QStringLiteral("I_PRICE")).toString();
    t.FileClose();
  }
  // The scratch table is removed before the import runs, leaving the folder as the engine would
  // otherwise find it.
  ASSERT_TRUE(QFile::remove(scratch));
  ImportSettings s;
  s.tablePath = Table("KEMITEM.DBF");
  s.dataFilePath = storage::Folders().DataInPath + QStringLiteral("prices.csv");
  s.delimiter = Delimiter::Csv;
  s.fields = QStringList{"I_ITEMCODE", "I_PRICE"};
  ImportEngine e(s);
  frmImport1::ShowReport(e.ImportDataFile());
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(Table("KEMITEM.DBF")));
  QStringList got;
  // Records are read with GetData, the same call that produced the expected values. Only the item
  // code is trimmed; the price is compared exactly as returned, so a difference in padding would
  // show.
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    t.Go(r);
    got << t.GetData(QStringLiteral("I_ITEMCODE")).toString().trimmed() + "|" +
               t.GetData(QStringLiteral("I_PRICE")).toString();
  }
  t.FileClose();
  EXPECT_EQ(got, expected);
  // Checks that refused prices were counted as failed lines and did not simply vanish.
  EXPECT_EQ(e.LinesFailed, prices.size() - expected.size());
}

// The same file is read twice. Under Csv the second line splits at the comma inside the quotes
// into three values for two fields and fails; under CsvQuotes it gives "c, d" and e.
TEST_F(Engine, QuotedCommasCountOnlyUnderCsvQuotes) {
  DataFile(QStringLiteral("q.csv"), "a,b\r\n\"c, d\",e\r\n");
  ImportEngine csv(Customers(QStringLiteral("q.csv"), Delimiter::Csv, codeName));
  frmImport1::ShowReport(csv.ImportDataFile());
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName), QStringList({"a|b"}));
  ImportEngine quotes(Customers(QStringLiteral("q.csv"), Delimiter::CsvQuotes, codeName));
  frmImport1::ShowReport(quotes.ImportDataFile());
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName), QStringList({"a|b", "c, d|e"}));
}

// Calls the splitter without a table or a file. It trims blanks around values and keeps an empty
// last value after a closing delimiter. Csv strips the outer quotes but leaves doubled ones
// inside, CsvQuotes also turns each doubled pair into one quote, and Tab leaves quotes untouched.
TEST(LineSplitting, ValuesAsEachDelimiterReadsThem) {
  // In "size 5"",10""" the first pair is a quote within the value, so the comma after it still
  // belongs to the value; the last of the three quotes closes it. In "a"b" the middle quote is
  // followed by neither a quote nor a comma and stays as text.
  const struct {
    const char* line;
    Delimiter d;
    QStringList values;
    bool ok;
  } cases[] = {
      {"a, b ,c", Delimiter::Csv, {"a", "b", "c"}, true},
      {"\"x, y\",Bob", Delimiter::CsvQuotes, {"x, y", "Bob"}, true},
      {"\"\",z", Delimiter::Csv, {"", "z"}, true},
      {"\"say \"\"hi\"\"\",1", Delimiter::CsvQuotes, {"say \"hi\"", "1"}, true},
      {"\"say \"\"hi\"\"\",1", Delimiter::Csv, {"say \"\"hi\"\"", "1"}, true},
      {"\"size 5\"\",10\"\"\" , x", Delimiter::CsvQuotes, {"size 5\",10\"", "x"}, true},
      {"\"\"\"\",\"\"", Delimiter::CsvQuotes, {"\"", ""}, true},
      {"Joe's \"Big\" Diner,\"a\"b\"", Delimiter::CsvQuotes, {"Joe's \"Big\" Diner", "a\"b"}, true},
      {"\"doubled then open\"\",x", Delimiter::CsvQuotes, {}, false},
      {"a,b,", Delimiter::Csv, {"a", "b", ""}, true},
      {"  \"p, q, r\"  , s", Delimiter::CsvQuotes, {"p, q, r", "s"}, true},
      {"a,\"open, never closed", Delimiter::CsvQuotes, {}, false},
      {"\"a\"\t b \t", Delimiter::Tab, {"\"a\"", "b", ""}, true},
      {"one", Delimiter::Tab, {"one"}, true},
  };
  for (const auto& c : cases) {
    QStringList v;
    EXPECT_EQ(ImportEngine::SplitLine(QString::fromUtf8(c.line), c.d, &v), c.ok) << c.line;
    // After a failure the content of v is left open; only the return value counts.
    if (c.ok) {
      EXPECT_EQ(v, c.values) << c.line;
    }
  }
}

// Under CSV Quotes a doubled quote inside a quoted value is one quote in
// the table, in a Windows-1252 file and in a UTF-8 one alike, and the values
// after it keep their places. A quote in an unquoted value stays; a value
// whose quote never closes fails its line.
TEST_F(Engine, DoubledQuotesInQuotedValuesAreStoredAsOneQuote) {
  // The @ stands for an accented letter that is put in below in two encodings. C5 opens a quote
  // that its own line never closes, and C6 must still be read, so an open quote does not run on
  // into the next line.
  const QByteArray lines =
      "\"C1\",\"Smith, \"\"Big\"\" Joe's Diner\",Springfield\r\n"
      "\"C2\", \"\"\"Quoted\"\" Caf@\" ,Town\r\n"
      "C3,Joe's \"Big\" Diner,Here\r\n"
      "\"C4\",\"size 5\"\",10\"\" long\",There\r\n"
      "\"C5\",\"open, never closed\r\n"
      "\"C6\",\"\"\"\",x\r\n";
  // The letter é is the single byte E9 in Windows-1252 and the pair C3 A9 in UTF-8. Both files
  // must give the same records.
  for (const QByteArray& e_acute : {QByteArray("\xE9"), QByteArray("\xC3\xA9")}) {
    // QByteArray::replace changes the array it is called on, so a copy is taken and the second
    // round still finds its @.
    DataFile(QStringLiteral("q.csv"), QByteArray(lines).replace('@', e_acute));
    ImportEngine e(Customers(QStringLiteral("q.csv"), Delimiter::CsvQuotes, {"C_CODE", "C_NAME", "C_CITY"}));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE", "C_NAME", "C_CITY"}),
              QStringList({"C1|Smith, \"Big\" Joe's Diner|Springfield", QString::fromUtf8("C2|\"Quoted\" Caf\xC3\xA9|Town"),
                           "C3|Joe's \"Big\" Diner|Here", "C4|size 5\",10\" long|There", "C6|\"|x"}))
        << e_acute.toHex().toStdString();
    EXPECT_EQ(e.LinesRead, 6);
    EXPECT_EQ(e.LinesFailed, 1);
  }
}

// A column's value goes before a literal for the same field, even when it is empty or missing:
// C_STCODE stays empty for A2 and A3 and does not become TX. Of two literals for one field the
// later wins, hence Van.
TEST_F(Engine, ColumnsLiteralsAndMissingValuesFillTheirFields) {
  // Line 2 ends in a comma, line 3 lacks its last column.
  DataFile(QStringLiteral("m.txt"), "A1,Ann,S1\nA2,Bob,\nA3,Cy\n\n");
  // Field names match whatever their case, as "c_name" shows. Names the table lacks, the empty
  // entry after the last semicolon and a literal without an equals sign are passed over without
  // failing the run.
  ImportEngine e(Customers(QStringLiteral("m.txt"), Delimiter::Csv, {"C_SEARCH; C_CODE; C_NOSUCH; ", "c_name", "C_STCODE"},
                           {"C_STCODE = TX", "C_SHIPVIA = Truck", "C_SHIPVIA = Van", "C_NOSUCH = 1", "no equals"}));
  frmImport1::ShowReport(e.ImportDataFile());
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_SEARCH", "C_CODE", "C_NAME", "C_STCODE", "C_SHIPVIA"}),
            QStringList({"A1|A1|Ann|S1|Van", "A2|A2|Bob||Van", "A3|A3|Cy||Van"}));
  // The line lacking its last column counts as imported, and the empty line at the end of the file
  // is not counted at all.
  EXPECT_EQ(messages, QStringList({"3 of 3 lines successfully imported!"}));
}

// With no column entries the number of values in a line does not matter: "x\ty" has two and is
// still accepted. The lines only decide how many records the literals produce.
TEST_F(Engine, LiteralsAloneGiveOneRecordPerDataLine) {
  DataFile(QStringLiteral("l.txt"), "x\ty\r\n\r\n \r\nz\r\n");
  ImportEngine e(Customers(QStringLiteral("l.txt"), Delimiter::Tab, {}, {"C_CODE = K", "C_PAYTERMS = COD"}));
  frmImport1::ShowReport(e.ImportDataFile());
  // A line of one blank is not empty.
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE", "C_PAYTERMS"}), QStringList({"K|COD", "K|COD", "K|COD"}));
}

// Two refusals are told apart. Message 14080 appears when no entry or literal names a field of the
// table, 14081 when some field is filled but the key is not, as with C_NAME alone.
TEST_F(Engine, ATemplateThatFillsNoFieldOrNotTheKeyIsRefusedBeforeTheTableIsTouched) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  DataFile(QStringLiteral("two.csv"), "a,b\r\nc,d\r\n");
  const struct {
    QStringList fields;
    QStringList literals;
    int message;
  } cases[] = {
      {{"NAME", "CODE"}, {}, 14080},
      {{"Ignore", "C_NOSUCH; "}, {"C_NOSUCH = 1", "no equals"}, 14080},
      {{"C_NAME", "Ignore"}, {"C_PAYTERMS = COD"}, 14081},
      {{}, {"C_PAYTERMS = COD"}, 14081},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.join(QLatin1Char('|')).toStdString());
    messages.clear();
    ImportEngine e(Customers(QStringLiteral("two.csv"), Delimiter::Csv, c.fields, c.literals));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_TRUE(e.ImportMismatch);
    const QString text = LoadResString(c.message);
    // Message 14081 has a place for the name of the missing key field, while 14080 is shown as it
    // stands.
    EXPECT_EQ(messages, QStringList({c.message == 14081 ? text.arg("C_CODE") : text}));
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
  }
  // The items' key is their item code.
  ImportSettings items = Customers(QStringLiteral("two.csv"), Delimiter::Csv, {"I_SEARCH", "I_DESC1"});
  // Only the table changes, and with it the key that the engine asks for.
  items.tablePath = Table("KEMITEM.DBF");
  messages.clear();
  ImportEngine noCode(items);
  frmImport1::ShowReport(noCode.ImportDataFile());
  EXPECT_EQ(messages, QStringList({LoadResString(14081).arg("I_ITEMCODE")}));
  // The key may share an entry with another field; the first column then fills both I_SEARCH and
  // I_ITEMCODE.
  items.fields = {"I_SEARCH; I_ITEMCODE", "I_DESC1"};
  ImportEngine withCode(items);
  frmImport1::ShowReport(withCode.ImportDataFile());
  EXPECT_FALSE(withCode.ImportMismatch);
  EXPECT_EQ(Records(Table("KEMITEM.DBF"), {"I_ITEMCODE", "I_DESC1"}), QStringList({"a|b", "c|d"}));
}

// The encoding is decided for the file as a whole. One byte sequence that is not valid UTF-8 makes
// all of it Windows-1252, so in the fourth case the valid pair C3 A9 on the second line is read as
// the two letters Ã©.
TEST_F(Engine, Utf8FilesWithOrWithoutAByteOrderMarkAndAnsiFilesReadAlike) {
  const struct {
    // The literal with the byte order mark is split in two because a hex escape takes all the hex
    // digits that follow: "\xBFC1" would be read as one oversized escape.
    const char* bytes;
    const char* name;  // C_NAME as stored, UTF-8 here
  } cases[] = {
      {"\xEF\xBB\xBF" "C1,Caf\xC3\xA9\r\n", "Caf\xC3\xA9"},                  // UTF-8 with a byte order mark
      {"C1,Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC\r\n", "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC"},  // UTF-8 as Linux writes it
      {"C1,Caf\xE9 \x80\r\n", "Caf\xC3\xA9 \xE2\x82\xAC"},                    // Windows-1252
      {"C1,Caf\xE9\r\nC2,Caf\xC3\xA9\r\n", nullptr},                          // not UTF-8 throughout: Windows-1252
      {"C1,\xC0\xAF\xED\xA0\x80\r\n", "\xC3\x80\xC2\xAF\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // overlong, surrogate: no UTF-8
      {"C1,Cafe\r\n", "Cafe"},
  };
  for (const auto& c : cases) {
    DataFile(QStringLiteral("u.csv"), c.bytes);
    ImportEngine e(Customers(QStringLiteral("u.csv"), Delimiter::Csv, codeName));
    frmImport1::ShowReport(e.ImportDataFile());
    // A null name marks the one case that gives two records; the others have a single record C1.
    const QStringList expected =
        c.name ? QStringList{QStringLiteral("C1|") + QString::fromUtf8(c.name)}
               : QStringList{QString::fromUtf8("C1|Caf\xC3\xA9"), QString::fromUtf8("C2|Caf\xC3\x83\xC2\xA9")};
    EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName), expected) << c.bytes;
  }
}

TEST_F(Engine, ALetterTheTablesCannotHoldFailsItsLineAndIsNamed) {
  // The second column is ignored, so its letter harms nobody.
  DataFile(QStringLiteral("pl.csv"),
           "C1,\xC5\x81\xC3\xB3" "d\xC5\xBA,Caf\xC3\xA9\r\n"
           "C2,x,Caf\xC3\xA9\r\n"
           "C3,x,\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"
           "C4,x,smile \xF0\x9F\x98\x80\r\n");
  // The file is valid UTF-8, but the customer table stores Windows-1252, which has é and ó yet
  // neither Ł, ź nor the emoji.
  ImportEngine e(Customers(QStringLiteral("pl.csv"), Delimiter::Csv, {"C_CODE", "Ignore", "C_NAME"}));
  frmImport1::ShowReport(e.ImportDataFile());
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), codeName),
            QStringList({QString::fromUtf8("C1|Caf\xC3\xA9"), QString::fromUtf8("C2|Caf\xC3\xA9")}));
  EXPECT_EQ(e.LinesFailed, 2);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("2 of 4 lines successfully imported!\r\n") + LoadResString(14075).arg(2) +
                             QStringLiteral("\r\n\r\n") + LoadResString(14077) +
                             QString::fromUtf8("\r\nLine 3: \xC5\x81\r\nLine 4: \xF0\x9F\x98\x80"));
  EXPECT_EQ(icons.value(0), basCommon::MsgIcon::Exclamation);
}

// The folder standing at the work copy's path holds a subfolder, so it can be neither opened as a
// file nor removed as an empty folder. The engine has to give up before it touches the live table.
TEST_F(Engine, ATableThatCannotBePreparedKeepsItsRecords) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  // A folder in the way of the work copy.
  ASSERT_TRUE(QDir().mkpath(Table("KEMCUST.DBF") + ".imp/x"));
  DataFile(QStringLiteral("n.csv"), "N1,New\r\n");
  ImportEngine e(Customers(QStringLiteral("n.csv"), Delimiter::Csv, codeName));
  frmImport1::ShowReport(e.ImportDataFile());
  EXPECT_TRUE(e.ImportMismatch);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(LoadResString(14066)));
  EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
}

// A work copy that loses a gathered block of records ends the run, even
// when the disk takes more again before the run ends: the live table stays
// as it was and no work copy is left.
TEST_F(Engine, AWorkCopyThatLosesRecordsOnTheDiskIsRefusedAndKeepsTheTable) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  // A listing with hidden files included is kept, so that a leftover under any name would be
  // noticed at the end.
  const QStringList folder = QDir(storage::Folders().DBFPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(Table("KEMCUST.DBF")));
  const qint64 room = 3 << 19;  // the first gathered block and half the second
  // Enough lines for about twice the room, whatever the record length is: room is 1,572,864 bytes,
  // so the new records need about 3,145,728.
  const qint64 lines = 2 * room / t.View().RecordLength();
  t.FileClose();
  QByteArray csv;
  for (qint64 i = 0; i < lines; ++i) csv += "N" + QByteArray::number(i) + ",Name\r\n";
  DataFile(QStringLiteral("many.csv"), csv);
  ImportSettings s = Customers(QStringLiteral("many.csv"), Delimiter::Csv, codeName);
  // The limit allows for the table's present size plus the room, so the work copy can be made and
  // the first records written before a write fails.
  auto limit = std::make_unique<FileSizeLimit>(rlim_t(before.size() + room));
  // The progress callback is stored in the settings before the engine exists, so it reaches the
  // engine through this pointer, which is set once e has been built.
  const ImportEngine* running = nullptr;
  s.progress = [&](int) {
    // Lifts the limit as soon as a line has failed. Later writes then succeed, so the run can only
    // be refused if the engine remembers the earlier loss.
    if (running && running->LinesFailed > 0) limit.reset();
  };
  ImportEngine e(s);
  running = &e;
  frmImport1::ShowReport(e.ImportDataFile());
  // Makes sure the limit is gone before the checks, also when the callback never lifted it.
  limit.reset();
  EXPECT_TRUE(e.ImportMismatch);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(LoadResString(14066))) << messages[0].toStdString();
  // The system's own reason must reach the operator, here the text for a file that is too large.
  EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << messages[0].toStdString();
  EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
  EXPECT_EQ(QDir(storage::Folders().DBFPath).entryList(QDir::Files | QDir::Hidden, QDir::Name), folder);
}

// The disk refuses the room the table's writer reserves (a full disk, a
// quota, a size limit, a failing disk), from the first block or only after
// some blocks reached the copy: no line is blamed, the run ends, and the
// table stays byte for byte.
TEST_F(Engine, AnImportWhoseRoomTheDiskRefusesKeepsTheTableAndNamesTheDisk) {
  TwoCustomers();
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  const QStringList folder = QDir(storage::Folders().DBFPath).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  QByteArray csv;
  // Many lines are needed so that the later cases can refuse room after part of the import has
  // gone well.
  for (int i = 0; i < 20000; ++i) csv += "N" + QByteArray::number(i) + ",Name\r\n";
  DataFile(QStringLiteral("many.csv"), csv);
  const struct {
    int error;
    qint32 refusedAfterLine;  // 0: from the start
  } cases[] = {{ENOSPC, 0}, {EDQUOT, 0}, {EFBIG, 0}, {EIO, 0}, {ENOSPC, 12000}, {EDQUOT, 19999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error) + std::string(" after line ") + std::to_string(c.refusedAfterLine));
    messages.clear();
    ImportSettings s = Customers(QStringLiteral("many.csv"), Delimiter::Csv, codeName);
    // The refusal lasts as long as this object lives. Holding it by pointer allows it to start
    // before the run or in the middle of it.
    std::unique_ptr<diskrefusal::Scope> refusal;
    if (c.refusedAfterLine == 0) refusal = std::make_unique<diskrefusal::Scope>(c.error);
    const ImportEngine* running = nullptr;
    s.progress = [&](int) {
      // The case with 19999 starts refusing just before the last of the 20000 lines, so an error
      // that only shows when the run is being finished must count as well.
      if (!refusal && running->LinesRead >= c.refusedAfterLine) refusal = std::make_unique<diskrefusal::Scope>(c.error);
    };
    ImportEngine e(s);
    running = &e;
    frmImport1::ShowReport(e.ImportDataFile());
    refusal.reset();
    EXPECT_TRUE(e.ImportMismatch);
    // A full disk says nothing about the data, so the failure may not appear as failed lines.
    EXPECT_EQ(e.LinesFailed, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(LoadResString(14066))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(std::strerror(c.error)))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KEMCUST.DBF:"))) << messages[0].toStdString();
    // The disk error arises on the work copy, but the operator is to see the table's own name and
    // not the ".imp" one.
    EXPECT_FALSE(messages[0].contains(QStringLiteral(".imp"))) << messages[0].toStdString();
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
    EXPECT_EQ(QDir(storage::Folders().DBFPath).entryList(QDir::Files | QDir::Hidden, QDir::Name), folder);
  }
}

// A header whose record count does not match the records the file holds,
// counting far more than there are or fewer than the whole records there:
// the run is refused with the reason, and the table and its folder stay as
// they were.
TEST_F(Engine, ATableWhoseCountIsDamagedIsReportedAndKept) {
  TwoCustomers();
  const QByteArray two = ReadAll(Table("KEMCUST.DBF"));
  const struct {
    const char* name;
    // In a dBASE header bytes 4 to 7 hold the record count, lowest byte first. FF FF FF 7F gives
    // 2147483647; replacing byte 4 alone turns the count of 2 into 3 or 1.
    qsizetype at;  // the count's bytes replaced from here
    QByteArray count;
    const char* reason;  // in the message
  } cases[] = {
      {"counting far more than it holds", 4, QByteArray("\xff\xff\xff\x7f", 4), "the table is cut"},
      {"counting one more than it holds", 4, QByteArray("\x03", 1), "the file ends before record 3"},
      {"counting one of its two records", 4, QByteArray("\x01", 1), "records beyond the 1 its header counts"},
  };
  DataFile(QStringLiteral("n.csv"), "N1,New\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the sound table, so damage does not add up from one case to the
    // next.
    QByteArray damaged = two;
    damaged.replace(c.at, c.count.size(), c.count);
    ASSERT_TRUE(WriteAll(Table("KEMCUST.DBF"), damaged));
    messages.clear();
    ImportEngine e(Customers(QStringLiteral("n.csv"), Delimiter::Csv, codeName));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_TRUE(e.ImportMismatch);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(LoadResString(14066))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QLatin1String(c.reason))) << messages[0].toStdString();
    // The comparison is with the damaged bytes: the engine may not repair the header on its way to
    // refusing the run.
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), damaged);
    EXPECT_FALSE(QFile::exists(Table("KEMCUST.DBF") + ".imp"));
  }
}

// The second line has three values for two fields and fails. With endMessage off nothing is shown,
// and the caller learns of the failure from ErrorCount while a and f are imported as usual.
TEST_F(Engine, TheQuickButtonFormLeavesTheFailedLinesAndShowsNoEndMessage) {
  DataFile(QStringLiteral("qb.csv"), "a,b\r\nc,d,e\r\nf,g\r\n");
  ImportSettings s = Customers(QStringLiteral("qb.csv"), Delimiter::Csv, codeName);
  s.endMessage = false;
  s.traceName = QStringLiteral("frmQBImport");
  ImportEngine e(s);
  frmImport1::ShowReport(e.ImportDataFile());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(e.LinesRead, 3);
  EXPECT_EQ(forms::State().ErrorCount, 1);
  EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE"}), QStringList({"a", "f"}));
}

}  // namespace

// The import empties its copy from the table's header alone; the result is
// the one of an import into the same table emptied record by record and
// packed, whatever the header or the file holds beyond the records.
TEST_F(Engine, AnImportOverRecordsWritesWhatAnImportIntoThePackedEmptyTableWrites) {
  TwoCustomers();
  const QByteArray two = ReadAll(Table("KEMCUST.DBF"));
  // Bytes 8 and 9 of the header give its length, which is where the first record's deletion flag
  // stands, and bytes 10 and 11 give the record length, both lowest byte first. The quint8 casts
  // keep a byte of 128 or more from turning negative where char is signed.
  const qsizetype flagStart = quint8(two[8]) | (quint8(two[9]) << 8);
  const qsizetype rl = quint8(two[10]) | (quint8(two[11]) << 8);
  QByteArray longHeader = two;  // bytes another program left after the field list
  // Inserting three bytes moves the records, so the header length must grow by the same three or
  // the records would be read from the wrong place.
  longHeader.insert(flagStart, "abc");
  longHeader[8] = char((flagStart + 3) & 0xFF);
  longHeader[9] = char((flagStart + 3) >> 8);
  QByteArray deleted = two;
  // One record length past the first flag lies the second record's flag; an asterisk there marks
  // the record as deleted.
  deleted[flagStart + rl] = '*';
  const struct {
    const char* name;
    QByteArray table;
  } cases[] = {
      {"as imported", two},
      {"bytes after the field list", longHeader},
      {"bytes after the end mark", two + "left over"},
      {"a deleted record", deleted},
  };
  DataFile(QStringLiteral("n.csv"), "N1,New\r\nN2,Ned\r\n");
  const QString packed = storage::Folders().DBFPath + QStringLiteral("packed.dbf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteAll(packed, c.table));
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(packed));
    // The deleted record still counts, and neither the longer header nor the bytes after the end
    // mark change the count.
    ASSERT_EQ(t.NoRecords, 2);
    for (qint32 r = 1; r <= t.NoRecords; ++r) t.Go(r), t.DeleteRecord();
    // Run after both records are marked deleted, this leaves the empty packed table that serves as
    // the yardstick.
    ASSERT_TRUE(t.ReIndex(packed)) << t.LastError().toStdString();
    QByteArray results[2];
    for (int run = 0; run < 2; ++run) {
      // Run 0 imports over the table with its records, run 1 over the packed empty one. Both use
      // the same table path and data file, so a difference can only come from the starting table.
      ASSERT_TRUE(WriteAll(Table("KEMCUST.DBF"), run == 0 ? c.table : ReadAll(packed)));
      ImportEngine e(Customers(QStringLiteral("n.csv"), Delimiter::Csv, codeName));
      frmImport1::ShowReport(e.ImportDataFile());
      EXPECT_FALSE(e.ImportMismatch);
      results[run] = ReadAll(Table("KEMCUST.DBF"));
    }
    // Whole files are compared, so leftovers in the header or after the last record would show
    // even though the records read alike.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(Records(Table("KEMCUST.DBF"), {"C_CODE"}), QStringList({"N1", "N2"}));
  }
  QFile::remove(packed);
}

// Records beyond the count are refused whatever the count, a count of 0
// too (the import would otherwise keep them beyond the records it
// writes), and the message names the table the operator knows, never the
// import's work copy.
TEST_F(Engine, RecordsBeyondTheCountAreRefusedUnderTheTablesOwnNameWhateverItCounts) {
  TwoCustomers();
  const QByteArray two = ReadAll(Table("KEMCUST.DBF"));
  for (const char counted : {char(1), char(0)}) {
    QByteArray damaged = two;
    // The count is 2, so its other three bytes are zero and changing the lowest byte sets the
    // whole count.
    damaged[4] = counted;
    ASSERT_TRUE(WriteAll(Table("KEMCUST.DBF"), damaged));
    messages.clear();
    DataFile(QStringLiteral("n.csv"), "N1,New\r\n");
    ImportEngine e(Customers(QStringLiteral("n.csv"), Delimiter::Csv, codeName));
    frmImport1::ShowReport(e.ImportDataFile());
    EXPECT_TRUE(e.ImportMismatch) << int(counted);
    ASSERT_EQ(messages.size(), 1) << int(counted);
    // The message gives the surplus first and then the count: a count of 1 leaves 1 record beyond
    // it, a count of 0 leaves 2.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("KEMCUST.DBF is not a usable table: its file holds %1 records "
                                                    "beyond the %2 its header counts")
                                         .arg(2 - int(counted))
                                         .arg(int(counted))))
        << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QStringLiteral(".imp"))) << messages[0].toStdString();
    EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), damaged) << int(counted);
    EXPECT_FALSE(QFile::exists(Table("KEMCUST.DBF") + ".imp"));
  }
}
