#include "DbfTableIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/DbfBlocks.h"
#include "dbf/DiskRefusal.h"
#include "runtime/FileLock.h"

namespace dbfedit_detail {

namespace {

// The read mappings the tables hold at once: the process has few guarded
// slots, and the jobs that map a whole table for a while (sort, pack) keep
// theirs.
constexpr int kReadMappings = 8;
std::atomic<int> gReadMappings{0};

}  // namespace

TableIo::TableIo(int fd, bool writable) : fd_(fd), writable_(writable) {
  // The shared lock tells a lock test that the table is in use; it never
  // keeps the table from opening.
  filelock::LockShared(fd_);
  Refresh();
}

TableIo::~TableIo() { Kill(); }

void TableIo::Upgrade(int fd) {
  QString ignored;
  Flush(&ignored);
  map_.Unmap();
  DropReads();
  filelock::LockShared(fd);
  filelock::Unlock(fd_);
  ::close(fd_);
  fd_ = fd;
  writable_ = true;
}

void TableIo::Revalidate() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  // After a write of ours the stamp cannot tell another program's apart.
  if (!ownWrite_ && st.st_size == stampSize_ && st.st_mtim.tv_sec == stampTime_.tv_sec &&
      st.st_mtim.tv_nsec == stampTime_.tv_nsec)
    return;
  QString ignored;
  Flush(&ignored);
  Refresh();
}

qint64 TableIo::Read(qint64 off, char* dst, qint64 n, QString* error) {
  const qint64 avail = std::min(n, size_ - off);
  if (avail <= 0) return 0;
  const qint64 winEnd = winStart_ + win_.size();
  if (hasWin_ && off >= winStart_ && off + avail <= winEnd) {
    std::memcpy(dst, win_.constData() + (off - winStart_), size_t(avail));
    jumped_ = false;
    return avail;
  }
  const bool onward = hasWin_ && off >= winStart_ && off <= winEnd;
  // A failed file holds nothing gathered: what it has on disk still reads.
  if (failure_.isEmpty() && !Flush(error)) return -1;
  // A scan reads ahead in growing blocks; a jump reads a small one, and a
  // jump from a jump (records read in some other order than the file's, as
  // a sorted grid reads them) only what was asked, so that such a walk does
  // not copy a block for each record. Reads in order grow again from the
  // small block.
  nextRead_ = onward ? std::min(nextRead_ * 2, kBlock) : kFirstRead;
  const qint64 ahead = !onward && jumped_ ? 0 : nextRead_;
  jumped_ = !onward;
  const qint64 want = std::min(std::max(ahead, avail), size_ - off);
  win_.resize(want);
  const qint64 got =
      ahead == 0 && ReadMapped(off, win_.data(), want) ? want : dbf::ReadAt(fd_, off, win_.data(), want, error);
  if (got < 0) {
    hasWin_ = false;
    win_.clear();
    return -1;
  }
  win_.resize(got);
  winStart_ = off;
  hasWin_ = true;
  const qint64 copied = std::min(avail, got);
  std::memcpy(dst, win_.constData(), size_t(copied));
  return copied;
}

bool TableIo::ReadMapped(qint64 off, char* dst, qint64 n) {
  if (!readsUsable_ || off + n > disk_) return false;
  if (off + n > reads_.size()) {
    // The file grew past the mapping (appends of ours): it is mapped again
    // only once it has grown by an eighth, so that appends between jumps
    // do not map the whole file each time.
    if (reads_.data() && disk_ - reads_.size() < reads_.size() / 8) return false;
    DropReads();
    // Pages are mapped as they are read: a few jumps into a large table
    // that is not in memory read no more of it than they touch.
    if (gReadMappings.fetch_add(1) >= kReadMappings || !reads_.Map(fd_, disk_, false)) {
      --gReadMappings;
      readsUsable_ = false;
      return false;
    }
  }
  std::memcpy(dst, reads_.data() + off, size_t(n));
  // Another program shortened the file: past its new end the mapping reads
  // zeros, within the last page it holds without a word (no fault). The
  // read of the file tells what it holds; a record with a zero byte of its
  // own is only read twice.
  if (reads_.Cut()) {
    DropReads();
    readsUsable_ = false;
    return false;
  }
  return std::memchr(dst, 0, size_t(n)) == nullptr;
}

void TableIo::DropReads() {
  if (!reads_.data()) return;
  reads_.Unmap();
  --gReadMappings;
}

