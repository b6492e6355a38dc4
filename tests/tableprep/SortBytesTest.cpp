// The sorts work on the records' bytes; this holds their result to what the
// table object makes of the same table field by field (read as text,
// trimmed, cleaned, sorted as text, carried back record by record), for
// tables with awkward content.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "ProgramFolder.h"
#include "dbf/DbfStructure.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"
#include "tableprep/TextOrder.h"

using namespace tableprep;

namespace {

// The table object's own way, kept here as the reference: false when it
// cannot read the table.
bool FieldByField(const QString& path, bool normalise) {
  DBFEdit t;
  if (!t.FileOpen(path)) return false;
  const int fields = t.NoFields();
  QList<QStringList> rows;
  if (t.NoRecords > 0) t.Go(-1);
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    QStringList row;
    for (int k = 1; k <= fields; ++k) row.append(TrimBlanks(t.GetData(k).toString()));
    if (normalise && fields > 0) row[0] = NormaliseKey(row[0]);
    rows.append(row);
    t.Go(-4);
  }
  t.FileClose();
  SortRowsOnFirstCell(rows);

  QByteArray file = ReadAll(path);
  qsizetype plain = 32;
  while (plain < file.size() && static_cast<unsigned char>(file[plain]) >= 32) plain += 32;
  const int stated = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
  QByteArray header = file.left(std::max<qsizetype>(plain + 1, stated));
  for (int i = 4; i < 8; ++i) header[i] = '\0';
  const QString out = path + ".ref";
  if (!WriteAll(out, header)) return false;
  DBFEdit w;
  if (!w.FileOpen(out)) return false;
  if (!rows.isEmpty()) {
    w.Go(-2);
    w.KillEOFFlag();
  }
  for (const QStringList& row : rows) {
    w.Go(-5);
    for (int c = 0; c < fields; ++c) w.CarryData(c + 1, row[c]);
    w.UpDate();
  }
  w.FileClose();
  return w.LastError().isEmpty() && QFile::remove(path) && QFile::rename(out, path);
}

// A table of the given fields and raw records (flag included, cut or
// padded with blanks to the record length).
QByteArray Table(const QList<DbfFieldDef>& fields, const QList<QByteArray>& recs, int extraPerRecord = 0,
                 const QByteArray& afterHeader = {}) {
  QByteArray t = BuildEmptyTable(fields);
  int rl = 1 + extraPerRecord;
  for (const DbfFieldDef& f : fields) rl += f.length;
  t[10] = char(rl & 0xFF), t[11] = char(rl >> 8);
  const int hl = int(t.size() + afterHeader.size());
  t[8] = char(hl & 0xFF), t[9] = char(hl >> 8);
  t[4] = char(recs.size());
  t += afterHeader;
  for (const QByteArray& r : recs) t += r.leftJustified(rl, ' ', true);
  if (!recs.isEmpty()) t += '\x1a';
  return t;
}

struct ByteCase {
  const char* what;
  QByteArray bytes;
};

// Each table prepared both ways (keys cleaned, trimmed only) gives the bytes
// of the field-by-field rewrite of the same table.
template <size_t N>
void ExpectTheFieldByFieldBytes(const ByteCase (&cases)[N]) {
  ProgramFolder pf(false);
  QDir().mkpath(storage::Folders().DBFPath);
  QuietProgress quiet;
  PrepHost host;
  host.progress = &quiet;
  for (const auto& c : cases)
    for (const bool normalise : {true, false}) {
      const QString ours = storage::Folders().DBFPath + "OURS.DBF", ref = storage::Folders().DBFPath + "REF.DBF";
      ASSERT_TRUE(WriteAll(ours, c.bytes) && WriteAll(ref, c.bytes));
      const PrepResult r = normalise ? SortCustFile(ours, host) : SortSTaxFile(ours, host);
      ASSERT_TRUE(r.ok) << c.what << ": " << r.message.toStdString();
      ASSERT_TRUE(FieldByField(ref, normalise)) << c.what;
      EXPECT_EQ(ReadAll(ours), ReadAll(ref)) << c.what << (normalise ? " (keys cleaned)" : " (trimmed only)");
    }
}

