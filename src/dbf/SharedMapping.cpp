#include "SharedMapping.h"

#include "ReadMapping.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace dbf {

namespace {

// The jump buffer saves no signal mask (no system call per copy); the
// handler runs with SIGBUS unblocked.
thread_local sigjmp_buf* volatile tMapGuard = nullptr;
struct sigaction gPreviousBus {};
long gPage = 4096;

// The read-only mappings the handler knows. A slot's length is set before
// its start and its start cleared before it is unmapped, so that the
// handler never sees a start without its length.
struct Slot {
  std::atomic<char*> start{nullptr};
  std::atomic<qint64> length{0};
  std::atomic<bool> cut{false};
  std::atomic<bool> taken{false};
};
constexpr int kSlots = 16;
Slot gSlots[kSlots];

// One handler for both kinds of mapping: a fault inside a read-only
// mapping gets zero pages over the rest of it, one inside a guarded copy
// jumps out of the copy.
void OnBusError(int sig, siginfo_t* info, void* context) {
  char* at = static_cast<char*>(info->si_addr);
  for (Slot& s : gSlots) {
    char* start = s.start.load();
    if (!start || at < start || at >= start + s.length.load()) continue;
    // Zero pages from the faulting page to the end of the mapping: the
    // read that faulted and every later one go on.
    char* from = start + (at - start) / gPage * gPage;
    const size_t rest = size_t(start + s.length.load() - from);
    if (::mmap(from, rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      s.cut.store(true);
      return;
    }
    break;
  }
  if (tMapGuard) siglongjmp(*tMapGuard, 1);
  // Not ours: whoever handled it before, or the default action.
  if (gPreviousBus.sa_flags & SA_SIGINFO) {
    if (gPreviousBus.sa_sigaction) return gPreviousBus.sa_sigaction(sig, info, context);
  } else if (gPreviousBus.sa_handler != SIG_DFL && gPreviousBus.sa_handler != SIG_IGN) {
    return gPreviousBus.sa_handler(sig);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallGuard() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    gPage = ::sysconf(_SC_PAGESIZE);
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gPreviousBus);
  });
}

// False when a piece could not be read from the mapping.
bool GuardedGather(char* dst, const char* src, size_t stride, size_t width, size_t count) {
  InstallGuard();
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) {
    tMapGuard = nullptr;
    return false;
  }
  tMapGuard = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // Pieces that touch (whole records) are one run.
  if (stride == width)
    std::memcpy(dst, src, count * width);
  else
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * width, src + i * stride, width);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tMapGuard = nullptr;
  return true;
}

// False when the bytes could not be put into the mapping.
bool GuardedCopy(char* dst, const char* src, size_t n) { return GuardedGather(dst, src, n, n, 1); }

}  // namespace

bool GatherMapped(int fd, qint64 off, qint64 stride, qint64 width, qint64 count, char* dst) {
  if (count <= 0 || width <= 0) return true;
  static const qint64 page = ::sysconf(_SC_PAGESIZE);
  const qint64 from = off / page * page, length = off - from + (count - 1) * stride + width;
  // The pages are mapped at once: a read of each would fault it in alone.
  void* m = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, off_t(from));
  if (m == MAP_FAILED) return false;
  const bool ok = GuardedGather(dst, static_cast<const char*>(m) + (off - from), size_t(stride), size_t(width),
                                size_t(count));
  ::munmap(m, size_t(length));
  return ok;
}

bool SharedMapping::Cover(int fd, qint64 end, qint64 disk) {
  if (map_ && end <= length_) return true;
  if (!usable_ || end > disk) return false;
  Unmap();
  void* m = ::mmap(nullptr, size_t(disk), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (m == MAP_FAILED) {
    usable_ = false;
    return false;
  }
  map_ = static_cast<char*>(m);
  length_ = disk;
  return true;
}

bool SharedMapping::Copy(qint64 off, const char* src, qint64 n) {
  if (map_ && off + n <= length_ && GuardedCopy(map_ + off, src, size_t(n))) return true;
  // The file is shorter than mapped: written from now on.
  if (map_) {
    Unmap();
    usable_ = false;
  }
  return false;
}

void SharedMapping::Unmap() {
  if (map_) ::munmap(map_, size_t(length_));
  map_ = nullptr;
  length_ = 0;
}

bool ReadMapping::Map(int fd, qint64 size, bool populate) {
  Unmap();
  if (size <= 0) return false;
  InstallGuard();
  int slot = 0;
  bool expected = false;
  while (slot < kSlots && !gSlots[slot].taken.compare_exchange_strong(expected, true)) expected = false, ++slot;
  if (slot == kSlots) return false;
  void* m = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED | (populate ? MAP_POPULATE : 0), fd, 0);
  if (m == MAP_FAILED) {
    gSlots[slot].taken.store(false);
    return false;
  }
  map_ = static_cast<char*>(m);
  length_ = size;
  slot_ = slot;
  gSlots[slot].cut.store(false);
  gSlots[slot].length.store(size);
  gSlots[slot].start.store(map_);
  return true;
}

bool ReadMapping::Cut() const { return slot_ >= 0 && gSlots[slot_].cut.load(std::memory_order_relaxed); }

void ReadMapping::Unmap() {
  if (!map_) return;
  gSlots[slot_].start.store(nullptr);
  ::munmap(map_, size_t(length_));
  gSlots[slot_].taken.store(false);
  map_ = nullptr;
  length_ = 0;
  slot_ = -1;
}

}  // namespace dbf
