#pragma once
// The table object: one instance opens one dBase III table file and gives
// its field list, a current record, one record buffer, append, delete flag,
// pack and sort. WriteData changes only the buffer and UpDate writes it
// back. Reads go through a read-ahead block and appends are gathered into
// blocks of about 1 MB; the blocks of one file are shared by every instance
// of the process that has it open, so each sees the others' writes at once.
// Changes to records already on disk are written at once; gathered appends
// (and the record count that follows them) are on disk when FileClose
// returns. An open table carries a shared advisory lock
// (runtime/FileLock.h), held through the blocks' one descriptor of the
// file, so that a lock test sees it in use while any instance has it open.
//
// Failures never throw: the member returns false (or an absent value) and
// LastError() holds the first failure since the last FileOpen or
// ClearError(), so a caller may run a whole loop and test once at its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QHash>
#include <QVariant>
#include <concepts>
#include <memory>
#include <type_traits>

#include "dbf/DbfRecordView.h"
#include "runtime/FileNumbers.h"

class QFile;
namespace dbfedit_detail {
class TableIo;
}

class DBFEdit {
 public:
  DBFEdit() = default;
  DBFEdit(const DBFEdit&) = default;
  DBFEdit& operator=(const DBFEdit&) = default;
  // Gathered writes reach the file; the file itself stays open.
  ~DBFEdit();

  // Public variable of the table object: the record count. The record
  // length, the deletion flag included, is View().RecordLength().
  qint32 NoRecords = 0;

  // Writes the signature bitmap held in memo block IndexNo of sPath to
  // "temp.bmp" in the program folder. False when the block holds no
  // bitmap or cannot be read.
  bool GetDBTImage(const QString& sPath, qint32 IndexNo);

  // Opens a table for reading and writing (reading only when the file is
  // read-only, or another program holds a lease on it, which an open for
  // writing would make us wait for and take from it; writes then fail, and
  // say which). The open never waits. The current record is not changed. A file
  // that is no usable table fails, and is left as it is: a malformed header,
  // a file cut before its counted records end, or records beyond the count
  // that the start would count in (dbf::ReadTable, the rule of every
  // reader).
  bool FileOpen(const QString& sPath);
  // FileOpen for reading only: no lease of another program is asked
  // after, which only a writer must not take from it; writes fail.
  bool FileOpenToRead(const QString& sPath);
  // Closes the table; on an instance that is not open it does nothing.
  QVariant FileClose();
  // Closes every file number from this instance's number down to 1, whoever
  // opened it.
  void CloseAllFiles();

  qint16 NoFields() const { return qint16(view_.Fields()); }
  // Field i, 1-based; index 0 is the empty element before field 1.
  QString FieldName(int i);
  QString FieldLength(int i);  // decimal text, "10"
  int FieldDecimals(int i) const { return i >= 1 && i <= NoFields() ? view_.Decimals(i) : 0; }
  QString GetFieldType(int i);

  // The raw text of a field of the current record, its full width. The field
  // is a number (or text reading as one) or a name prefix; an unknown field
  // gives an absent value.
  QVariant GetData(const QVariant& vField);
  // The same for a field given by its number as an int, without wrapping it.
  template <typename F>
    requires std::same_as<F, int>
  QVariant GetData(F field) {
    return GetDataAt(field);
  }
  // The field GetData(vField) reads: its number, 0 when none. A caller
  // that reads one field of many records looks it up once.
  int FieldOf(const QVariant& vField) { return FindField(vField); }
  // Field k of the current record as its bytes, its full width, without
  // decoding them: what GetData decodes. Empty beyond the fields. Valid
  // until the record changes.
  QByteArrayView FieldBytes(int k) const {
    if (k < 1 || k > NoFields()) return {};
    return QByteArrayView(buffer_.constData() + view_.DataAt(k), view_.Width(k));
  }
  // Field k of count records from first, FieldBytes(k) of each one after
  // another into dst, read together without a record read each; the
  // current record stays. For a scan of one field of many records. False
  // (and LastError) when the records are not all in the table or the file
  // cannot be read.
  bool ReadFieldBytes(int k, qint32 first, qint32 count, char* dst);
  // count whole records from first as the file holds them,
  // View().RecordLength() bytes each, flag first, one after another into
  // dst (a dbf::RecordBlock's Bytes()), read together without a record read
  // each; the current record stays. For a scan of every record in turn.
  // False (and LastError) as ReadFieldBytes.
  bool ReadRecords(qint32 first, qint32 count, char* dst);
  // Puts a value into the buffer: dates as yyyymmdd in D fields, every value
  // left-aligned, text cut or padded to the width. An N field takes a
  // number as FitNumber says; a blank value leaves it blank. A value that
  // is no number, or a number the field cannot hold, is refused: false,
  // the field unchanged and LastError() saying which value and field.
  bool WriteData(const QVariant& vField, const QVariant& vData);
  // The same for text put into a field given by its number as an int, the
  // record-by-record path: a text field's text goes straight into the
  // buffer, a number is taken or refused as above. Other argument types
  // take the general form above.
  template <typename F, typename T>
    requires std::same_as<F, int> && std::same_as<std::remove_cvref_t<T>, QString>
  bool WriteData(F field, T&& text) {
    return WriteTextAt(field, text);
  }

