/*
 * Opens a table for writing, locks it, lets dbf::SettleTail deal with the records beyond its
 * count, and syncs a changed file. A table that cannot be opened, locked or measured is reported
 * as Untouched with no message; Failed comes only from the settling or the sync.
 */
#include "storage/TableTail.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/DbfTail.h"
#include "runtime/FileLock.h"

namespace tabletail {

namespace {

class Descriptor {
 public:
  // Never waiting for another program's lease, nor taking it.
  explicit Descriptor(const QString& path) {
    QString why;
    bool leased = false;
    fd_ = filelock::OpenForWriting(path, &why, &leased);
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace

Outcome Settle(const QString& path, QString* what) {
  Descriptor file(path);
  const int fd = file.fd();
  if (fd < 0) return Outcome::Untouched;
  // A table someone holds is theirs to finish.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Outcome::Untouched;
  // Measured only under the lock, so that a program honouring it cannot append and make the size
  // stale.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Outcome::Untouched;
  const qint64 size = st.st_size;
  dbf::Settling settled;
  QString why;
  auto fail = [&](const QString& reason) {
    *what = QStringLiteral("cannot settle the records beyond the count of %1: %2").arg(path, reason);
    return Outcome::Failed;
  };
  if (!dbf::SettleTail(fd, size, &settled, &why)) return fail(why);
  if (!settled.changed) return Outcome::Untouched;
  // The table is already changed here, so a failed sync does not mean it is as before.
  if (::fsync(fd) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  *what = QStringLiteral("%1: %2 records beyond the count of %3 counted, %4 bytes after them dropped")
              .arg(path)
              .arg(settled.counted)
              .arg(settled.countBefore)
              .arg(settled.dropped);
  return Outcome::Settled;
}

}  // namespace tabletail
