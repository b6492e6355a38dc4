/*
 * Holds one table open for reading and serves its records as raw bytes. Open comes first: it locks
 * the file, checks the header and the records, and keeps the file's first bytes. ReadRun then
 * reads straight from the descriptor, while ReadWhole sets up the pointer that Record works from,
 * after comparing the kept bytes with the file to see that it is still the one that was checked.
 */
#include "dbf/DbfRecordFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "dbf/DbfBlocks.h"
#include "runtime/FileLock.h"

namespace dbf {

namespace {
const QString kChanged = QStringLiteral("the table changed while it was read");
}

RecordFile::RecordFile() = default;

RecordFile::~RecordFile() {
  // The body runs before handle_ is destroyed, so the descriptor is still open here.
  if (handle_) filelock::Unlock(handle_->handle());
}

bool RecordFile::Open(const QString& path, const RecordView& view, QString* why) {
  const qint64 recordLength = view.RecordLength();
  if (handle_) filelock::Unlock(handle_->handle());
  handle_ = std::make_unique<QFile>(path);
  QFile& f = *handle_;
  const int opened = filelock::OpenForReading(path, why);
  if (opened < 0) return false;
  if (!f.open(opened, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(opened);
    *why = f.errorString();
    return false;
  }
  filelock::LockShared(opened);
  const qint64 size = f.size();
  // Any header: the field list and a stated length of up to 65535 bytes.
  first_ = QByteArray(std::min<qint64>(size, 65536 + kMaxPlainHeader), Qt::Uninitialized);
  const qint64 got = ReadAt(f.handle(), 0, first_.data(), first_.size(), why);
  if (got < 0) return false;
  Header h;
  const Damage damage = Parse(first_.constData(), first_.size(), &h);
  // The record length is compared as unsigned and ahead of ReadTable, so that a table restructured
  // since view was made is reported as changed. A damaged field list goes on to ReadTable for its
  // own words.
  if (got != first_.size() || (damage == Damage::None && qint64(quint16(h.recordLength)) != recordLength)) {
    *why = kChanged;
    return false;
  }
  // The one rule of every reader; a stated header longer than the field
  // list (another program's extra bytes) is kept whole, as the engine
  // reads it.
  const int fd = f.handle();
  const auto read = [fd, why](qint64 at, char* to, qint64 n) { return ReadAt(fd, at, to, n, why); };
  QString wrong;
  if (!ReadTable(first_.constData(), first_.size(), size, read, &h, &wrong)) {
    *why = UnusableText(path, wrong);
    return false;
  }
  fileSize_ = size;
  view_ = view;
  recordLength_ = recordLength;
  head_ = first_.left(h.FlagStart());
  storedCount_ = quint32(h.count);
  // Only head_ gets the zero count: data() detaches it, and first_ keeps the stored bytes that
  // ReadWhole compares with the file.
  PutCount(head_.data(), 0);
  records_ = h.count;
  return true;
}

bool RecordFile::PlainLength() const {
  // Ten records of 16 bytes after a header of 97 make 258; an empty table has no end mark and
  // makes 97.
  return fileSize_ == head_.size() + records_ * recordLength_ + (records_ > 0 ? 1 : 0) &&
         storedCount_ == quint64(records_);
}

bool RecordFile::ReadRun(qint64 first, qint64 count, bool withNext, char* dst, QString* why) {
  const qint64 want = count * recordLength_ + (withNext ? 1 : 0);
  return handle_ && ReadAt(handle_->handle(), head_.size() + first * recordLength_, dst, want, why) == want;
}

bool RecordFile::ReadWhole(size_t extra, QString* why) {
  const qint64 size = fileSize_, rl = recordLength_;
  auto mapping = std::make_unique<ReadMapping>();
  if (mapping->Map(handle_->handle(), size)) {
    // Cut is asked after the comparison, because the comparison is what reads the mapped bytes.
    if (std::memcmp(mapping->data(), first_.constData(), size_t(first_.size())) != 0 || mapping->Cut()) {
      *why = kChanged;
      return false;
    }
    memory_ = std::make_unique<Arena>(extra + 64);
    mapping_ = std::move(mapping);
    file_ = mapping_->data();
    return true;
  }
  memory_ = std::make_unique<Arena>(size_t(size + rl + 16) + extra + 64);
  char* file = memory_->Take<char>(size_t(size + rl + 1));
  if (!file) {
    *why = QStringLiteral("there is not enough memory to read it");
    return false;
  }
  const qint64 got = ReadAt(handle_->handle(), 0, file, size, why);
  if (got < 0) return false;
  if (got != size || std::memcmp(file, first_.constData(), size_t(first_.size())) != 0) {
    *why = kChanged;
    return false;
  }
  file_ = file;
  // Record(Records()), the byte after the last record, reads as a blank
  // where the file holds none.
  const qint64 end = head_.size() + records_ * rl + 1;
  // Open has made sure that the counted records lie in the file, so at most one byte is filled:
  // 257 bytes give an end of 258.
  if (size < end) std::memset(file + size, ' ', size_t(end - size));
  return true;
}

}  // namespace dbf
