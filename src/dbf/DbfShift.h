#pragma once
// The pass that gives a table a new record 1 in one read of it: each
// record's field values move one record towards the end, into a new table
// written from its start, while every deletion flag (and any bytes after a
// record's last field) stays in its place. Record 1 keeps its bytes, for
// the caller to write the new values over; a new last record with a blank
// flag takes the last record's values; the count grows by one and the end
// mark follows. How a value is carried (trimmed, a date rewritten) is the
// caller's: this pass only moves records' bytes.
//
// Only a sound table is taken: a header the engine reads, at least one
// record, and nothing after the counted records but an end mark. Any
// other is left for the caller's record-by-record way.
#include <QByteArray>
#include <QString>
#include <functional>

#include "dbf/DbfHeader.h"

namespace dbf {

// Carries the field values of the record at from into the record at to
// (both a record's length, the deletion flag at byte 0).
using RecordMove = std::function<void(const char* from, char* to)>;

class RecordShift {
 public:
  // The table open for reading on fd, of size bytes; false when this pass
  // does not take it (nothing was read that matters then).
  bool Take(int fd, qint64 size);
  // The header of the table taken.
  const Header& header() const { return h_; }

  enum class Outcome { Written, ReadFailed, WriteFailed };
  // Writes the shifted table through outFd (not owned) from its start.
  Outcome WriteTo(int outFd, const RecordMove& move);

 private:
  int fd_ = -1;
  Header h_;
  QByteArray head_;  // the header up to record 1's flag
};

}  // namespace dbf
