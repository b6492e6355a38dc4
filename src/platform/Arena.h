#pragma once
// One piece of memory for a whole-table job, its pages made at once: on
// some machines touching fresh memory page by page costs more than reading
// the table. Handed out in pieces, freed together.
#include <cstddef>

class Arena {
 public:
  explicit Arena(size_t bytes);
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
};
