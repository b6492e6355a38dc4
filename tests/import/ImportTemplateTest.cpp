/*
 * Checks the text files that keep an import mapping, and the rules for the names that lead to
 * them. Mappings are written to the template folder and compared byte for byte, then read back
 * field by field; hand-made contents check what the reader accepts. The name tests need no folder,
 * as they only turn text into a file name or path. The listing and deleting test works on real
 * files and also checks that a name with a path in it leaves the table it points to alone.
 */
#include <QFile>

#include "ImportFixture.h"
#include "import/ImportTemplate.h"
#include "storage/StorageState.h"

namespace it = ImportTemplate;

namespace {

// The mapping whose exact file text the write test spells out; a change here must be made in those
// expected bytes too.
it::Content Example() {
  it::Content c;
  c.dataFile = QStringLiteral("Cust.csv");
  c.delimiter = QStringLiteral("CSV Quotes");
  c.startLine = QStringLiteral("2");
  c.fields = {QStringLiteral("C_SEARCH; C_CODE"), QStringLiteral("Ignore"), QStringLiteral("C_NAME")};
  c.literals = {QStringLiteral("C_PAYTERMS = COD")};
  return c;
}

using TemplateFiles = ImportTest;

TEST_F(TemplateFiles, TheExampleMappingIsWrittenByteForByteAndReadBack) {
  QString error;
  ASSERT_TRUE(it::Write(storage::Folders().ImportTemplatePath, QStringLiteral("West.cst"), Example(), &error));
  EXPECT_EQ(ReadAll(storage::Folders().ImportTemplatePath + "West.cst"),
            QByteArray("Cust.csv\r\nCSV Quotes\r\nStartLine=2\r\n[FIELDS]\r\nC_SEARCH; C_CODE\r\nIgnore\r\nC_NAME\r\n"
                       "[LITERALS]\r\nC_PAYTERMS = COD\r\n"));
  // The file was written as West.cst; asking for west.CST checks that case in the name does not
  // matter.
  const it::Read r = it::ReadFile(storage::Folders().ImportTemplatePath + "west.CST");
  EXPECT_TRUE(r.opened && r.complete);
  EXPECT_EQ(r.dataFile, "Cust.csv");
  EXPECT_TRUE(r.hasDelimiter);
  EXPECT_EQ(r.delimiter, "CSV Quotes");
  EXPECT_EQ(r.startLine, "2");
  EXPECT_EQ(r.fields, Example().fields);
  EXPECT_EQ(r.literals, Example().literals);
}

// With an empty delimiter the second line is StartLine, not a blank line. Of the data file's path
// only Old.csv is written, and both section headings stay even when a section has no entries.
TEST_F(TemplateFiles, NoDelimiterWritesNoLineAndAnOlderFolderIsDropped) {
  it::Content c = Example();
  c.delimiter.clear();
  c.dataFile = QStringLiteral("C:\\KEM2\\DataIn\\Old.csv");
  c.fields = {QStringLiteral("C_CODE; ")};
  c.literals.clear();
  ASSERT_TRUE(it::Write(storage::Folders().ImportTemplatePath, QStringLiteral("A.cst"), c, nullptr));
  EXPECT_EQ(ReadAll(storage::Folders().ImportTemplatePath + "A.cst"),
            QByteArray("Old.csv\r\nStartLine=2\r\n[FIELDS]\r\nC_CODE; \r\n[LITERALS]\r\n"));
}

// In the first case TAB is followed by csv: the later line wins and is read as CSV. In the second,
// the blank line under [FIELDS] counts as an empty field, because a field's position is its
// column, and a repeated [LITERALS] heading is not taken for a literal. The last two lack a
// [LITERALS] section, so they come back incomplete but with what was read.
TEST_F(TemplateFiles, TheReaderToleratesWhatOlderOrHandMadeFilesHold) {
  const struct {
    const char* bytes;
    const char* dataFile;
    const char* delimiter;  // nullptr: none read
    const char* startLine;  // nullptr: none read
    QStringList fields;
    QStringList literals;
    bool complete;
  } cases[] = {
      {"x.csv\r\nTAB\r\ncsv\r\n  StartLine= 3 \r\n[FIELDS]\r\nC_NAME\r\n[LITERALS]\r\n", "x.csv", "CSV", "3",
       {"C_NAME"}, {}, true},
      {"x.csv\nCSV\nStartLine=1\n[FIELDS]\nC_CODE\n\n[literals]\nC_STCODE = A = B\n[LITERALS]\n", "x.csv", "CSV",
       "1", {"C_CODE", ""}, {"C_STCODE = A = B"}, true},
      {"/old/dir/y.txt\rStartLine=2\r", "y.txt", nullptr, "2", {}, {}, false},
      {"z.csv\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n", "z.csv", nullptr, nullptr, {"C_CODE", "C_NAME"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "T.cst", c.bytes));
    const it::Read r = it::ReadFile(storage::Folders().ImportTemplatePath + "T.cst");
    EXPECT_EQ(r.dataFile, c.dataFile);
    EXPECT_EQ(r.hasDelimiter, c.delimiter != nullptr);
    if (c.delimiter) {
      EXPECT_EQ(r.delimiter, c.delimiter);
    }
    EXPECT_EQ(r.hasStartLine, c.startLine != nullptr);
    if (c.startLine) {
      EXPECT_EQ(r.startLine, c.startLine);
    }
    EXPECT_EQ(r.fields, c.fields);
    EXPECT_EQ(r.literals, c.literals);
    EXPECT_EQ(r.complete, c.complete);
  }
  EXPECT_FALSE(it::ReadFile(storage::Folders().ImportTemplatePath + "missing.cst").opened);
}

// The name is what follows the last slash or backslash, trimmed. For "a/b\.." that leaves "..",
// which names no file, so both the name and the path are empty; a control character such as a tab
// has the same result.
TEST(DataFileLine, OnlyAPlainFileOfDataInIsEverNamed) {
  const struct {
    const char* line;
    const char* name;  // "": the line names no file
  } cases[] = {
      {"Cust.csv", "Cust.csv"},
      {"C:\\KEM2\\DataIn\\Old.csv", "Old.csv"},
      {"/old/dir/y.txt", "y.txt"},
      {"  Cust.csv  ", "Cust.csv"},
      // Both separators: the folder ends at the last of either.
      {"a\\..\\../../Secret.csv", "Secret.csv"},
      {"x/..\\..\\Secret.csv", "Secret.csv"},
      {"a/b\\..", ""},
      {"..", ""},
      {"dir\\", ""},
      {"tab\there.csv", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(it::DataFileName(QString::fromUtf8(c.line)), QString::fromUtf8(c.name));
    const QString path = it::DataFilePath(QStringLiteral("/data/DataIn/"), QString::fromUtf8(c.line));
    EXPECT_EQ(path, *c.name ? QStringLiteral("/data/DataIn/") + QString::fromUtf8(c.name) : QString());
  }
}

// The kind's extension is added unless the name already ends in it, in any case and with its dot:
// Westcst becomes Westcst.cst, and West.cst as an item template becomes West.cst.itm. Names with a
// separator or a control character, and empty ones, give an empty result.
TEST(TemplateNames, TypedNamesBecomePlainFileNamesOfTheirKind) {
  const struct {
    const char* typed;
    it::Kind kind;
    const char* file;
  } cases[] = {
      {"West", it::Kind::Customers, "West.cst"},
      {"West.CST", it::Kind::Customers, "West.CST"},
      {"Westcst", it::Kind::Customers, "Westcst.cst"},
      {"West.cst", it::Kind::Items, "West.cst.itm"},
      {"Stock", it::Kind::Items, "Stock.itm"},
      {"../West", it::Kind::Customers, ""},
      {"a/b", it::Kind::Customers, ""},
      {"a\\b", it::Kind::Items, ""},
      {"", it::Kind::Items, ""},
      {"tab\there", it::Kind::Items, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(it::FileNameFor(QString::fromUtf8(c.typed), c.kind), QString::fromUtf8(c.file)) << c.typed;
}

TEST_F(TemplateFiles, ListingDeletingAndTheKindOfAFile) {
  for (const char* f : {"b.cst", "A.CST", "c.itm", "notes.txt"})
    ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + f, "x"));
  // The order ignores case: by character codes b.cst would also follow A.CST, but the extension
  // match must ignore case for A.CST to be listed at all.
  EXPECT_EQ(it::List(storage::Folders().ImportTemplatePath, it::Kind::Customers, false), QStringList({"A", "b"}));
  EXPECT_EQ(it::List(storage::Folders().ImportTemplatePath, it::Kind::Customers, true),
            QStringList({"A.CST", "b.cst"}));
  EXPECT_EQ(it::List(storage::Folders().ImportTemplatePath, it::Kind::Items, true), QStringList({"c.itm"}));
  it::Kind k = it::Kind::Customers;
  EXPECT_TRUE(it::KindOfFile(QStringLiteral("c.ITM"), &k));
  EXPECT_EQ(k, it::Kind::Items);
  EXPECT_FALSE(it::KindOfFile(QStringLiteral("c.txt"), &k));

  EXPECT_TRUE(it::Remove(storage::Folders().ImportTemplatePath, QStringLiteral("a.cst"), nullptr));
  EXPECT_FALSE(QFile::exists(storage::Folders().ImportTemplatePath + "A.CST"));
  // The first call has removed the file, so a second delete of the same name must report failure.
  EXPECT_FALSE(it::Remove(storage::Folders().ImportTemplatePath, QStringLiteral("a.cst"), nullptr));
  // The path leads to an existing table, so a false result alone is not enough; the next check
  // makes sure that the table is still there.
  EXPECT_FALSE(it::Remove(storage::Folders().ImportTemplatePath, QStringLiteral("../DBFFiles/KEMCUST.DBF"), nullptr));
  EXPECT_TRUE(QFile::exists(storage::Folders().DBFPath + "KEMCUST.DBF"));
}

}  // namespace
