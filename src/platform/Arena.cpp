/*
 * Maps the arena in one piece, at least one byte because mmap refuses a length of zero.
 */
#include "Arena.h"

#include <algorithm>
#include <sys/mman.h>

Arena::Arena(size_t bytes) : size_(std::max<size_t>(bytes, 1)) {
  void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

Arena::~Arena() {
  if (base_) ::munmap(base_, size_);
}
