/*
 * Checks how settings move between storage::State() and the ini file in a program folder.
 * GetIniFile fills the state from the file, UpdateIniFile writes the state back, and
 * DeselectRemoteSelect writes a variant with selections turned off. Files are compared byte by
 * byte, so line ends, key order and letter case count. The state is global: a test that reads
 * several files, or reads back what it wrote, calls ResetModuleVariables, sets the folder again
 * and then reads. ServiceHooks supplies the clock value and records messages, icons and program
 * ends.
 */
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <sys/stat.h>

#include "ProgramFolder.h"
#include "ServiceHooks.h"
#include "storage/IniFile.h"
#include "storage/StorageState.h"

using namespace basCommon;

namespace {

// Takes the length from the array type, less the closing NUL, so zero bytes inside the literal
// survive. Building a QByteArray from a plain char pointer would stop at the first one.
template <size_t N>
QByteArray Bytes(const char (&s)[N]) { return QByteArray(s, N - 1); }

// The last line gets a line end too, and an empty string in the list becomes a blank line.
QByteArray Crlf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }

// The closing empty string is the blank line before the next section, so a test can append [Form
// Position] directly.
const QStringList kDefaultHead = {
    "[Backup]", "PurgeBackup=True", "PurgeDays=7", "", "[Remote HotSync]", "RemoteSyncSettings=",
    "RemoteSelect=False", "RemoteSelSettings=", "RemoteClearSelect=False", "RemoteClearSettings=",
    "UploadSelect=False", "UploadSelSettings=", "", "[Updates]", "UpdateDemoTemplates=True", ""};

class IniFileTest : public ::testing::Test {
 protected:
  ProgramFolder pf{false};
  ServiceHooks hooks;
  QString ini() const { return pf.file(QStringLiteral("KEMPlovix.ini")); }
  // The window handed over in a test is a local QWidget that is already destroyed here, so the
  // pointer must be cleared before another test writes.
  void TearDown() override { SetIniMainWindow(nullptr); }
};

}  // namespace

// With no file present, GetIniFile creates one. The form position comes from the state as set
// beforehand, the other settings take their defaults, and LastReset becomes the hooks' current
// time.
TEST_F(IniFileTest, FirstReadWritesTheDefaultFile) {
  storage::State().MainTop = 1200;
  storage::State().MainLeft = 300;
  storage::State().MainHeight = 7000;
  storage::State().MainWidth = 9600;
  GetIniFile();
  QStringList expected = kDefaultHead;
  expected << "[Form Position]" << "WindowState=0" << "MainTop=1200" << "MainLeft=300" << "MainHeight=7000"
           << "MainWidth=9600" << "" << "[Main Screen]" << "LastReset=8/5/2003 2:07:09 PM";
  EXPECT_EQ(ReadAll(ini()), Crlf(expected));
  EXPECT_TRUE(storage::State().PurgeBackup);
  EXPECT_EQ(storage::State().PurgeDays, 7);
  EXPECT_TRUE(storage::State().UpdateDemoTemplates);
  EXPECT_FALSE(storage::State().RemoteSelect);
  EXPECT_EQ(storage::State().LastReset, hooks.now);
  EXPECT_TRUE(hooks.messages.isEmpty());
  EXPECT_EQ(hooks.ends, 0);
}

