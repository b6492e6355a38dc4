#pragma once
// A writable shared mapping of an open file, through which changes to bytes
// the file already holds reach the page cache every reader of the file
// reads, without a system call per change.
//
// Invariant: a copy into the mapping never ends the program. Another
// program may shorten the file while it is mapped, and a store past the
// file's new end raises SIGBUS. Every copy into the mapping goes through
// Copy, which guards it with a process-wide SIGBUS handler (installed on
// the first copy, passing on any SIGBUS that is not a guarded copy's to
// the handler before it or the default action): such a copy returns false,
// the mapping is dropped and the caller writes the bytes with a plain write.
// Nothing else may write through data().
#include <QtGlobal>

namespace dbf {

// count pieces of width bytes of fd, the first at off and each next stride
// further, copied one after another into dst through a read-only mapping of
// the bytes that hold them (no copy of the bytes between), under the same
// guard as Copy. False when they cannot be mapped or the file was found
// shorter than its pieces; dst is then partly written.
bool GatherMapped(int fd, qint64 off, qint64 stride, qint64 width, qint64 count, char* dst);

class SharedMapping {
 public:
  SharedMapping() = default;
  ~SharedMapping() { Unmap(); }
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  // Whether the mapping of fd covers the bytes up to end, mapping the
  // file's first disk bytes again when it does not. False when it cannot
  // (end beyond disk, or the file cannot be mapped: then never again).
  bool Cover(int fd, qint64 end, qint64 disk);
  // n bytes from src at off of the mapping; false when the file was found
  // shorter than mapped, and the mapping is then given up for good.
  bool Copy(qint64 off, const char* src, qint64 n);
  void Unmap();
  bool mapped() const { return map_ != nullptr; }

 private:
  char* map_ = nullptr;  // the file's first length_ bytes, shared and writable
  qint64 length_ = 0;
  bool usable_ = true;
};

}  // namespace dbf
