/*
 * Reads and writes the notes file as a whole: each call loads all bytes through ReadWhole, which
 * also checks them, and then works on the record it needs. EncodeNote and DecodeNote translate
 * between a NoteRecord and its 1112 bytes, both guided by the table kFields. WriteNote changes the
 * loaded bytes and hands them all to the safe rewrite, so a file that fails the check is not
 * touched. The error pointers must not be null, as failures write to them directly.
 */
#include "support/NotesFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

#include "runtime/Ansi.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"

namespace support {

namespace {

struct Field {
  QString NoteRecord::*member;
  int offset, width;
};
// The fields follow each other without gaps: 12 + 250 = 262, and so on to 362 + 750 = 1112, the
// record size. A change of one width moves every later offset and makes existing files unreadable.
const Field kFields[] = {
    {&NoteRecord::Issue, 12, kIssueWidth},           {&NoteRecord::Person, 262, kPersonWidth},
    {&NoteRecord::DateResolved, 292, kDateResolvedWidth}, {&NoteRecord::Version, 302, kVersionWidth},
    {&NoteRecord::Process, 332, kProcessWidth},      {&NoteRecord::Resolution, 362, kResolutionWidth},
};

// A missing notes file is an empty one. The readers make it, as the old
// file opening did; a writer leaves that to its rewrite, so that a write
// refused leaves no file it did not find.
enum class Missing { Make, Leave };

bool ReadWhole(const QString& path, QByteArray* bytes, QString* error, Missing missing = Missing::Make) {
  QFile f(path);
  if (!f.exists()) {
    bytes->clear();
    if (missing == Missing::Leave) return true;
    // Opening for writing is enough to create the file; it stays empty and closes when f goes out
    // of scope.
    if (!f.open(QIODevice::WriteOnly)) {
      *error = QStringLiteral("%1 cannot be created: %2").arg(path, f.errorString());
      return false;
    }
    return true;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
    return false;
  }
  *bytes = f.readAll();
  if (bytes->size() % kNoteRecordSize != 0) {
    *error = QStringLiteral("%1 is damaged: its length of %2 bytes is not a whole number of notes")
                 .arg(path).arg(bytes->size());
    return false;
  }
  // A note numbered beyond the file would have the next note written far
  // past its end.
  const qint64 records = bytes->size() / kNoteRecordSize;
  for (qint64 r = 0; r < records; ++r) {
    const qint32 no = qFromLittleEndian<qint32>(bytes->constData() + r * kNoteRecordSize);
    // A number of 0 marks a cleared record and passes. In a file of 3336 bytes, which is 3
    // records, a note number of 4 is damage.
    if (no < 0 || no > records) {
      *error = QStringLiteral("%1 is damaged: record %2 holds note number %3, which is no record of its %4")
                   .arg(path).arg(r + 1).arg(no).arg(records);
      return false;
    }
  }
  return true;
}

}  // namespace

QByteArray EncodeNote(const NoteRecord& note) {
  // Starting from blanks gives short texts their padding, as the loop below copies only the
  // characters they have.
  QByteArray out(kNoteRecordSize, ' ');
  qToLittleEndian<qint32>(note.NoteNo, out.data());
  // The date is stored as a count of days: 1/1/1900 is 2.0. A null date is stored as 0 and so
  // reads back as 12/30/1899, not as null.
  const double days = note.NoteDate.isValid() ? double(vb::ZeroDate().daysTo(note.NoteDate)) : 0.0;
  quint64 bits;
  // The bits are copied into an integer so that the byte order can be set regardless of the
  // machine's own.
  std::memcpy(&bits, &days, sizeof bits);
  qToLittleEndian<quint64>(bits, out.data() + 4);
  for (const Field& f : kFields) {
    // The cut is made after encoding, since the width counts bytes; longer text is lost without an
    // error.
    const QByteArray text = ansi::Encode(note.*f.member).left(f.width);
    std::memcpy(out.data() + f.offset, text.constData(), size_t(text.size()));
  }
  return out;
}

NoteRecord DecodeNote(const QByteArray& bytes) {
  NoteRecord r;
  if (bytes.size() < kNoteRecordSize) return r;
  r.NoteNo = qFromLittleEndian<qint32>(bytes.constData());
  const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + 4);
  double days;
  std::memcpy(&days, &bits, sizeof days);
  // The first test is false only for NaN. The range keeps the conversion to an integer valid;
  // outside it the date stays null. A fraction of a day is dropped.
  if (days == days && days > -700000 && days < 3000000) r.NoteDate = vb::ZeroDate().addDays(qint64(days));
  for (const Field& f : kFields) r.*f.member = ansi::Decode(bytes.constData() + f.offset, f.width);
  return r;
}

bool ReadNote(const QString& path, qint32 n, NoteRecord* note, QString* error) {
  QByteArray bytes;
  if (!ReadWhole(path, &bytes, error)) return false;
  *note = NoteRecord();
  // Computed in 64 bits so that a large n cannot overflow. Record 3 starts at byte 2224.
  const qint64 at = qint64(n - 1) * kNoteRecordSize;
  if (n >= 1 && at + kNoteRecordSize <= bytes.size()) *note = DecodeNote(bytes.mid(at, kNoteRecordSize));
  return true;
}

bool ListNotes(const QString& path, QList<NoteRecord>* notes, QString* error) {
  QByteArray bytes;
  notes->clear();
  if (!ReadWhole(path, &bytes, error)) return false;
  for (qint64 at = 0; at + kNoteRecordSize <= bytes.size(); at += kNoteRecordSize) {
    NoteRecord r = DecodeNote(bytes.mid(at, kNoteRecordSize));
    // Records after a cleared one are not listed, even if they hold notes.
    if (r.NoteNo == 0) break;
    notes->append(r);
  }
  return true;
}

bool WriteNote(const QString& path, qint32 n, const NoteRecord& note, QString* error) {
  if (n < 1) {
    *error = QStringLiteral("note number %1 is not a record of %2").arg(n).arg(path);
    return false;
  }
  QByteArray bytes;
  if (!ReadWhole(path, &bytes, error, Missing::Leave)) return false;
  const qint64 records = bytes.size() / kNoteRecordSize;
  // With 3 records, n = 4 appends and n = 5 is refused, so the file never gets a gap.
  if (n > records + 1) {
    *error = QStringLiteral("note number %1 lies beyond the end of %2, which holds %3 records").arg(n).arg(path).arg(records);
    return false;
  }
  const qint64 at = qint64(n - 1) * kNoteRecordSize;
  if (n > records) bytes.append(EncodeNote(note));
  else bytes.replace(at, kNoteRecordSize, EncodeNote(note));
  QString why;
  if (!saferewrite::WriteWhole(path, bytes, &why)) {
    *error = QStringLiteral("%1 could not be written: %2").arg(path, why);
    return false;
  }
  return true;
}

}  // namespace support
