/*
 * Exercises the functions behind activity template files against real files in the folders the
 * fixture supplies. Writing is compared byte for byte, while reading is tested both on single
 * lines through ReadRow and on whole files through FileOf and Read. Listing and deleting work on
 * files planted first, so a wrong match shows up as an extra or a missing name.
 */
#include <QFile>

#include "QBFixture.h"
#include "quickbuttons/ActivityTemplate.h"
#include "storage/StorageState.h"

namespace at = ActivityTemplate;

namespace {

class ActivityFile : public QBTest {};

TEST_F(ActivityFile, WritesTwoPaddedLinesWithTheEmptyNameForNone) {
  ASSERT_TRUE(at::Write(at::Kind::Import, QStringLiteral("Daily"), QStringLiteral("Cust.cst"), QString()));
  EXPECT_EQ(ReadAll(storage::Folders().QuickButtonsPath + QStringLiteral("Daily.ipm")),
            QByteArray("Saved Setting 1:    Cust.cst;\r\nSaved Setting 2:    ;\r\n"));
  ASSERT_TRUE(at::Write(at::Kind::ClearPC, QStringLiteral("Night"), QString(), QString()));
  EXPECT_EQ(ReadAll(storage::Folders().QuickButtonsPath + QStringLiteral("Night.ctm")),
            QByteArray("Saved Setting 1:    ;\r\nSaved Setting 2:    ;\r\n"));
}

// Columns count from one and column 20 belongs to both parts. "Saved Setting 1:" has 16
// characters, so four blanks fill the label to 20 and the name starts right after them. With three
// blanks the "I" of Items.itm is character 20 and ends the label as well as starting the name.
// Blanks round the name are dropped, and of a path just the part after the last separator is kept.
TEST_F(ActivityFile, ReadingRuleTakesTheNameFromColumnTwentyToTheSemicolon) {
  struct Case {
    const char* line;
    const char* label;
    const char* name;
  } cases[] = {
      {"Saved Setting 1:    Cust.cst;", "Saved Setting 1:", "Cust.cst"},
      {"Saved Setting 1:      cust.CST ;", "Saved Setting 1:", "cust.CST"},
      {"Saved Setting 2:   Items.itm;x;", "Saved Setting 2:   I", "Items.itm"},  // column 20 counts
      {"Saved Setting 1:    Cust.cst", "Saved Setting 1:", ""},             // no ";"
      {"Saved Setting 1:    ;", "Saved Setting 1:", ""},
      {"Short;", "Short;", ""},                                               // below 20 characters
      {"Saved;Setting 1:          ", "Saved;Setting 1:", ""},                 // ";" only before column 20
      {"Saved Setting 1:    ..\\..\\DBFFiles\\KEMCUST.cst;", "Saved Setting 1:", "KEMCUST.cst"},
      {"Saved Setting 1:    ../;", "Saved Setting 1:", ""},
      {"A very long label that is cut;", "A very long label th", "hat is cut"},
  };
  for (const Case& c : cases) {
    const at::Row r = at::ReadRow(QString::fromLatin1(c.line));
    EXPECT_EQ(r.label, QString::fromLatin1(c.label)) << c.line;
    EXPECT_EQ(r.name, QString::fromLatin1(c.name)) << c.line;
  }
}

TEST_F(ActivityFile, AOneLineFileNamesNothingInItsSecondRow) {
  Write(storage::Folders().QuickButtonsPath + QStringLiteral("One.ipm"), "Saved Setting 1:    Cust.cst;\r\n");
  QList<at::Row> rows;
  // Asking for "one" finds One.ipm. Two rows are wanted though the file has one line, so Read
  // still supplies the second, with its label and an empty name.
  ASSERT_TRUE(at::Read(at::FileOf(at::Kind::Import, QStringLiteral("one")), 2, &rows));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].name, QStringLiteral("Cust.cst"));
  EXPECT_EQ(rows[1].name, QString());
  EXPECT_EQ(rows[1].label, QStringLiteral("Saved Setting 2:"));
  EXPECT_FALSE(at::Read(at::FileOf(at::Kind::Import, QStringLiteral("Missing")), 2, &rows));
}

TEST_F(ActivityFile, ListsOneKindByNameAndDeletes) {
  for (const char* f : {"b.ipm", "A.IPM", "c.xpm", "d.ctm", "e.ipm.bak"})
    Write(storage::Folders().QuickButtonsPath + QLatin1String(f), "x\r\n");
  EXPECT_EQ(at::List(at::Kind::Import), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
  EXPECT_EQ(at::List(at::Kind::Export), QStringList{QStringLiteral("c")});
  // The name "a" removes A.IPM, so the same call fails the second time.
  EXPECT_TRUE(at::Remove(at::Kind::Import, QStringLiteral("a")));
  EXPECT_FALSE(at::Remove(at::Kind::Import, QStringLiteral("a")));
  EXPECT_EQ(at::List(at::Kind::Import), QStringList{QStringLiteral("b")});
}

TEST_F(ActivityFile, SavedSettingsOfTheImportKindAreCustomerTemplatesThenItemTemplates) {
  for (const char* f : {"z.cst", "a.itm", "m.cst", "x.xor"})
    Write(storage::Folders().ImportTemplatePath + QLatin1String(f), "x\r\n");
  // The kind of template outranks the alphabet: a.itm comes last although its name sorts first.
  EXPECT_EQ(at::SavedSettings(at::Kind::Import),
            (QStringList{QStringLiteral("m.cst"), QStringLiteral("z.cst"), QStringLiteral("a.itm")}));
}

TEST_F(ActivityFile, ANameThatIsNoPlainFileNameIsNeitherWrittenNorDeleted) {
  for (const char* name : {"", "  ", "../x", "a/b", "a\\b"}) {
    QString error;
    EXPECT_FALSE(at::Write(at::Kind::Import, QString::fromLatin1(name), QString(), QString(), &error)) << name;
    EXPECT_FALSE(at::Remove(at::Kind::Import, QString::fromLatin1(name))) << name;
  }
  EXPECT_TRUE(QDir(storage::Folders().QuickButtonsPath).entryList(QDir::Files).isEmpty());
  // This is where "../x" would land if the name were joined to the folder unchecked.
  EXPECT_FALSE(QFile::exists(storage::Folders().TemplatesPath + QStringLiteral("x.ipm")));
}

}  // namespace
