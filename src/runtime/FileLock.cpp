#include "FileLock.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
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

// No file at path, saying so.
bool Missing(const QString& path, QString* why) {
  if (QFileInfo(path).isFile()) return false;
  if (why) *why = QStringLiteral("%1 does not exist").arg(path);
  return true;
}

}  // namespace

State Test(const QString& path, QString* why) {
  auto say = [&](const QString& text) {
    if (why) *why = text;
  };
  if (Missing(path, why)) return State::Missing;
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

namespace {

// The probe's own record lock lies far beyond the end of any file, where no
// program locks, at a place of its own each time, so that two processes
// probing at once each find theirs.
constexpr qint64 kProbeZone = qint64(1) << 62;

// One line of the system's lock list, /proc/locks:
//   "3: FLOCK  ADVISORY  READ 1234 fe:00:10953393 0 EOF"
// (a process waiting for a lock has "->" after the number: it holds none).
struct Listed {
  QByteArray kind;  // FLOCK, POSIX, OFDLCK, LEASE, DELEG
  qint64 pid = 0;   // -1 for a lock of an open description, 0 for a process out of sight
  QByteArray file;  // major:minor:inode as the system names the file
  qint64 start = 0;
};

QList<Listed> ReadLockList(bool* read) {
  QList<Listed> out;
  *read = false;
  const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  QByteArray text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    text.append(buffer, n);
  }
  ::close(fd);
  *read = true;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    if (w.size() < 8 || w[1] == "->") continue;
    Listed l;
    bool pidOk = false, startOk = false;
    l.kind = w[1];
    l.pid = w[4].toLongLong(&pidOk);
    l.file = w[5];
    l.start = w[6].toLongLong(&startOk);
    if (pidOk && startOk) out.append(l);
  }
  return out;
}

}  // namespace

State TestOthers(const QString& path, QString* why) {
  auto say = [&](const QString& text) {
    if (why) *why = text;
  };
  if (Missing(path, why)) return State::Missing;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return State::Free;
  // A record lock of our own marks the file in the list: its line gives the
  // name the system knows the file by (which the file's stat need not give,
  // on a subvolume or an overlay) and this process's number as the list
  // shows it. We hold no other record lock, so closing the descriptor,
  // which drops every record lock of ours on the file, takes only it.
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = off_t(kProbeZone + qint64(QRandomGenerator::global()->bounded(1 << 30)));
  probe.l_len = 1;
  if (::fcntl(fd, F_SETLK, &probe) != 0) {
    const int error = errno;
    ::close(fd);
    // Only another process's write lock reaching past the file's end stands
    // in the way of a read lock there.
    if (error == EAGAIN || error == EACCES) {
      say(QStringLiteral("%1 is locked or opened by another application").arg(path));
      return State::Locked;
    }
    return TestForCopy(path, why);
  }
  bool read = false;
  const QList<Listed> list = ReadLockList(&read);
  ::close(fd);
  const Listed* mine = nullptr;
  for (const Listed& l : list)
    if (l.kind == "POSIX" && l.start == qint64(probe.l_start)) mine = &l;
  if (!read || !mine || mine->pid <= 0) return TestForCopy(path, why);
  for (const Listed& l : list) {
    if (l.file != mine->file || l.pid == mine->pid) continue;
    if ((l.kind == "POSIX" || l.kind == "OFDLCK") && l.start >= kProbeZone) continue;  // another's probe
    say(l.pid > 0 ? QStringLiteral("%1 is locked or opened by another application (process %2)").arg(path).arg(l.pid)
                  : QStringLiteral("%1 is locked or opened by another application").arg(path));
    return State::Locked;
  }
  return State::Free;
}

}  // namespace filelock
