#pragma once
// Whole text files (templates, status files, data files): read as lines (CR LF, LF or CR) and written
// to a temporary file beside the target that replaces it only when complete.
// Both open their file under a number of the process-wide pool.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "runtime/FileNumbers.h"
#include "runtime/SafeRewrite.h"

namespace textfile {

// The lines of an ANSI text file; false when it cannot be opened or read.
bool ReadLines(const QString& path, QStringList* lines);

// The same for data files from other programs: UTF-8 when the file opens
// with a UTF-8 byte order mark (which is dropped), or when it has none but
// holds bytes above 127 that are valid UTF-8 throughout; Windows-1252
// otherwise.
bool ReadDataLines(const QString& path, QStringList* lines);

// The lines of a file's bytes, as ReadLines (or, with utf8Bom, ReadDataLines)
// makes them; a line break at the end opens no further line.
QStringList SplitLines(const QByteArray& bytes, bool utf8Bom = false);

// Writes each line followed by CR LF, ANSI encoded. On any failure the
// original file is left as it was and false is returned.
bool WriteLines(const QString& path, const QStringList& lines);
// The same for a file that is mostly written back as it stands: one that
// holds those lines already is not rewritten. holders: whether a file
// another program holds is refused (runtime/SafeRewrite.h).
bool WriteLinesIfChanged(const QString& path, const QStringList& lines,
                         saferewrite::Holders holders = saferewrite::Holders::Refuse);

// A file's lines one at a time, as raw bytes, read in blocks: the lines
// SplitLines makes (without decoding), in as little memory as the longest
// line needs. The file stays open under a number of the pool until the
// reader goes.
class LineReader {
 public:
  static constexpr qsizetype kBlock = qsizetype(1) << 18;  // bytes read at a time

  explicit LineReader(const QString& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool IsOpen() const { return filenumbers::File(handle_) != nullptr; }
  // The next line's bytes, valid until the next call. False at the end of
  // the file and on a read error, which Failed() then tells.
  bool Next(QByteArrayView* line);
  bool Failed() const { return failed_; }
  // Whether the line Next gave last holds a byte above 127, found as its
  // end was looked for.
  bool High() const { return high_; }
  // Back to the first line.
  bool Rewind();
  // Passes over the next n bytes (a byte order mark), from the first line.
  bool Skip(qsizetype n);
  // Whether the bytes not yet read begin with prefix; nothing is passed over.
  bool StartsWith(QByteArrayView prefix);
  // Where in the file the line Next gave last begins.
  qint64 LineOffset() const { return lineOffset_; }
  // On to the line that begins at offset in the file.
  bool Seek(qint64 offset);

 private:
  bool Fill();
  filenumbers::Handle handle_;
  QByteArray buffer_;
  qsizetype pos_ = 0;   // the current line's start in buffer_
  qsizetype scan_ = 0;  // where the search for its end goes on
  qsizetype end_ = 0;   // the bytes read so far end here
  qint64 base_ = 0;     // where buffer_ begins in the file
  qint64 lineOffset_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool high_ = false;  // of the line from pos_ up to scan_
};

// A data file's lines one at a time, decoded as ReadDataLines decodes them.
// Lines of plain ASCII read alike in either encoding, so the choice (see
// ReadDataLines) waits for the first line with a byte above 127 and reads
// only the file from there to make it: a file of plain ASCII is read once.
class DataLineReader {
 public:
  explicit DataLineReader(const QString& path) : path_(path), raw_(path) {}
  // False when the file cannot be opened or read.
  bool Open();
  // Whether the lines are read as UTF-8; false until a line holds a byte
  // above 127, unless the file opens with a byte order mark.
  bool Utf8() const { return utf8_; }
  // The next line; false at the end or on a read error (Failed()).
  bool Next(QString* line);
  // The next line as the Windows-1252 bytes a table stores for it, valid
  // until the next call. A line read as UTF-8 is decoded into *wide (as
  // Next gives it) and given encoded, "?" for what Windows-1252 cannot
  // hold: one byte for each UTF-16 unit of *wide, at its place; *decoded
  // then says so. Any other line is given as its own bytes, which are their
  // own Windows-1252, and *wide is left alone.
  bool NextAnsi(QByteArrayView* bytes, QString* wide, bool* decoded);
  bool Failed() const { return failed_ || raw_.Failed(); }

 private:
  bool Choose();
  QString path_;
  LineReader raw_;
  QByteArray encoded_;  // the last decoded line, encoded
  bool utf8_ = false;
  bool chosen_ = false;
  bool failed_ = false;
};

// The non-empty lines of a data file as ReadDataLines makes them, counted
// from its bytes; false when it cannot be read.
bool CountDataLines(const QString& path, qint32* total);

}  // namespace textfile