  // Puts a value read from this field back as it was stored: the rewrites
  // that move a table's own records (a sort, the duplicate check, the
  // totals shift) change no value. An N field takes the text as it stands
  // (the caller trims it as it read it), numbers or not, an empty one
  // leaves it blank, and a text wider than the field is refused as
  // WriteData refuses; other fields as WriteData.
  bool CarryData(int field, const QString& text);

  // 1..NoRecords: that record; -1 first, -2 last, -3 previous, -4 next,
  // -5 append a blank record; anything else does nothing.
  bool Go(qint32 nRec);
  bool UpDate();
  // A bulk append in one write: BlankRecord makes the buffer a blank record
  // without writing anything, and AppendRecord adds the buffer after the
  // last record (its live flag, its bytes and the end mark after it) with
  // the new count, and makes it the current record. What Go(-5), the
  // fields and UpDate leave, without the blank record written first; a
  // record never appended leaves no trace.
  void BlankRecord();
  bool AppendRecord();
  // Appends count records at once, as count Go(-5) with UpDate would: data
  // holds each record's bytes as RecordBytes() gives them (no flag), one
  // after another; each gets a live flag, the end mark follows the last,
  // and the record count is written once. The last one becomes the current
  // record. For the bulk appends, which would otherwise pay a count update
  // per record.
  bool AppendRecords(const char* data, qint32 count);
  // The same for records the caller made whole where they lie: data holds
  // count records of View().RecordLength() bytes each, flag first, as the
  // file holds them (a dbf::RecordBlock's Bytes()), and one byte more,
  // where the end mark is put. They are written from there, without a copy
  // of their own.
  bool AppendStoredRecords(char* data, qint32 count);
  qint32 RecordNumber() const { return current_; }

  // How a value goes into an N field of that width and decimal count.
  // Blank: absent, or a text of blanks only; the field is left blank.
  // Fits: *stored is its text: a plain number as written, trimmed, or one
  // written with comma thousands separators and a decimal point without
  // the commas; decimal zeros beyond the field's count are dropped (and
  // those within it when the text would not fit otherwise); other
  // forms of a number (an exponent, a number value) as the program writes
  // numbers. NoNumber: anything else. DoesNotFit: a number whose text is
  // wider than the field, which cut would be another number.
  enum class NumberFit { Blank, Fits, NoNumber, DoesNotFit };
  static NumberFit FitNumber(const QVariant& value, int width, int decimals, QString* stored);
  static NumberFit FitNumberText(const QString& text, int width, int decimals, QString* stored);

  // Packs the table at TPath (the open table): records flagged "*" go.
  // The instance is closed afterwards.
  bool ReIndex(const QString& TPath);
  // Sorts the records on one field, as text without regard to case;
  // SortDescending is -1 for descending.
  bool SortFile(const QVariant& SortField, qint16 SortDescending);
  bool DeleteRecord();
  // Blanks the byte after the current record (after Go(-2): an end-of-file
  // mark that would otherwise become the next appended record's flag).
  bool KillEOFFlag();

