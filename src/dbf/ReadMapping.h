#pragma once
// A read-only shared mapping of an open file, for a job that reads a
// table's records in any order straight from the page cache instead of
// copying the whole table into memory of its own first.
//
// Invariant: a read through the mapping never ends the program. Another
// program may shorten the file while it is mapped, and a read past the
// file's new end raises SIGBUS. The process-wide SIGBUS handler that also
// guards SharedMapping's copies (SharedMapping.cpp, where this class is
// made: one handler for both, passing on any other SIGBUS to the handler
// before it or the default action) then puts zero
// pages over the rest of the mapping, so that the read goes on and finds
// zero bytes, and Cut() turns true. A job checks Cut() after its reads and
// before it trusts, writes or hands out anything made from them.
#include <QtGlobal>

namespace dbf {

class ReadMapping {
 public:
  ReadMapping() = default;
  ~ReadMapping() { Unmap(); }
  ReadMapping(const ReadMapping&) = delete;
  ReadMapping& operator=(const ReadMapping&) = delete;

  // Maps the first size bytes of fd (size > 0), their pages mapped at once
  // (populate) or as they are first read. False when it cannot; the caller
  // then reads the file instead.
  bool Map(int fd, qint64 size, bool populate = true);
  qint64 size() const { return length_; }
  const char* data() const { return map_; }
  // Whether the file was found shorter than mapped since Map.
  bool Cut() const;
  void Unmap();

 private:
  char* map_ = nullptr;
  qint64 length_ = 0;
  int slot_ = -1;
};

}  // namespace dbf
