/*
 * Checks how upload templates are saved, read, listed and removed, using real .ust files in a
 * temporary folder made anew for each test. A template is six numbers, one per line, in the order
 * Orders, Audits, Handheld Totals, Print Spooler, Customers, Items. The tests either put a file on
 * disk and look at what the template functions make of it, or save one and compare the names and
 * bytes left behind. Result codes separate a bad name, a missing file, an unusable value and a
 * failed write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProgramFolder.h"
#include "hotsync/TableSelectTemplate.h"
#include "hotsync/UploadTemplate.h"

using UploadTemplate::Result;

namespace {
class UploadTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
  QString File(const QString& name) const { return folder + name; }
  // Looks at the disk itself rather than through UploadTemplate::List, so extensions, the spelling
  // of names and stray files all show.
  QStringList Entries() const { return QDir(folder).entryList(QDir::Files); }

  // Must stay declared before folder, whose initializer calls dir.path(); members are initialized
  // in declaration order.
  QTemporaryDir dir;
  // The trailing slash matters: File() appends the name with no separator of its own.
  QString folder = dir.path() + QStringLiteral("/Templates/Upload/");
};
}  // namespace

TEST_F(UploadTemplateTest, SavesTheSixLinesWithCrLf) {
  QStringList entries;
  QString error;
  ASSERT_EQ(UploadTemplate::Save(folder, QStringLiteral("Daily"), {1, 1, 0, 0, 0, 0}, &entries, &error),
            Result::Done);
  EXPECT_EQ(ReadAll(File(QStringLiteral("Daily.ust"))),
            QByteArray("Orders=1\r\nAudits=1\r\nHandheld Totals=0\r\nPrint Spooler=0\r\n"
                       "Customers=0\r\nItems=0\r\n"));
  EXPECT_EQ(entries, QStringList{QStringLiteral("Daily")});
}

TEST_F(UploadTemplateTest, ReadingRule) {
  // Each case: the file's lines, the boxes before, the boxes after.
  struct Case {
    const char* file;
    QList<int> before;
    QList<int> after;
    Result result;
  };
  // Only a lone 0, 1 or 2 sets that state. "Orders=10" turns a 1 into 0 and still ends as Done, as
  // does "Audits=x", while 7 gives BadValue: Orders=1 before it is kept and Items=1 after it is
  // never applied. Names match in any case, spaces around the equals sign are accepted, and a bare
  // \n or \r also ends a line.
  const Case cases[] = {
      {"Orders=2\r\n", {0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, Result::Done},
      {"Orders=10\r\n", {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, Result::Done},
      {" Orders=1\r\n", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, Result::Done},
      {"Orders = 1   \r\n", {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, Result::Done},
      {"oRDERS=1\nitems=1\rAudits=x", {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}, Result::Done},
      // A missing line keeps what the box held.
      {"Audits=1\r\n", {2, 0, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}, Result::Done},
      // A value no box can hold ends the reading at its line.
      {"Orders=1\r\nAudits=7\r\nItems=1\r\n", {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
       Result::BadValue},
  };
  for (const Case& c : cases) {
    // Written as t.ust but read as "T", so every case also relies on the name lookup ignoring
    // case.
    ASSERT_TRUE(WriteAll(File(QStringLiteral("t.ust")), c.file));
    QList<int> boxes = c.before;
    EXPECT_EQ(UploadTemplate::Read(folder, QStringLiteral("T"), &boxes), c.result) << c.file;
    EXPECT_EQ(boxes, c.after) << c.file;
  }
  // Mixed values, so that a failed read touching any box would show in the last comparison.
  QList<int> boxes{1, 2, 1, 2, 1, 2};
  EXPECT_EQ(UploadTemplate::Read(folder, QStringLiteral("Nothing"), &boxes), Result::Missing);
  EXPECT_EQ(UploadTemplate::Read(folder, QString(), &boxes), Result::NoName);
  EXPECT_EQ(boxes, (QList<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(UploadTemplateTest, ChosenOnlyByOne) {
  EXPECT_TRUE(TableSelectTemplate::IsChosen(TableSelectTemplate::LineValue("Items=1 ", "Items")));
  // 2 is the grayed state, which is stored but does not count as chosen.
  EXPECT_FALSE(TableSelectTemplate::IsChosen(TableSelectTemplate::LineValue("Items=2", "Items")));
  // -1 means the line belongs to another key, which keeps it distinct from a stored 0.
  EXPECT_EQ(TableSelectTemplate::LineValue(QStringLiteral("Order Tables=1"), QStringLiteral("Orders")), -1);
}

TEST_F(UploadTemplateTest, NameThatDiffersOnlyInCaseRewritesThatTemplate) {
  ASSERT_TRUE(WriteAll(File(QStringLiteral("Daily.ust")), "Orders=1\r\n"));
  QStringList entries = UploadTemplate::List(folder);
  QString error;
  ASSERT_EQ(UploadTemplate::Save(folder, QStringLiteral("DAILY"), {0, 0, 0, 0, 0, 1}, &entries, &error),
            Result::Done);
  // The existing file keeps its spelling; a second file DAILY.ust would make two entries here on a
  // case-sensitive file system.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Daily.ust")});
  EXPECT_EQ(entries, QStringList{QStringLiteral("Daily")});
  EXPECT_TRUE(ReadAll(File(QStringLiteral("Daily.ust"))).endsWith("Items=1\r\n"));
  // A new name goes first until the list is read again, then in its place.
  ASSERT_EQ(UploadTemplate::Save(folder, QStringLiteral("Weekly"), {}, &entries, &error), Result::Done);
  ASSERT_EQ(UploadTemplate::Save(folder, QStringLiteral("all"), {}, &entries, &error), Result::Done);
  EXPECT_EQ(entries, (QStringList{"all", "Weekly", "Daily"}));
  // The order ignores case: a plain character comparison would put "all" after "Weekly".
  EXPECT_EQ(UploadTemplate::List(folder), (QStringList{"all", "Daily", "Weekly"}));
  // Saving an empty list of boxes still writes all six lines, each as 0.
  EXPECT_EQ(ReadAll(File(QStringLiteral("Weekly.ust"))),
            QByteArray("Orders=0\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\n"
                       "Customers=0\r\nItems=0\r\n"));
}

TEST_F(UploadTemplateTest, ListsOnlyUploadTemplates) {
  for (const char* name : {"b.UST", "a.ust", "c.dst", "ust", "d.ust.bak"})
    ASSERT_TRUE(WriteAll(File(QString::fromLatin1(name)), "Orders=1\r\n"));
  // A folder whose name ends in .ust must not be listed as a template.
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("e.ust")));
  EXPECT_EQ(UploadTemplate::List(folder), (QStringList{"a", "b"}));
}

TEST_F(UploadTemplateTest, InvalidNamesWriteNothing) {
  QStringList entries;
  QString error;
  for (const char* name : {"../Daily", "a/b", "a\\b", "..", "bad\tname", "  "}) {
    const QString n = QString::fromLatin1(name);
    EXPECT_EQ(UploadTemplate::Save(folder, n, {1, 1, 1, 1, 1, 1}, &entries, &error),
              Result::InvalidName) << name;
    EXPECT_FALSE(UploadTemplate::Message(Result::InvalidName, n, error).isEmpty());
    EXPECT_EQ(UploadTemplate::Remove(folder, n, &error), Result::InvalidName) << name;
  }
  EXPECT_TRUE(entries.isEmpty());
  EXPECT_TRUE(Entries().isEmpty());
  // "../Daily" would land one level above the upload folder, where Entries() does not look.
  EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Templates")).entryList(QDir::Files).isEmpty());
}

TEST_F(UploadTemplateTest, FailedWriteSaysWhy) {
  // A folder that cannot be written to: the template cannot be created.
  const QString gone = dir.path() + QStringLiteral("/Missing/");
  QStringList entries;
  QString error;
  const Result r = UploadTemplate::Save(gone, QStringLiteral("Daily"), {1, 0, 0, 0, 0, 0}, &entries, &error);
  EXPECT_EQ(r, Result::Failed);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(UploadTemplate::Message(r, QStringLiteral("Daily"), error).contains(QStringLiteral("Daily")));
  // Save must not create the missing folder in order to succeed.
  EXPECT_FALSE(QDir(gone).exists());
}

TEST_F(UploadTemplateTest, Remove) {
  ASSERT_TRUE(WriteAll(File(QStringLiteral("Daily.ust")), "Orders=1\r\n"));
  QString error;
  EXPECT_EQ(UploadTemplate::Remove(folder, QStringLiteral("daily"), &error), Result::Done);
  EXPECT_TRUE(Entries().isEmpty());
  // The first call removed Daily.ust despite the different case, so the same name now finds
  // nothing.
  EXPECT_EQ(UploadTemplate::Remove(folder, QStringLiteral("daily"), &error), Result::Missing);
}
