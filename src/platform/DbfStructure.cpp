/*
 * Turns structure definitions into field lists, a field list into the bytes of an empty table, and
 * a table's bytes back into a field list. Everything works on text and bytes in memory; the byte
 * layout is shared with the dbf module, whose Parse reads the header before ReadDbfHeader adds its
 * stricter checks.
 */
#include "DbfStructure.h"

#include <QStringList>

#include "Ansi.h"
#include "DbfHeader.h"

// On failure out keeps what was read before the bad line; error may be null.
bool ParseTableDefs(const QString& text, QList<DbfTableDef>* out, QString* error) {
  out->clear();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i].trimmed();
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
    // The length has one byte in the descriptor, hence 255, and a name of ten leaves the last of
    // its 11 bytes zero.
    if (!ok1 || !ok2 || f.length < 1 || f.length > 255 || f.name.size() > 10)
      return fail(QStringLiteral("bad field ") + p[0]);
    out->last().fields.append(f);
  }
  return true;
}

QByteArray BuildEmptyTable(const QList<DbfFieldDef>& fields) {
  const int n = int(fields.size());
  const int headerLen = 32 + 32 * n + 1;
  // Starts at 1 for the deletion flag: fields of 10 and 5 give a record of 16 and a header of 32 +
  // 64 + 1 = 97.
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
    QByteArray name = ansi::Encode(fields[k].name.toUpper()).left(10);
    for (int i = 0; i < name.size(); ++i) b[at + i] = name[i];
    b[at + 11] = fields[k].type;
    b[at + 16] = char(fields[k].length);
    b[at + 17] = char(fields[k].decimals);
  }
  b[headerLen - 1] = char(0x0D);
  return b;
}

// out is written only after every check has passed, so a refused header leaves it as it was.
bool ReadDbfHeader(const QByteArray& bytes, DbfHeaderInfo* out, QString* error) {
  auto fail = [&](const char* why) {
    if (error) *error = QString::fromLatin1(why);
    return false;
  };
  dbf::Header parsed;
  if (const dbf::Damage damage = dbf::Parse(bytes.constData(), bytes.size(), &parsed); damage != dbf::Damage::None) {
    if (error) *error = dbf::DamageText(damage, parsed, bytes.size());
    return false;
  }
  if (const QString wrong = dbf::Undescribed(parsed); !wrong.isEmpty()) {
    if (error) *error = wrong;
    return false;
  }
  DbfHeaderInfo h;
  h.version = parsed.version;
  h.recordCount = parsed.count;
  h.headerLength = parsed.headerLength;
  // The parsed length is signed; the cast reads the same two bytes as unsigned.
  h.recordLength = quint16(parsed.recordLength);
  for (const dbf::Field& d : parsed.fields) {
    DbfFieldDef f;
    QByteArray nm = d.name;
    // A name ends at its first zero byte, and whatever is stored after that is dropped.
    const qsizetype z = nm.indexOf('\0');
    if (z >= 0) nm.truncate(z);
    f.name = ansi::Decode(nm).trimmed();
    f.type = d.type;
    f.length = d.length;
    f.decimals = d.decimals;
    h.fields.append(f);
  }
  // Extra bytes after the terminator, which Header::FlagStart allows for, are refused here.
  if (h.headerLength != parsed.PlainLength()) return fail("header length does not match the field list");
  if (h.recordCount < 0) return fail("negative record count");
  // Counted in 64 bits so that the product cannot overflow. With a header of 97, ten records of 16
  // need 257 bytes; a longer file passes.
  if (qint64(h.headerLength) + qint64(h.recordCount) * h.recordLength > bytes.size())
    return fail("file shorter than its records");
  *out = h;
  return true;
}