// Each case writes one file, reads it and runs its own check against a freshly reset state.
TEST_F(IniFileTest, ReadingByKeyPrefix) {
  struct Case {
    const char* name;
    QByteArray file;
    std::function<void()> check;
  };
  const QDateTime earlier(QDate(2001, 2, 3), QTime(4, 5, 6));
  const Case cases[] = {
      {"small letters alone", "purgedays=30\r\n",
       [&] {
         EXPECT_EQ(storage::State().PurgeDays, 30);
         EXPECT_FALSE(storage::State().PurgeBackup);
         EXPECT_FALSE(storage::State().UpdateDemoTemplates);
         EXPECT_EQ(storage::State().RemoteSyncSettings, QString());
         // A file with content but no LastReset line gets the current time, whereas the empty file
         // below leaves LastReset invalid.
         EXPECT_EQ(storage::State().LastReset, hooks.now);
       }},
      {"letters keep the old value", "PurgeDays=abc\r\n", [] { EXPECT_EQ(storage::State().PurgeDays, 5); }},
      {"text keeps its blanks", "RemoteSelSettings=North  \r\n",
       [] { EXPECT_EQ(storage::State().RemoteSelSettings, QStringLiteral("North  ")); }},
      {"empty file", "", [] { EXPECT_FALSE(storage::State().LastReset.isValid()); }},
      {"flags, numbers and rounding",
       "PurgeBackup=tRuE\r\nUploadSelect=2\rRemoteSelect=0\r\nMainTop=12.5\r\nMainLeft= 13.5 \r\n"
       "WindowState=40000\r\nLastReset=2/3/2001 4:05:06 AM\r\n",
       [&] {
         // True is matched in any letter case, and a nonzero number such as 2 also counts as true.
         // The bare carriage return after UploadSelect=2 ends that line, otherwise the value would
         // run on into the next key.
         EXPECT_TRUE(storage::State().PurgeBackup);
         EXPECT_TRUE(storage::State().UploadSelect);
         EXPECT_FALSE(storage::State().RemoteSelect);
         // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Blanks around a
         // number are ignored.
         EXPECT_EQ(storage::State().MainTop, 12);
         EXPECT_EQ(storage::State().MainLeft, 14);
         EXPECT_EQ(storage::State().WindowState, 1);  // out of range: kept
         EXPECT_EQ(storage::State().LastReset, earlier);
       }},
      {"sections ignored, later line wins, indented key not seen",
       "[Main Screen]\r\nPurgeDays=8\r\nPurgeDays=9\r\n PurgeBackup=True\r\n",
       [] {
         EXPECT_EQ(storage::State().PurgeDays, 9);
         EXPECT_FALSE(storage::State().PurgeBackup);
       }},
      {"a lone line feed does not end a line", "PurgeDays=3\nRemoteSyncSettings=x\r\n",
       [] {
         // The line feed makes the whole rest of the line the value of PurgeDays. That is not a
         // number, so the preset 5 stays and the second key is never seen.
         EXPECT_EQ(storage::State().PurgeDays, 5);
         EXPECT_EQ(storage::State().RemoteSyncSettings, QString());
       }},
      {"garbage, binary bytes and no sections",
       Bytes("\x00\x01\xff\xfe garbage\r\n=\r\nMainWidth=\x00\x02\r\nRemoteSyncSettings=Route \xe9\r\n"
             "MainHeight=4800"),
       [] {
         EXPECT_EQ(storage::State().MainWidth, 0);
         // The last line is read although no line end follows it.
         EXPECT_EQ(storage::State().MainHeight, 4800);
         // Byte E9 is read as Latin-1, matching how Crlf encodes text.
         EXPECT_EQ(storage::State().RemoteSyncSettings, QString::fromUtf8("Route \u00e9"));
         EXPECT_EQ(storage::State().PurgeDays, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModuleVariables();
    storage::SetFolders(pf.path());
    // Differs from the default of 7, so a kept value can be told from a default one.
    storage::State().PurgeDays = 5;
    storage::State().WindowState = 1;
    ASSERT_TRUE(WriteAll(ini(), c.file));
    GetIniFile();
    c.check();
    EXPECT_EQ(ReadAll(ini()), c.file) << "reading must not change the file";
  }
  EXPECT_TRUE(hooks.messages.isEmpty());
}

// The accepted range is 1 to 365: both ends are kept, while 0 and 366 become 7. A missing,
// non-numeric or negative value, or one too large for qint16 such as 99999, ends up as 7 as well.
TEST_F(IniFileTest, APurgeAgeTheSetupWindowCannotOfferCountsAsSevenDays) {
  const struct {
    QByteArray file;
    qint16 days;
  } cases[] = {{"[Backup]\r\nPurgeBackup=True\r\n", 7}, {"PurgeDays=seven\r\n", 7}, {"PurgeDays=-30\r\n", 7},
               {"PurgeDays=99999\r\n", 7},  {"PurgeDays=0\r\n", 7},      {"PurgeDays=366\r\n", 7},
               {"PurgeDays=1\r\n", 1},      {"PurgeDays=10\r\n", 10},    {"PurgeDays=365\r\n", 365}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ResetModuleVariables();
    storage::SetFolders(pf.path());
    ASSERT_TRUE(WriteAll(ini(), c.file));
    GetIniFile();
    EXPECT_EQ(storage::State().PurgeDays, c.days);
    // Writing back shows that the corrected number, not the text first found, reaches the file.
    UpdateIniFile();
    EXPECT_TRUE(ReadAll(ini()).contains("\r\nPurgeDays=" + QByteArray::number(c.days) + "\r\n"));
  }
}

TEST_F(IniFileTest, WrittenSettingsReadBackAndClampTheWindow) {
  QWidget main;
  // Positions are stored in twips, 15 to a pixel: left 40 becomes 600, height 240 becomes 3600 and
  // width 320 becomes 4800.
  main.setGeometry(40, 600, 320, 240);  // top 9000 twips: off the screen
  SetIniMainWindow(&main);
  storage::State().PurgeBackup = true;
  storage::State().PurgeDays = 30;
  storage::State().RemoteSyncSettings = QStringLiteral("Route A ");
  storage::State().RemoteSelect = true;
  storage::State().RemoteSelSettings = QStringLiteral("Masters");
  storage::State().UploadSelSettings = QStringLiteral("Orders");
  storage::State().LastReset = QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58));
  UpdateIniFile();
  // The write moves the real window as well as the stored number; the left edge was on the screen
  // and stays.
  EXPECT_EQ(main.y(), 0);
  EXPECT_EQ(main.x(), 40);
  const QByteArray written = ReadAll(ini());
  EXPECT_TRUE(written.contains("\r\nMainTop=0\r\nMainLeft=600\r\nMainHeight=3600\r\nMainWidth=4800\r\n"));
  EXPECT_TRUE(written.endsWith("LastReset=12/31/2010 11:59:58 PM\r\n"));

  // Copied before the reset, which would otherwise wipe the value to compare with.
  const QDateTime reset = storage::State().LastReset;
  ResetModuleVariables();
  storage::SetFolders(pf.path());
  GetIniFile();
  EXPECT_EQ(storage::State().PurgeDays, 30);
  EXPECT_EQ(storage::State().RemoteSyncSettings, QStringLiteral("Route A "));
  EXPECT_TRUE(storage::State().RemoteSelect);
  EXPECT_EQ(storage::State().RemoteSelSettings, QStringLiteral("Masters"));
  EXPECT_EQ(storage::State().UploadSelSettings, QStringLiteral("Orders"));
  EXPECT_EQ(storage::State().MainLeft, 600);
  EXPECT_EQ(storage::State().MainTop, 0);
  EXPECT_EQ(storage::State().LastReset, reset);
}

// With no window set, the limits apply to the state itself: 9000 is too low on the screen and -15
// is one pixel left of it, so both become 0.
TEST_F(IniFileTest, WithoutAWindowTheVariablesAreClamped) {
  storage::State().MainTop = 9000;
  storage::State().MainLeft = -15;
  UpdateIniFile();
  EXPECT_EQ(storage::State().MainTop, 0);
  EXPECT_EQ(storage::State().MainLeft, 0);
  EXPECT_TRUE(ReadAll(ini()).contains("\r\nMainTop=0\r\nMainLeft=0\r\n"));
}

TEST_F(IniFileTest, DeselectKeepsTheClearChoiceButNotItsTemplate) {
  storage::State().RemoteSelect = true;
  storage::State().RemoteSelSettings = QStringLiteral("Masters");
  storage::State().RemoteClearSelect = true;
  storage::State().RemoteClearSettings = QStringLiteral("Wipe");
  storage::State().UploadSelect = true;
  storage::State().UploadSelSettings = QStringLiteral("Orders");
  storage::State().RemoteSyncSettings = QStringLiteral("Route");
  DeselectRemoteSelect();
  // Checking one joined block also fixes the order of these keys and that nothing stands between
  // them.
  EXPECT_TRUE(ReadAll(ini()).contains(
      Crlf({"RemoteSyncSettings=Route", "RemoteSelect=False", "RemoteSelSettings=", "RemoteClearSelect=True",
            "RemoteClearSettings=", "UploadSelect=False", "UploadSelSettings="})));
  // The deselection goes to the file alone; the state in memory keeps its selections and template
  // names.
  EXPECT_TRUE(storage::State().RemoteSelect);
  EXPECT_EQ(storage::State().RemoteClearSettings, QStringLiteral("Wipe"));
}

TEST_F(IniFileTest, AnUnusableProgramFolderIsFatalOnlyWhenReading) {
  // A file where the program folder should be: nothing can be created in it,
  // whoever runs the test.
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("notafolder")), "x"));
  // Copies all the paths and changes just the ini path, so the others stay usable.
  storage::FolderPaths folders = storage::Folders();
  folders.IniFilePath = pf.file(QStringLiteral("notafolder/KEMPlovix.ini"));
  storage::ReplaceFolders(folders);
  storage::State().PurgeDays = 4;
  UpdateIniFile();
  DeselectRemoteSelect();
  // Both failed writes report a message but let the program go on, with the state unchanged. The
  // failed read that follows is what ends it.
  EXPECT_EQ(hooks.ends, 0);
  EXPECT_EQ(storage::State().PurgeDays, 4);
  GetIniFile();
  EXPECT_EQ(hooks.ends, 1);
  ASSERT_EQ(hooks.messages.size(), 3);
  const QString expected =
      QStringLiteral("KEM Plovix PC|Error opening configuration files. Please make sure you have full read/write "
                     "access to the application path, or contact your system administrator.");
  // The two writes add the system's reason on a line of their own.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(hooks.messages[i].startsWith(expected + QStringLiteral("\r\n"))) << hooks.messages[i].toStdString();
    // ENOTDIR is the system error for a path that runs through a plain file.
    EXPECT_TRUE(hooks.messages[i].contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << hooks.messages[i].toStdString();
  }
  EXPECT_EQ(hooks.messages[2], expected);
  EXPECT_EQ(hooks.icons.last(), MsgIcon::Critical);
  EXPECT_EQ(ReadAll(pf.file(QStringLiteral("notafolder"))), "x");
}

