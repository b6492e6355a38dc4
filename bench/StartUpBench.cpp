// The start to the main window against a bare Qt window's, each a process
// started afresh that quits on its first paint. Arg 0: the data folder is
// there already (the usual start); 1: the first start, which makes it.
// Reports the median of each, their ratio, and the median peak memory of
// each process (its own high-water mark, from the kernel's account of it).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = -1;  // -1 when it did not end well
  double peakMB = 0;
};

// Starts program with the extra environment and waits for it.
Run TimedRun(const char* program, const std::vector<std::string>& extra) {
  std::vector<std::string> env(extra);
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    const std::string key = v.substr(0, v.find('=') + 1);
    if (std::none_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(key, 0) == 0; }))
      env.push_back(v);
  }
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program), nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
          usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartUpAgainstHelloWindow(benchmark::State& state) {
  const bool first = state.range(0) == 1;
  QTemporaryDir config, data;
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "KEM_CONFIG_DIR=" + config.path().toStdString(),
      "KEM_APP_PATH=" + data.path().toStdString() + "/", "KEM_INSTALL_PATH=" KEM_BENCH_INSTALL_DIR "/"};
  if (!first && TimedRun(KEM_BENCH_PROBE, env).ms < 0) return state.SkipWithError("the program did not start");
  std::vector<double> hello, program, helloPeak, programPeak;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      QDir(data.path()).removeRecursively();
      QDir().mkpath(data.path());
      state.ResumeTiming();
    }
    const Run h = TimedRun(KEM_BENCH_HELLO, env);
    const Run p = TimedRun(KEM_BENCH_PROBE, env);
    if (h.ms < 0 || p.ms < 0) return state.SkipWithError("a start failed");
    hello.push_back(h.ms);
    program.push_back(p.ms);
    helloPeak.push_back(h.peakMB);
    programPeak.push_back(p.peakMB);
  }
  state.counters["hello_ms"] = Median(hello);
  state.counters["program_ms"] = Median(program);
  state.counters["ratio"] = Median(program) / Median(hello);
  state.counters["hello_peak_MB"] = Median(helloPeak);
  state.counters["program_peak_MB"] = Median(programPeak);
}
BENCHMARK(BM_StartUpAgainstHelloWindow)->Arg(0)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
