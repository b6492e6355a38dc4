#pragma once
// Another program holding a file locked, played by a child process.
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Holds path locked in a child process (as another program would) until
// the object goes: a whole-file flock, or a POSIX record lock.
class OtherProgram {
 public:
  OtherProgram(const QString& path, bool record, bool exclusive = false) {
    int ready[2], stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
    const QByteArray name = QFile::encodeName(path);  // no allocation after the fork
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);  // the parent's close of its end is the signal to stop
      const int fd = ::open(name.constData(), O_RDWR);
      bool ok = fd >= 0;
      if (ok && record) {
        struct flock l {};
        l.l_type = F_RDLCK;  // even a read lock keeps the file from being taken whole
        l.l_whence = SEEK_SET;
        ok = ::fcntl(fd, F_SETLK, &l) == 0;
      } else if (ok) {
        // Not waiting: a lock that cannot be had fails the test, never hangs it.
        ok = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
      }
      char c = ok ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(stop[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char c = 0;
    locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~OtherProgram() {
    if (pid_ <= 0) return;
    ::close(stop_);
    ::waitpid(pid_, nullptr, 0);
  }
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  bool locked_ = false;
};

