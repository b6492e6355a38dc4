#include "DbfTail.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "DbfBlocks.h"

namespace dbf {

bool SettleTail(int fd, qint64 size, Settling* out, QString* why) {
  *out = {};
  QString unused;
  QByteArray head(std::min(size, kMaxPlainHeader), '\0');
  const qint64 got = ReadAt(fd, 0, head.data(), head.size(), &unused);
  Header h;
  if (got < 0 || !ReadForEngine(head.constData(), got, size, &h, &unused)) return true;
  const qint64 rl = h.recordLength;
  const qint64 countedEnd = h.CountedEnd();
  // A file cut before its counted records end is refused by every reader
  // and left as it is; one byte after them is what a table holds.
  if (size - countedEnd <= 1) return true;
  QByteArray tail(size - countedEnd, '\0');
  if (ReadAt(fd, countedEnd, tail.data(), tail.size(), &unused) != tail.size()) return true;
  const Tail judged = JudgeTail(tail.constData(), tail.size(), rl);
  if (!judged.settle) return true;

  const qint64 count = qint64(h.count) + judged.counted;
  const qint64 end = countedEnd + judged.counted * rl;
  if (count > 0x7FFFFFFF) {
    *why = QStringLiteral("too many records");
    return false;
  }
  // What goes first: the bytes beyond the records kept, the end mark in
  // their place. Nothing read by the count changes.
  if (size != end + 1 || tail[end - countedEnd] != kEndMark) {
    if (::ftruncate(fd, end) != 0) {
      *why = QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    if (!WriteAt(fd, end, &kEndMark, 1, why)) return false;
  }
  if (judged.counted > 0) {
    char bytes[4];
    PutLE(bytes, quint32(count), 4);
    if (!WriteAt(fd, kCountAt, bytes, 4, why)) return false;
  }
  *out = {true, h.count, judged.counted, size - end};
  return true;
}

}  // namespace dbf
