#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherProgram.h"
#include "runtime/FileLock.h"


using Hold = OtherProgram::Hold;

namespace {

QString MakeFile(const QTemporaryDir& dir, const char* name) {
  const QString path = dir.filePath(QLatin1String(name));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write("table");
  return path;
}

}  // namespace

TEST(FileLock, SeesEveryKindOfHoldOfOtherPrograms) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMAUDTL.DBF");
  QString why;
  EXPECT_EQ(filelock::Test(dir.filePath(QStringLiteral("KEMNONE.DBF")), &why), filelock::State::Missing);
  EXPECT_EQ(filelock::Test(dir.path(), &why), filelock::State::Missing);
  EXPECT_EQ(filelock::Test(path, &why), filelock::State::Free);
  for (Hold hold : {Hold::SharedFlock, Hold::RecordLock, Hold::Lease}) {
    SCOPED_TRACE(int(hold));
    OtherProgram other(path, hold);
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(filelock::Test(path, &why), filelock::State::Locked);
    EXPECT_TRUE(why.contains(path)) << why.toStdString();
    EXPECT_FALSE(other.LeaseBroken());
  }
  {
    // A program that only reads the file holds nothing.
    OtherProgram reader(path, Hold::OpenOnly);
    ASSERT_TRUE(reader.locked());
    EXPECT_EQ(filelock::Test(path, &why), filelock::State::Free) << why.toStdString();
  }
  // Nothing of the test stays behind.
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
}

// The holders a rewrite asks about: only another process's holds count,
// whichever kind, also while this process holds the file itself with the
// shared lock every open table carries. An exclusive lock of another
// process cannot be had while we hold the file, nor a lease while we have
// it open for writing.
TEST(FileLock, AnotherProgramsHoldIsSeenBesideOurOwn) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMCUST.DBF");
  enum class Ours { None, Reading, Writing };
  const struct {
    const char* what;
    Ours ours;
    std::optional<Hold> other;
    bool holds;
  } cases[] = {
      {"nobody", Ours::None, std::nullopt, false},
      {"a reader", Ours::None, Hold::OpenOnly, false},
      {"our own table alone", Ours::Writing, std::nullopt, false},
      {"our own table read alone", Ours::Reading, std::nullopt, false},
      {"our own table beside a reader", Ours::Writing, Hold::OpenOnly, false},
      {"our own table read beside a reader", Ours::Reading, Hold::OpenOnly, false},
      {"a shared flock", Ours::None, Hold::SharedFlock, true},
      {"a shared flock beside ours", Ours::Writing, Hold::SharedFlock, true},
      {"an exclusive flock", Ours::None, Hold::ExclusiveFlock, true},
      {"a record lock", Ours::None, Hold::RecordLock, true},
      {"a record lock beside ours", Ours::Writing, Hold::RecordLock, true},
      {"a lease", Ours::None, Hold::Lease, true},
      {"a lease beside our table read", Ours::Reading, Hold::Lease, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile ours(path);
    if (c.ours != Ours::None) {
      ASSERT_TRUE(ours.open(c.ours == Ours::Writing ? QIODevice::ReadWrite : QIODevice::ReadOnly));
      ASSERT_TRUE(filelock::LockShared(ours.handle()));
    }
    std::unique_ptr<OtherProgram> other;
    if (c.other) {
      other = std::make_unique<OtherProgram>(path, *c.other);
      ASSERT_TRUE(other->locked());
    }
    QString why;
    const filelock::State state = filelock::TestOthers(path, &why);
    if (!c.holds) {
      EXPECT_EQ(state, filelock::State::Free) << why.toStdString();
    } else {
      EXPECT_EQ(state, filelock::State::Locked);
      EXPECT_TRUE(why.contains(path)) << why.toStdString();
      EXPECT_EQ(why.contains(QStringLiteral("lease")), c.other == Hold::Lease) << why.toStdString();
    }
    if (other) {
      EXPECT_FALSE(other->LeaseBroken());
    }
    // The present meaning of Test stays: our own open table is a holder.
    if (c.ours != Ours::None) {
      EXPECT_EQ(filelock::Test(path), filelock::State::Locked);
      filelock::Unlock(ours.handle());
    }
  }
  EXPECT_EQ(filelock::TestOthers(dir.filePath(QStringLiteral("KEMNONE.DBF"))), filelock::State::Missing);
}