  // The current record's bytes in the buffer as stored, the deletion flag
  // left out: a record's data as View() lays it out. A change to them
  // changes the buffer only, as WriteData does; UpDate writes it back. For
  // the bulk copies that move bytes unchanged.
  const char* RecordBytes() const { return buffer_.constData(); }
  char* RecordBytes() { return buffer_.data(); }
  // Where each field lies in a record, its type and decimals, for a caller
  // that makes or reads records in blocks of its own: the view of the open
  // table's header, made when it was opened (of no table before that).
  const dbf::RecordView& View() const { return view_; }
  int FieldWidth(int k) const { return k >= 1 && k <= NoFields() ? view_.Width(k) : 0; }

  // Whatever is gathered reaches the file now, not only at FileClose: a
  // writer that reports a record saved first knows the disk took it.
  // False (and LastError) when the disk refuses it.
  bool Flush() { return FlushIo(); }
  // Clears the deletion flag of the current record (a delete undone).
  bool RecallRecord();

  QString LastError() const { return error_; }
  // Set once gathered appends of the open file failed to reach it: records
  // whose appends succeeded are lost, and every write of the file fails
  // until it is closed. A bulk writer ends its run on it, where a record
  // of its own that fails (a value that does not fit) only fails its line.
  QString WriteFailure() const;
  void ClearError() { error_.clear(); }
  // The file number held (lowered by one after FileClose, 0 after
  // CloseAllFiles), and whether this instance's file is still open.
  int FileNumber() const { return number_; }
  bool IsOpen() const { return filenumbers::File(handle_) != nullptr; }

 private:
  bool ReadRecord();
  qint32 SkipRecords(qint32 step);
  // Where record r's deletion flag lies in the file (r from 1; the record
  // after the last is where an append goes).
  qint64 FlagAt(qint64 r) const { return flagStart_ + (r - 1) * view_.RecordLength(); }
  // Where its data lie, after the flag.
  qint64 DataAt(qint64 r) const { return FlagAt(r) + 1; }
  bool WriteRecordCount();
  // Whether no merge that waits holds the open table (runtime/MergeJournal.h);
  // the door's words become the error otherwise, as the window shows them.
  bool MayWrite();

  // Field k by number or name prefix; 0 when none (and the error set when a
  // number is beyond the fields).
  int FindField(const QVariant& vField);
  // Field k by number: k itself, or 0 (and the error set beyond the fields).
  int FieldAt(int k);
  QVariant GetDataAt(int k);
  bool WriteTextAt(int k, const QString& text);
  // The number put into N field k, or the refusal recorded.
  bool PutNumber(int k, NumberFit fit, const QString& stored, const QString& given);
  bool Fail(const QString& why);
  // Why a write to a table opened for reading alone is refused.
  QString ReadOnlyText() const;
  QFile* TableFile();
  bool WriteAt(qint64 offset, const char* data, qint64 size);
  // count: the record count, which waits for the records it counts.
  bool WriteAt(qint64 offset, const char* data, qint64 size, bool count);
  bool WriteTo(dbfedit_detail::TableIo* io, qint64 offset, const char* data, qint64 size, bool count);
  bool ReadHeader();
  // What every reader's rule says of the records of the open file f as it
  // now stands, before a rewrite reads them (another program may have cut
  // it or written past its count since it was opened): empty when sound.
  QString RecordsFault(QFile* f) const;
  // The shared blocks of the open file, joined again after CloseAllFiles.
  dbfedit_detail::TableIo* Io();
  bool Open(const QString& sPath, bool forWriting);
  bool Attach(QFile* f);
  void Detach();
  bool FlushIo();

  // The open table's fields, names and type letters included, and its
  // record length.
  dbf::RecordView view_;
  QHash<QString, int> byName_;      // names looked up so far, as given
  qint32 headerLength_ = 0;  // as stated in the file
  qint64 flagStart_ = 0;     // file offset of record 1's deletion flag
  QByteArray buffer_;        // the record's data bytes and the byte after it
  QByteArray record_;        // an appended record with its flag
  qint32 current_ = 0;
  int number_ = 0;
  filenumbers::Handle handle_;
  QString path_;  // the open table's real path
  bool readOnly_ = false;
  bool doorPassed_ = false;  // this opening may write: no merge waits for it
  QString heldWhy_;  // why the table opened for reading alone: another program holds a lease on it
  QString error_;
  std::shared_ptr<dbfedit_detail::TableIo> io_;
};
