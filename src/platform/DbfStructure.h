#pragma once
// dBase III table structures: the definitions the supplied empty tables are
// made from, and a strict reader of a table file's header.
#include <QByteArray>
#include <QList>
#include <QString>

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

struct DbfHeaderInfo {
  unsigned char version = 0;
  qint32 recordCount = 0;
  int headerLength = 0;
  int recordLength = 0;
  QList<DbfFieldDef> fields;
};

// Reads the structure definitions ("[FILE]" then "NAME TYPE LENGTH DECIMALS"
// lines, "#" comments). Returns false with a message naming the line.
bool ParseTableDefs(const QString& text, QList<DbfTableDef>* out, QString* error);

// An empty dBase III file: version 0x03, header of 32 + 32*n + 1 bytes
// ending in 0x0D, no records. The update date is fixed so builds repeat.
QByteArray BuildEmptyTable(const QList<DbfFieldDef>& fields);

// Strict header check of a whole file's bytes.
bool ReadDbfHeader(const QByteArray& bytes, DbfHeaderInfo* out, QString* error);
