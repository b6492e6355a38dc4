#pragma once
// The bytes of one open table file as this process sees them: a window of
// the file (read ahead, or gathered appends not yet written) and the record
// count waiting to follow them. Every DBFEdit of the process that has the
// file open shares the one object (Registry), so none reads past another's
// writes.
//
// Writes that stay inside what is on disk go straight to the file, through
// its shared mapping (SharedMapping.h) where it can be had; writes that
// make the file longer are gathered and written in blocks of about 1 MB,
// the record count after the records it counts. The room for gathered
// bytes is reserved on the disk when they are gathered, so that a full disk
// fails the write that asked, as an unbuffered write would; a nearly full
// one still takes a write that fits.
//
// A write of about a block or more at the end of the file (records
// appended in bulk, already in a block of the caller's) is not gathered:
// it goes to the file from the caller's memory at once, after whatever was
// gathered before it.
//
// A gathered block that fails to reach the file takes with it records whose
// writes already reported success. From then on the file is failed: every
// write and flush fails with that first error until the file is closed (the
// object goes), so that no later write fills the gap and no caller can take
// the table for whole.
//
// The object carries the table's shared lock (runtime/FileLock.h) on its
// descriptor for as long as it lives: one lock of the process a file,
// whichever of its DBFEdits opened or closed the file, so that a lock test
// tells ours from another program's on that descriptor.
#include <QByteArray>
#include <QString>
#include <ctime>
#include <map>
#include <memory>
#include <sys/types.h>
#include <utility>

#include "dbf/DbfHeader.h"
#include "dbf/ReadMapping.h"
#include "dbf/SharedMapping.h"

namespace dbfedit_detail {

class TableIo {
 public:
  static constexpr qint64 kBlock = dbf::kBlock;
  static constexpr qint64 kFirstRead = 32 << 10;
  static constexpr qint64 kHead = 32;

  TableIo(int fd, bool writable);
  ~TableIo();
  TableIo(const TableIo&) = delete;
  TableIo& operator=(const TableIo&) = delete;

  int fd() const { return fd_; }
  bool writable() const { return writable_; }
  qint64 size() const { return size_; }
  bool Pending() const { return dirtyHi_ > dirtyLo_ || headHi_ > headLo_; }
  // The error of the gathered write that failed the file; empty while none has.
  const QString& Failure() const { return failure_; }

  // A writable descriptor replaces a read-only one (the file's mode changed
  // between two opens).
  void Upgrade(int fd);
  // Drops what was read ahead when another program changed the file since.
  void Revalidate();
  // Bytes at off, as many as the file holds up to n; -1 on a failed read.
  qint64 Read(qint64 off, char* dst, qint64 n, QString* error);
  // count pieces of width bytes, the first at off and each next stride
  // further, one after another into dst, read from the file together (no
  // window between): what Read would give each, a piece the file does not
  // hold reading as blanks. False on a failed read.
  bool Gather(qint64 off, qint64 stride, qint64 width, qint64 count, char* dst, QString* error);
  // Writes n bytes at off. deferHead: the record count, which waits for
  // gathered records.
  bool Write(qint64 off, const char* p, qint64 n, bool deferHead, QString* error);
  // Everything gathered reaches the file: the records first, then the
  // count. After a failure nothing more of what was gathered is written.
  bool Flush(QString* error);
  // Gives back the room reserved past the end of the file.
  void Release();
  // Written out and no longer usable (its descriptor closed): CloseAllFiles.
  void Kill();

  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<TableIo>>& Registry();

 private:
  // n bytes at off, all on disk, copied from the file's read mapping (made
  // on the first such read); false when they cannot be had so and are to
  // be read from the file.
  bool ReadMapped(qint64 off, char* dst, qint64 n);
  void DropReads();
  bool WriteAll(qint64 off, const char* p, qint64 n, QString* error);
  bool WriteThrough(qint64 off, const char* p, qint64 n, QString* error);
  bool WriteHead(qint64 off, const char* p, qint64 n, QString* error);
  // Room on the disk for the file up to end, taken a block at a time; on a
  // disk with less than that left, up to end only. A file system that
  // cannot reserve is written without.
  bool Reserve(qint64 end, QString* error);
  void Stamp();
  // Forgets what was read and takes the file's size from the disk.
  void Refresh();

  int fd_;
  bool writable_;
  qint64 size_ = 0;      // the file's size with what is gathered
  qint64 disk_ = 0;      // what the file holds on disk
  qint64 reserved_ = 0;  // room reserved past disk_ up to here
  bool canReserve_ = true;
  bool hasWin_ = false;
  qint64 winStart_ = 0;
  QByteArray win_;
  qint64 dirtyLo_ = 0, dirtyHi_ = 0;  // gathered, within the window
  qint64 nextRead_ = kFirstRead;
  bool jumped_ = false;  // the last read went to the file for a jump, and none was served from its window since
  char head_[kHead] = {};
  qint64 headLo_ = 0, headHi_ = 0;  // the waiting count (and its neighbours)
  off_t stampSize_ = -1;  // the file as last read or written here
  struct timespec stampTime_ {};
  bool ownWrite_ = false;  // written straight through since the stamp
  QString failure_;        // the first failed flush, repeated by every later write
  dbf::SharedMapping map_;
  // The records read alone (a jump from a jump) come from here: no system
  // call a record. Given up for good (until the file is taken afresh) when
  // it cannot be had or the file was found shorter than mapped.
  dbf::ReadMapping reads_;
  bool readsUsable_ = true;
};

}  // namespace dbfedit_detail
