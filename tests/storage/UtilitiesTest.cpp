/*
 * Exercises the helpers for paths, quoting, files, file versions and registry values, and the
 * start of the HotSync program. Most cases are tables of inputs with the exact text expected; yes
 * and no come back as -1 and 0. The file tests build a fresh program folder and ask for names in a
 * different case from the one on disk. The HotSync test sets the program's path in the registry,
 * calls IsHotSyncActive, which may start it, and follows the process by its id.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <csignal>

#include "ProgramFolder.h"
#include "Waits.h"
#include "storage/Utilities.h"
#include "storage/modRegistry.h"
#include "handheldsim/HotSyncManager.h"

using namespace basCommon;

TEST(Utilities, PathAndNameRules) {
  struct Case {
    QString in, addBackslash, extension, fileName;
  };
  // The added separator is a forward slash even after a backslash path, and one of either kind at
  // the end is enough. Trailing blanks go before it is added, while GetFileName keeps them. A name
  // without any separator gives no file name, and a dot counts for the extension only after the
  // last separator: a.b\c has none.
  const Case cases[] = {
      {"/data  ", "/data/", "", "data  "},
      {"C:/Data/", "C:/Data/", "", ""},
      {"", "/", "", ""},
      {"a\\", "a\\", "", ""},
      {"C:\\Palm\\HotSync.exe", "C:\\Palm\\HotSync.exe/", "exe", "HotSync.exe"},
      {"HotSync.exe", "HotSync.exe/", "exe", ""},
      {"a.b\\c", "a.b\\c/", "", "c"},
      {"/x/y.dbf", "/x/y.dbf/", "dbf", "y.dbf"},
      {"x.", "x./", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    // AddBackslash changes its argument, so it works on a copy and the other two calls see the
    // input as given.
    QString p = c.in;
    AddBackslash(p);
    EXPECT_EQ(p, c.addBackslash);
    EXPECT_EQ(GetFileExtension(c.in), c.extension);
    EXPECT_EQ(GetFileName(c.in), c.fileName);
  }
  QString withNul = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
  EXPECT_EQ(StripNull(withNul), QStringLiteral("abc"));
  // StripNull also cuts the string passed to it, not only the one it returns.
  EXPECT_EQ(withNul, QStringLiteral("abc"));
}

TEST(Utilities, PathRoots) {
  struct Case {
    QString path;
    bool ok;
    QString root;
  };
  // A root comes back in lower case and with its closing backslash, even where the input had none.
  // A share needs both a server and a share name, so \\Server\\Dir, with an empty share, is
  // refused.
  const Case cases[] = {
      {"C:\\Data\\x", true, "c:\\"},          {"D", true, "d:\\"},
      {"E:rel", true, "e:\\"},                {"\\\\Server\\Share\\Dir", true, "\\\\server\\share\\"},
      {"\\\\Server\\Share", true, "\\\\server\\share\\"}, {"\\\\Server", false, "-"},
      {"\\\\Server\\", false, "-"},           {"\\\\Server\\\\Dir", false, "-"},
      {"a\\b", false, "-"},                   {"", false, "-"},
      {"/home/kem", true, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // A marker no root can equal: still finding it after a refusal shows that the argument was
    // left alone.
    QString root = QStringLiteral("-");
    EXPECT_EQ(GetPathRoot(c.path, root), c.ok ? -1 : 0);
    EXPECT_EQ(root, c.root);
  }
}

TEST(Utilities, Quoting) {
  struct Case {
    QString in;
    qint16 force, trim;
    QString quoted;
  };
  // Text that starts and ends with a quote is left as it is unless force is -1, which adds a
  // second pair. A lone quote counts as both start and end, so it stays single. Blanks are removed
  // only when trim is -1.
  const Case quote[] = {
      {"abc", 0, 0, "\"abc\""},       {"\"abc\"", 0, 0, "\"abc\""}, {"\"abc\"", -1, 0, "\"\"abc\"\""},
      {"\"abc", 0, 0, "\"\"abc\""},   {"", 0, 0, "\"\""},           {"\"", 0, 0, "\""},
      {"  \"a b\"  ", 0, -1, "\"a b\""}, {" x ", 0, 0, "\" x \""},
  };
  for (const Case& c : quote) EXPECT_EQ(QuotePath(c.in, c.force, c.trim), c.quoted) << c.in.toStdString();

  struct Unquote {
    QString in, out;
  };
  // Outer blanks are always trimmed, but quotes go only as a pair: a lone quote or an unclosed one
  // is kept.
  const Unquote unquote[] = {
      {"  \"C:/a b.csv\" ", "C:/a b.csv"},
      {"plain ", "plain"},
      {"\"", "\""},
      {"\"open", "\"open"},
  };
  for (const Unquote& c : unquote) EXPECT_EQ(UnquotePath(c.in), c.out) << c.in.toStdString();
}

TEST(Utilities, FilesAndFolders) {
  ProgramFolder pf(false);
  ASSERT_TRUE(QDir(pf.path()).mkpath(QStringLiteral("Backup")));
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("Backup/KEMCUST.DBF")), "x"));
  // Differs in case from both the folder and the file just made, so a plain lookup would miss it
  // on a case-sensitive disk.
  const QString file = pf.file(QStringLiteral("backup/kemcust.dbf"));
  EXPECT_EQ(FileExists(file), -1);
  EXPECT_EQ(FileExists(QStringLiteral("\"") + file + QStringLiteral("\"")), -1);
  // Both the quotes and a slash left before the closing one are ignored.
  EXPECT_EQ(FileExists(QStringLiteral("\"") + file + QStringLiteral("/\"")), -1);
  EXPECT_EQ(FileExists(pf.file(QStringLiteral("Backup"))), 0);
  EXPECT_EQ(FileExists(pf.file(QStringLiteral("Backup/none.dbf"))), 0);
  EXPECT_EQ(FileExists(QString()), 0);
  EXPECT_EQ(FolderExists(pf.file(QStringLiteral("BACKUP"))), -1);
  EXPECT_EQ(FolderExists(file), 0);

  // New folders go inside the existing ones, whatever case the path uses.
  EXPECT_EQ(MakePath(pf.file(QStringLiteral("backup/30805140709/a"))), -1);
  EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Backup/30805140709/a"))).isDir());
  // A folder in the asked spelling would mean that a second tree had been made beside Backup.
  EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("backup"))));
  // A file standing in the way is not replaced, and the answer is -1 all the same.
  EXPECT_EQ(MakePath(pf.file(QStringLiteral("Backup/KEMCUST.DBF/under/a/file"))), -1);
  EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Backup/KEMCUST.DBF"))).isFile());
}

namespace {
// A file holding a version resource with the given file version.
QByteArray VersionBlock(quint16 major, quint16 minor, quint16 build, quint16 rev) {
  // Seven bytes, so that one byte of padding brings the block to offset 8.
  QByteArray b(7, 'M');  // some leading bytes, not aligned
  QByteArray block;
  // Numbers are written low byte first, and a 32-bit one as its low half and then its high half.
  auto u16 = [&](quint16 v) { block += char(v & 0xFF), block += char(v >> 8); };
  auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)), u16(quint16(v >> 16)); };
  // The block's length, the length of its value and its type; 52 is the size of the thirteen
  // 32-bit numbers that follow the name.
  u16(0), u16(52), u16(0);
  for (char c : QByteArrayLiteral("VS_VERSION_INFO")) u16(quint16(c));
  u16(0);
  // The three leading numbers take 6 bytes and the name with its end mark 32, so 2 more bring the
  // value to offset 40.
  u16(0);  // padding to 32 bits
  u32(0xFEEF04BD), u32(0x00010000), u32((quint32(major) << 16) | minor), u32((quint32(build) << 16) | rev);
  for (int i = 0; i < 9; ++i) u32(0);
  // The block starts on a 32-bit boundary of the file, as resources do.
  b += QByteArray(8 - b.size() % 8, '\0');
  // The bytes after the block make sure that the reader does not count on it ending the file.
  return b + block + QByteArray(20, 'z');
}
}  // namespace

TEST(Utilities, FileVersions) {
  ProgramFolder pf(false);
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("hotsync.exe")), VersionBlock(4, 1, 40000, 2)));
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("plain.exe")), QByteArray(300, 'x')));
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("conduit.DEP")), "[Info]\r\nversion=1.2.3\r\n"));
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("wide.dep")), "Version=1.40000.3\r\n"));
  // 40000 does not fit a signed 16-bit number, so this fails if the parts are read as signed.
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("HotSync.exe"))), QStringLiteral("4.1.40000.2"));
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("plain.exe"))), QString());
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("missing.exe"))), QString());
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("conduit.DEP"))), QStringLiteral("1.2.3.0"));
  // With -1 the third number moves to the last place and the place before it becomes 0.
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("conduit.DEP")), -1), QStringLiteral("1.2.0.3"));
  // In a .dep text a part of 40000 turns the whole version into zeros, unlike the same number in a
  // version resource.
  EXPECT_EQ(GetFileVersionText(pf.file(QStringLiteral("wide.dep"))), QStringLiteral("0.0.0.0"));
  fileversion::FixedInfo r{};
  ParseVersion(QStringLiteral("7.-1.2x.3.9"), r);
  // Each slot packs two parts, the first in the high half: 7 and -1 give 0x0007FFFF. In the next
  // slot 2x counts as 2, and the fifth part, 9, is dropped.
  EXPECT_EQ(r[2], (7u << 16) | 0xFFFFu);
  EXPECT_EQ(r[3], (2u << 16) | 3u);
}

TEST(Registry, ValuesAndDefaults) {
  const QString key = registry::kPalmDesktopKey;
  ASSERT_TRUE(registry::SetString(key, registry::kPath, QStringLiteral("/opt/palm/")));
  EXPECT_EQ(modRegistry::GetRegString(key, registry::kPath, QString()), QStringLiteral("/opt/palm/"));
  EXPECT_EQ(modRegistry::GetRegString(key, QStringLiteral("None"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(modRegistry::GetRegString(QStringLiteral("Software\\None"), registry::kPath, QStringLiteral("d")),
            QStringLiteral("d"));
  QVariant v;
  // A missing value is reported by the code 2, where GetRegString hides it behind the default.
  EXPECT_EQ(modRegistry::QueryRegValue(key, QStringLiteral("None"), &v), 2);
  // Emptied again because the value would otherwise stay set for later tests.
  ASSERT_TRUE(registry::SetString(key, registry::kPath, QString()));
}

namespace {
// Sets the HotSync path for the length of a scope. The end of the scope writes an empty path, not
// the earlier one, so these objects should not be nested.
struct HotSyncPathValue {
  explicit HotSyncPathValue(const QString& path) {
    registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, path);
  }
  ~HotSyncPathValue() {
    registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, QString());
  }
};
}  // namespace

TEST(HotSync, StartsOnlyAnAbsoluteExecutableAndOnlyOnce) {
  ProgramFolder pf(false);
  {
    HotSyncPathValue none{QString()};
    // With an empty path nothing is started, and the simulated manager's window stays hidden.
    EXPECT_EQ(IsHotSyncActive(), 0);
    EXPECT_FALSE(handheldsim::Manager::Instance().Window()->isVisible());
  }
  const QString script = pf.file(QStringLiteral("hotsync"));
  // Each start adds one line to a log named after the script. The exec keeps the process id, so
  // the signal sent at the end reaches the sleep itself.
  ASSERT_TRUE(WriteAll(script, "#!/bin/sh\necho started >> \"$0.log\"\nexec sleep 60\n"));
  const QString relative = QDir::current().relativeFilePath(script);
  // None of these may start a process: a relative path, a file without execute permission, and a
  // program followed by arguments.
  for (const QString& path : {relative, script, QStringLiteral("/bin/sh -c touch /tmp/x")}) {
    HotSyncPathValue value{path};
    EXPECT_EQ(IsHotSyncActive(), -1) << "the value is set";
    EXPECT_EQ(HotSyncProcessId(), 0) << path.toStdString();
  }
  EXPECT_TRUE(handheldsim::Manager::Instance().Window()->isMinimized()) << "the simulated manager stands for it";
  // Made executable only now, since the loop above needs the same file to be refused.
  QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  HotSyncPathValue value{script};
  EXPECT_EQ(IsHotSyncActive(), -1);
  const qint64 pid = HotSyncProcessId();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(IsHotSyncActive(), -1);
  EXPECT_EQ(HotSyncProcessId(), pid) << "not started again while it runs";
  // The script writes its line some time after the start; a signal sent sooner could end it before
  // the log exists.
  testwait::Until([&] { return !ReadAll(script + QStringLiteral(".log")).isEmpty(); });
  ::kill(pid_t(pid), SIGTERM);
  // A single line shows that the second call did not start the script again.
  EXPECT_EQ(ReadAll(script + QStringLiteral(".log")), "started\n");
}
