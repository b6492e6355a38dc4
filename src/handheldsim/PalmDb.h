#pragma once
// The simulated handheld's databases: the Palm database file format (header,
// record list, records) with a record layout of our own that keeps the
// table's field list, so that a table sent to the handheld and fetched back
// has the same fields and values.
//
// Layout inside the file: the application info block holds "KEMT", a 16-bit
// layout version (1), a 16-bit field count and per field its name (11 bytes,
// zero padded), type, length and decimals. Each record holds, per field, a
// length byte and the field's bytes without trailing blanks. Numbers are big
// endian, as in every Palm database.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "dbf/DbfStructure.h"

namespace palmdb {

struct Table {
  QList<DbfFieldDef> fields;
  // One entry per record: the fields' fixed-width bytes as a table file
  // holds them, without the deletion flag.
  QList<QByteArray> records;

  int RecordLength() const;  // sum of the field lengths
  int FieldIndex(const QString& name) const;  // -1 when absent; case ignored
  // The field's bytes of record r as text (Windows-1252), untrimmed.
  QString Value(int r, int field) const;
  // Writes a value into record r: text left-aligned, numbers right-aligned,
  // cut to the field's length.
  void SetValue(int r, int field, const QString& value);
  // A record of blanks appended; its index.
  int AppendBlank();
};

// A dBase III file's bytes into a table; records marked deleted are left out.
bool TableFromDbf(const QByteArray& dbf, Table* out, QString* error);
// A dBase III file (version 3, the given update date, end-of-file mark).
QByteArray DbfFromTable(const Table& table, const QDate& updated);

// Reads a database written by WritePdb; a malformed file gives false and a
// message that says what is wrong.
bool ReadPdb(const QByteArray& bytes, Table* out, QString* error, QString* dbName = nullptr);
// Fails only for tables a database cannot hold (more than 65535 records,
// no field or more than 255).
bool WritePdb(const Table& table, const QString& dbName, const QByteArray& creator,
              const QDateTime& when, QByteArray* out, QString* error);

// The database a table file's bytes make for the handheld, read back with
// ReadPdb before it goes anywhere: a table the handheld's reader would
// refuse (a field it cannot take, a name that is only blanks) fails here
// with the reader's words, and *out stays as it was. *table: what was sent.
bool DatabaseFromDbf(const QByteArray& dbf, const QString& dbName, const QByteArray& creator,
                     const QDateTime& when, QByteArray* out, Table* table, QString* error);

// Whole-file helpers. WriteFileReplacing writes a temporary file in the
// same folder and renames it over the target only when it is complete.
bool ReadFile(const QString& path, QByteArray* out, QString* error);
bool WriteFileReplacing(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace palmdb
