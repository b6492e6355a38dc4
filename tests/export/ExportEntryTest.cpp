/*
 * Checks how export entries become values and how values become the text of a field. An Order
 * holds one header row and one line row in hidden grids; Row() hands both to the evaluator, and
 * Show turns the result into text that keeps a number, a string and no value apart. The number
 * test and the date patterns are also compared with plain readings written out here: a regular
 * expression, and a formatter that looks at the pattern afresh at each place.
 */
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "export/ExportEntry.h"
#include "export/ExportRun.h"
#include "runtime/HiddenGrid.h"

using namespace exportentry;

namespace {

// One order: header columns by the header field list, one line.
struct Order {
  // The columns follow HeaderFields() and LineFields() in order, which is what lets Set find a
  // column from the place of its name in the list. Fields not set below stay empty, and some cases
  // count on that, such as H_SHIPDATE and H_SHIPVIA.
  HiddenGrid hdr, lin;
  Order() {
    for (int c = 0; c < HeaderFields().size(); ++c) hdr.AddColumn(QString::number(c + 1), HeaderFields()[c]);
    for (int c = 0; c < LineFields().size(); ++c) lin.AddColumn(QString::number(c + 1), LineFields()[c]);
    hdr.SetRows(1);
    lin.SetRows(1);
    Set(hdr, "H_ORDCODE", "A1001");
    Set(hdr, "H_CUSTCODE", "ACME");
    Set(hdr, "H_ORDDATE", "20240131");
    Set(hdr, "H_TOTTOTAL", "125.50");
    Set(hdr, "H_DISCOUNT", "10");
    Set(lin, "L_QTY", "3.5");
    Set(lin, "L_TOTPRICE", "40");
  }
  static void Set(HiddenGrid& g, const char* field, const char* value) {
    // The grid is told apart by its column count alone, so this works only while the two field
    // lists differ in length and after the columns have been added.
    const QStringList& f = g.Columns() == HeaderFields().size() ? HeaderFields() : LineFields();
    // Grid columns count from 1 and indexOf from 0, hence the + 1. The name must match the list
    // exactly, case included: an unknown one gives -1 + 1 = 0, which is no field's column.
    g.SetCellText(1, int(f.indexOf(QLatin1String(field))) + 1, QString::fromLatin1(value));
  }
  // The context points into this Order, so the Order must outlive it.
  RowContext Row() const { return {&hdr, &lin, 1, 1}; }
};

// The prefix matters: a calculated 7 shows as "number 7" and a stored "7" as "text '7'", so a case
// also fails when only the type is wrong.
std::string Show(const QVariant& v) {
  if (!v.isValid()) return "(no value)";
  if (v.typeId() == QMetaType::Double) return "number " + ValueText(v).toStdString();
  return "text '" + v.toString().toStdString() + "'";
}

}  // namespace

TEST(ExportEntry, EachFormGivesItsValue) {
  const Order o;
  // Field names match in any case, but a leading blank gives no value. A calculation with two
  // numbers gives a number, as 3.5 * 2 = 7; with an operand that is no number it gives the
  // operands and the sign as text; a division by zero gives no value. The same L_TOTPRICE entry
  // has a value only at line level.
  const struct {
    const char* entry;
    bool lineLevel;
    const char* expected;  // as Show writes it
  } cases[] = {
      {"h_custcode", false, "text 'ACME'"},
      {" H_CUSTCODE", false, "(no value)"},
      {"H_ORDDATE", false, "text '20240131'"},
      {"H_ORDDATE Format: mmddyyyy", false, "text '01312024'"},
      {"H_ORDDATE Format: yyyy/mm/dd", false, "text '2024/01/31'"},
      {"H_ORDDATE Format: d mmm yy", false, "text '31 Jan 24'"},
      {"H_ORDDATE Format: mmmm", false, "text 'January'"},
      {"H_SHIPDATE Format: mmddyyyy", false, "text ''"},
      {"Literal =   NET 30  ", false, "text 'NET 30'"},
      {"L_QTY * [2]", true, "number 7"},
      {"[10] / [3]", false, "number 3.33333333333333"},
      {"[2.5] * [4]", false, "number 10"},
      {"[10] / [4]", false, "number 2.5"},
      {"H_CUSTCODE + [1]", false, "text 'ACME + 1'"},
      {"H_SHIPVIA * [2]", false, "text ' * 2'"},
      {"[ABC] - [1]", false, "text 'ABC - 1'"},
      {"[12.5] + [0]", false, "number 12.5"},
      {"H_DISCOUNT * L_TOTPRICE", true, "number 400"},
      {"L_TOTPRICE", false, "(no value)"},
      {"L_TOTPRICE", true, "text '40'"},
      {"[5]", false, "(no value)"},
      {"NOFIELD", false, "(no value)"},
      {"[1] / [0]", false, "(no value)"},
      // A date pattern with blanks around a dash is a calculation; a
      // literal that turns into one has an unresolved operand, which is
      // the empty text.
      {"H_ORDDATE Format: mm - dd", false, "text ' - '"},
      {"Literal = a + b", false, "text ' + '"},
      {"Literal = Format: x", false, "text 'Format: x'"},
      {"NOFIELD Format: mmddyyyy", false, "(no value)"},
  };
  for (const auto& c : cases) {
    const QString entry = QString::fromLatin1(c.entry);
    EXPECT_EQ(Show(EvaluateExportEntry(entry, c.lineLevel, o.Row())), c.expected) << c.entry;
  }
}

