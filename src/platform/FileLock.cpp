#include "FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "FileNumbers.h"

namespace filelock {

bool LockShared(int fd) {
  if (fd < 0) return false;
  int r;
  do r = ::flock(fd, LOCK_SH | LOCK_NB);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

namespace {

// Any POSIX record lock of another process on the file.
bool RecordLocked(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;
  return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

State Test(const QString& path, QString* why) {
  auto say = [&](const QString& text) {
    if (why) *why = text;
  };
  if (!QFileInfo(path).isFile()) {
    say(QStringLiteral("%1 does not exist").arg(path));
    return State::Missing;
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say(QStringLiteral("%1 cannot be opened for reading").arg(path));
    return State::Locked;
  }
  State state = State::Free;
  // flock locks conflict between open descriptions, so our own open tables
  // count as holders too.
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    state = State::Locked;
    say(QStringLiteral("%1 is open in this or another program").arg(path));
  } else {
    ::flock(fd, LOCK_UN);
    // Other programs may lock records instead; ask whether any lock of
    // another process covers the file.
    if (RecordLocked(fd)) {
      state = State::Locked;
      say(QStringLiteral("%1 is locked by another program").arg(path));
    }
  }
  ::close(fd);
  return state;
}

State TestForCopy(const QString& path, QString* why) {
  if (!filenumbers::OpenHere(path)) return Test(path, why);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = QStringLiteral("%1 cannot be opened for reading").arg(path);
    return State::Locked;
  }
  int r;
  do r = ::flock(fd, LOCK_SH | LOCK_NB);
  while (r != 0 && errno == EINTR);
  const bool locked = r != 0 || RecordLocked(fd);
  if (r == 0) ::flock(fd, LOCK_UN);
  ::close(fd);
  if (locked && why) *why = QStringLiteral("%1 is locked by another program").arg(path);
  return locked ? State::Locked : State::Free;
}

}  // namespace filelock
