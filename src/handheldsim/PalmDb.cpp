/*
 * Converts tables between the dbf file format and the handheld's database format. Both meet in
 * Table, which holds field definitions and fixed-width, blank-padded records. WritePdb stores each
 * value without its trailing blanks behind a length byte, and ReadPdb checks the layout and pads
 * the values back to full width. DatabaseFromDbf chains the steps and reads its own result back
 * before handing it out. Multi-byte numbers in a database are big-endian.
 */
#include "PalmDb.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/Ansi.h"
#include "runtime/ByteKernels.h"
#include "runtime/SafeRewrite.h"

namespace palmdb {

namespace {

constexpr int kHeaderSize = 78;
constexpr int kEntrySize = 8;
const QByteArray kMagic("KEMT");
constexpr int kFieldDefSize = 14;
// Palm databases count seconds from the start of 1904. Held in 32 unsigned bits, that reaches into
// 2040.
const QDateTime kPalmEpoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);

// Overwrites bytes that must already exist, for widths up to 4. The value 0x1234 in width 3 is
// written as 00 12 34.
void PutBE(QByteArray& b, int at, quint32 v, int width) {
  for (int i = 0; i < width; ++i) b[at + i] = char((v >> (8 * (width - 1 - i))) & 0xFF);
}
quint32 GetBE(const QByteArray& b, int at, int width) {
  quint32 v = 0;
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be extended with
  // one bits over the higher bytes.
  for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// The handheld takes the engine's types as the letters a table stores, in
// upper case only.
bool ValidFieldType(char t) { return t == 'C' || t == 'N' || t == 'D' || t == 'L' || t == 'F' || t == 'M'; }

}  // namespace

int Table::RecordLength() const {
  int n = 0;
  for (const auto& f : fields) n += f.length;
  return n;
}

int Table::FieldIndex(const QString& name) const {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Offsets start at 0, so a record consists of its field values alone, with nothing in front of
// them.
static int FieldOffset(const Table& t, int field) {
  int at = 0;
  for (int i = 0; i < field; ++i) at += t.fields[i].length;
  return at;
}

// Takes the field's full width, padding included. Neither index is checked, so the -1 of
// FieldIndex must be caught by the caller.
QString Table::Value(int r, int field) const {
  return ansi::Decode(records[r].mid(FieldOffset(*this, field), fields[field].length));
}

// Numbers are set right, other types left: in width 5, "42" becomes "   42" in an N field and "AB"
// becomes "AB   " in a C field. A longer value loses its end, so "123456" is stored as "12345".
// The record's length never changes, which keeps the offsets of the later fields valid.
void Table::SetValue(int r, int field, const QString& value) {
  const DbfFieldDef& f = fields[field];
  QByteArray v = ansi::Encode(value).left(f.length);
  const bool right = f.type == 'N' || f.type == 'F';
  const QByteArray pad(f.length - v.size(), ' ');
  v = right ? pad + v : v + pad;
  records[r].replace(FieldOffset(*this, field), f.length, v);
}

int Table::AppendBlank() {
  records.append(QByteArray(RecordLength(), ' '));
  return int(records.size()) - 1;
}

bool TableFromDbf(const QByteArray& dbf, Table* out, QString* error) {
  // The parameter dbf does not hide the namespace here: a name before :: is looked up among
  // namespaces and types only.
  dbf::Header h;
  QString why;
  if (!ReadDbfHeader(dbf, &h, &why)) return Fail(error, QStringLiteral("not a valid table file: ") + why);
  Table t;
  t.fields = FieldDefs(h);
  t.records = LiveRecords(dbf, h);
  *out = t;
  return true;
}

QByteArray DbfFromTable(const Table& table, const QDate& updated) { return BuildTable(table.fields, table.records, updated); }

bool WritePdb(const Table& table, const QString& dbName, const QByteArray& creator, const QDateTime& when,
              QByteArray* out, QString* error) {
  const qsizetype n = table.records.size();
  // The record count has only two bytes in the header.
  if (n > 65535) return Fail(error, QStringLiteral("%1 records do not fit into a handheld database").arg(n));
  // The handheld reads no database without fields.
  if (table.fields.isEmpty() || table.fields.size() > 255)
    return Fail(error, QStringLiteral("a table of %1 fields makes no handheld database").arg(table.fields.size()));
  QByteArray info;
  // The field list starts with 8 bytes: the mark, a two-byte layout version of 1 and a two-byte
  // field count. ReadPdb expects exactly this plus 14 bytes a field, so 3 fields make 50 bytes.
  info.append(kMagic);
  info.append(char(0)).append(char(1));
  info.append(char((table.fields.size() >> 8) & 0xFF)).append(char(table.fields.size() & 0xFF));
  for (const auto& f : table.fields) {
    QByteArray d(kFieldDefSize, '\0');
    // Ten characters at most, so that byte 10 stays zero and ends the name; type, length and
    // decimals follow in one byte each.
    const QByteArray nm = ansi::Encode(f.name.toUpper()).left(10);
    d.replace(0, nm.size(), nm);
    d[11] = f.type;
    d[12] = char(f.length);
    d[13] = char(f.decimals);
    info.append(d);
  }
  QList<QByteArray> recs;
  recs.reserve(n);
  for (const QByteArray& rec : table.records) {
    QByteArray r;
    int at = 0;
    for (const auto& f : table.fields) {
      const QByteArray field = rec.mid(at, f.length);
      at += f.length;
      // Only the blanks at the end go. "AB   " and "   42" become 02 "AB" and 05 "   42", 9 bytes
      // in all; a blank field is a single 00.
      const QByteArrayView v = bytekernels::TrimBlanksEnd(field);
      r.append(char(v.size()));
      r.append(v);
    }
    recs.append(r);
  }
  const int listEnd = kHeaderSize + kEntrySize * int(n);
  // Two zero bytes follow the record list, as is customary in Palm databases. With 2 records the
  // list ends at 78 + 16 = 94 and the field list starts at 96.
  const int infoAt = listEnd + 2;
  QByteArray b(infoAt, '\0');
  // The name has 32 bytes; stopping at 31 leaves its closing zero.
  const QByteArray nm = ansi::Encode(dbName).left(31);
  b.replace(0, nm.size(), nm);
  const quint32 secs = quint32(kPalmEpoch.secsTo(when.toUTC()));
  PutBE(b, 36, secs, 4);
  PutBE(b, 40, secs, 4);
  PutBE(b, 52, quint32(infoAt), 4);
  b.replace(60, 4, QByteArray("DATA"));
  // Padded or cut to exactly 4 bytes, since replacing 4 bytes with another number would shift the
  // rest of the header.
  b.replace(64, 4, (creator + QByteArray(4, ' ')).left(4));
  // The seed for the next record id, one above the ids 1 to n given below.
  PutBE(b, 68, quint32(n + 1), 4);
  PutBE(b, 76, quint32(n), 2);
  // Offsets count from the start of the file. With 2 records and 1 field the first is 96 + 22 =
  // 118; if that record takes 9 bytes, the second is at 127. The appends at the end must keep this
  // order.
  quint32 at = quint32(infoAt + info.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int e = kHeaderSize + kEntrySize * int(i);
    PutBE(b, e, at, 4);
    // Byte e + 4, the record's attributes, stays zero.
    PutBE(b, e + 5, quint32(i + 1), 3);
    at += quint32(recs[i].size());
  }
  b.append(info);
  for (const QByteArray& r : recs) b.append(r);
  *out = b;
  return true;
}

bool ReadPdb(const QByteArray& b, Table* out, QString* error, QString* dbName) {
  auto fail = [&](const QString& why) { return Fail(error, QStringLiteral("not a valid handheld database: ") + why); };
  if (b.size() < kHeaderSize) return fail(QStringLiteral("shorter than a database header"));
  if (GetBE(b, 72, 4) != 0) return fail(QStringLiteral("chained record lists are not supported"));
  const int n = int(GetBE(b, 76, 2));
  const qsizetype listEnd = kHeaderSize + qsizetype(kEntrySize) * n;
  if (listEnd > b.size()) return fail(QStringLiteral("record list runs past the end of the file"));
  const qsizetype infoAt = GetBE(b, 52, 4);
  if (infoAt < listEnd || infoAt >= b.size()) return fail(QStringLiteral("no field list"));
  QList<qsizetype> offsets;
  for (int i = 0; i < n; ++i) offsets.append(GetBE(b, kHeaderSize + kEntrySize * i, 4));
  // A database stores no record sizes: each record ends where the next begins. The file's size
  // closes the last one, and without records it also ends the field list.
  offsets.append(b.size());
  const qsizetype infoEnd = offsets.first();
  if (infoEnd < infoAt) return fail(QStringLiteral("records overlap the field list"));
  // Rising offsets from the field list up to the file's size keep every record inside the file;
  // the raw pointer reads below depend on it.
  for (int i = 0; i < n; ++i)
    if (offsets[i + 1] < offsets[i]) return fail(QStringLiteral("record %1 lies outside the file").arg(i + 1));
  const QByteArray info = b.mid(infoAt, infoEnd - infoAt);
  if (info.size() < 8 || info.left(4) != kMagic) return fail(QStringLiteral("unknown record layout"));
  if (GetBE(info, 4, 2) != 1) return fail(QStringLiteral("unknown record layout version %1").arg(GetBE(info, 4, 2)));
  const int nf = int(GetBE(info, 6, 2));
  if (nf < 1 || nf > 255) return fail(QStringLiteral("%1 fields").arg(nf));
  if (info.size() != 8 + qsizetype(kFieldDefSize) * nf) return fail(QStringLiteral("field list of the wrong size"));
  Table t;
  for (int i = 0; i < nf; ++i) {
    const int d = 8 + kFieldDefSize * i;
    QByteArray nm = info.mid(d, 11);
    const int z = int(nm.indexOf('\0'));
    if (z >= 0) nm.truncate(z);
    // Lengths go through unsigned char, or a width of 200 would come out negative where char is
    // signed.
    DbfFieldDef f{ansi::Decode(nm), info[d + 11], static_cast<unsigned char>(info[d + 12]),
                  static_cast<unsigned char>(info[d + 13])};
    // A control byte would end the field list of the table written from it.
    const bool control = std::any_of(nm.cbegin(), nm.cend(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (f.name.isEmpty() || control || !ValidFieldType(f.type) || f.length < 1)
      return fail(QStringLiteral("bad definition of field %1").arg(i + 1));
    t.fields.append(f);
  }
  // Each record is made in place from the file's bytes: one allocation a
  // record, the blanks after each value already there.
  const int recordLength = t.RecordLength();
  t.records.reserve(n);
  for (int i = 0; i < n; ++i) {
    const char* r = b.constData() + offsets[i];
    const qsizetype size = offsets[i + 1] - offsets[i];
    // Starts all blank, so copying a value to the start of its field restores the padding.
    // Alignment is not redone: a stored "42" in an N field of width 5 comes back as "42   ".
    QByteArray rec(recordLength, ' ');
    char* to = rec.data();
    qsizetype at = 0;
    for (const auto& f : std::as_const(t.fields)) {
      // Checked before the length byte is read; the next check then covers both the field's width
      // and the bytes left in the record.
      if (at >= size) return fail(QStringLiteral("record %1 is truncated").arg(i + 1));
      const int len = static_cast<unsigned char>(r[at++]);
      if (len > f.length || at + len > size)
        return fail(QStringLiteral("record %1: value of %2 does not fit").arg(i + 1).arg(f.name));
      std::memcpy(to, r + at, size_t(len));
      to += f.length;
      at += len;
    }
    // The values must use up the record exactly; leftover bytes mean that the field list does not
    // describe it.
    if (at != size) return fail(QStringLiteral("record %1 has bytes after its last field").arg(i + 1));
    t.records.append(std::move(rec));
  }
  if (dbName) {
    QByteArray nm = b.left(32);
    const int z = int(nm.indexOf('\0'));
    if (z >= 0) nm.truncate(z);
    *dbName = ansi::Decode(nm);
  }
  *out = t;
  return true;
}

bool DatabaseFromDbf(const QByteArray& dbf, const QString& dbName, const QByteArray& creator,
                     const QDateTime& when, QByteArray* out, Table* table, QString* error) {
  Table t;
  QByteArray pdb;
  if (!TableFromDbf(dbf, &t, error) || !WritePdb(t, dbName, creator, when, &pdb, error)) return false;
  Table back;
  // The read-back refuses what WritePdb does not check, such as a field type the handheld does not
  // know. out and table are set only after it succeeds.
  if (!ReadPdb(pdb, &back, error)) return false;
  *out = std::move(pdb);
  *table = std::move(t);
  return true;
}

bool ReadFile(const QString& path, QByteArray* out, QString* error) {
  QFile f(path);
  // Also turns away a folder, which exists but is no file.
  if (!QFileInfo(path).isFile()) return Fail(error, QStringLiteral("%1: no such file").arg(path));
  if (!f.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("%1: %2").arg(path, f.errorString()));
  *out = f.readAll();
  return true;
}

bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error) {
  QString why;
  if (!saferewrite::WriteWhole(path, bytes, &why)) return Fail(error, QStringLiteral("%1: %2").arg(path, why));
  return true;
}

}  // namespace palmdb
