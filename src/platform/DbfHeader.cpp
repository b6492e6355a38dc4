#include "DbfHeader.h"

#include <algorithm>

namespace dbf {

quint32 GetLE(const char* p, int width) {
  quint32 v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void PutLE(char* p, quint32 v, int width) {
  for (int i = 0; i < width; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

qint64 Header::Held(qint64 size) const {
  const qint64 past = size - FlagStart() - 1;  // bytes after record 1's flag
  return past > 0 && recordLength > 0 ? (past + recordLength - 1) / recordLength : 0;
}

qint64 Header::Whole(qint64 size) const {
  const qint64 start = FlagStart();
  return size > start && recordLength > 0 ? (size - start) / recordLength : 0;
}

Damage Parse(const char* p, qint64 n, Header* out) {
  Header h;
  if (n < 33) return Damage::Short;
  h.version = static_cast<unsigned char>(p[0]);
  h.count = qint32(GetLE(p + 4, 4));
  h.headerLength = qint32(GetLE(p + 8, 2));
  h.recordLength = qint16(GetLE(p + 10, 2));
  qint64 at = 32;
  int at1 = 1;
  Damage damage = Damage::None;
  while (true) {
    if (at >= n) {
      damage = Damage::NoTerminator;
      break;
    }
    if (static_cast<unsigned char>(p[at]) < 32) break;
    if (h.fields.size() == kMaxFields) {
      damage = Damage::TooManyFields;
      break;
    }
    if (at + 32 > n) {
      damage = Damage::CutOff;
      break;
    }
    const char* d = p + at;
    Field f;
    f.name = QByteArray(d, 11);
    f.type = d[11];
    f.length = static_cast<unsigned char>(d[16]);
    f.decimals = static_cast<unsigned char>(d[17]);
    f.at = at1;
    at1 += f.length;
    h.fieldBytes += f.length;
    h.fields.append(f);
    at += 32;
  }
  h.terminator = at;
  *out = std::move(h);
  return damage;
}

bool ReadForEngine(const char* p, qint64 n, qint64 size, Header* out, QString* why) {
  Header h;
  switch (Parse(p, n, &h)) {
    case Damage::None:
      break;
    case Damage::Short:
      *why = QStringLiteral("the file is shorter than a table header");
      return false;
    case Damage::NoTerminator:
      *why = QStringLiteral("the field list has no terminator");
      return false;
    case Damage::TooManyFields:
      *why = QStringLiteral("more than 255 fields");
      return false;
    case Damage::CutOff:
      *why = QStringLiteral("a field descriptor is cut off");
      return false;
  }
  if (h.recordLength <= 0) {
    *why = QStringLiteral("the record length is %1").arg(h.recordLength);
    return false;
  }
  if (h.recordLength < h.fieldBytes + 1) {
    *why = QStringLiteral("the record length %1 is smaller than its fields (%2)").arg(h.recordLength).arg(h.fieldBytes + 1);
    return false;
  }
  if (h.count < 0) {
    *why = QStringLiteral("the record count is negative");
    return false;
  }
  // A stated header past the end would hide every record the file holds.
  if (h.headerLength > size) {
    *why = QStringLiteral("the header length %1 is beyond the end of the file (%2 bytes)").arg(h.headerLength).arg(size);
    return false;
  }
  // A count a little ahead of the records is what a crash between the header
  // and the block of records it counts can leave: the records held are read.
  // A count further out is no such thing, and a pack would make the loss
  // final: the table is damaged and is left as it is.
  const qint64 held = h.Held(size);
  const qint64 slack = std::max<qint64>(1, kBlock / h.recordLength);
  if (h.count > held + slack) {
    *why = QStringLiteral("its header counts %1 records but the file holds only %2; the table is damaged "
                          "and is left as it is")
               .arg(h.count)
               .arg(held);
    return false;
  }
  *out = std::move(h);
  return true;
}

QString UncountedRecords(qint64 size, qint64 flagStart, qint64 recordLength, qint64 count, const QString& path) {
  const qint64 whole = size > flagStart ? (size - flagStart) / recordLength : 0;
  if (whole <= count) return QString();
  return QStringLiteral("%1 holds %2 whole records but its header counts %3; it is left as it is so that none is lost")
      .arg(path).arg(whole).arg(count);
}

}  // namespace dbf
