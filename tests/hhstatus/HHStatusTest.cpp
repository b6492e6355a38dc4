/*
 * Checks the fixed-column lines of the status file and the way the file moves in and out of the
 * shared hhstatus::State(). The line tests parse and format text alone. The file tests write a
 * file or set the state, call GetHHStatus or UpdateHHStatus, and compare the other side. HHCount,
 * not the length of the arrays, says how many entries are valid. Messages and program ends are
 * recorded in hooks, so a test can go on after a failure that would stop the program.
 */
#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "HHStatusFixture.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"

using namespace basCommon;

namespace {

// The longest form of a line: 4 + 26 characters of id, the letter as the 31st, 29 blanks and the
// mark as the 61st.
const QString kG61 = QStringLiteral("HH01") + QString(26, ' ') + "G" + QString(29, ' ') + "S";

TEST(HHStatusLineTest, ColumnsReadAndWritten) {
  struct Case {
    QString line;
    HHStatusLine read;
    QString written;  // the line written back from what was read
  };
  // Without a sent mark a line ends after 30 + 1 + 29 = 60 characters, so its length differs by
  // one from a line with a mark.
  const QString b60 = QStringLiteral("HH02").leftJustified(30) + "B" + QString(29, ' ');
  const Case cases[] = {
      {kG61, {"HH01", "G", "S"}, kG61},
      {b60, {"HH02", "B", ""}, b60},
      // a freshly made line: the id alone
      {"HH03", {"HH03", "", ""}, QStringLiteral("HH03").leftJustified(60)},
      {"  HH04  ", {"HH04", "", ""}, QStringLiteral("HH04").leftJustified(60)},
      // lower-case letters are kept; the pictures ignore case
      {QStringLiteral("hh5").leftJustified(30) + "g" + QString(29, ' ') + "s",
       {"hh5", "g", "s"},
       QStringLiteral("hh5").leftJustified(30) + "g" + QString(29, ' ') + "s"},
      // a line of 31 characters has a letter and no mark
      {QStringLiteral("HH6").leftJustified(30) + "B", {"HH6", "B", ""}, QStringLiteral("HH6").leftJustified(30) + "B" + QString(29, ' ')},
      {"", {"", "", ""}, QString(60, ' ')},
  };
  // Each line is parsed and the result formatted again. Short or unaligned lines therefore come
  // back padded to full width and not as they were read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const HHStatusLine r = ParseHHStatusLine(c.line);
    EXPECT_EQ(r.id, c.read.id);
    EXPECT_EQ(r.uploadCheck, c.read.uploadCheck);
    EXPECT_EQ(r.sentMark, c.read.sentMark);
    EXPECT_EQ(FormatHHStatusLine(r.id, r.uploadCheck, r.sentMark), c.written);
  }
}

// An id of 34 characters is cut to 30. If it were written whole, the letter would move to the 35th
// place and be read as part of something else.
TEST(HHStatusLineTest, AnIdLongerThanThirtyKeepsTheLetterInItsColumn) {
  const QString id = QString(34, 'X');
  const QString line = FormatHHStatusLine(id, "G", "S");
  EXPECT_EQ(line.size(), 61);
  const HHStatusLine r = ParseHHStatusLine(line);
  EXPECT_EQ(r.id, QString(30, 'X'));
  EXPECT_EQ(r.uploadCheck, "G");
  EXPECT_EQ(r.sentMark, "S");
}

// Adds nothing to ShellTest and only gives these tests a group name of their own.
class HHStatusFileTest : public ShellTest {};

// The ids are trimmed at both ends but keep the blank inside Sales Two. The new lines hold the id
// alone, without padding, and are read back at once into arrays with empty letters and marks.
TEST_F(HHStatusFileTest, AMissingFileIsMadeFromTheLinksTable) {
  AddLinks({" HH01", "Sales Two  ", "HH03"});
  GetHHStatus();
  EXPECT_EQ(ReadAll(StatusFile()), QByteArray("HH01\r\nSales Two\r\nHH03\r\n"));
  ASSERT_EQ(hhstatus::State().HHCount, 3);
  EXPECT_EQ(hhstatus::State().HHID, QStringList({"HH01", "Sales Two", "HH03"}));
  EXPECT_EQ(hhstatus::State().HHUploadCheck, QStringList({"", "", ""}));
  EXPECT_EQ(hhstatus::State().HHSentMark, QStringList({"", "", ""}));
  EXPECT_TRUE(hooks.messages.isEmpty());
}

