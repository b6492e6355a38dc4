#pragma once
// A table file's records read as bytes, for a job that rewrites the whole
// table from them (the master sorts, the bar-code index): its header parsed
// by the module's rules, the record view the engine read it by, and its
// records read a run at a time (into a RecordBlock) or whole.
// Read whole, the file is read through a read-only mapping (no copy of it
// is made), or into memory of its own where it cannot be mapped. The file
// stays open, with the shared lock of an open table of ours
// (runtime/FileLock.h), until the object goes: its mapping keeps the file
// open anyway, and the lock tests tell such an opening from another
// program's by its lock. The open never waits for a lease.
#include <QByteArray>
#include <QString>
#include <memory>

#include "dbf/Arena.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordView.h"
#include "dbf/ReadMapping.h"

class QFile;

namespace dbf {

class RecordFile {
 public:
  RecordFile();
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the table at path and reads its header. view is the one the table
  // engine read just before: a file stating another record length changed
  // since. A table every reader refuses (dbf::ReadTable: a file cut short,
  // records past the count a rewrite would lose) is refused in the same
  // words, naming path. False with *why saying what is wrong.
  bool Open(const QString& path, const RecordView& view, QString* why);

  // The bytes before record 1, with a record count of 0.
  const QByteArray& Head() const { return head_; }
  // Where each field lies in a record, as given to Open.
  const RecordView& View() const { return view_; }
  qint64 RecordLength() const { return recordLength_; }
  qint64 Records() const { return records_; }          // as the engine counts them
  quint32 StoredCount() const { return storedCount_; }  // as the file states it
  qint64 FileSize() const { return fileSize_; }
  // Whether the file is as a rewrite leaves it: the counted records, then
  // the end mark after them when there are any, and nothing else.
  bool PlainLength() const;

  // Reads count records from record first (from 0) into dst, and the byte
  // after them when withNext; false unless every byte asked for was read.
  bool ReadRun(qint64 first, qint64 count, bool withNext, char* dst, QString* why);

  // Reads every record, with zero bytes of room taken from the memory
  // Room() gives (extra bytes of it) for the caller.
  bool ReadWhole(size_t extra, QString* why);
  // Record r (from 0) of a table read whole; Record(Records()) is the byte
  // after the last.
  const char* Record(qint64 r) const { return file_ + head_.size() + r * recordLength_; }
  Arena& Room() { return *memory_; }
  // When read through a mapping: nothing read from it may be used once the
  // file was found cut short under it.
  bool Cut() const { return mapping_ && mapping_->Cut(); }

 private:
  std::unique_ptr<QFile> handle_;  // open for reading
  QByteArray first_;               // the file's first bytes, the header among them
  QByteArray head_;
  RecordView view_;
  qint64 recordLength_ = 0;
  qint64 records_ = 0;
  quint32 storedCount_ = 0;
  qint64 fileSize_ = 0;
  std::unique_ptr<Arena> memory_;
  std::unique_ptr<ReadMapping> mapping_;
  const char* file_ = nullptr;  // when read whole, from the file's start
};

}  // namespace dbf
