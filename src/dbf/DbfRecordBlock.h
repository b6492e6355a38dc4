#pragma once
// A block of records laid out as a table file holds them, one after
// another, for the work that reads or makes records a block at a time (the
// upload merge's dump and append, the import, the export, the master
// sorts, the table engine's appends, pack and sort): the one place that
// says where record i of a block lies. The block holds the bytes and their
// layout only: what reads records fills Bytes() (DBFEdit::ReadRecords,
// RecordFile::ReadRun), and what appends them writes from there
// (DBFEdit::AppendStoredRecords); nothing here reads or writes a file.
//
// The places, for a block of records of Length() bytes each:
// - Record(i): record i (from 0) as the file holds it, its deletion flag
//   first (dbf::RecordView::Deleted, MarkLive); record 0 is Bytes().
// - Data(i): record i's data, the bytes after its flag, which the view
//   lays out (RecordView::DataAt, DataField); RecordView::DataOf(Record(i)).
// - End(count): the byte after the first count records, where the end mark
//   goes when they are written as a table's last records, or where the
//   byte after them is read.
// - Span(count): the bytes the first count records take, from Record(0) to
//   End(count).
// - From End(Capacity()) on lie kAfter bytes, the end mark's among them,
//   so that a kernel that reads ahead (bytekernels::kReadAhead) may read
//   past the data of any record.
// Every byte starts as a zero byte.
//
// RecordPlaces says the same places of records that lie in bytes another
// holds (a caller's block, a mapping of the table file, a buffer of the
// table engine's), and Written(count), the bytes of the first count records
// with the end mark's after them; DataPlaces says where the data of records
// lie that are held alone, one after another without their flags (as
// DBFEdit::RecordBytes holds one record's).
// Both are a pointer and a length, to be copied into a loop over records:
// a local copy stays in registers where the block itself, reached through
// memory that the loop's byte writes might change, would be read afresh.
#include <QtGlobal>
#include <algorithm>
#include <memory>

#include "dbf/DbfRecordView.h"
#include "runtime/ByteKernels.h"

namespace dbf {

// Records laid out as a table file holds them, in bytes another holds.
// Byte is char, or const char for records that are only read.
template <class Byte>
class RecordPlaces {
 public:
  // The records of view (at least one byte each) from first on.
  RecordPlaces(const RecordView& view, Byte* first) : RecordPlaces(LengthOf(view), first) {}
  RecordPlaces(qint64 length, Byte* first) : length_(length), first_(first) {}

  // The bytes count of view's records take, and with the end mark's byte
  // after them: the room to make them in before any place is known.
  static qint64 Span(const RecordView& view, qint64 count) { return count * LengthOf(view); }
  static qint64 Written(const RecordView& view, qint64 count) { return Span(view, count) + 1; }

  qint64 Length() const { return length_; }
  Byte* Record(qint64 i) const { return first_ + i * length_; }
  Byte* Data(qint64 i) const { return RecordView::DataOf(Record(i)); }
  Byte* End(qint64 count) const { return Record(count); }
  qint64 Span(qint64 count) const { return count * length_; }
  qint64 Written(qint64 count) const { return Span(count) + 1; }

 private:
  static qint64 LengthOf(const RecordView& view) { return std::max<qint64>(1, view.RecordLength()); }
  qint64 length_;
  Byte* first_;
};

// Records' data one after another, without their flags.
template <class Byte>
class DataPlaces {
 public:
  DataPlaces(const RecordView& view, Byte* first) : length_(view.DataLength()), first_(first) {}
  Byte* Data(qint64 i) const { return first_ + i * length_; }

 private:
  qint64 length_;
  Byte* first_;
};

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
  RecordPlaces<char> Places() { return {length_, bytes_.get()}; }
  RecordPlaces<const char> Places() const { return {length_, bytes_.get()}; }
  char* Record(qint64 i) { return Places().Record(i); }
  const char* Record(qint64 i) const { return Places().Record(i); }
  char* Data(qint64 i) { return Places().Data(i); }
  const char* Data(qint64 i) const { return Places().Data(i); }
  char* End(qint64 count) { return Places().End(count); }
  const char* End(qint64 count) const { return Places().End(count); }
  qint64 Span(qint64 count) const { return Places().Span(count); }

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