TEST_F(IniFileTest, RewriteGoesToTheExistingNameAndLeavesNoTemporaryFile) {
  // The name differs from the usual one in letter case only. It must be found and reused, or a
  // case-sensitive file system would end up with two ini files.
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("kemplovix.INI")), "PurgeDays=12\r\n"));
  GetIniFile();
  EXPECT_EQ(storage::State().PurgeDays, 12);
  UpdateIniFile();
  QStringList left = QDir(pf.path()).entryList(QDir::Files);
  left.removeAll(QStringLiteral("Events.log"));
  // An exact list catches both a second ini file and a leftover temporary one; Events.log is taken
  // out first because it doesn't matter here.
  EXPECT_EQ(left, QStringList({"kemplovix.INI"}));
  EXPECT_TRUE(ReadAll(pf.file(QStringLiteral("kemplovix.INI"))).startsWith("[Backup]\r\nPurgeBackup=False\r\nPurgeDays=12\r\n"));
}

TEST_F(IniFileTest, AWriteOfWhatTheFileHoldsLeavesItAlone) {
  storage::State().LastReset = QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5));
  UpdateIniFile();
  // Replacing a file by renaming another over it gives a new inode even when the bytes are equal,
  // so comparing contents alone would miss a rewrite. Zero stands for a failed stat.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(QFile::encodeName(ini()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const QByteArray first = ReadAll(ini());
  const ino_t was = inode();
  // Without this, two failed stat calls would both give 0 and pass as the same file.
  ASSERT_NE(was, ino_t(0));
  UpdateIniFile();
  EXPECT_EQ(inode(), was) << "the same file, not a copy put in its place";
  EXPECT_EQ(ReadAll(ini()), first);
  // A changed value must still be written, so skipping depends on the contents and not on the file
  // merely being there.
  storage::State().PurgeDays = 21;
  UpdateIniFile();
  EXPECT_TRUE(ReadAll(ini()).contains("\r\nPurgeDays=21\r\n"));
  QStringList left = QDir(pf.path()).entryList(QDir::Files);
  left.removeAll(QStringLiteral("Events.log"));
  EXPECT_EQ(left, QStringList({"KEMPlovix.ini"}));
  EXPECT_TRUE(hooks.messages.isEmpty());
}