bool TableIo::Gather(qint64 off, qint64 stride, qint64 width, qint64 count, char* dst, QString* error) {
  if (count <= 0 || width <= 0) return true;
  // As Read: what is gathered reaches the file before the file is read; a
  // failed file reads what it has on disk.
  if (failure_.isEmpty() && !Flush(error)) return false;
  // The pieces the file holds are read through a mapping, which copies no
  // more than the pieces; what is left (beyond the file's end, or all of
  // it when it cannot be mapped) is read.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && stride > 0 && qint64(st.st_size) >= off + width) {
    const qint64 held = std::min(count, (qint64(st.st_size) - off - width) / stride + 1);
    if (held > 0 && dbf::GatherMapped(fd_, off, stride, width, held, dst)) {
      if (held == count) return true;
      off += held * stride;
      dst += held * width;
      count -= held;
    }
  }
  // Runs of whole pieces of about a block each, read straight from the file.
  const qint64 per = std::max<qint64>(1, kBlock / std::max(stride, width));
  QByteArray run;
  for (qint64 i = 0; i < count; i += per) {
    const qint64 m = std::min(per, count - i), at = off + i * stride, span = (m - 1) * stride + width;
    run.resize(span);
    const qint64 got = dbf::ReadAt(fd_, at, run.data(), span, error);
    if (got < 0) return false;
    if (got < span) std::memset(run.data() + got, ' ', size_t(span - got));
    for (qint64 j = 0; j < m; ++j) std::memcpy(dst + (i + j) * width, run.constData() + j * stride, size_t(width));
  }
  return true;
}

bool TableIo::Write(qint64 off, const char* p, qint64 n, bool deferHead, QString* error) {
  if (n <= 0) return true;
  if (!failure_.isEmpty()) {
    *error = failure_;
    return false;
  }
  if (off + n <= disk_ && !(deferHead && Pending())) return WriteThrough(off, p, n, error);
  if (n >= kBlock / 2 && off >= kHead && !deferHead) {
    // After what was gathered before it, so that the file gets its bytes
    // in the order they were written.
    if (!Flush(error)) return false;
    if (off <= disk_) {
      // What was read ahead over these bytes is no longer the file's.
      hasWin_ = false;
      win_.resize(0);
      // A block the disk does not take fails here, as an unbuffered write
      // would: no write before it reported success for its records.
      if (!Reserve(off + n, error) || !WriteAll(off, p, n, error)) return false;
      size_ = std::max(size_, off + n);
      ::sync_file_range(fd_, off, n, SYNC_FILE_RANGE_WRITE);
      Stamp();
      return true;
    }
  }
  const qint64 winEnd = winStart_ + win_.size();
  if (!(hasWin_ && off >= winStart_ && off <= winEnd && off + n - winStart_ <= kBlock + kHead)) {
    if (off + n <= kHead && (!hasWin_ || winStart_ >= kHead)) return WriteHead(off, p, n, error);
    if (!Flush(error)) return false;
    win_.resize(0);
    winStart_ = off;
    hasWin_ = true;
  }
  if (!Reserve(off + n, error)) return false;
  const qint64 rel = off - winStart_;
  if (rel + n > win_.size()) win_.resize(rel + n);
  std::memcpy(win_.data() + rel, p, size_t(n));
  if (dirtyHi_ > dirtyLo_) {
    dirtyLo_ = std::min(dirtyLo_, off);
    dirtyHi_ = std::max(dirtyHi_, off + n);
  } else {
    dirtyLo_ = off;
    dirtyHi_ = off + n;
  }
  size_ = std::max(size_, off + n);
  return true;
}

bool TableIo::Flush(QString* error) {
  if (!failure_.isEmpty()) {
    *error = failure_;
    return false;
  }
  bool ok = true;
  const bool wrote = Pending() || ownWrite_;
  if (dirtyHi_ > dirtyLo_) {
    ok = WriteAll(dirtyLo_, win_.constData() + (dirtyLo_ - winStart_), dirtyHi_ - dirtyLo_, error);
    // Gathered blocks are records appended in bulk: they start on their way
    // to the disk at once, so that the sync that puts a rewritten table in
    // place finds little left to wait for. Only a hint: nothing waits here.
    if (ok) ::sync_file_range(fd_, dirtyLo_, dirtyHi_ - dirtyLo_, SYNC_FILE_RANGE_WRITE);
    dirtyLo_ = dirtyHi_ = 0;
  }
  if (headHi_ > headLo_) {
    if (ok) ok = WriteAll(headLo_, head_ + headLo_, headHi_ - headLo_, error);
    headLo_ = headHi_ = 0;
  }
  if (!ok) {
    failure_ = error->isEmpty() ? QStringLiteral("a gathered write failed") : *error;
    Refresh();
  } else if (wrote) {
    // Nothing of ours changed the file since the stamp: it stays, so that a
    // read (which flushes first) costs no look at the file, and a change by
    // another program since is still seen on the next open.
    Stamp();
  }
  return ok;
}

