/*
 * Reads and writes at explicit offsets, so the descriptor's own file position plays no part.
 * BlockWriter gathers bytes in block_, and Write puts them at written_, the end of what the file
 * has so far. Whatever bypasses the block flushes it first, which keeps the bytes in order. The
 * first failure fills error_, and from then on ok() stops further writing.
 */
#include "DbfBlocks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "dbf/DiskRefusal.h"

namespace dbf {

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

qint64 ReadAt(int fd, qint64 off, char* dst, qint64 n, QString* why) {
  qint64 got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, dst + got, size_t(n - got), off_t(off + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      *why = SystemText(errno);
      return -1;
    }
    // End of file is no failure: the caller gets a count below n and *why stays untouched.
    if (r == 0) break;
    got += r;
  }
  return got;
}

bool WriteAt(int fd, qint64 off, const char* p, qint64 n, QString* why) {
  // Asked with the offset at which the write would end; a nonzero answer is reported as a system
  // error number.
  if (const int refused = diskrefusal::Refuses(fd, off + n)) {
    *why = SystemText(refused);
    return false;
  }
  qint64 done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd, p + done, size_t(n - done), off_t(off + done));
    if (w < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno and could repeat forever, so it is reported as a full disk.
    if (w <= 0) {
      *why = SystemText(w < 0 ? errno : ENOSPC);
      return false;
    }
    done += w;
  }
  return true;
}

BlockWriter::BlockWriter(int fd) : fd_(fd) {
  // A bad descriptor makes ok() false from the start, so nothing is attempted on it.
  if (fd_ < 0) error_ = SystemText(EBADF);
  block_ = QByteArray(kBlock, Qt::Uninitialized);
  // Taken once and kept: block_ must not be resized or reassigned afterwards.
  room_ = block_.data();
}

void BlockWriter::Add(const char* p, qint64 n) {
  // Half a block or more, with nothing gathered before it, is written as
  // it lies, without a copy.
  if (used_ == 0 && n >= kBlock / 2) {
    if (!ok()) return;
    QString why;
    if (!WriteAt(fd_, written_, p, n, &why)) error_ = why;
    else Wrote(n);
    return;
  }
  while (n > 0 && ok()) {
    // Room may have left the block exactly full; take is then 0 and the Write below empties it
    // before the next round.
    const qint64 take = std::min<qint64>(n, kBlock - used_);
    std::memcpy(room_ + used_, p, size_t(take));
    used_ += take;
    p += take;
    n -= take;
    if (used_ >= kBlock) Write();
  }
}

void BlockWriter::AddPieces(const iovec* pieces, int count) {
  // Gathered bytes come before the pieces in the file, so they go out first.
  if (!ok() || !Write()) return;
  // pwritev may stop short anywhere; it goes on from the byte it stopped at.
  iovec rest[IOV_MAX];
  while (count > 0) {
    const int take = std::min(count, int(IOV_MAX));
    // Worked on as a copy, because a short write changes the entries and the caller's are const.
    std::copy(pieces, pieces + take, rest);
    pieces += take;
    count -= take;
    for (int first = 0; first < take;) {
      // Empty pieces are stepped over: a call with nothing but those would return 0 and pass for a
      // full disk.
      if (rest[first].iov_len == 0) {
        ++first;
        continue;
      }
      qint64 span = 0;
      for (int i = first; i < take; ++i) span += qint64(rest[i].iov_len);
      if (const int refused = diskrefusal::Refuses(fd_, written_ + span)) {
        error_ = SystemText(refused);
        return;
      }
      const ssize_t w = ::pwritev(fd_, rest + first, take - first, off_t(written_));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        error_ = SystemText(w < 0 ? errno : ENOSPC);
        return;
      }
      Wrote(w);
      // With pieces of 10, 20 and 30 bytes and 25 written, the first is done, and the second goes
      // on 15 bytes in with 5 left.
      size_t done = size_t(w);
      while (first < take && done >= rest[first].iov_len) done -= rest[first++].iov_len;
      if (done > 0) {
        rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + done;
        rest[first].iov_len -= done;
      }
    }
  }
}

void BlockWriter::PutCount(quint32 count) {
  char b[4];
  PutLE(b, count, 4);
  // The header may still lie in the block; written later, it would overwrite the count. Wrote is
  // not called, as the file's end does not move.
  if (!ok() || !Write()) return;
  QString why;
  if (!WriteAt(fd_, kCountAt, b, 4, &why)) error_ = why;
}

bool BlockWriter::Finish(bool sync) {
  if (!ok() || !Write()) return false;
  if (sync && ::fsync(fd_) != 0) error_ = SystemText(errno);
  return ok();
}

void BlockWriter::Spill() {
  // After a failure nothing is written: the room is used again.
  if (!ok() || !Write()) used_ = 0;
}

bool BlockWriter::Write() {
  if (used_ == 0) return true;
  QString why;
  if (!WriteAt(fd_, written_, room_, used_, &why)) {
    error_ = why;
    return false;
  }
  Wrote(used_);
  used_ = 0;
  return true;
}

void BlockWriter::Wrote(qint64 n) {
  written_ += n;
  // 8 MB: with behind_ at 0, nothing happens at 7 MB written, and at 8 MB the whole stretch is
  // handed over and behind_ moves up.
  constexpr qint64 kBehind = 8 << 20;
  if (behind_ < 0 || written_ - behind_ < kBehind) return;
#ifdef __linux__
  // Only a hint: a refusal changes nothing but the wait at the end.
  ::sync_file_range(fd_, behind_, written_ - behind_, SYNC_FILE_RANGE_WRITE);
#endif
  behind_ = written_;
}

}  // namespace dbf
