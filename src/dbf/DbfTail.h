#pragma once
// The records beyond a table's count settled in place by the one rule of
// JudgeTail (DbfHeader.h), as an append would have left them: the bytes
// beyond the records kept go first (the end mark after the last), then the
// count follows. A stop between the two leaves records beyond the count
// again, which a second settling finishes the same way; no record the count
// covers is touched. Syncing and locking the file are the caller's.
#include <QString>

#include "dbf/DbfHeader.h"

namespace dbf {

struct Settling {
  bool changed = false;    // false: the file was left as it was
  qint64 countBefore = 0;  // the count as stored
  qint64 counted = 0;      // records beyond it now counted
  qint64 dropped = 0;      // bytes after the records kept, the end mark excluded
};

// The table open for reading and writing on fd, of size bytes. Nothing is
// done when at most one byte lies beyond the count, when the file is cut
// before its counted records end, or when the header is one the engine
// refuses. False, with *why, when a write failed or the count would pass
// what a table holds.
bool SettleTail(int fd, qint64 size, Settling* out, QString* why);

}  // namespace dbf
