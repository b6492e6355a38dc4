#pragma once
// Another program, for the benchmarks that time what a held file costs: a
// child process that takes its hold (a callable run in the child, true
// where it took it) and keeps it until the object goes. The parent waits
// for the child's answer, so a benchmark's clock never starts before the
// hold stands.
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

class OtherProcess {
 public:
  template <typename Take>
  explicit OtherProcess(Take take) {
    int ready[2], stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);
      char c = take() ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      while (::read(stop[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char c = 0;
    held_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  ~OtherProcess() {
    if (pid_ <= 0) return;
    ::close(stop_);
    ::waitpid(pid_, nullptr, 0);
  }
  // Whether the child took its hold.
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
  bool held_ = false;
};
