#pragma once
// A writer killed part-way, as kill -9 or a power cut would stop the
// program: the work runs in a child process, which is killed (SIGKILL) at a
// random moment while it works. What the files hold afterwards must be
// sound whatever the moment; the moments are only drawn from the time the
// work takes, so that they spread over all of it.
//
// The moments come from a seed, printed on stderr as each KillRun starts.
// KEM_KILL_SEED=<that number> in the environment replays them: every
// KillRun of the run then draws from it (on a machine of the same speed
// the kills land where they did).
#include <QElapsedTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class KillRun {
 public:
  KillRun() : KillRun(ChosenSeed()) {}
  explicit KillRun(unsigned seed) : seed_(seed), rng_(seed) {
    std::fprintf(stderr, "KillRun seed %u (KEM_KILL_SEED=%u replays it)\n", seed, seed);
  }

  unsigned Seed() const { return seed_; }

  // KEM_KILL_SEED when it holds a number, a fresh seed otherwise.
  static unsigned ChosenSeed() {
    if (const char* chosen = std::getenv("KEM_KILL_SEED")) {
      char* end = nullptr;
      const unsigned long v = std::strtoul(chosen, &end, 10);
      if (end != chosen && *end == '\0') return unsigned(v);
    }
    return std::random_device{}();
  }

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
  unsigned seed_;
  std::mt19937 rng_;
  qint64 span_ = 1000;  // microseconds
};
