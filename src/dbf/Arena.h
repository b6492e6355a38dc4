#pragma once
// One piece of memory for a whole-table job. By default its pages are made
// at once: on some machines touching fresh memory page by page costs more
// than reading the table. A job that fills all of its memory in one pass
// (a read of the table, the keys it ranks) asks for Pages::AsFilled: the
// pass makes the pages as it fills them, in large pages where the system
// has them, so that no page is made before it is needed and records far
// apart are reached without a page-table walk each.
// Handed out in pieces, freed together. Its memory reads as zero until
// written (the sorter leaves its keys' padding unwritten on that).
#include <cstddef>

class Arena {
 public:
  enum class Pages { AtOnce, AsFilled };
  explicit Arena(size_t bytes, Pages pages = Pages::AtOnce);
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  // count elements of T, or nullptr when the piece is used up (or the
  // memory could not be had).
  template <class T>
  T* Take(size_t count) {
    const size_t at = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    if (!base_ || at + count * sizeof(T) > size_) return nullptr;
    used_ = at + count * sizeof(T);
    return reinterpret_cast<T*>(base_ + at);
  }

 private:
  size_t size_;
  size_t used_ = 0;
  char* base_ = nullptr;
  void* mapped_ = nullptr;
  size_t mappedSize_ = 0;
};
