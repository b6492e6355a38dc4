/*
 * Holds one error number for the whole process, 0 for none, and returns it for offsets past a
 * file's present end.
 */
#include "DiskRefusal.h"

#include <atomic>
#include <sys/stat.h>

namespace diskrefusal {

namespace {
std::atomic<int> gRefusal{0};
}  // namespace

void Set(int error) { gRefusal.store(error, std::memory_order_relaxed); }

int Get() { return gRefusal.load(std::memory_order_relaxed); }

int Refuses(int fd, qint64 end) {
  const int refusal = Get();
  if (refusal == 0) return 0;
  struct stat st {};
  // When fstat fails the size is unknown and the refusal stands.
  if (::fstat(fd, &st) == 0 && end <= qint64(st.st_size)) return 0;
  return refusal;
}

}  // namespace diskrefusal
