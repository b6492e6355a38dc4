#pragma once
// Blocks of a table file's bytes, read and written in one place: whole
// reads that go on after a short read and stop at the end of the file,
// writes that go on until every byte is written, and the writer of a new
// table file that gathers its records into blocks of about 1 MB, puts the
// record count into the header it wrote and ends the records with the end
// mark. Failures come back as the system's text; the caller names the file.
#include <QByteArray>
#include <QString>
#include <sys/uio.h>

#include "dbf/DbfHeader.h"

namespace dbf {

// Up to n bytes of fd at off into dst: as many as the file holds, or -1
// (and *why) on a failed read.
qint64 ReadAt(int fd, qint64 off, char* dst, qint64 n, QString* why);
// n bytes at off; false (and *why) when not every byte was written.
bool WriteAt(int fd, qint64 off, const char* p, qint64 n, QString* why);

// A new table file written from its start through fd (which it does not
// own): bytes are gathered and written a block at a time. After the first
// failure nothing more is written and ok() is false.
class BlockWriter {
 public:
  explicit BlockWriter(int fd);
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // The system starts putting what is written on the disk every few MB
  // from here on, so that a sync at the end waits for the last part only.
  void WriteBehind() { behind_ = written_ + used_; }
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }

  void Add(const char* p, qint64 n);
  void Add(char c) { Add(&c, 1); }
  // Pieces that lie apart in the caller's memory, written in order as they
  // lie, without a copy into the block.
  void AddPieces(const iovec* pieces, int count);
  // Room for n bytes (at most a block) after what is gathered, for the
  // caller to fill: records gathered from far apart are copied once.
  char* Room(qint64 n) {
    if (used_ + n > kBlock) Spill();
    char* at = room_ + used_;
    used_ += n;
    return at;
  }
  // The end mark after the last record.
  void EndMark() { Add(kEndMark); }
  // The record count in the header already written.
  void PutCount(quint32 count);
  // Every byte on its way to the file; with sync on the disk as well.
  bool Finish(bool sync);

 private:
  bool Write();
  void Spill();
  void Wrote(qint64 n);
  int fd_;
  qint64 written_ = 0;
  qint64 behind_ = -1;  // from where the disk has not been asked for, or -1
  QByteArray block_;  // a block's room; the first used_ bytes are gathered
  char* room_ = nullptr;  // block_'s bytes
  qint64 used_ = 0;
  QString error_;
};

}  // namespace dbf