TEST(SortBytes, TheBytesAreThoseOfTheFieldByFieldRewrite) {
  const QList<DbfFieldDef> text = {{"C_SEARCH", 'C', 8, 0}, {"C_CODE", 'C', 6, 0}, {"C_NOTE", 'C', 5, 0}};
  const QList<DbfFieldDef> mixed = {
      {"ST_CODE", 'C', 6, 0}, {"ST_RATE", 'N', 6, 2}, {"ST_FROM", 'D', 8, 0}, {"ST_MEMO", 'M', 10, 0}};
  // Blank keys, equal keys in different case, Latin-1 and Windows-1252
  // bytes (upper case of "µ" and "ÿ" lies beyond Latin-1), deleted records,
  // zero bytes and blanks inside and at the end of a key, blanks at both
  // ends, keys that fill the field.
  // A record of raw field values, each padded to its width.
  const auto rec = [](const QList<DbfFieldDef>& fields, char flag, const QList<QByteArray>& values) {
    QByteArray r(1, flag);
    for (int k = 0; k < fields.size(); ++k) r += values.value(k).leftJustified(fields[k].length, ' ', true);
    return r;
  };
  const auto t = [&](char flag, const QList<QByteArray>& v) { return rec(text, flag, v); };
  const auto m = [&](char flag, const QList<QByteArray>& v) { return rec(mixed, flag, v); };
  const QList<QByteArray> awkward = {
      t(' ', {"ab", "c1", "   x"}),     t('*', {"AB", "c2"}),           t(' ', {"", "c3", "\xe9"}),
      t(' ', {"aB", "c4"}),             t(' ', {"\xb5x", "c5"}),        t(' ', {"\xffz", "c6"}),
      t(' ', {" -. ", "c7"}),           t(' ', {"\x8a\x9a\x81", "c8", "  \x9f"}),
      t(' ', {QByteArray("a\0b", 3), "c9"}), t(' ', {"\xe9t\xe9", " c10 "}), t(' ', {"\xdf", "c11"}),
      t(' ', {"Zz", "c12"}),            t('*', {"  ab", "c13"}),         t(' ', {"a b", "c14"}),
      t(' ', {"\xb5", "c15"}),         t(' ', {"\x9cx", "c16"}),       t(' ', {"\xa0" "a\xa0", "c17"}),
      t(' ', {QByteArray("a\0", 2), "c18"}), t(' ', {"a", "c19"}), t(' ', {"abcdefgh", "c20"}),
      t(' ', {"ABCDEFG", "c21"})};
  const QList<QByteArray> numbers = {m(' ', {"b", "1.5", "20240115"}), m(' ', {"A", "", "1/2/2024", "17"}),
                                     m(' ', {"a", "x", "garbage"}), m(' ', {"c", " -3"}),
                                     m('*', {"B", "12.345"})};
  QByteArray trailing = Table(text, {});
  trailing += "\x1a";
  const ByteCase cases[] = {
      {"awkward text", Table(text, awkward)},
      {"numbers, dates and memo", Table(mixed, numbers)},
      // (A record length beyond the fields is refused: the header does not
      // describe its records.)
      {"bytes after the header", Table(text, {t(' ', {"b", "c1"}), t(' ', {"a", "c2"})}, 0, QByteArray(4, '\0'))},
      {"zero records", Table(text, {})},
      {"zero records and an end mark", trailing},
      // (A file cut short is refused: no reader makes up what it lacks.)
  };
  ExpectTheFieldByFieldBytes(cases);
}

// A table already in key order is left as it is only when every record is
// as the rewrite writes it; each of these differs in one place.
TEST(SortBytes, ATableInOrderIsLeftOnlyWhenNoByteWouldChange) {
  const QList<DbfFieldDef> text = {{"C_SEARCH", 'C', 8, 0}, {"C_CODE", 'C', 6, 0}, {"C_NOTE", 'C', 5, 0}};
  const QList<DbfFieldDef> mixed = {{"ST_CODE", 'C', 6, 0}, {"ST_RATE", 'N', 6, 2}, {"ST_FROM", 'D', 8, 0}};
  const auto rec = [](const QList<DbfFieldDef>& fields, char flag, const QList<QByteArray>& values) {
    QByteArray r(1, flag);
    for (int k = 0; k < fields.size(); ++k) r += values.value(k).leftJustified(fields[k].length, ' ', true);
    return r;
  };
  const auto t = [&](char flag, const QList<QByteArray>& v) { return rec(text, flag, v); };
  const auto three = [&](const QByteArray& second) {
    return Table(text, {t(' ', {"A", "c1"}), second, t(' ', {"C", "c3"})});
  };
  // More records than one block of reading holds, in order and as
  // written but for record `at` (from 0), which second makes.
  const auto many = [&](int at, const QByteArray& second) {
    QList<QByteArray> records;
    for (int r = 0; r < 60000; ++r)
      records.append(r == at ? second : t(' ', {"K" + QByteArray::number(r).rightJustified(6, '0'), "c"}));
    QByteArray bytes = Table(text, records);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char((records.size() >> (8 * i)) & 0xFF);
    return bytes;
  };
  const ByteCase cases[] = {
      {"as written", three(t(' ', {"B", "c2", "n"}))},
      {"a deleted record", three(t('*', {"B", "c2"}))},
      {"a blank before a value", three(t(' ', {"B", " c2"}))},
      {"a blank before the key", three(t(' ', {" B", "c2"}))},
      {"a key in small letters", three(t(' ', {"b", "c2"}))},
      {"a blank inside the key", three(t(' ', {"B C", "c2"}))},
      {"a key with punctuation", three(t(' ', {"B-", "c2"}))},
      {"a key of Latin-1 letters", three(t(' ', {"B\xe9", "c2"}))},
      {"a key of nothing but punctuation", Table(text, {t(' ', {"#", "c1"}), t(' ', {"A", "c2"})})},
      {"a number with a blank before it",
       Table(mixed, {rec(mixed, ' ', {"A", "1.5"}), rec(mixed, ' ', {"B", " -3"})})},
      {"a date field", Table(mixed, {rec(mixed, ' ', {"A", "1", "20240115"}), rec(mixed, ' ', {"B", "2", "1/2/2024"})})},
      {"many records as written", many(0, t(' ', {"K000000", "c"}))},
      {"many records, a blank before a value past the first block", many(55555, t(' ', {"K055555", " c"}))},
      {"many records, one out of order past the first block", many(55555, t(' ', {"K000001", "c"}))},
      {"many records, the last without its end mark", many(59999, t(' ', {"K059999", "c"})).chopped(1)},
  };
  ExpectTheFieldByFieldBytes(cases);
}

}  // namespace
