/*
 * Turns text definitions into the bytes of dBase III tables, and takes definitions and records
 * back out of such bytes. The full-table builder starts from the empty table's header, then puts
 * in the date and count and appends the records. On the reading side the header must be read
 * successfully first, since the record functions compute their offsets from it as it stands.
 * Everything works on byte arrays in memory, and the functions share no state.
 */
#include "DbfStructure.h"

#include <QStringList>

#include "runtime/Ansi.h"
#include "DbfHeader.h"
#include "DbfRecordView.h"

bool ParseTableDefs(const QString& text, QList<DbfTableDef>* out, QString* error) {
  // After a failure the tables and fields read before the bad line are still in out.
  out->clear();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i].trimmed();
    // A # counts only at the start of a line; after a field's four parts it makes a fifth, and the
    // line is refused.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    auto fail = [&](const QString& why) {
      if (error) *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
      return false;
    };
    if (line.startsWith(QLatin1Char('['))) {
      if (!line.endsWith(QLatin1Char(']'))) return fail(QStringLiteral("bad table heading"));
      out->append(DbfTableDef{line.mid(1, line.size() - 2).trimmed(), {}});
      continue;
    }
    if (out->isEmpty()) return fail(QStringLiteral("field before any table"));
    const QStringList p = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.size() != 4 || p[1].size() != 1) return fail(QStringLiteral("expected NAME TYPE LENGTH DECIMALS"));
    bool ok1 = false, ok2 = false;
    DbfFieldDef f{p[0], p[1][0].toLatin1(), p[2].toInt(&ok1), p[3].toInt(&ok2)};
    // The length must fit the single header byte BuildEmptyTable gives it, and the name its ten
    // bytes.
    if (!ok1 || !ok2 || f.length < 1 || f.length > 255 || f.name.size() > 10)
      return fail(QStringLiteral("bad field ") + p[0]);
    out->last().fields.append(f);
  }
  return true;
}

QByteArray BuildEmptyTable(const QList<DbfFieldDef>& fields) {
  const int n = int(fields.size());
  const int headerLen = 32 + 32 * n + 1;
  // Starts at 1 for the deletion flag: fields of 8 and 12 bytes make a record of 21.
  int recLen = 1;
  for (const auto& f : fields) recLen += f.length;
  QByteArray b(headerLen, '\0');
  b[0] = char(0x03);
  b[1] = char(125);  // 2025
  b[2] = char(1);
  b[3] = char(1);
  dbf::PutCount(b.data(), 0);
  dbf::PutLE(b.data() + 8, quint32(headerLen), 2);
  dbf::PutLE(b.data() + 10, quint32(recLen), 2);
  for (int k = 0; k < n; ++k) {
    const int at = 32 + 32 * k;
    // Cut after encoding, so that the name's eleventh byte stays zero and FieldDef finds where the
    // name ends.
    QByteArray name = ansi::Encode(fields[k].name.toUpper()).left(10);
    for (int i = 0; i < name.size(); ++i) b[at + i] = name[i];
    b[at + 11] = fields[k].type;
    b[at + 16] = char(fields[k].length);
    b[at + 17] = char(fields[k].decimals);
  }
  b[headerLen - 1] = char(0x0D);
  return b;
}

bool ReadDbfHeader(const QByteArray& bytes, dbf::Header* out, QString* error) {
  QString why;
  if (dbf::ReadTable(bytes, out, &why)) return true;
  if (error) *error = why;
  return false;
}

DbfFieldDef FieldDef(const dbf::Field& field) {
  QByteArray name = field.name;
  const qsizetype z = name.indexOf('\0');
  if (z >= 0) name.truncate(z);
  return DbfFieldDef{ansi::Decode(name).trimmed(), field.type, field.length, field.decimals};
}

QList<DbfFieldDef> FieldDefs(const dbf::Header& header) {
  QList<DbfFieldDef> out;
  out.reserve(header.fields.size());
  for (const dbf::Field& f : header.fields) out.append(FieldDef(f));
  return out;
}

bool RecordDeleted(const QByteArray& bytes, const dbf::Header& h, qint64 r) {
  // With the first flag at byte 129 and records of 21 bytes, record 3 has its flag at 129 + 2 * 21
  // = 171.
  return dbf::RecordView::Deleted(bytes.constData() + h.FlagStart() + (r - 1) * h.recordLength);
}

QList<QByteArray> LiveRecords(const QByteArray& bytes, const dbf::Header& h) {
  QList<QByteArray> out;
  for (qint64 r = 1; r <= h.count; ++r)
    if (!RecordDeleted(bytes, h, r)) out.append(bytes.mid(h.FlagStart() + (r - 1) * h.recordLength + 1, h.recordLength - 1));
  return out;
}

QByteArray BuildTable(const QList<DbfFieldDef>& fields, const QList<QByteArray>& records, const QDate& updated) {
  QByteArray b = BuildEmptyTable(fields);
  // The year is one byte counted from 1900: 2025 gives 125, and years outside 1900 to 2155 take
  // the nearer end.
  b[1] = char(qBound(0, updated.year() - 1900, 255));
  b[2] = char(updated.month());
  b[3] = char(updated.day());
  dbf::PutCount(b.data(), quint32(records.size()));
  qsizetype recordLength = 0;
  for (const DbfFieldDef& f : fields) recordLength += f.length;
  b.reserve(b.size() + records.size() * (recordLength + 1) + 1);
  // Records are appended unpadded, so each must be exactly as long as the fields together, or
  // those after it shift.
  for (const QByteArray& rec : records) {
    b.append(dbf::RecordView::kLiveFlag);
    b.append(rec);
  }
  b.append(dbf::kEndMark);
  return b;
}

QByteArray EmptyCopy(const QByteArray& head, const dbf::Header& h, bool endMark) {
  QByteArray out = head.left(h.FlagStart());
  // Writing through data() detaches out from head, so the caller's bytes keep their count.
  dbf::PutCount(out.data(), 0);
  if (endMark) out += dbf::kEndMark;
  return out;
}
