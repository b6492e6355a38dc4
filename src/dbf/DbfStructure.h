#pragma once
// dBase III table structures: the definitions the supplied empty tables are
// made from, a strict reader of a whole table file's header (into the
// module's one header type, dbf::Header), and the whole-file work of the
// callers that hold a table's bytes in memory: its live records, a table
// made from records, and an empty copy of a table's structure.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "dbf/DbfHeader.h"

struct DbfFieldDef {
  QString name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

struct DbfTableDef {
  QString fileName;  // e.g. KEMCUST.DBF
  QList<DbfFieldDef> fields;
};

// Reads the structure definitions ("[FILE]" then "NAME TYPE LENGTH DECIMALS"
// lines, "#" comments). Returns false with a message naming the line.
bool ParseTableDefs(const QString& text, QList<DbfTableDef>* out, QString* error);

// An empty dBase III file: version 0x03, header of 32 + 32*n + 1 bytes
// ending in 0x0D, no records. The update date is fixed so builds repeat.
QByteArray BuildEmptyTable(const QList<DbfFieldDef>& fields);

// The header of a whole file's bytes, taken as every reader of a table
// takes it (dbf::ReadTable): a table that any reader refuses fails here
// with the same words.
bool ReadDbfHeader(const QByteArray& bytes, dbf::Header* out, QString* error);

// A field of a header as a definition: its name cut at its first zero
// byte, decoded from Windows-1252 and trimmed.
DbfFieldDef FieldDef(const dbf::Field& field);
QList<DbfFieldDef> FieldDefs(const dbf::Header& header);

// For a file's bytes that passed ReadDbfHeader into h: whether counted
// record r (from 1) carries the deletion flag, and the counted records
// not so flagged, each its fields' bytes without the flag.
bool RecordDeleted(const QByteArray& bytes, const dbf::Header& h, qint64 r);
QList<QByteArray> LiveRecords(const QByteArray& bytes, const dbf::Header& h);

// A whole table file: the empty table of fields (BuildEmptyTable) updated
// on the given date, then the records (each the fields' bytes, no flag),
// all live, counted, and the end mark.
QByteArray BuildTable(const QList<DbfFieldDef>& fields, const QList<QByteArray>& records, const QDate& updated);

// The structure of a table whose first bytes (at least h.FlagStart() of
// them) are head and whose header is h: its header as it stands, bytes
// after the field list included, with a count of 0 and no records; with
// endMark the end mark follows.
QByteArray EmptyCopy(const QByteArray& head, const dbf::Header& h, bool endMark);
