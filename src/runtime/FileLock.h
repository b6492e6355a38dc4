#pragma once
// Advisory locks that stand in for the old platform's file sharing: every
// table our engine opens carries a shared lock for as long as it is open,
// and a step that must not run while anyone holds a table asks for the
// exclusive lock first.
#include <QString>

namespace filelock {

// Takes a shared lock on an open file descriptor without waiting; false
// when someone holds the file exclusively. Closing the descriptor drops it.
bool LockShared(int fd);

enum class State { Free, Missing, Locked };

// Whether the file at path could be taken exclusively right now: no table
// of ours holds it open (shared lock), and no other program holds a lock on
// it (flock or POSIX record lock). The test takes nothing it keeps. why
// says what stands in the way.
State Test(const QString& path, QString* why = nullptr);

// Whether another program holds the file so that a copy of it may catch it
// half-written: Test's answer, except that while this process has the file
// open (runtime/FileNumbers.h) only an exclusive lock or a record lock of
// another process counts; our own shared locks do not stop a copy.
State TestForCopy(const QString& path, QString* why = nullptr);

// Whether another program holds a lock on the file, so that replacing it
// by rename would leave that program with a file no longer there: a flock,
// shared or exclusive, a POSIX record lock, an open-description lock or a
// lease of another process. This process's own locks do not count (the
// shared locks of our open tables, a probe of ours), so a writer may
// replace a table it has open itself. Where the system's lock list cannot
// be read, TestForCopy's answer stands in (another's shared lock is then
// seen only while nothing of ours has the file open). A file that cannot
// be opened to be asked is taken as free. why names the file and, where
// the list tells it, the holding process.
State TestOthers(const QString& path, QString* why = nullptr);

}  // namespace filelock