TEST_F(HHStatusFileTest, ReadAndWrittenBackByteForByte) {
  // The third line is 60 blanks. It has to count as an entry with an empty id, because dropping it
  // would shift the later entries, and buttons take their pictures by position.
  const QByteArray file = (kG61 + "\r\n" + QStringLiteral("HH02").leftJustified(30) + "B" + QString(29, ' ') +
                           "\r\n" + QString(60, ' ') + "\r\n")
                              .toLatin1();
  ASSERT_TRUE(WriteAll(StatusFile(), file));
  GetHHStatus();
  ASSERT_EQ(hhstatus::State().HHCount, 3);
  EXPECT_EQ(hhstatus::State().HHID, QStringList({"HH01", "HH02", ""}));
  EXPECT_EQ(hhstatus::State().HHUploadCheck, QStringList({"G", "B", ""}));
  EXPECT_EQ(hhstatus::State().HHSentMark, QStringList({"S", "", ""}));
  UpdateHHStatus();
  EXPECT_EQ(ReadAll(StatusFile()), file);
}

// CR and LF together end one line, not two, and the last line counts although nothing ends it. The
// result is four entries.
TEST_F(HHStatusFileTest, LineEndsOfAnyKindAreRead) {
  ASSERT_TRUE(WriteAll(StatusFile(), "A\nB\rC\r\nD"));
  GetHHStatus();
  EXPECT_EQ(hhstatus::State().HHCount, 4);
  EXPECT_EQ(hhstatus::State().HHID, QStringList({"A", "B", "C", "D"}));
}

TEST_F(HHStatusFileTest, OnlyEntriesUpToTheCountAreWritten) {
  hhstatus::State().HHID = {"HH01", "HH02", "HH03"};
  hhstatus::State().HHUploadCheck = {"G", "B", "G"};
  hhstatus::State().HHSentMark = {"", "S", "S"};
  // The third entry stays in the arrays but lies beyond the count, so only two lines are written,
  // of 60 and 61 characters.
  hhstatus::State().HHCount = 2;
  UpdateHHStatus();
  EXPECT_EQ(ReadAll(StatusFile()),
            (QStringLiteral("HH01").leftJustified(30) + "G" + QString(29, ' ') + "\r\n" +
             QStringLiteral("HH02").leftJustified(30) + "B" + QString(29, ' ') + "S\r\n")
                .toLatin1());
  // A count of zero empties the file but leaves it in place.
  hhstatus::State().HHCount = 0;
  UpdateHHStatus();
  EXPECT_EQ(ReadAll(StatusFile()), QByteArray());
  EXPECT_TRUE(QFile::exists(StatusFile()));
}

// Only the count is set to 0 here and the old id is still in the array, so code that reads the
// arrays has to go by HHCount.
TEST_F(HHStatusFileTest, AnEmptyFileLeavesTheArraysAsTheyWere) {
  ASSERT_TRUE(WriteAll(StatusFile(), ""));
  hhstatus::State().HHID = {"OLD"};
  hhstatus::State().HHCount = 1;
  GetHHStatus();
  EXPECT_EQ(hhstatus::State().HHCount, 0);
  EXPECT_EQ(hhstatus::State().HHID, QStringList({"OLD"}));
}

// The old contents must survive a failed write. The user gets one critical message, and the end of
// the program is asked for once.
TEST_F(HHStatusFileTest, AFileThatCannotBeWrittenEndsTheProgramAndKeepsTheOldOne) {
  const QByteArray old = "HH01\r\n";
  ASSERT_TRUE(WriteAll(StatusFile(), old));
  hhstatus::State().HHID = {"HH09"};
  hhstatus::State().HHCount = 1;
  {
    // Holds for this block only, so the limit is lifted again before the results are checked.
    const FileSizeLimit full(0);  // the disk takes not one byte more
    UpdateHHStatus();
  }
  EXPECT_EQ(ReadAll(StatusFile()), old);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_EQ(hooks.messages[0], "KEM Plovix PC|" + LoadResString(126));
  EXPECT_EQ(hooks.icons[0], MsgIcon::Critical);
  EXPECT_EQ(hooks.ends, 1);
}

TEST_F(HHStatusFileTest, AFileThatStaysUnreadableIsMadeOnceAndGivesNoEntries) {
  AddLinks({"HH01"});
  // With a folder there, both reading the file and making it from the links table fail.
  ASSERT_TRUE(QDir().mkpath(StatusFile()));  // a folder in the file's place
  hhstatus::State().HHID = {"OLD"};
  hhstatus::State().HHCount = 1;
  GetHHStatus();
  EXPECT_EQ(hhstatus::State().HHCount, 0);
  // A second attempt would raise this to 2. The failed making must not be repeated in a loop.
  EXPECT_EQ(hooks.ends, 1);  // the one failed making
}

// The result counts from 1, so 0 is free to mean not found. Of BERT and bert the first one wins,
// which gives 2 and not 3.
TEST_F(HHStatusFileTest, EntriesAreFoundWithoutRegardToCase) {
  hhstatus::State().HHID = {"Anna", "BERT", "bert"};
  hhstatus::State().HHCount = 3;
  EXPECT_EQ(FindHHEntry("bert"), 2);
  EXPECT_EQ(FindHHEntry("ANNA"), 1);
  EXPECT_EQ(FindHHEntry("Carl"), 0);
  hhstatus::State().HHCount = 1;
  EXPECT_EQ(FindHHEntry("bert"), 0);  // beyond the count
}

}  // namespace
