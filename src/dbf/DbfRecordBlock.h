#pragma once
// A block of records laid out as a table file holds them, one after
// another, for the work that reads or makes records a block at a time (the
// upload merge's dump and append, the import, the export, the master
// sorts): the one place that says where record i of a block lies. The
// block holds the bytes and their layout only: what reads records fills
// Bytes() (DBFEdit::ReadRecords, RecordFile::ReadRun), and what appends
// them writes from there (DBFEdit::AppendStoredRecords); nothing here
// reads or writes a file.
//
// The places, for a block of records of Length() bytes each:
// - Record(i): record i (from 0) as the file holds it, its deletion flag
//   first (dbf::RecordView::Deleted, MarkLive); record 0 is Bytes().
// - Data(i): record i's data, the bytes after its flag, which the view
//   lays out (RecordView::DataAt, DataField); RecordView::DataOf(Record(i)).
// - End(count): the byte after the first count records, where the end mark
//   goes when they are written as a table's last records, or where the
//   byte after them is read.
// - From End(Capacity()) on lie kAfter bytes, the end mark's among them,
//   so that a kernel that reads ahead (bytekernels::kReadAhead) may read
//   past the data of any record.
// Every byte starts as a zero byte.
#include <QtGlobal>
#include <algorithm>
#include <memory>

#include "dbf/DbfRecordView.h"
#include "runtime/ByteKernels.h"

namespace dbf {

class RecordBlock {
 public:
  // The room after the last record: the end mark's byte and what the byte
  // kernels read ahead.
  static constexpr qint64 kAfter = std::max<qint64>(1, bytekernels::kReadAhead);

  // Room for as many of view's records as about bytes hold, at least one
  // and at most most (a table's count, so that a small table takes no more
  // than it needs; at least one all the same).
  RecordBlock(const RecordView& view, qint64 bytes, qint64 most = kAny)
      : RecordBlock(std::max<qint64>(1, view.RecordLength()), bytes, most) {}

  RecordBlock(RecordBlock&&) = default;
  RecordBlock& operator=(RecordBlock&&) = default;

  // A record's bytes, its flag included; at least 1.
  qint64 Length() const { return length_; }
  // How many records the block has room for.
  qint32 Capacity() const { return capacity_; }

  char* Bytes() { return bytes_.get(); }
  const char* Bytes() const { return bytes_.get(); }
  char* Record(qint64 i) { return bytes_.get() + i * length_; }
  const char* Record(qint64 i) const { return bytes_.get() + i * length_; }
  char* Data(qint64 i) { return RecordView::DataOf(Record(i)); }
  const char* Data(qint64 i) const { return RecordView::DataOf(Record(i)); }
  char* End(qint64 count) { return Record(count); }
  const char* End(qint64 count) const { return Record(count); }

 private:
  static constexpr qint64 kAny = qint64(1) << 31;
  RecordBlock(qint64 length, qint64 bytes, qint64 most)
      : length_(length),
        capacity_(qint32(std::clamp<qint64>(std::min(bytes / length, most), 1, kAny - 1))),
        bytes_(std::make_unique<char[]>(size_t(capacity_ * length_ + kAfter))) {}

  qint64 length_;
  qint32 capacity_;
  std::unique_ptr<char[]> bytes_;
};

}  // namespace dbf
