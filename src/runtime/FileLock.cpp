#include "FileLock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// What asking costs (bench/FileLockBench.cpp, medians of five runs taken
// in turns with the build that read the system's lock list every time; a
// busy machine's list of 2 000 locks takes 2.3 ms to read here): a table
// nothing else has open, 10 us (before: 19 us, and 4.6 ms on the busy
// list); a table our own table object alone has open, the sorts' and the
// engine's rename, 6 us (21 us, 3.7 ms); a table another program has open
// for reading alone, where only the list can rule out a lease, 28 us
// (19 us, 3.7 ms), and the list read as before when busy. An open for
// writing asks first: 14 us against 4 us for the open alone. Reading the
// list until two readings agree (ReadLockList) takes that last case from
// 27 us to 36 us idle and from 3.4 ms to 5.3 ms on the busy list.

namespace filelock {

namespace {

int Flock(int fd, int op) {
  int r;
  do r = ::flock(fd, op);
  while (r != 0 && errno == EINTR);
  return r;
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The descriptors through which this process holds its shared locks, by
// file. An open table holds its lock through one descriptor
// (dbf/DbfTableIo.h), so a file has one here while any table of ours has it
// open.
struct Own {
  dev_t dev;
  ino_t ino;
  int fd;
};

std::mutex& OwnGuard() {
  static std::mutex m;
  return m;
}

std::vector<Own>& Owned() {
  static std::vector<Own> owned;
  return owned;
}

// Our descriptors of the file st names that hold our lock. One closed
// without Unlock and used since for another file drops out.
std::vector<int> OwnLocks(const struct stat& st) {
  const std::lock_guard<std::mutex> hold(OwnGuard());
  std::vector<int> out;
  std::vector<Own>& owned = Owned();
  for (auto it = owned.begin(); it != owned.end();) {
    if (it->dev != st.st_dev || it->ino != st.st_ino) {
      ++it;
      continue;
    }
    struct stat now {};
    if (::fstat(it->fd, &now) != 0 || now.st_dev != it->dev || now.st_ino != it->ino) {
      it = owned.erase(it);
      continue;
    }
    out.push_back(it->fd);
    ++it;
  }
  return out;
}

void Forget(int fd) {
  const std::lock_guard<std::mutex> hold(OwnGuard());
  std::vector<Own>& owned = Owned();
  for (auto it = owned.begin(); it != owned.end();) it = it->fd == fd ? owned.erase(it) : std::next(it);
}

bool Writable(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// The file opened to be asked about it: for reading, which breaks no read
// lease, and without waiting, so that another program's write lease (which
// any open breaks) fails the open at once instead of holding it up until
// its holder lets go. The kernel has then told the holder, as it tells it
// of every open.
//
// The trap of POSIX record locks: they are the process's, not the
// descriptor's, and closing any descriptor of a file drops every record
// lock this process holds on it. Every ask opens and closes one here, on
// the table itself, so a record lock of ours on a table would be gone
// after the next ask of it, unseen. None is taken: our tables hold flocks
// (LockShared), which belong to their open description and outlive the
// close of another, and the one record lock, AskList's mark, is taken and
// given back on this descriptor within one ask.
class Asked {
 public:
  explicit Asked(const QByteArray& name) {
    do fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    error_ = fd_ < 0 ? errno : 0;
  }
  ~Asked() {
    if (fd_ >= 0) ::close(fd_);
  }
  Asked(const Asked&) = delete;
  Asked& operator=(const Asked&) = delete;
  int fd() const { return fd_; }
  bool Leased() const { return error_ == EWOULDBLOCK; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Takes a lease of kind on fd and gives it back at once: 0 when it could be
// had, else the system's reason. While the lease stands, an open of the
// file elsewhere makes the kernel tell us with a signal, SIGIO unless the
// descriptor names another, and SIGIO would end the program: the
// descriptor names SIGURG, which does nothing unless handled, and nothing
// here handles it. The opener waits for the few calls until we give it
// back.
int TryLease(int fd, int kind) {
  ::fcntl(fd, F_SETSIG, SIGURG);
  if (::fcntl(fd, F_SETLEASE, kind) != 0) return errno;
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  return 0;
}

// Whether fd is the only open description of its file anywhere: the kernel
// grants a write lease only then (to the file's owner, or a holder of
// CAP_LEASE). A file nothing else has open is held in no way at all: every
// flock, record lock and lease belongs to an open description.
enum class Others { None, Some, Unknown };
Others OtherOpenings(int fd) {
  const int e = TryLease(fd, F_WRLCK);
  return e == 0 ? Others::None : e == EAGAIN ? Others::Some : Others::Unknown;
}

// Whether our one descriptor of the file (own) is its only open
// description anywhere, asked on that descriptor itself as OtherOpenings
// asks a fresh one: where our table, or its mapping, is all that has the
// file open, nothing holds it.
bool OursAlone(const std::vector<int>& own) { return own.size() == 1 && OtherOpenings(own.front()) == Others::None; }

// Any POSIX record lock or open-description lock of another process on the
// file; *pid the holder as the system gives it (-1 for an open-description
// lock).
bool RecordLocked(int fd, qint64* pid = nullptr) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;
  if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return false;
  if (pid) *pid = probe.l_pid;
  return true;
}

// The record lock that marks the file in the system's list lies far beyond
// the end of any file, where no program locks, at a place of its own each
// time, so that two processes asking at once each find theirs.
constexpr qint64 kMarkZone = qint64(1) << 62;

// One line of the system's lock list, /proc/locks:
//   "3: FLOCK  ADVISORY  READ 1234 fe:00:10953393 0 EOF"
//   "4: LEASE  ACTIVE    READ 1234 fe:00:10953393 0 EOF"
// (a process waiting for a lock has "->" after the number: it holds none).
struct Listed {
  QByteArray kind;  // FLOCK, POSIX, OFDLCK, LEASE, DELEG
  qint64 pid = 0;   // -1 for a lock of an open description, 0 for a process out of sight
  QByteArray file;  // major:minor:inode as the system names the file
  qint64 start = 0;
};

// One read of the list, whole, or false.
bool ReadListOnce(QByteArray* text) {
  text->clear();
  const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buffer, n);
  }
  ::close(fd);
  return true;
}

// The system hands its list out a page at a time and finds where it left
// off by counting lines again; a lock let go meanwhile in the part already
// read shifts the rest, so the line after a page's end is missed. On a
// busy machine, where programs take and let go of locks all the time, a
// lock that stood throughout could so be missing from one reading. The
// list is read until two readings agree, and every line any reading
// showed counts: a line read stood at some moment of the ask, as the
// answer of the file itself would.
QList<Listed> ReadLockList(bool* read) {
  QList<Listed> out;
  *read = false;
  constexpr int kReadings = 4;
  QByteArray last, text, all;
  for (int i = 0; i < kReadings; ++i) {
    if (!ReadListOnce(&text)) return out;
    if (i > 0 && text == last) break;
    all += text;
    all += '\n';
    last = text;
  }
  *read = true;
  for (const QByteArray& line : all.split('\n')) {
    const QList<QByteArray> w = line.simplified().split(' ');
    if (w.size() < 8 || w[1] == "->") continue;
    Listed l;
    bool pidOk = false, startOk = false;
    l.kind = w[1];
    l.pid = w[4].toLongLong(&pidOk);
    l.file = w[5];
    l.start = w[6].toLongLong(&startOk);
    if (pidOk && startOk) out.append(l);
  }
  return out;
}

// Asks the system's lock list whether another process holds the file open
// on fd with a lock of one of kinds; *pid the holder where the list names
// it. The file's own line of ours gives the name the system knows it by
// (which the file's stat need not give, on a subvolume or an overlay) and
// this process's number as the list shows it. The list is read where the
// file itself cannot answer; see its callers.
enum class Listing { Free, Held, Unknown };
Listing AskList(int fd, std::initializer_list<QByteArrayView> kinds, qint64* pid) {
  // A record lock: the close of any descriptor of the file would drop it
  // (see Asked), so it is taken on the asking descriptor and given back
  // before anything else of the file is opened or closed.
  struct flock mark {};
  mark.l_type = F_RDLCK;
  mark.l_whence = SEEK_SET;
  mark.l_start = off_t(kMarkZone + qint64(QRandomGenerator::global()->bounded(1 << 30)));
  mark.l_len = 1;
  if (::fcntl(fd, F_SETLK, &mark) != 0) {
    // Only another process's write lock reaching past the file's end stands
    // in the way of a read lock there.
    return errno == EAGAIN || errno == EACCES ? Listing::Held : Listing::Unknown;
  }
  bool read = false;
  const QList<Listed> list = ReadLockList(&read);
  mark.l_type = F_UNLCK;
  ::fcntl(fd, F_SETLK, &mark);
  const Listed* mine = nullptr;
  for (const Listed& l : list)
    if (l.kind == "POSIX" && l.start == qint64(mark.l_start)) mine = &l;
  if (!read || !mine || mine->pid <= 0) return Listing::Unknown;
  for (const Listed& l : list) {
    if (l.file != mine->file || l.pid == mine->pid) continue;
    for (QByteArrayView k : kinds)
      if (l.kind == k) {
        *pid = l.pid;
        return Listing::Held;
      }
  }
  return Listing::Free;
}

// The program of process pid as the system names it (the file name it was
// started from, else its command name), empty where it cannot be read.
QString ProgramOf(qint64 pid) {
  QFile line(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (line.open(QIODevice::ReadOnly)) {
    const QByteArray first = line.read(4096).split('\0').value(0);
    const QString name = QFile::decodeName(first.mid(first.lastIndexOf('/') + 1));
    if (!name.isEmpty()) return name;
  }
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  if (!comm.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The process that holds a lock of kind on the file st names through one
// of its open descriptions, found as lsof finds a file's users: among the
// descriptors of each process (/proc/<pid>/fd, or of pid alone) those open
// on the file, and of them one whose /proc/<pid>/fdinfo lists such a lock
// (the system lists there the locks taken through that description). An
// open-description lock belongs to no process, so neither the lock calls
// nor the system's lock list name one for it (-1): this finds it. Another
// user's processes cannot be read. 0 where none is found. Read only where
// a held file is to be named.
qint64 FdHolder(const struct stat& st, QByteArrayView kind, qint64 pid = 0) {
  const QByteArray wanted = ' ' + kind.toByteArray() + ' ';
  auto holds = [&](const QByteArray& proc) {
    DIR* fds = ::opendir(("/proc/" + proc + "/fd").constData());
    if (!fds) return false;
    bool found = false;
    while (const dirent* e = ::readdir(fds)) {
      if (e->d_name[0] == '.') continue;
      struct stat there {};
      if (::fstatat(::dirfd(fds), e->d_name, &there, 0) != 0 || there.st_dev != st.st_dev ||
          there.st_ino != st.st_ino)
        continue;
      QFile info(QString::fromLatin1("/proc/" + proc + "/fdinfo/" + e->d_name));
      if (!info.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("lock:") && line.simplified().append(' ').contains(wanted)) found = true;
      if (found) break;
    }
    ::closedir(fds);
    return found;
  };
  if (pid > 0) return holds(QByteArray::number(pid)) ? pid : 0;
  DIR* all = ::opendir("/proc");
  if (!all) return 0;
  qint64 holder = 0;
  while (const dirent* e = ::readdir(all)) {
    bool number = false;
    const qint64 p = QByteArray(e->d_name).toLongLong(&number);
    if (number && p > 0 && holds(QByteArray(e->d_name))) {
      holder = p;
      break;
    }
  }
  ::closedir(all);
  return holder;
}

// Who holds a file, for the operator: the program and its process.
QString ProcessText(qint64 pid) {
  const QString program = ProgramOf(pid);
  return program.isEmpty() ? QStringLiteral("process %1").arg(pid)
                           : QStringLiteral("%1, process %2").arg(program).arg(pid);
}

QString LeaseText(const QString& path, qint64 pid = 0) {
  return pid > 0 ? QStringLiteral("%1 is locked or opened by another application (%2, which holds a lease on it)")
                       .arg(path, ProcessText(pid))
                 : QStringLiteral("%1 is locked or opened by another application (it holds a lease on it)").arg(path);
}

QString HolderText(const QString& path, qint64 pid = 0) {
  return pid > 0 ? QStringLiteral("%1 is locked or opened by another application (%2)").arg(path, ProcessText(pid))
                 : QStringLiteral("%1 is locked or opened by another application").arg(path);
}

// A record lock found by the lock calls, pid their holder: where it is an
// open-description lock (-1) its process is looked for.
QString RecordHolderText(const QString& path, int fd, qint64 pid) {
  struct stat st {};
  if (pid == -1 && ::fstat(fd, &st) == 0) pid = FdHolder(st, "OFDLCK");
  return HolderText(path, pid);
}

// The holder of a flock the system's list last named, by file. Asking that
// one process whether it still holds the file spares the list's reading
// while a program goes on holding a table, as at each HotSync whose PC
// totals another program reads: the totals' rewrite refused and 2135 each
// named the holder, at the start's finish and at the end, so the list was
// read four times a HotSync, each until two readings agreed. On a busy
// list of 2 000 locks (bench/compare.sh --busy-locks=2000, medians of five
// rounds on a loaded machine) such an unattended HotSync took 1.77 s before
// and 1.19 s now with no orders on the PC, 1.71 s and 1.32 s with 15 000
// (one without the hold 0.93 s and 1.31 s in both); idle 0.99 s and 1.02 s.
struct Named {
  dev_t dev;
  ino_t ino;
  qint64 pid;
};

std::vector<Named>& NamedHolders() {
  static std::vector<Named> named;
  return named;
}

qint64 StillNamed(const struct stat& st) {
  const std::lock_guard<std::mutex> hold(OwnGuard());
  for (const Named& n : NamedHolders())
    if (n.dev == st.st_dev && n.ino == st.st_ino) return n.pid;
  return 0;
}

void Name(const struct stat& st, qint64 pid) {
  const std::lock_guard<std::mutex> hold(OwnGuard());
  std::vector<Named>& named = NamedHolders();
  for (auto it = named.begin(); it != named.end();)
    it = it->dev == st.st_dev && it->ino == st.st_ino ? named.erase(it) : std::next(it);
  if (pid <= 0) return;
  // A few files are held at a time; the oldest goes first.
  if (named.size() >= 16) named.erase(named.begin());
  named.push_back({st.st_dev, st.st_ino, pid});
}

// A file found held by a flock: the system's list names another process's
// (read only now, once the file is known to be held); where it names none
// and a table of ours has the file open, ours holds it. The holder the
// list named for the file before is asked first.
QString FlockHolderText(const QString& path, int fd, bool oursCount) {
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (known) {
    if (const qint64 named = StillNamed(st); named > 0) {
      if (FdHolder(st, "FLOCK", named) == named) return HolderText(path, named);
      Name(st, 0);
    }
  }
  qint64 pid = 0;
  const Listing listed = AskList(fd, {"FLOCK"}, &pid);
  if (listed == Listing::Held && pid > 0) {
    if (known && pid != ::getpid()) Name(st, pid);
    return HolderText(path, pid);
  }
  if (oursCount && listed == Listing::Free) {
    if (known && !OwnLocks(st).empty())
      return QStringLiteral("%1 is open in a window of this program (%2)").arg(path, ProcessText(::getpid()));
  }
  return oursCount ? QStringLiteral("%1 is open in this or another program").arg(path) : HolderText(path);
}

// Whether another program holds a read lease on the file asked on fd (a
// write lease of another fails the asking open itself). No read lease
// stands while anything has the file open for writing, ours included, and
// that alone keeps a read lease of ours from being had beside others':
// where ours cannot for that reason, there is none. EINVAL: this file
// system gives no leases at all. The file cannot answer where nothing
// writes it (a reader with a lease and one without look alike), nor where
// it is another owner's (leases are for the owner): only there the
// system's list is read.
bool LeasedByOthers(int fd, qint64* pid) {
  const int e = TryLease(fd, F_RDLCK);
  if (e == EAGAIN || e == EINVAL) return false;
  return AskList(fd, {"LEASE", "DELEG"}, pid) == Listing::Held;
}

// Whether another open description holds a flock beside ours on fd: ours
// turns exclusive only where none does, and goes back to shared at once. A
// conversion that fails has dropped the lock it was to convert (the kernel
// removes it first), so ours is taken again at once; should another
// program take the file exclusively in the moment between, ours is lost
// and no longer counted as ours. While ours is exclusive, another program
// that asks for its shared lock without waiting is refused: LockShared
// asks again.
bool FlockBesideOurs(int fd) {
  if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (Flock(fd, LOCK_SH | LOCK_NB) != 0) Forget(fd);
    return false;
  }
  if (Flock(fd, LOCK_SH | LOCK_NB) != 0) Forget(fd);
  return true;
}

// The regular file at path, or false with why saying it is not there.
bool Stat(const QByteArray& name, const QString& path, struct stat* st, QString* why) {
  if (::stat(name.constData(), st) == 0 && S_ISREG(st->st_mode)) return true;
  if (why) *why = QStringLiteral("%1 does not exist").arg(path);
  return false;
}

// A holder found: says who in why.
State Held(QString* why, const QString& text) {
  if (why) *why = text;
  return State::Locked;
}

// A record lock's holder found: named only for a caller that asks why,
// since an open-description lock's is looked for among the processes.
State HeldByRecord(QString* why, const QString& path, int fd, qint64 pid) {
  if (why) *why = RecordHolderText(path, fd, pid);
  return State::Locked;
}

// A flock holder found: named only for a caller that asks why, since
// naming it reads the system's lock list.
State HeldByFlock(QString* why, const QString& path, int fd, bool oursCount) {
  if (why) *why = FlockHolderText(path, fd, oursCount);
  return State::Locked;
}

}  // namespace

bool LockShared(int fd) {
  if (fd < 0) return false;
  // Another process's test holds a file exclusively for a few calls
  // (FlockBesideOurs): one more try or two rides over it.
  bool locked = false;
  for (int attempt = 0; attempt < 3 && !locked; ++attempt) {
    if (attempt) ::sched_yield();
    locked = Flock(fd, LOCK_SH | LOCK_NB) == 0;
  }
  struct stat st {};
  if (!locked || ::fstat(fd, &st) != 0) return locked;
  Forget(fd);
  const std::lock_guard<std::mutex> hold(OwnGuard());
  Owned().push_back({st.st_dev, st.st_ino, fd});
  return true;
}

void Unlock(int fd) {
  if (fd < 0) return;
  Forget(fd);
  Flock(fd, LOCK_UN);
}

State Test(const QString& path, QString* why) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (!Stat(name, path, &st, why)) return State::Missing;
  const Asked file(name);
  if (file.fd() < 0)
    return Held(why, file.Leased() ? LeaseText(path) : QStringLiteral("%1 cannot be opened for reading").arg(path));
  if (OtherOpenings(file.fd()) == Others::None) return State::Free;
  // flock locks conflict between open descriptions, so our own open tables
  // count as holders too.
  if (Flock(file.fd(), LOCK_EX | LOCK_NB) != 0) return HeldByFlock(why, path, file.fd(), true);
  Flock(file.fd(), LOCK_UN);
  // Other programs may lock records instead, or hold a lease.
  qint64 pid = 0;
  if (RecordLocked(file.fd(), &pid)) return HeldByRecord(why, path, file.fd(), pid);
  if (LeasedByOthers(file.fd(), &pid)) return Held(why, LeaseText(path, pid));
  return State::Free;
}

State TestForCopy(const QString& path, QString* why) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (!Stat(name, path, &st, why)) return State::Missing;
  if (OwnLocks(st).empty()) return Test(path, why);
  // Our shared lock stands: no write lease can, nor another's exclusive
  // flock, so a shared lock of our asking descriptor fails only for that.
  const Asked file(name);
  if (file.fd() < 0) {
    if (why) *why = QStringLiteral("%1 cannot be opened for reading").arg(path);
    return State::Locked;
  }
  qint64 pid = 0;
  const bool shared = Flock(file.fd(), LOCK_SH | LOCK_NB) == 0;
  const bool locked = !shared || RecordLocked(file.fd(), &pid);
  if (shared) Flock(file.fd(), LOCK_UN);
  if (locked && why) *why = shared ? RecordHolderText(path, file.fd(), pid) : FlockHolderText(path, file.fd(), false);
  return locked ? State::Locked : State::Free;
}

State TestOthers(const QString& path, QString* why) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (!Stat(name, path, &st, why)) return State::Missing;
  qint64 pid = 0;
  const std::vector<int> own = OwnLocks(st);
  if (own.empty()) {
    // No lock of ours on the file: any flock on it is another's.
    const Asked file(name);
    if (file.fd() < 0) return file.Leased() ? Held(why, LeaseText(path)) : State::Free;
    if (OtherOpenings(file.fd()) == Others::None) return State::Free;
    if (RecordLocked(file.fd(), &pid)) return HeldByRecord(why, path, file.fd(), pid);
    if (Flock(file.fd(), LOCK_EX | LOCK_NB) != 0) return HeldByFlock(why, path, file.fd(), false);
    Flock(file.fd(), LOCK_UN);
    if (LeasedByOthers(file.fd(), &pid)) return Held(why, LeaseText(path, pid));
    return State::Free;
  }
  // A table of ours has the file open, the sorts' case: asked on our own
  // descriptor. No record lock of ours counts (the test is the process's).
  if (OursAlone(own)) return State::Free;
  if (RecordLocked(own.front(), &pid)) return HeldByRecord(why, path, own.front(), pid);
  if (own.size() == 1) {
    if (FlockBesideOurs(own.front())) return HeldByFlock(why, path, own.front(), false);
  } else {
    // More than one lock of ours (a table's descriptor changing, for a
    // moment): only the list tells ours from others'.
    const Asked file(name);
    if (file.fd() >= 0 && AskList(file.fd(), {"FLOCK"}, &pid) == Listing::Held) return Held(why, HolderText(path, pid));
  }
  // While ours is open for writing no lease can stand: none could be taken
  // since, and our open broke any before. Else the file is asked.
  for (int fd : own)
    if (Writable(fd)) return State::Free;
  const Asked file(name);
  if (file.fd() >= 0 && LeasedByOthers(file.fd(), &pid)) return Held(why, LeaseText(path, pid));
  return State::Free;
}

int OpenForWriting(const QString& path, QString* why, bool* leased) {
  *leased = false;
  const QByteArray name = QFile::encodeName(path);
  // While a table of ours has the file open for writing no lease stands,
  // nor where it alone has the file open.
  bool ours = false;
  struct stat st {};
  if (::stat(name.constData(), &st) == 0) {
    const std::vector<int> own = OwnLocks(st);
    for (int fd : own) ours = ours || Writable(fd);
    ours = ours || OursAlone(own);
  }
  if (!ours) {
    const Asked file(name);
    qint64 pid = 0;
    if (file.Leased() ||
        (file.fd() >= 0 && OtherOpenings(file.fd()) != Others::None && LeasedByOthers(file.fd(), &pid))) {
      *leased = true;
      *why = LeaseText(path, pid);
      return -1;
    }
  }
  // Without waiting all the same: a lease taken since it was asked, or one
  // it could not tell of, fails the open at once (its holder told to let
  // go, which the asking spared it).
  int fd;
  do fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    *leased = error == EWOULDBLOCK;
    *why = *leased ? LeaseText(path) : QStringLiteral("cannot open %1: %2").arg(path, SystemError(error));
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenForReading(const QString& path, QString* why) {
  int fd;
  do fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    *why = error == EWOULDBLOCK ? LeaseText(path)
                                : QStringLiteral("cannot open %1: %2").arg(path, SystemError(error));
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace filelock
