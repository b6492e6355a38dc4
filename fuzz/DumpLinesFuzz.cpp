// Reads any bytes as a merge dump, a few bytes a block at a time, as the
// merge does: its lines, the places of their separators and their values
// trimmed and looked up in a date memo. The readers read ahead of a line on
// purpose; the sanitizers see every read past what the buffer holds. Each
// line must be what a split at LF gives, and the scan must agree with a
// byte loop.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hotsync/DumpLines.h"
#include "runtime/ByteKernels.h"

namespace {

constexpr char kSep = char(0xA5);

void CheckScan(QByteArrayView line, int max, bytekernels::ShortTextMemo* memo) {
  std::vector<qsizetype> seps(size_t(max) + 16);
  const bytekernels::LineScan scan = bytekernels::ScanSeparated(line.data(), line.size(), kSep, seps.data(), max);
  int found = 0;
  bool printable = true, edges = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (line[i] == kSep) {
      if (found < max && seps[size_t(found++)] != i) std::abort();
      edges |= i > 0 && line[i - 1] == ' ';
    } else {
      printable &= c >= 0x20 && c <= 0x7E;
      edges |= c == ' ' && (i == 0 || line[i - 1] == kSep);
    }
  }
  if (scan.found != found || scan.printable != printable || scan.edges != edges) std::abort();
  // Each value trimmed, and the short ones through the memo, which reads
  // eight bytes wherever its value starts.
  qsizetype at = 0;
  for (int k = 0; k <= found; ++k) {
    qsizetype from = at, to = k < found ? seps[size_t(k)] : line.size();
    at = to + 1;
    bytekernels::TrimBlanks(line.data(), &from, &to);
    if (from > to || (to > from && (line[from] == ' ' || line[to - 1] == ' '))) std::abort();
    if (to - from <= 8 && !memo->Find(line.data() + from, to - from)) memo->Keep(line.data() + from, to - from, "20261216");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const qsizetype block = 1 + data[0] % 64;
  const int max = data[1] % 48;
  QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
  QBuffer in(&bytes);
  if (!in.open(QIODevice::ReadOnly)) std::abort();
  AppendMerge::DumpLines lines(&in, block);
  bytekernels::ShortTextMemo memo(3);
  qsizetype at = 0;
  for (QByteArrayView line; lines.Next(&line);) {
    const qsizetype lf = bytes.indexOf('\n', at);
    const qsizetype end = lf < 0 ? bytes.size() : lf;
    if (at >= bytes.size() || line != QByteArrayView(bytes).sliced(at, end - at)) std::abort();
    at = end + 1;
    CheckScan(line, max, &memo);
  }
  if (lines.Failed() || at < bytes.size()) std::abort();
  return 0;
}
