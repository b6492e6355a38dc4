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
  if (damage == Damage::None) h.ender = static_cast<unsigned char>(p[at]);
  *out = std::move(h);
  return damage;
}

QString DamageText(Damage damage, const Header& parsed, qint64 n) {
  switch (damage) {
    case Damage::None:
      return QString();
    case Damage::Short:
      return QStringLiteral("file shorter than a table header");
    case Damage::NoTerminator:
      return QStringLiteral("field list without terminator");
    case Damage::CutOff:
      return QStringLiteral("truncated field descriptor");
    case Damage::TooManyFields:
      return parsed.terminator + 32 > n ? QStringLiteral("truncated field descriptor")
                                        : QStringLiteral("more than 255 fields");
  }
  return QString();
}

bool KnownType(char type) {
  // A lower-case letter is read as its capital, as the engine reads it.
  switch (type >= 'a' && type <= 'z' ? char(type - 'a' + 'A') : type) {
    case 'C':
    case 'N':
    case 'D':
    case 'L':
    case 'M':
    case 'F':
      return true;
    default:
      return false;
  }
}

QString Undescribed(const Header& h) {
  if (h.ender != 0x0D) return QStringLiteral("terminator is not 0x0D");
  for (qsizetype i = 0; i < h.fields.size(); ++i) {
    const Field& f = h.fields[i];
    for (char c : f.name) {
      if (c == '\0') break;
      if (static_cast<unsigned char>(c) < 32) return QStringLiteral("field %1 has a name with a byte below 32").arg(i + 1);
    }
    if (!KnownType(f.type)) {
      const auto t = static_cast<unsigned char>(f.type);
      const QString shown = t > 32 && t < 127 ? QString(QLatin1Char(f.type))
                                              : QStringLiteral("0x%1").arg(uint(t), 2, 16, QLatin1Char('0'));
      return QStringLiteral("field %1 has the unknown type %2").arg(i + 1).arg(shown);
    }
    if (f.length == 0) return QStringLiteral("field %1 has a length of 0").arg(i + 1);
  }
  if (h.recordLength != h.fieldBytes + 1) return QStringLiteral("record length does not match the fields");
  return QString();
}

bool ReadForEngine(const char* p, qint64 n, qint64 size, Header* out, QString* why) {
  Header h;
  if (const Damage damage = Parse(p, n, &h); damage != Damage::None) {
    *why = DamageText(damage, h, n);
    return false;
  }
  if (const QString wrong = Undescribed(h); !wrong.isEmpty()) {
    *why = wrong;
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

Tail JudgeTail(const char* p, qint64 n, qint64 recordLength) {
  Tail tail;
  if (recordLength < 1 || n < recordLength) return tail;
  const qint64 whole = n / recordLength;
  qint64 records = 0;
  while (records < whole && (p[records * recordLength] == ' ' || p[records * recordLength] == '*')) ++records;
  qint64 kept = records;
  const auto blank = [&](qint64 r) {
    const char* rec = p + r * recordLength;
    return rec[0] == ' ' && std::all_of(rec + 1, rec + recordLength, [](char c) { return c == ' '; });
  };
  while (kept > 0 && blank(kept - 1)) --kept;
  tail.settle = true;
  tail.counted = kept;
  return tail;
}

QString UncountedRecords(qint64 size, qint64 flagStart, qint64 recordLength, qint64 count, const QString& path) {
  const qint64 whole = size > flagStart ? (size - flagStart) / recordLength : 0;
  if (whole <= count) return QString();
  return QStringLiteral("%1 holds %2 whole records but its header counts %3; it is left as it is so that none is lost")
      .arg(path).arg(whole).arg(count);
}

}  // namespace dbf
