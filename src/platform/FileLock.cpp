#include "FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace filelock {

bool LockShared(int fd) {
  if (fd < 0) return false;
  int r;
  do r = ::flock(fd, LOCK_SH | LOCK_NB);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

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
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
      state = State::Locked;
      say(QStringLiteral("%1 is locked by another program").arg(path));
    }
  }
  ::close(fd);
  return state;
}

}  // namespace filelock
