/*
 * Decides from two process-wide atomics whether a write or reservation is to fail as on a full
 * disk. A set errno comes first; failing that, the bytes are taken off the free allowance, which a
 * negative value switches off.
 */
#include "DiskRefusal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace diskrefusal {

namespace {
std::atomic<int> gRefusal{0};
std::atomic<qint64> gFree{-1};  // -1: no limit

// n bytes from the free ones: ENOSPC (and none taken) when fewer are left.
int Take(qint64 n) {
  if (n <= 0) return 0;
  qint64 free = gFree.load(std::memory_order_relaxed);
  // A failed exchange reloads free, so both tests run again on the fresh value.
  do {
    if (free < 0) return 0;
    if (n > free) return ENOSPC;
  } while (!gFree.compare_exchange_weak(free, free - n, std::memory_order_relaxed));
  return 0;
}
}  // namespace

void Set(int error) { gRefusal.store(error, std::memory_order_relaxed); }

int Get() { return gRefusal.load(std::memory_order_relaxed); }

int Refuses(int fd, qint64 end) {
  const int refusal = Get();
  const bool limited = gFree.load(std::memory_order_relaxed) >= 0;
  if (refusal == 0 && !limited) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refusal;
  if (end <= qint64(st.st_size)) return 0;
  if (refusal != 0) return refusal;
  // Blocks reserved earlier cost nothing: size 1000, 4096 allocated and end 5000 take 904.
  return Take(end - std::max(qint64(st.st_size), qint64(st.st_blocks) * 512));
}

int RefusesRoom(qint64 n) {
  if (const int refusal = Get()) return refusal;
  return Take(n);
}

LeftFree::LeftFree(qint64 bytes) { gFree.store(std::max<qint64>(0, bytes), std::memory_order_relaxed); }

LeftFree::~LeftFree() { gFree.store(-1, std::memory_order_relaxed); }

}  // namespace diskrefusal
