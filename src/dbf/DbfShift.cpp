#include "DbfShift.h"

#include <algorithm>

#include "DbfBlocks.h"

namespace dbf {

bool RecordShift::Take(int fd, qint64 size) {
  QString why;
  QByteArray head(kMaxPlainHeader, '\0');
  const qint64 got = ReadAt(fd, 0, head.data(), head.size(), &why);
  if (got < 0) return false;
  Header h;
  // A header the engine refuses is left to the engine's refusal.
  if (!ReadForEngine(head.constData(), got, size, &h, &why)) return false;
  const qint64 flagStart = h.FlagStart();
  const qint64 rl = h.recordLength;
  const qint64 n = quint32(h.count);
  // Only a table that holds exactly its counted records and at most an end
  // mark after them.
  if (n < 1 || n >= 0x7FFFFFFF || rl < h.fieldBytes + 1 || h.headerLength > size ||
      (size != flagStart + n * rl && size != flagStart + n * rl + 1))
    return false;
  head.resize(flagStart);
  if (ReadAt(fd, 0, head.data(), flagStart, &why) != flagStart) return false;
  fd_ = fd;
  h_ = h;
  head_ = head;
  return true;
}

RecordShift::Outcome RecordShift::WriteTo(int outFd, const RecordMove& move) {
  const qint64 flagStart = h_.FlagStart();
  const qint64 rl = h_.recordLength;
  const qint64 n = quint32(h_.count);
  QByteArray header = head_;
  PutCount(header.data(), quint32(n + 1));

  QString why;
  BlockWriter writer(outFd);
  writer.Add(header.constData(), header.size());
  const qint64 perRun = std::max<qint64>(1, kBlock / rl);
  QByteArray prev;  // the record before the run, as read
  QByteArray in(perRun * rl, '\0'), out;
  out.reserve(perRun * rl + rl);
  for (qint64 r0 = 0; r0 < n && writer.ok(); r0 += perRun) {
    const qint64 m = std::min(perRun, n - r0);
    if (ReadAt(fd_, flagStart + r0 * rl, in.data(), m * rl, &why) != m * rl) return Outcome::ReadFailed;
    out.resize(0);
    for (qint64 i = 0; i < m; ++i) {
      const char* rec = in.constData() + i * rl;
      out.append(rec, rl);  // its flag and what follows its fields stay
      if (r0 + i > 0) move(i > 0 ? rec - rl : prev.constData(), out.data() + out.size() - rl);
    }
    prev = QByteArray(in.constData() + (m - 1) * rl, rl);
    if (r0 + m == n) {
      out.append(QByteArray(rl, ' '));
      move(prev.constData(), out.data() + out.size() - rl);
    }
    writer.Add(out.constData(), out.size());
  }
  writer.EndMark();
  if (!writer.Finish(false)) return Outcome::WriteFailed;
  return Outcome::Written;
}

}  // namespace dbf