void TableIo::Release() {
  if (reserved_ > disk_ && fd_ >= 0)
    ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, disk_, reserved_ - disk_);
  reserved_ = 0;
}

void TableIo::Kill() {
  QString ignored;
  Flush(&ignored);
  Release();
  map_.Unmap();
  DropReads();
  if (fd_ >= 0) {
    filelock::Unlock(fd_);
    ::close(fd_);
  }
  fd_ = -1;
}

std::map<std::pair<dev_t, ino_t>, std::weak_ptr<TableIo>>& TableIo::Registry() {
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<TableIo>> r;
  return r;
}

bool TableIo::WriteAll(qint64 off, const char* p, qint64 n, QString* error) {
  if (!dbf::WriteAt(fd_, off, p, n, error)) return false;
  disk_ = std::max(disk_, off + n);
  return true;
}

bool TableIo::WriteThrough(qint64 off, const char* p, qint64 n, QString* error) {
  // A change to bytes the file holds goes into the file's shared mapping:
  // the same page cache every reader of the file reads, so others see it
  // at once, without a system call per record.
  const bool copied = writable_ && map_.Cover(fd_, off + n, disk_) && map_.Copy(off, p, n);
  if (!copied && !WriteAll(off, p, n, error)) return false;
  // What is read ahead or gathered over the same bytes stays the file's.
  if (hasWin_) {
    const qint64 lo = std::max(off, winStart_), hi = std::min(off + n, winStart_ + qint64(win_.size()));
    if (lo < hi) std::memcpy(win_.data() + (lo - winStart_), p + (lo - off), size_t(hi - lo));
  }
  if (headHi_ > headLo_) {
    const qint64 lo = std::max<qint64>(off, 0), hi = std::min(off + n, kHead);
    if (lo < hi) std::memcpy(head_ + lo, p + (lo - off), size_t(hi - lo));
  }
  size_ = std::max(size_, off + n);
  ownWrite_ = true;
  return true;
}

bool TableIo::WriteHead(qint64 off, const char* p, qint64 n, QString* error) {
  if (headHi_ <= headLo_) {
    std::memset(head_, 0, sizeof head_);
    if (dbf::ReadAt(fd_, 0, head_, kHead, error) < 0) return false;
    headLo_ = off;
    headHi_ = off + n;
  } else {
    headLo_ = std::min(headLo_, off);
    headHi_ = std::max(headHi_, off + n);
  }
  std::memcpy(head_ + off, p, size_t(n));
  size_ = std::max(size_, off + n);
  return true;
}

bool TableIo::Reserve(qint64 end, QString* error) {
  if (end <= std::max(disk_, reserved_)) return true;
  const int refused = diskrefusal::Get();
  if (!canReserve_ && refused == 0) return true;
  const qint64 from = std::max(disk_, reserved_);
  // Up to the next block, so that appends one record at a time ask the
  // disk once a block; a disk with less room left than that still takes
  // the bytes asked for, and only a write that does not fit is refused.
  int why = 0;
  for (const qint64 to : {(end / kBlock + 1) * kBlock, end}) {
    why = diskrefusal::RefusesRoom(to - from);
    if (why == 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, from, to - from) == 0) {
      reserved_ = to;
      return true;
    }
    if (why == 0) why = errno;
    if (why != ENOSPC && why != EDQUOT && why != EFBIG) break;
  }
  if (why == ENOSPC || why == EDQUOT || why == EFBIG || why == EIO) {
    *error = QString::fromLocal8Bit(std::strerror(why));
    return false;
  }
  canReserve_ = false;
  return true;
}

void TableIo::Stamp() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  stampSize_ = st.st_size;
  stampTime_ = st.st_mtim;
  ownWrite_ = false;
}

void TableIo::Refresh() {
  map_.Unmap();
  DropReads();
  readsUsable_ = true;
  hasWin_ = false;
  win_.clear();
  dirtyLo_ = dirtyHi_ = 0;
  headLo_ = headHi_ = 0;
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    disk_ = size_ = st.st_size;
    stampSize_ = st.st_size;
    stampTime_ = st.st_mtim;
    ownWrite_ = false;
  }
}

}  // namespace dbfedit_detail
