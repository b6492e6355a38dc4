#pragma once
// The support notes file Notes.dat: fixed 1112-byte records with no header,
// record n holding note n; a note number of 0, or the end of the file, means
// no note. The layout (integers and doubles little-endian, texts Windows-1252
// filled with blanks):
//   0-3 NoteNo, 4-11 NoteDate (days since 12/30/1899), 12-261 Issue,
//   262-291 Person, 292-301 DateResolved, 302-331 Version, 332-361 Process,
//   362-1111 Resolution.
// A file whose length is not a whole number of records, or one with a note
// number that is no record of the file, is damaged: it is reported and never
// written over. Every write replaces the file through a
// temporary file beside it.
#include <QDate>
#include <QList>
#include <QString>

namespace support {

constexpr int kNoteRecordSize = 1112;

struct NoteRecord {
  qint32 NoteNo = 0;
  QDate NoteDate;  // whole days; the null date is day 0
  QString Issue, Person, DateResolved, Version, Process, Resolution;
};

// Field widths, for the editor's typing limits.
constexpr int kIssueWidth = 250, kPersonWidth = 30, kDateResolvedWidth = 10, kVersionWidth = 30,
              kProcessWidth = 30, kResolutionWidth = 750;

QByteArray EncodeNote(const NoteRecord& note);
// Texts come back as stored (blanks included); callers trim what they show.
NoteRecord DecodeNote(const QByteArray& bytes);

// Record n (from 1); a record past the end is a cleared record (NoteNo 0).
// A missing file is created empty. False with *error for a file that cannot
// be read or is damaged.
bool ReadNote(const QString& path, qint32 n, NoteRecord* note, QString* error);

// The notes from record 1 up to the first record whose NoteNo is 0 or the
// end of the file.
bool ListNotes(const QString& path, QList<NoteRecord>* notes, QString* error);

// Writes note as record n (from 1): a record of the file or the one after
// its last; any n further out is refused. A missing file counts as empty
// and is made only by a write that succeeds.
bool WriteNote(const QString& path, qint32 n, const NoteRecord& note, QString* error);

}  // namespace support
