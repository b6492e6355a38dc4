#pragma once
// A writer killed part-way, as kill -9 or a power cut would stop the
// program: the work runs in a child process, which is killed (SIGKILL) at a
// random moment while it works. What the files hold afterwards must be
// sound whatever the moment; the moments are only drawn from the time the
// work takes, so that they spread over all of it.
#include <QElapsedTimer>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class KillRun {
 public:
  explicit KillRun(unsigned seed = std::random_device{}()) : rng_(seed) {}

  // How long the work takes once, run here; kills are drawn from up to a
  // little past it, so that some land after the work is done.
  void Measure(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    span_ = std::max<qint64>(t.nsecsElapsed() / 1000 * 5 / 4, 200);
  }

  // Runs work in a child, kills it at a random moment and waits until it is
  // gone. True when the kill landed before the work was done.
  bool Run(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      work();
      ::_exit(0);
    }
    if (pid < 0) return false;
    std::uniform_int_distribution<qint64> at(0, span_);
    std::this_thread::sleep_for(std::chrono::microseconds(at(rng_)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }

 private:
  std::mt19937 rng_;
  qint64 span_ = 1000;  // microseconds
};