TEST(ExportEntry, AnyLineFieldNameAnywhereMakesTheExportLineLevel) {
  EXPECT_FALSE(IsLineLevelExport({"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "Literal = NET30"}));
  EXPECT_TRUE(IsLineLevelExport({"H_ORDCODE", "l_qty"}));
  // A line field's name counts even inside a literal.
  EXPECT_TRUE(IsLineLevelExport({"H_ORDCODE", "Literal = see L_PRICE"}));
  EXPECT_FALSE(IsLineLevelExport({}));
}

// Every text of up to four characters from the ones that matter, against
// the pattern the test stands for (ASCII digits; "$" also before a final
// line feed).
TEST(ExportEntry, TheNumberTestIsItsPatternOnEveryShortText) {
  const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  // Ten characters, the last a digit that is not ASCII, which the pattern must refuse. Lengths 0
  // to 4 make 1 + 10 + 100 + 1000 + 10000 = 11111 texts.
  const QString alphabet = QStringLiteral("1+-.eE \nx") + QChar(0x0663);
  QStringList texts{QString()};
  for (int len = 1; len <= 4; ++len) {
    // Picks the texts of the previous length. The dot must match a line feed too, or texts holding
    // one would never be made longer. The result is a list of its own, so the loop can append to
    // texts.
    const QStringList shorter = texts.filter(QRegularExpression(QStringLiteral("^.{%1}$").arg(len - 1),
                                                                QRegularExpression::DotMatchesEverythingOption));
    for (const QString& t : shorter)
      for (QChar c : alphabet) texts << t + c;
  }
  for (const QString& t : texts) {
    // Only blanks are cut, by hand, because trimmed() would also take a line feed. That would turn
    // "\n1" into a number, though the pattern refuses it.
    QString trimmed = t;
    while (trimmed.startsWith(QLatin1Char(' '))) trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
    const bool expected = !trimmed.isEmpty() && pattern.match(trimmed).hasMatch();
    ASSERT_EQ(IsNumericValue(t), expected) << t.toStdString();
  }
}

TEST(ExportEntry, NumbersAreReadAndWrittenWithAPoint) {
  for (const char* yes : {"125.50", " -3 ", "+.5", "1e5", "2.5E-3", "12.", "007"})
    EXPECT_TRUE(IsNumericValue(QString::fromLatin1(yes))) << yes;
  for (const char* no : {"", "  ", "1,5", "1.2.3", "A1", "1e", "$5", "(5)", "5-", "."})
    EXPECT_FALSE(IsNumericValue(QString::fromLatin1(no))) << no;
  // A value that already is a number passes; one that holds nothing does not.
  EXPECT_TRUE(IsNumericValue(QVariant(2.0)));
  EXPECT_FALSE(IsNumericValue(QVariant()));
  EXPECT_EQ(ValueText(QVariant(-0.25)), QStringLiteral("-0.25"));
  // Fifteen digits are kept: 1e20 needs more and goes to an exponent, and 2/3 is rounded in its
  // last digit to 7.
  EXPECT_EQ(ValueText(QVariant(1e20)), QStringLiteral("1E+20"));
  EXPECT_EQ(ValueText(QVariant(2.0 / 3)), QStringLiteral("0.666666666666667"));
}

TEST(ExportEntry, NoDateFormsFromTextThatIsNoCalendarDate) {
  // February has no 31st, so the stored text comes back unchanged, as does one that is too short.
  EXPECT_EQ(FormatDate(QStringLiteral("20240231"), QStringLiteral("mmddyyyy")), QStringLiteral("20240231"));
  EXPECT_EQ(FormatDate(QStringLiteral("2024"), QStringLiteral("mmddyyyy")), QStringLiteral("2024"));
  EXPECT_EQ(FormatDate(QStringLiteral("20240305"), QStringLiteral("m-d-yyyy (x)")), QStringLiteral("3-5-2024 (x)"));
}

namespace {

// The pattern read afresh at every place, as a date was formatted before
// entries kept their patterns read: the read-once pattern must give the
// same text for every pattern and stored value.
QString FormatDateReadingThePatternEachTime(const QString& stored, const QString& pattern) {
  const QString v = stored.trimmed();
  bool y = false, m = false, d = false;
  const int year = v.left(4).toInt(&y);
  const int month = v.mid(4, 2).toInt(&m);
  const int day = v.right(2).toInt(&d);
  // The size test also guards the parts read above, since right(2) is the day only when there are
  // exactly eight characters. Whatever fails comes back trimmed, not as stored.
  if (v.size() != 8 || !y || !m || !d || !QDate(year, month, day).isValid()) return v;
  QString out;
  // The loop head has no step: take moves i past the token it matched, and the last branch moves
  // it by one character, so each round gets on.
  for (qsizetype i = 0; i < pattern.size();) {
    const QString rest = pattern.mid(i);
    auto take = [&](const char* token) {
      if (!rest.startsWith(QLatin1String(token), Qt::CaseInsensitive)) return false;
      i += qsizetype(qstrlen(token));
      return true;
    };
    auto padded = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
    // Longer tokens must be tried first, or "yyyy" would be read as "yy" twice. For 2024 the
    // pattern "yyy" gives "24y", and for January "mmmmm" gives "January1".
    if (take("yyyy")) out += padded(year, 4);
    else if (take("yy")) out += padded(year % 100, 2);
    else if (take("mmmm")) out += QLocale::c().monthName(month, QLocale::LongFormat);
    else if (take("mmm")) out += QLocale::c().monthName(month, QLocale::ShortFormat);
    else if (take("mm")) out += padded(month, 2);
    else if (take("m")) out += QString::number(month);
    else if (take("dd")) out += padded(day, 2);
    else if (take("d")) out += QString::number(day);
    else out += pattern[i++];
  }
  return out;
}

}  // namespace

TEST(ExportEntry, AReadOncePatternFormatsEveryDateAsThePatternReadEachTime) {
  const QStringList patterns = {
      "mmddyyyy", "yyyymmdd", "m/d/yy", "dd.mm.yyyy", "MMMM d, YYYY", "mmm-dd", "ddmmmyy", "yyy", "y", "mmmmm",
      "Mmm D yYyY", "dddd", "m-d-yyyy (x)", "", " ", "on d/m", "\"mm\"", "é mm ü", "yyyyyyyy", "mdy", "d-m-y"};
  // Holds a real and a false leap day, month 13, day 0, wrong lengths and blanks, so both the
  // formatted and the unchanged way out are compared.
  const QStringList stored = {"20240131", "20241231", "20240229", "20230229", "00010101", "99991231", "20240905",
                              " 20240105 ", "2024013", "202401311", "2024AB01", "-0010101", "+2020101", "",
                              "        ", "20241301", "20240100", "19000101", "20001010"};
  for (const QString& p : patterns) {
    // One object formats all the stored values, so anything kept from one date would show up in
    // the next.
    const DatePattern once(p);
    for (const QString& v : stored)
      EXPECT_EQ(once.Format(v), FormatDateReadingThePatternEachTime(v, p))
          << "pattern \"" << p.toStdString() << "\", stored \"" << v.toStdString() << "\"";
  }
}

TEST(ExportEntry, FieldsAreQuotedAndKeptOnOneRow) {
  using exportrun::Delimiter;
  using exportrun::FieldText;
  // An empty string is written as a pair of quotes, but no value as nothing at all. Each line
  // break character becomes one blank, so "\r\n" leaves two. Only CsvQuotes trims and quotes here;
  // Csv leaves a comma bare and Tab keeps outer blanks.
  const struct {
    QVariant value;
    Delimiter delimiter;
    const char* expected;
  } cases[] = {
      {QString(), Delimiter::CsvQuotes, "\"\""},
      {QVariant(), Delimiter::CsvQuotes, ""},
      {QStringLiteral("0042"), Delimiter::CsvQuotes, "0042"},
      {QStringLiteral(" ACME "), Delimiter::CsvQuotes, "\"ACME\""},
      {QStringLiteral("2024/01/31"), Delimiter::CsvQuotes, "\"2024/01/31\""},
      {QStringLiteral("\"quoted\""), Delimiter::CsvQuotes, "\"\"\"quoted\"\"\""},
      {QStringLiteral("\"A\",\"B\""), Delimiter::CsvQuotes, "\"\"\"A\"\",\"\"B\"\"\""},
      {QStringLiteral("12\" pipe"), Delimiter::CsvQuotes, "\"12\"\" pipe\""},
      {QStringLiteral("\""), Delimiter::CsvQuotes, "\"\"\"\""},
      {QStringLiteral("two\r\nlines"), Delimiter::CsvQuotes, "\"two  lines\""},
      {QStringLiteral("a,b\nc"), Delimiter::Csv, "a,b c"},
      {QStringLiteral(" x "), Delimiter::Tab, " x "},
      {QVariant(7.0), Delimiter::CsvQuotes, "7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FieldText(c.value, c.delimiter).toStdString(), c.expected) << c.expected;
  // Only the operator's own literal keeps the quotes it was typed with.
  EXPECT_EQ(FieldText(QStringLiteral(" \"NET30\" "), Delimiter::CsvQuotes, true), QStringLiteral("\"NET30\""));
  // A single opening quote is not a quoted literal, so it is doubled and the whole is quoted like
  // other text.
  EXPECT_EQ(FieldText(QStringLiteral("\"NET"), Delimiter::CsvQuotes, true), QStringLiteral("\"\"\"NET\""));
}
