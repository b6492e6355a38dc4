/*
 * Searches a file's raw bytes for the version key and copies out the thirteen words behind it,
 * without parsing the executable's own structure. The file is mapped where possible and read into
 * memory otherwise.
 */
#include "FileVersion.h"

#include <QFile>
#include <QtEndian>

#include "Files.h"

namespace fileversion {

namespace {
constexpr quint32 kSignature = 0xFEEF04BD;
}

bool ReadFixedInfo(const QString& path, FixedInfo* out) {
  QFile f(files::Find(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 size = f.size();
  if (size <= 0) return false;
  uchar* data = f.map(0, size);
  QByteArray copy;
  if (!data) {
    copy = f.readAll();
    data = reinterpret_cast<uchar*>(copy.data());
  }
  const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
  static const QByteArray key = [] {
    QByteArray k;
    for (char c : QByteArrayLiteral("VS_VERSION_INFO")) {
      k += c;
      k += '\0';
    }
    return k;
  }();
  qsizetype at = 0;
  while ((at = all.indexOf(key, at)) >= 0) {
    // The value follows the key's terminating zero, aligned to 32 bits
    // from the start of the block (6 bytes before the key).
    qsizetype v = at + key.size() + 2;
    // The key takes 30 bytes, so v starts at block + 38 and moves to block + 40.
    const qsizetype block = at - 6;
    while ((v - block) % 4 != 0) ++v;
    // The key text can also occur elsewhere, so a hit counts only if all 52 bytes fit and the
    // signature matches; otherwise the search goes on.
    if (block >= 0 && v + qsizetype(sizeof(quint32)) * 13 <= size &&
        qFromLittleEndian<quint32>(data + v) == kSignature) {
      for (int i = 0; i < 13; ++i) (*out)[i] = qFromLittleEndian<quint32>(data + v + 4 * i);
      return true;
    }
    at += key.size();
  }
  return false;
}

}  // namespace fileversion
