#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherProgram.h"
#include "runtime/FileLock.h"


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
  EXPECT_EQ(filelock::Test(dir.path(), &why), filelock::State::Missing);
  EXPECT_EQ(filelock::Test(path, &why), filelock::State::Free);
  for (bool record : {false, true}) {
    OtherProgram other(path, record);
    ASSERT_TRUE(other.locked()) << record;
    EXPECT_EQ(filelock::Test(path, &why), filelock::State::Locked) << record;
    EXPECT_FALSE(why.isEmpty());
  }
  // Nothing of the test stays behind.
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
}

// The holders a rewrite asks about: only another process's locks count,
// whichever kind, also while this process holds the file itself with the
// shared lock every open table carries. An exclusive lock of another
// process cannot be had while we hold the file, so it is taken alone.
TEST(FileLock, AnotherProgramsLockIsSeenBesideOurOwn) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("KEMCUST.DBF"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("table");
  }
  enum class Other { None, Shared, Exclusive, Record };
  const struct {
    const char* what;
    bool ourOwn;
    Other other;
  } cases[] = {
      {"nobody", false, Other::None},          {"our own table", true, Other::None},
      {"a shared flock", false, Other::Shared}, {"a shared flock beside ours", true, Other::Shared},
      {"an exclusive flock", false, Other::Exclusive}, {"a record lock", false, Other::Record},
      {"a record lock beside ours", true, Other::Record},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile ours(path);
    if (c.ourOwn) {
      ASSERT_TRUE(ours.open(QIODevice::ReadWrite));
      ASSERT_TRUE(filelock::LockShared(ours.handle()));
    }
    std::unique_ptr<OtherProgram> other;
    if (c.other != Other::None) {
      other = std::make_unique<OtherProgram>(path, c.other == Other::Record, c.other == Other::Exclusive);
      ASSERT_TRUE(other->locked());
    }
    QString why;
    const filelock::State state = filelock::TestOthers(path, &why);
    if (c.other == Other::None) {
      EXPECT_EQ(state, filelock::State::Free) << why.toStdString();
    } else {
      EXPECT_EQ(state, filelock::State::Locked);
      EXPECT_TRUE(why.contains(path)) << why.toStdString();
    }
    // The present meaning of Test stays: our own open table is a holder.
    if (c.ourOwn) {
      EXPECT_EQ(filelock::Test(path), filelock::State::Locked);
    }
  }
  EXPECT_EQ(filelock::TestOthers(dir.filePath(QStringLiteral("KEMNONE.DBF"))), filelock::State::Missing);
}
