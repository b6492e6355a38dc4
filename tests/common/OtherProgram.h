#pragma once
// Another program holding a file, played by a child process.
#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Holds path in a child process (as another program would) until the
// object goes: a whole-file flock, shared or exclusive, a POSIX record
// lock, an open-description lock (F_OFD_SETLK), or a read lease (which needs the file's owner, as the tests are,
// and nothing having the file open for writing); or only has it open for
// reading, holding nothing.
class OtherProgram {
 public:
  enum class Hold { SharedFlock, ExclusiveFlock, RecordLock, OfdLock, Lease, OpenOnly };

  OtherProgram(const QString& path, bool record, bool exclusive = false)
      : OtherProgram(path, record ? Hold::RecordLock : exclusive ? Hold::ExclusiveFlock : Hold::SharedFlock) {}

  OtherProgram(const QString& path, Hold hold) {
    int ready[2], stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
    const QByteArray name = QFile::encodeName(path);  // no allocation after the fork
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);  // the parent's close of its end is the signal to stop
      const bool reads = hold == Hold::Lease || hold == Hold::OpenOnly;
      const int fd = ::open(name.constData(), reads ? O_RDONLY : O_RDWR);
      bool ok = fd >= 0;
      if (hold == Hold::OpenOnly) {
      } else if (ok && hold == Hold::RecordLock) {
        struct flock l {};
        l.l_type = F_RDLCK;  // even a read lock keeps the file from being taken whole
        l.l_whence = SEEK_SET;
        ok = ::fcntl(fd, F_SETLK, &l) == 0;
      } else if (ok && hold == Hold::OfdLock) {
        struct flock l {};
        l.l_type = F_RDLCK;
        l.l_whence = SEEK_SET;  // l_pid stays 0, as the call asks
        ok = ::fcntl(fd, F_OFD_SETLK, &l) == 0;
      } else if (ok && hold == Hold::Lease) {
        // Told that someone opens the file for writing, the program notes it
        // and lets go at once, so that an opener that breaks the lease fails
        // its test without waiting for the kernel to take it.
        LeaseFd() = fd;
        struct sigaction told {};
        told.sa_handler = LetGo;
        ok = ::sigaction(SIGIO, &told, nullptr) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
      } else if (ok) {
        // Not waiting: a lock that cannot be had fails the test, never hangs it.
        ok = ::flock(fd, (hold == Hold::ExclusiveFlock ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
      }
      char c = ok ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      for (;;) {
        const ssize_t n = ::read(stop[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) break;
        // Asked whether the lease was broken.
        c = Broken() ? 'b' : 'k';
        (void)!::write(ready[1], &c, 1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    answers_ = ready[0];
    char c = 0;
    locked_ = ::read(answers_, &c, 1) == 1 && c == 'y';
  }
  ~OtherProgram() {
    if (pid_ <= 0) return;
    ::close(stop_);
    ::close(answers_);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool locked() const { return locked_; }
  // The holder's process, as a message that names it gives it.
  pid_t pid() const { return pid_; }
  // Whether someone opened the file so that the kernel broke the lease.
  bool LeaseBroken() const {
    char c = '?';
    if (pid_ <= 0 || ::write(stop_, &c, 1) != 1 || ::read(answers_, &c, 1) != 1) return true;
    return c == 'b';
  }

 private:
  static int& LeaseFd() {
    static int fd = -1;
    return fd;
  }
  static volatile sig_atomic_t& Broken() {
    static volatile sig_atomic_t broken = 0;
    return broken;
  }
  static void LetGo(int) {
    Broken() = 1;
    ::fcntl(LeaseFd(), F_SETLEASE, F_UNLCK);
  }

  pid_t pid_ = -1;
  int stop_ = -1;
  int answers_ = -1;
  bool locked_ = false;
};
