#pragma once
// The header of a dBase III table file, read and written in one place for
// every part of the program that works on a table's bytes: the fixed 32
// bytes (record count, header length, record length), the field list up to
// the first byte below 32 that ends it, and where record 1 begins. The
// damage checks a table must pass before it is read or rewritten live
// here too, each in the words its callers show, and the one rule for what a
// file holds after its header (ReadTable) that every reader applies.
//
// A header is parsed from the file's first bytes (kMaxPlainHeader of them
// hold any field list); nothing here opens a file.
//
// The rest of the table format's module: DbfBlocks.h (reading and writing
// blocks of a file, and the writer of a new table with its count and end
// mark), DbfSort.h (the record order by a ranked key), DbfRecordView.h
// (where each field lies in a record, and its deletion flag),
// DbfRecordBlock.h (where each record of a block of them lies), DbfTableIo.h
// (the table engine's shared view of an open file) and SharedMapping.h (its
// guarded writes into the file's mapping).
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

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
  unsigned char ender = 0;  // that byte; 0x0D in a sound table
  int fieldBytes = 0;     // the fields' lengths added up

  // The header as the field list makes it: 32 + 32 * fields + 1.
  qint64 PlainLength() const { return terminator + 1; }
  // Record 1's deletion flag: after the terminator, or at the stated header
  // when another program left bytes after the terminator.
  qint64 FlagStart() const { return headerLength > PlainLength() ? headerLength : PlainLength(); }
  // Where the counted records end: the byte after the last of them.
  qint64 CountedEnd() const { return FlagStart() + qint64(count) * recordLength; }
};

// What keeps the field list from being read.
enum class Damage { None, Short, NoTerminator, TooManyFields, CutOff };

// The fixed header and the field list from n bytes at p, the start of a
// file: fields until the first byte below 32, at most kMaxFields of them.
Damage Parse(const char* p, qint64 n, Header* out);

// What a damage says to the operator, the same words for every reader.
// A header of 255 fields whose next descriptor is cut short (the file has
// fewer than 32 bytes after them) reads as a descriptor cut off.
QString DamageText(Damage damage, const Header& parsed, qint64 n);

// The field types the engine reads and writes: the dBase III types and F,
// in either case.
bool KnownType(char type);

// Whether a field list parsed without damage describes the records that
// follow it: its end is 0x0D (a damaged first name byte would otherwise
// end it early, with no fields), no name holds a byte below 32 before its
// first zero byte, every type is known and every length above 0, and the
// record length is the deletion flag and the fields. Empty when it does;
// otherwise what is wrong, in the words every reader shows. A table that
// fails is read by no one and rewritten by nothing: its records would be
// read shifted.
QString Undescribed(const Header& h);

// The header as every reader of a table takes it, for a file of size bytes
// whose first n bytes are at p: a field list that can be read and
// describes the records (Undescribed), no negative count and a stated
// header within the file. Record 1 follows the stated header when that is
// longer than the field list (another program's bytes after the
// terminator), else the field list. False with *why saying what is wrong.
// Only the header: a reader of the records asks ReadTable.
bool ReadForEngine(const char* p, qint64 n, qint64 size, Header* out, QString* why);

// Up to n bytes of a table's file at offset into to: as many as the file
// holds there, or -1 when it cannot be read.
using ReadBytes = std::function<qint64(qint64 offset, char* to, qint64 n)>;

// What a file of size bytes holds for count records of recordLength bytes
// from flagStart (a header ReadForEngine took), as every reader and every
// rewrite of a table takes it; read serves the bytes after the counted
// records, asked for only when a whole record's bytes follow them (and the
// file's last byte, to tell an end mark from a piece of a record). Empty
// when the table may be read; otherwise what is wrong, in the words every
// reader shows:
//  - a file that ends before the last counted record does is cut: no
//    reader makes up the bytes it lacks, and no rewrite writes them back
//    as blanks;
//  - records beyond the count that the start counts in (JudgeTail) would
//    be passed over by a reader and dropped by a rewrite: the table is
//    left as it is so that none is lost, until the start counts them in.
// What the start drops (an unfinished record, bytes that are no record,
// blank records never filled in) is read by no one and left out by a
// rewrite.
QString RecordsFault(qint64 flagStart, qint64 recordLength, qint64 count, qint64 size, const ReadBytes& read);

// The one rule every reader of a table applies to its file: the header
// (ReadForEngine), then its records (RecordsFault). False with *why.
bool ReadTable(const char* p, qint64 n, qint64 size, const ReadBytes& read, Header* out, QString* why);
// The same for a whole file held in memory.
bool ReadTable(const QByteArray& file, Header* out, QString* why);

// A table refused by ReadTable, in the sentence every reader shows.
QString UnusableText(const QString& path, const QString& why);

// The bytes a file holds after its counted records, as the start judges
// them: what every append of the engine leaves when it is stopped after
// its records reached the file and before its count followed (the records
// and the end mark go in one write, the count after it). The same rule
// serves every table of the program.
//  - The whole records there, from the first on while each has a flag of
//    ' ' or '*', are a write that reached the file whole: they are
//    counted, except blank live records at their end (an append not yet
//    filled in holds nothing to keep).
//  - Whatever follows them (a record cut short, bytes that are no record,
//    zeros a cut power left) is an unfinished append, never reported
//    saved: it is dropped, and the end mark follows the last record kept.
// Nothing to do when at most one byte follows the counted records: the end
// mark, or the byte a pack or an append leaves after the last record.
struct Tail {
  bool settle = false;  // false: the file is left as it is
  qint64 counted = 0;   // records beyond the count that are counted
};
Tail JudgeTail(const char* p, qint64 n, qint64 recordLength);

}  // namespace dbf
