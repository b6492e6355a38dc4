#include <QRegularExpression>
#include <gtest/gtest.h>

#include "runtime/ResStrings.h"

// A sample of texts from every part of the program, exactly as they must
// read (misspellings and trailing blanks included).
TEST(ResStrings, AnswersByNumber) {
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {101, "KEM Plovix PC"},
      {17001, "Application is aready running!"},
      {29007, "Summary of Totals"},
      {18013, "Orders"},
      {43027, "Configure"},
      {46009, "Orders"},
      {26034, "Please select the hotsync user, then press the 'Install Demo Company' button."},
      {11004, "Filename="},
      {48028, "File error! Cannot delete"},
      {36003, "Stop Unattended Hotsync"},
      {47008, "*.uhs"},
      {58006, "Setup Print Settings "},
      {55010, "Status Details not available for this ID."},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadResString(c.id), QString::fromUtf8(c.text)) << c.id;
  EXPECT_FALSE(HasResString(-7));
  EXPECT_EQ(LoadResString(-7), "");
}

TEST(ResStrings, FieldNameRanges) {
  // Field k of a table at base + k - 1, a separator naming the file at base - 1.
  EXPECT_EQ(LoadResString(60500), "C_SEARCH");
  EXPECT_EQ(LoadResString(60501), "C_CODE");
  EXPECT_EQ(LoadResString(60499), "---- KEMCUST.DBF ----");
  EXPECT_EQ(LoadResString(60800), "H_ORDCODE");
  EXPECT_EQ(LoadResString(60855), "H_TIME2");
  EXPECT_FALSE(HasResString(60856));
  EXPECT_EQ(LoadResString(62903), "PAY_CDET");
}

// No text names a folder of Windows (..\KEM1\Backup) or the Windows
// registry: a message that names a folder is given the data set's own.
TEST(ResStrings, NoTextNamesAWindowsFolderOrTheRegistry) {
  const QRegularExpression windowsFolder(QStringLiteral(R"([A-Za-z0-9.]\\[A-Za-z])"));
  for (int id = 0; id < 70000; ++id) {
    if (!HasResString(id)) continue;
    const QString text = LoadResString(id);
    EXPECT_FALSE(text.contains(windowsFolder)) << id << ": " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("registry"), Qt::CaseInsensitive)) << id << ": " << text.toStdString();
  }
}
