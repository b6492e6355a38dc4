// Reads any bytes as an import's data file, one line at a time as the import
// does, and holds the reader to the whole-file reader: the same lines in the
// same encoding, each line's table bytes one for each unit of its text, and the
// count of non-empty lines the import's progress is measured against. When
// the first byte is 1 modulo 8, the bytes come after a long line that ends a
// few bytes short of the reader's block, so that their lines straddle its
// refill (an eighth of the inputs: such a file is slow to make and read).
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/Ansi.h"
#include "storage/TextFile.h"

namespace {

QByteArray DataFileOf(const uint8_t* data, size_t size) {
  const QByteArray given(reinterpret_cast<const char*>(data), qsizetype(size));
  if (size < 2 || data[0] % 8 != 1) return given;
  const qsizetype shortOfBlock = data[1] % 32 + 1;
  QByteArray bytes(textfile::LineReader::kBlock - shortOfBlock, 'x');
  bytes.back() = '\n';
  return bytes + given.mid(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/data.csv");
  {
    QFile f(path);
    const QByteArray bytes = DataFileOf(data, size);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
  }
  QStringList whole;
  if (!textfile::ReadDataLines(path, &whole)) std::abort();

  textfile::DataLineReader text(path);
  if (!text.Open()) std::abort();
  QStringList lines;
  QString line;
  while (text.Next(&line)) lines << line;
  if (text.Failed() || lines != whole) std::abort();

  textfile::DataLineReader stored(path);
  if (!stored.Open()) std::abort();
  QByteArrayView bytes;
  QString wide;
  bool decoded = false;
  qsizetype k = 0, nonEmpty = 0;
  for (; stored.NextAnsi(&bytes, &wide, &decoded); ++k) {
    if (k >= whole.size()) std::abort();
    // Only a line with a byte above 127 of a UTF-8 file is decoded.
    if (decoded && !stored.Utf8()) std::abort();
    if (decoded && (wide != whole[k] || bytes != ansi::Encode(wide))) std::abort();
    if (!decoded && ansi::Decode(bytes.data(), int(bytes.size())) != whole[k]) std::abort();
    if (!bytes.isEmpty()) ++nonEmpty;
  }
  if (stored.Failed() || k != whole.size()) std::abort();

  qint32 counted = -1;
  if (!textfile::CountDataLines(path, &counted) || counted != nonEmpty) std::abort();
  return 0;
}
