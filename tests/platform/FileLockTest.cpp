/*
 * Checks that filelock::Test tells a missing, a free and a locked file apart, and leaves no lock
 * of its own behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherProgram.h"
#include "platform/FileLock.h"


TEST(FileLock, SeesLocksOfOtherProgramsOfEitherKind) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("KEMAUDTL.DBF"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("table");
  }
  QString why;
  EXPECT_EQ(filelock::Test(dir.filePath(QStringLiteral("KEMNONE.DBF")), &why), filelock::State::Missing);
  // A folder is no table, so it counts as missing although the path exists.
  EXPECT_EQ(filelock::Test(dir.path(), &why), filelock::State::Missing);
  EXPECT_EQ(filelock::Test(path, &why), filelock::State::Free);
  for (bool record : {false, true}) {
    // Lives for one pass only, so its lock is gone before the next kind is tried.
    OtherProgram other(path, record);
    ASSERT_TRUE(other.locked()) << record;
    EXPECT_EQ(filelock::Test(path, &why), filelock::State::Locked) << record;
    EXPECT_FALSE(why.isEmpty());
  }
  // Nothing of the test stays behind.
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
}
