#pragma once
// The header of a dBase III table file, read and written in one place for
// every part of the program that works on a table's bytes: the fixed 32
// bytes (record count, header length, record length), the field list up to
// the first byte below 32 that ends it, and where record 1 begins. The
// damage checks a table must pass before it is read or rewritten live
// here too, each in the words its callers show.
//
// A header is parsed from the file's first bytes (kMaxPlainHeader of them
// hold any field list); nothing here opens a file.
//
// The rest of the table format's module: DbfBlocks.h (reading and writing
// blocks of a file, and the writer of a new table with its count and end
// mark), DbfSort.h (the record order by a ranked key), DbfTableIo.h (the
// table engine's shared view of an open file) and SharedMapping.h (its
// guarded writes into the file's mapping).
#include <QByteArray>
#include <QList>
#include <QString>

namespace dbf {

constexpr int kMaxFields = 255;
constexpr char kEndMark = '\x1a';  // dBase's end-of-file byte after the last record
// Enough of a file to hold the fixed header and every possible descriptor.
constexpr qint64 kMaxPlainHeader = 32 + 32 * (kMaxFields + 1) + 1;
// Records are read and written in blocks of about this many bytes.
constexpr qint64 kBlock = 1 << 20;
constexpr int kCountAt = 4;  // the record count's place in the header, 4 bytes

quint32 GetLE(const char* p, int width);
void PutLE(char* p, quint32 v, int width);
// The record count of a header's bytes.
inline void PutCount(char* header, quint32 count) { PutLE(header + kCountAt, count, 4); }

struct Field {
  QByteArray name;  // the 11 name bytes as stored, zero bytes and blanks included
  char type = ' ';  // the type byte as stored
  int length = 0;
  int decimals = 0;
  int at = 0;  // from the record's start: the deletion flag is byte 0, field 1 starts at 1
};

struct Header {
  unsigned char version = 0;
  qint32 count = 0;         // as stored; a damaged file may hold a negative one
  qint32 headerLength = 0;  // as stated
  qint16 recordLength = 0;  // as stated, deletion flag included; a damaged file may hold 0 or less
  QList<Field> fields;
  qint64 terminator = 0;  // the offset of the byte that ends the field list
  int fieldBytes = 0;     // the fields' lengths added up

  // The header as the field list makes it: 32 + 32 * fields + 1.
  qint64 PlainLength() const { return terminator + 1; }
  // Record 1's deletion flag: after the terminator, or at the stated header
  // when another program left bytes after the terminator.
  qint64 FlagStart() const { return headerLength > PlainLength() ? headerLength : PlainLength(); }
  // The records a file of size bytes holds: a last record cut short counts.
  qint64 Held(qint64 size) const;
  // The whole records a file of size bytes holds.
  qint64 Whole(qint64 size) const;
};

// What keeps the field list from being read.
enum class Damage { None, Short, NoTerminator, TooManyFields, CutOff };

// The fixed header and the field list from n bytes at p, the start of a
// file: fields until the first byte below 32, at most kMaxFields of them.
Damage Parse(const char* p, qint64 n, Header* out);

// The header as the table engine takes it, for a file of size bytes whose
// first n bytes are at p: a field list that can be read, a record length
// that holds the fields, no negative count, a stated header within the
// file, and a count no further ahead of the records held than a crash
// between the header and the block of records it counts can leave. False
// with *why saying what is wrong.
bool ReadForEngine(const char* p, qint64 n, qint64 size, Header* out, QString* why);

// Whole records beyond the count: reading by the count stays, but a
// rewrite would drop them, so it refuses with this text; empty otherwise.
QString UncountedRecords(qint64 size, qint64 flagStart, qint64 recordLength, qint64 count, const QString& path);

}  // namespace dbf
