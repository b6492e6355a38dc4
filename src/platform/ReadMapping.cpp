#include "ReadMapping.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace dbf {

namespace {

// The mappings the handler knows. A slot's length is set before its start
// and its start cleared before it is unmapped, so that the handler never
// sees a start without its length.
struct Slot {
  std::atomic<char*> start{nullptr};
  std::atomic<qint64> length{0};
  std::atomic<bool> cut{false};
  std::atomic<bool> taken{false};
};
constexpr int kSlots = 16;
Slot gSlots[kSlots];
struct sigaction gPreviousBus {};
long gPage = 4096;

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
  // Not ours: whoever handled it before, or the default action.
  if (gPreviousBus.sa_flags & SA_SIGINFO) {
    if (gPreviousBus.sa_sigaction) return gPreviousBus.sa_sigaction(sig, info, context);
  } else if (gPreviousBus.sa_handler != SIG_DFL && gPreviousBus.sa_handler != SIG_IGN) {
    return gPreviousBus.sa_handler(sig);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

bool ReadMapping::Map(int fd, qint64 size) {
  Unmap();
  if (size <= 0) return false;
  static std::once_flag installed;
  std::call_once(installed, [] {
    gPage = ::sysconf(_SC_PAGESIZE);
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gPreviousBus);
  });
  int slot = 0;
  bool expected = false;
  while (slot < kSlots && !gSlots[slot].taken.compare_exchange_strong(expected, true)) expected = false, ++slot;
  if (slot == kSlots) return false;
  void* m = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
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
