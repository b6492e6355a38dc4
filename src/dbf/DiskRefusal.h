#pragma once
// A disk that refuses room, for tests only: the program never sets one.
// While a refusal is set, every reservation of room for a table file
// (TableIo) and every write of table bytes that would make a file longer
// (dbf::WriteAt, dbf::BlockWriter), and every folder and file a backup of
// the order tables makes (storage/Backup), fails with that error, as a full disk
// (ENOSPC), a quota (EDQUOT), a size limit (EFBIG) or a failing disk (EIO)
// fails them. Writes over bytes a file already holds still go, as they do
// on a full disk. Unlike a file size limit (RLIMIT_FSIZE), which lets the
// reservation pass and fails the write after it, this refuses the
// reservation itself.
//
// A nearly full disk (LeftFree) has some bytes free: each such reservation
// and each such write past the room its file already holds on the disk
// (its size, or its allocated blocks when they reach further: room
// reserved before) takes its bytes from them, and one that needs more than
// are left fails with ENOSPC and takes none, as the disk refuses a
// reservation larger than its free room.
#include <QtGlobal>

namespace diskrefusal {

// error: the errno every such reservation and write fails with; 0 lets the
// disk take them again.
void Set(int error);
int Get();
// The error a write through fd that would end at end meets; 0 when it goes.
int Refuses(int fd, qint64 end);
// The error a reservation of n bytes more meets; 0 when it goes.
int RefusesRoom(qint64 n);

// Sets a refusal for as long as it lives.
class Scope {
 public:
  explicit Scope(int error) { Set(error); }
  ~Scope() { Set(0); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// A disk with bytes free for as long as it lives; then no limit again.
class LeftFree {
 public:
  explicit LeftFree(qint64 bytes);
  ~LeftFree();
  LeftFree(const LeftFree&) = delete;
  LeftFree& operator=(const LeftFree&) = delete;
};

}  // namespace diskrefusal