// A refusal names the process that holds the file, whichever kind of lock
// it took: also an open-description lock, which the lock calls and the
// system's list give no process for, and also at a second ask, where the
// holder named before is asked again; once another program holds the file
// instead, that one is named.
TEST(FileLock, TheHolderIsNamedWhicheverKindOfLock) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMTOTALPC.DBF");
  using Ask = filelock::State (*)(const QString&, QString*);
  const struct {
    const char* what;
    Ask ask;
  } asks[] = {{"Test", filelock::Test}, {"TestOthers", filelock::TestOthers}, {"TestForCopy", filelock::TestForCopy}};
  for (Hold hold : {Hold::SharedFlock, Hold::ExclusiveFlock, Hold::RecordLock, Hold::OfdLock, Hold::Lease}) {
    SCOPED_TRACE(int(hold));
    for (int round = 0; round < 2; ++round) {
      const OtherProgram other(path, hold);
      ASSERT_TRUE(other.locked());
      // A lease is named as one.
      const QString named = QStringLiteral("process %1%2").arg(other.pid()).arg(hold == Hold::Lease ? ", which holds a lease on it)" : ")");
      for (const auto& a : asks) {
        SCOPED_TRACE(a.what);
        for (int again = 0; again < 2; ++again) {
          QString why;
          EXPECT_EQ(a.ask(path, &why), filelock::State::Locked);
          EXPECT_TRUE(why.startsWith(path + QStringLiteral(" is locked or opened by another application ("))) << why.toStdString();
          EXPECT_TRUE(why.contains(named)) << why.toStdString();
        }
      }
      EXPECT_FALSE(other.LeaseBroken());
    }
  }
  EXPECT_EQ(filelock::Test(path), filelock::State::Free);
}

// Asking turns our shared lock exclusive for a moment, and a conversion
// that fails loses it: the lock stands again after either answer, so that
// no other program can take the file whole while our table has it open.
TEST(FileLock, OurSharedLockStandsAfterEveryAnswer) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMCUST.DBF");
  QFile ours(path);
  ASSERT_TRUE(ours.open(QIODevice::ReadWrite) && filelock::LockShared(ours.handle()));
  for (bool beside : {true, false}) {
    SCOPED_TRACE(beside);
    {
      std::unique_ptr<OtherProgram> other;
      if (beside) other = std::make_unique<OtherProgram>(path, Hold::SharedFlock);
      EXPECT_EQ(filelock::TestOthers(path), beside ? filelock::State::Locked : filelock::State::Free);
    }
    const OtherProgram taker(path, Hold::ExclusiveFlock);
    EXPECT_FALSE(taker.locked());
  }
  filelock::Unlock(ours.handle());
  const OtherProgram taker(path, Hold::ExclusiveFlock);
  EXPECT_TRUE(taker.locked());
}

// What the asking takes from the kernel, as it stands on this one.
TEST(FileLock, TheKernelAnswersAsTheAskingTakesIt) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMCUST.DBF");
  const QByteArray name = QFile::encodeName(path);
  auto lease = [&](int kind) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    const bool had = ::fcntl(fd, F_SETLEASE, kind) == 0;
    if (had) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return had;
  };
  // A write lease is had only where no other open description is, of
  // this process or another, holding anything or not.
  EXPECT_TRUE(lease(F_WRLCK));
  {
    const OtherProgram reader(path, Hold::OpenOnly);
    EXPECT_FALSE(lease(F_WRLCK));
  }
  const int mine = ::open(name.constData(), O_RDONLY);
  EXPECT_FALSE(lease(F_WRLCK));
  EXPECT_TRUE(lease(F_RDLCK));
  ::close(mine);
  // A read lease stands only while nothing has the file open for writing.
  const int writing = ::open(name.constData(), O_RDWR);
  EXPECT_FALSE(lease(F_RDLCK));
  ::close(writing);
  {
    // An open for reading leaves another's read lease alone; one for
    // writing that may not wait fails at once, but breaks it all the same.
    const OtherProgram leaser(path, Hold::Lease);
    ASSERT_TRUE(leaser.locked());
    const int reading = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reading, 0);
    ::close(reading);
    EXPECT_FALSE(leaser.LeaseBroken());
    errno = 0;
    EXPECT_LT(::open(name.constData(), O_RDWR | O_NONBLOCK), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_TRUE(leaser.LeaseBroken());
  }
  // A flock conversion that fails drops the lock it was to convert.
  const int ours = ::open(name.constData(), O_RDONLY);
  ASSERT_EQ(::flock(ours, LOCK_SH), 0);
  {
    const OtherProgram sharer(path, Hold::SharedFlock);
    EXPECT_NE(::flock(ours, LOCK_EX | LOCK_NB), 0);
  }
  {
    const OtherProgram taker(path, Hold::ExclusiveFlock);
    EXPECT_TRUE(taker.locked());
  }
  ::close(ours);
}

