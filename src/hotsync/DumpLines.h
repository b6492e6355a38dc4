#pragma once
// The lines of a merge dump as they are read back: each up to its LF (left
// out), read a block at a time, the same lines QIODevice::readLine gives, in
// as little memory as the longest line needs. Each line is a view into the
// reader's buffer, valid until the next call, and bytekernels::kReadAhead
// bytes after its end may be read (the separator scan reads ahead).
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <algorithm>
#include <cstring>

#include "runtime/ByteKernels.h"

namespace AppendMerge {

class DumpLines {
 public:
  // block: the bytes read at a time.
  explicit DumpLines(QIODevice* in, qsizetype block = qsizetype(1) << 18)
      : in_(in), block_(std::max<qsizetype>(1, block)) {}

  // False at the end of the input, or when a read failed.
  bool Next(QByteArrayView* line) {
    using bytekernels::kReadAhead;
    for (;;) {
      const char* d = buffer_.constData();
      if (end_ > pos_)
        if (const void* lf = std::memchr(d + pos_, '\n', size_t(end_ - pos_))) {
          const qsizetype at = static_cast<const char*>(lf) - d;
          *line = QByteArrayView(d + pos_, at - pos_);
          pos_ = at + 1;
          return true;
        }
      if (eof_) {
        if (pos_ >= end_) return false;
        *line = QByteArrayView(d + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
      if (pos_ > 0) {
        std::memmove(buffer_.data(), d + pos_, size_t(end_ - pos_));
        end_ -= pos_;
        pos_ = 0;
      }
      if (buffer_.size() < end_ + block_ + kReadAhead)
        buffer_.resize(std::max(buffer_.size() * 2, end_ + block_ + kReadAhead));
      const qint64 got = in_->read(buffer_.data() + end_, buffer_.size() - kReadAhead - end_);
      if (got < 0) {
        failed_ = true;
        return false;
      }
      eof_ = got == 0;
      end_ += got;
      std::memset(buffer_.data() + end_, 0, size_t(kReadAhead));
    }
  }
  // Whether the input could not be read.
  bool Failed() const { return failed_; }

 private:
  QIODevice* in_;
  qsizetype block_;
  QByteArray buffer_;
  qsizetype pos_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
};

}  // namespace AppendMerge
