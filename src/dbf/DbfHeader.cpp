/*
 * Decodes a dBase III header and decides whether the table behind it may be used. The checks build
 * on each other: Parse walks the field list, Undescribed tests that it fits the record length,
 * ReadForEngine adds the count and the stated header length, and RecordsFault then compares the
 * file's size with the counted records. The order matters, as RecordsFault divides by a record
 * length that Undescribed has shown to be at least 1. RecordsFault and JudgeTail share TailWalk,
 * so refusing and settling a tail follow one rule.
 */
#include "DbfHeader.h"

#include <algorithm>
#include <cstring>

namespace dbf {

// Starts at the highest byte and shifts: 0x10 0x27 gives 0x27, then 0x2710, which is 10000. The
// unsigned cast keeps a byte above 127 from spreading its sign bit over v.
quint32 GetLE(const char* p, int width) {
  quint32 v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void PutLE(char* p, quint32 v, int width) {
  for (int i = 0; i < width; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

Damage Parse(const char* p, qint64 n, Header* out) {
  Header h;
  // The 32 fixed bytes and at least a terminator are needed; a shorter start leaves *out
  // untouched.
  if (n < 33) return Damage::Short;
  h.version = static_cast<unsigned char>(p[0]);
  h.count = qint32(GetLE(p + 4, 4));
  h.headerLength = qint32(GetLE(p + 8, 2));
  // Two bytes taken as signed: a stated 40000 becomes -25536, which Undescribed then refuses, as
  // the fields' sum is never negative.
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
    // Asked before the cut-off test, so a 256th descriptor that is also cut short comes out as
    // TooManyFields; DamageText tells the two apart.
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
    // Fields of 10 and 5 bytes lie at 1 and 11 and add up to 15, for a record length of 16.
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
      // With 255 fields the list stops at 32 + 255 * 32 = 8192, so a start of fewer than 8224
      // bytes has a cut 256th descriptor.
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
  *out = std::move(h);
  return true;
}

namespace {

// JudgeTail's walk over the whole records after the count, a piece at a
// time: the run of records whose flag is ' ' or '*', and of it the records
// up to the last one that is not blank and live.
struct TailWalk {
  explicit TailWalk(qint64 recordLength) : rl(recordLength) {}
  void Take(const char* p, qint64 records) {
    for (qint64 r = 0; r < records && !ended; ++r) {
      const char* rec = p + r * rl;
      if (rec[0] != ' ' && rec[0] != '*') {
        ended = true;
        break;
      }
      ++seen;
      // A deleted record is kept even when its data is blank; a blank live one counts only once a
      // later record is kept. Filled, blank, deleted, blank gives seen 4 and kept 3.
      if (rec[0] != ' ' || !std::all_of(rec + 1, rec + rl, [](char c) { return c == ' '; })) kept = seen;
    }
  }
  qint64 rl;
  qint64 seen = 0;
  qint64 kept = 0;
  bool ended = false;
};

}  // namespace

QString RecordsFault(qint64 flagStart, qint64 rl, qint64 count, qint64 size, const ReadBytes& read) {
  const qint64 end = flagStart + count * rl;
  if (size < end) {
    // ReadForEngine has made sure that size reaches flagStart, so held is not negative. With
    // records of 16 bytes from 97, 10 counted and 200 bytes in the file, held is 103: 6 whole
    // records and 7 bytes of record 7.
    const qint64 held = size - flagStart;
    const qint64 whole = held / rl;
    qint64 part = held % rl;
    // An end mark after the last whole record is no piece of the next.
    char last = 0;
    if (part == 1 && read(size - 1, &last, 1) == 1 && last == kEndMark) part = 0;
    if (part > 0)
      return QStringLiteral("the table is cut: its header counts %1 records, and the file ends after %2 of the %3 bytes "
                            "of record %4")
          .arg(count)
          .arg(part)
          .arg(rl)
          .arg(whole + 1);
    return QStringLiteral("the table is cut: its header counts %1 records, and the file ends before record %2")
        .arg(count)
        .arg(whole + 1);
  }
  // Less than a record beyond the count holds no record the start counts.
  const qint64 whole = (size - end) / rl;
  if (whole == 0) return QString();
  TailWalk walk(rl);
  // Records of 16 bytes are taken 65536 at a time; the walk keeps its state between pieces, so a
  // run may span them.
  const qint64 per = std::max<qint64>(1, kBlock / rl);
  QByteArray block(std::min(per, whole) * rl, Qt::Uninitialized);
  for (qint64 r = 0; r < whole && !walk.ended; r += per) {
    const qint64 m = std::min(per, whole - r);
    if (read(end + r * rl, block.data(), m * rl) != m * rl)
      return QStringLiteral("the bytes after its %1 counted records cannot be read").arg(count);
    walk.Take(block.constData(), m);
  }
  if (walk.kept == 0) return QString();
  return QStringLiteral("its file holds %1 records beyond the %2 its header counts; it is left as it is so that none "
                        "is lost")
      .arg(walk.kept)
      .arg(count);
}

bool ReadTable(const char* p, qint64 n, qint64 size, const ReadBytes& read, Header* out, QString* why) {
  Header h;
  if (!ReadForEngine(p, n, size, &h, why)) return false;
  if (QString fault = RecordsFault(h.FlagStart(), h.recordLength, h.count, size, read); !fault.isEmpty()) {
    *why = std::move(fault);
    return false;
  }
  *out = std::move(h);
  return true;
}

bool ReadTable(const QByteArray& file, Header* out, QString* why) {
  const auto read = [&file](qint64 at, char* to, qint64 n) {
    // An offset past the end makes the difference negative, and the clamp turns it into 0 bytes
    // read.
    const qint64 m = std::clamp<qint64>(file.size() - at, 0, n);
    if (m > 0) std::memcpy(to, file.constData() + at, size_t(m));
    return m;
  };
  return ReadTable(file.constData(), file.size(), file.size(), read, out, why);
}

QString UnusableText(const QString& path, const QString& why) {
  return QStringLiteral("%1 is not a usable table: %2").arg(path, why);
}

Tail JudgeTail(const char* p, qint64 n, qint64 recordLength) {
  Tail tail;
  // One byte or none after the counted records is left alone; with more, settle is set even when
  // no record is counted, so that the remnant can be dropped.
  if (recordLength < 1 || n <= 1) return tail;
  TailWalk walk(recordLength);
  walk.Take(p, n / recordLength);
  tail.settle = true;
  tail.counted = walk.kept;
  return tail;
}

}  // namespace dbf