// A table to be written is opened without waiting for another program's
// lease and without taking it; for reading it opens beside the lease.
TEST(FileLock, ATableIsOpenedForWritingOnlyWhereNoLeaseStands) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMCUST.DBF");
  QString why;
  bool leased = true;
  for (Hold other : {Hold::OpenOnly, Hold::SharedFlock, Hold::Lease}) {
    SCOPED_TRACE(int(other));
    const OtherProgram program(path, other);
    ASSERT_TRUE(program.locked());
    const int fd = filelock::OpenForWriting(path, &why, &leased);
    EXPECT_EQ(fd < 0, other == Hold::Lease);
    EXPECT_EQ(leased, other == Hold::Lease);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "T", 1), 1);
      ::close(fd);
    } else {
      EXPECT_TRUE(why.contains(path) && why.contains(QStringLiteral("lease"))) << why.toStdString();
    }
    const int reading = filelock::OpenForReading(path, &why);
    EXPECT_GE(reading, 0) << why.toStdString();
    ::close(reading);
    EXPECT_FALSE(program.LeaseBroken());
  }
  EXPECT_LT(filelock::OpenForWriting(dir.filePath(QStringLiteral("KEMNONE.DBF")), &why, &leased), 0);
  EXPECT_FALSE(leased);
  EXPECT_TRUE(why.contains(QStringLiteral("KEMNONE.DBF"))) << why.toStdString();
}

// A busy machine's lock list changes while it is read: three children
// each hold shared locks on 100 files of their own, so that the list runs
// to many pages, and take and let go of 100 more all the time, so that what
// stands before a page's end shifts. A lease that stands throughout is seen
// at every ask.
TEST(FileLock, ALeaseIsSeenWhileTheLockListChanges) {
  QTemporaryDir dir;
  const QString path = MakeFile(dir, "KEMCUST.DBF");
  OtherProgram leaser(path, Hold::Lease);
  ASSERT_TRUE(leaser.locked());
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const QByteArray folder = QFile::encodeName(dir.path());
  std::vector<pid_t> churners;
  for (int c = 0; c < 3; ++c) {
    const pid_t churn = ::fork();
    if (churn == 0) {
      ::close(stop[1]);
      ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
      std::vector<int> steady, changing;
      for (int i = 0; i < 200; ++i) {
        const QByteArray name = folder + "/churn" + QByteArray::number(c) + "_" + QByteArray::number(i);
        (i < 100 ? steady : changing).push_back(::open(name.constData(), O_CREAT | O_RDWR, 0600));
      }
      for (int fd : steady) ::flock(fd, LOCK_SH);
      char b;
      // Until the parent closes its end (or goes).
      while (::read(stop[0], &b, 1) < 0 && errno == EAGAIN) {
        for (int fd : changing) ::flock(fd, LOCK_SH);
        for (int fd : changing) ::flock(fd, LOCK_UN);
      }
      ::_exit(0);
    }
    churners.push_back(churn);
  }
  ::close(stop[0]);
  QString why;
  int missed = 0;
  for (int i = 0; i < 400; ++i)
    if (filelock::Test(path, &why) != filelock::State::Locked) ++missed;
  ::close(stop[1]);
  for (pid_t churn : churners) ::waitpid(churn, nullptr, 0);
  EXPECT_EQ(missed, 0);
  EXPECT_FALSE(leaser.LeaseBroken());
}
