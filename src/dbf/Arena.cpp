#include "Arena.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

}  // namespace

Arena::Arena(size_t bytes, Pages pages) : size_(std::max<size_t>(bytes, 1)) {
  if (pages == Pages::AtOnce) {
    // Large pages where the system gives them: fewer faults to make the
    // pages, and a table read in an arbitrary order misses the address
    // cache far less. Made at once either way.
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    ::madvise(p, size_, MADV_HUGEPAGE);
    if (::madvise(p, size_, MADV_POPULATE_WRITE) != 0) {
      ::munmap(p, size_);
      p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
      if (p == MAP_FAILED) return;
    }
    mapped_ = p;
    mappedSize_ = size_;
    base_ = static_cast<char*>(p);
    return;
  }
  // Large pages need an aligned start: a large page more is asked for and
  // the start rounded up within it.
  const bool large = size_ >= kLargePage;
  mappedSize_ = large ? size_ + kLargePage : size_;
  void* p = ::mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  mapped_ = p;
  uintptr_t at = reinterpret_cast<uintptr_t>(p);
  if (large) {
    at = (at + kLargePage - 1) / kLargePage * kLargePage;
    ::madvise(reinterpret_cast<void*>(at), reinterpret_cast<uintptr_t>(p) + mappedSize_ - at, MADV_HUGEPAGE);
  }
  base_ = reinterpret_cast<char*>(at);
}

Arena::~Arena() {
  if (mapped_) ::munmap(mapped_, mappedSize_);
}
