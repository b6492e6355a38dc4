#pragma once
// Advisory locks that stand in for the old platform's file sharing: every
// table our engine opens carries a shared lock for as long as it is open,
// and a step that must not run while anyone holds a table asks for the
// exclusive lock first.
//
// A file is held however another program holds it: a flock, shared or
// exclusive, a POSIX record lock, an open-description lock, or a lease
// (fcntl F_SETLEASE). A lease is not seen by the lock calls, and an open of
// the file for writing (any open, for a write lease) takes it from its
// holder after making the opener wait for it, 45 s by default
// (/proc/sys/fs/lease-break-time). So nothing here opens a file in a way
// that waits for a lease, and a table that is to be written is opened by
// OpenForWriting, which refuses a leased file instead.
//
// Each file is asked for itself; the system's list of every lock
// (/proc/locks, which takes milliseconds to read on a busy machine) is
// read only where the file cannot answer, as each function says. A holder
// is named with its program and process whichever lock it took: the one
// the list named for a file is asked first the next time, and the process
// of an open-description lock (which neither the lock calls nor the list
// give) is found among the processes' open descriptors.
#include <QString>

namespace filelock {

// Takes a shared lock on an open file descriptor without waiting, and keeps
// it as this process's own until Unlock(fd): TestOthers tells it from
// another program's. False when someone holds the file exclusively.
bool LockShared(int fd);
// Drops the lock LockShared took; the holder calls it before it closes the
// descriptor.
void Unlock(int fd);

enum class State { Free, Missing, Locked };

// Whether the file at path could be taken exclusively right now: no table
// of ours holds it open (shared lock), and no other program holds it in any
// way above. The test takes nothing it keeps. why says what stands in the
// way: the file and, where the system tells it, the program and process
// that hold it, or a window of this program (the system's lock list is
// read for that only once the file is found held by a flock).
State Test(const QString& path, QString* why = nullptr);

// Whether another program holds the file so that a copy of it may catch it
// half-written: Test's answer, except that while this process holds its
// own shared lock on the file only an exclusive lock or a record lock of
// another process counts; our own shared locks do not stop a copy.
State TestForCopy(const QString& path, QString* why = nullptr);

// Whether another program holds the file in any way above, so that
// replacing it by rename would leave that program with a file no longer
// there. This process's own locks do not count (the shared locks of our
// open tables), so a writer may replace a table it has open itself. A file
// that cannot be opened to be asked is taken as free. why names the file,
// the lease where it is one and, where the system's lock list was read,
// the holding process.
State TestOthers(const QString& path, QString* why = nullptr);

// Opens the file at path for reading and writing without waiting: a file
// another program holds a lease on is not opened (its lease is left to
// it), nor is one that cannot be opened so. -1 then, *why naming the file,
// and *leased telling the two apart. The descriptor is the caller's.
int OpenForWriting(const QString& path, QString* why, bool* leased);
// Opens the file for reading without waiting: only another program's write
// lease stops that (its holder is told, as by any open); -1 and *why then.
int OpenForReading(const QString& path, QString* why);

}  // namespace filelock
