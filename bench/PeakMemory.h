#pragma once
// The peak resident memory of this process while a benchmark runs: the
// kernel's high-water mark (VmHWM), reset before the work is measured, so
// that each benchmark reports its own peak even when many run in one
// process. Reported as a counter in MB beside the time.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace benchmem {

// Starts a new high-water mark at what the process holds now.
inline void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// A line of /proc/self/status ("VmHWM:", "VmRSS:"), in MB (0 where the
// kernel does not tell).
inline double StatusMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// The high-water mark since the last reset, in MB.
inline double PeakMB() { return StatusMB("VmHWM:"); }

// What the process holds now, in MB.
inline double ResidentMB() { return StatusMB("VmRSS:"); }

// Sets the peak_MB counter of a benchmark from the mark since ResetPeak().
inline void ReportPeak(benchmark::State& state) { state.counters["peak_MB"] = PeakMB(); }

}  // namespace benchmem
