#include "storage/TableTail.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DbfBlocks.h"
#include "platform/DbfHeader.h"

namespace tabletail {

namespace {

class Descriptor {
 public:
  explicit Descriptor(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Outcome Settle(const QString& path, QString* what) {
  Descriptor file(path);
  const int fd = file.fd();
  if (fd < 0) return Outcome::Untouched;
  // A table someone holds is theirs to finish.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Outcome::Untouched;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Outcome::Untouched;
  const qint64 size = st.st_size;
  QString why;
  QByteArray head(std::min(size, dbf::kMaxPlainHeader), '\0');
  const qint64 got = dbf::ReadAt(fd, 0, head.data(), head.size(), &why);
  dbf::Header h;
  if (got < 0 || !dbf::ReadForEngine(head.constData(), got, size, &h, &why)) return Outcome::Untouched;
  const qint64 rl = h.recordLength;
  const qint64 countedEnd = h.FlagStart() + qint64(h.count) * rl;
  if (size - countedEnd < rl) return Outcome::Untouched;
  QByteArray tail(size - countedEnd, '\0');
  if (dbf::ReadAt(fd, countedEnd, tail.data(), tail.size(), &why) != tail.size()) return Outcome::Untouched;
  const dbf::Tail judged = dbf::JudgeTail(tail.constData(), tail.size(), rl);
  if (!judged.settle) return Outcome::Untouched;

  const qint64 count = qint64(h.count) + judged.counted;
  const qint64 end = countedEnd + judged.counted * rl;
  auto fail = [&](const QString& reason) {
    *what = QStringLiteral("cannot settle the records beyond the count of %1: %2").arg(path, reason);
    return Outcome::Failed;
  };
  if (count > 0x7FFFFFFF) return fail(QStringLiteral("too many records"));
  // What goes first: the bytes beyond the records kept, the end mark in
  // their place. Nothing read by the count changes.
  if (size != end + 1 || tail[end - countedEnd] != dbf::kEndMark) {
    if (::ftruncate(fd, end) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!dbf::WriteAt(fd, end, &dbf::kEndMark, 1, &why)) return fail(why);
  }
  if (judged.counted > 0) {
    char bytes[4];
    dbf::PutLE(bytes, quint32(count), 4);
    if (!dbf::WriteAt(fd, dbf::kCountAt, bytes, 4, &why)) return fail(why);
  }
  if (::fsync(fd) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  *what = QStringLiteral("%1: %2 records beyond the count of %3 counted, %4 bytes after them dropped")
              .arg(path)
              .arg(judged.counted)
              .arg(h.count)
              .arg(size - end);
  return Outcome::Settled;
}

}  // namespace tabletail
