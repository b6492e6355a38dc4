#include "AppendMerge.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <vector>

#include "DumpLines.h"
#include "runtime/Ansi.h"
#include "runtime/Blanks.h"
#include "runtime/ByteKernels.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfRecordView.h"
#include "runtime/FileLock.h"
#include "runtime/FileNumbers.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/NumberAsItStands.h"
#include "storage/ReplaceSet.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace AppendMerge {

namespace {

using blanks::TrimBlanks;

constexpr char kSep = char(0xA5);
// The merged records go to the table in blocks of about this many bytes.
constexpr qsizetype kAppendBlock = qsizetype(1) << 16;

// A field name as the header's name area holds it, up to its first zero
// byte: the same name matches whatever filler follows it.
QString FieldNameOf(const QString& area) {
  const qsizetype nul = area.indexOf(QChar(0));
  return TrimBlanks(nul < 0 ? area : area.left(nul));
}

// What a byte of a table becomes after it is read as text and written back
// (a round trip through Windows-1252), and whether its character is one a
// dump line cannot carry.
struct ByteTables {
  char again[256];
  bool carry[256];
};
const ByteTables& Bytes() {
  static const ByteTables t = [] {
    ByteTables b{};
    for (int i = 0; i < 256; ++i) {
      const QChar c = ansi::DecodeChar(static_cast<unsigned char>(i));
      b.again[i] = ansi::EncodeChar(c);
      b.carry[i] = c.unicode() == 0xA5 || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    return b;
  }();
  return t;
}

// A plain number (a sign, digits, a point and digits, as FitNumberText
// stores one) with more decimals than a field's count, rounded half away
// from zero to that count; false for any other.
bool RoundedTo(const QString& stored, int decimals, QString* out) {
  const qsizetype point = stored.indexOf(QLatin1Char('.'));
  if (point < 0 || stored.size() - point - 1 <= decimals) return false;
  const qsizetype sign = stored.startsWith(QLatin1Char('-')) || stored.startsWith(QLatin1Char('+')) ? 1 : 0;
  for (qsizetype i = sign; i < stored.size(); ++i)
    if (i != point && !stored[i].isDigit()) return false;
  QString digits = stored.mid(sign, point - sign) + stored.mid(point + 1, decimals);
  if (stored[point + 1 + decimals] >= QLatin1Char('5')) {
    qsizetype i = digits.size() - 1;
    for (; i >= 0 && digits[i] == QLatin1Char('9'); --i) digits[i] = QLatin1Char('0');
    if (i >= 0)
      digits[i] = QChar(digits[i].unicode() + 1);
    else
      digits.prepend(QLatin1Char('1'));
  }
  const qsizetype whole = digits.size() - decimals;
  const bool zero = digits.count(QLatin1Char('0')) == digits.size();
  *out = (stored.startsWith(QLatin1Char('-')) && !zero ? QStringLiteral("-") : QString()) +
         (whole > 0 ? digits.left(whole) : QStringLiteral("0")) +
         (decimals > 0 ? QLatin1Char('.') + digits.right(decimals) : QString());
  return true;
}

// Whether a plain number's text has no more decimals than the count.
bool WithinDecimals(const char* p, qsizetype size, int decimals) {
  const void* point = std::memchr(p, '.', size_t(size));
  return !point || p + size - static_cast<const char*>(point) - 1 <= decimals;
}

// A D field's text is a day there is, as yyyymmdd.
bool IsDay(const QString& text) {
  if (text.size() != 8) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.right(2).toInt()).isValid();
}

QByteArrayView ChopLineEnd(QByteArrayView line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line;
}

// The commit record of merges into the tables of this folder.
QString RecordOf(const QString& liveTable) {
  return files::Join(QFileInfo(liveTable).path(), tableset::MergeRecord);
}

bool Fsync(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

// ---- The dump: a saved copy's records as lines ----

// The dump line of a record (its bytes after the flag, mapped in blanks) at
// d: each value without its blanks, a separator after each, the line end
// last. d has room for every byte of the record, a separator a field and
// the line end. Returns the line's end, or nullptr when a value holds a
// character a line cannot carry.
char* LineOfRecord(const char* rec, const bytekernels::BlankMap& blanks,
                   const std::vector<bytekernels::BlankMap::Field>& places, bool printable, char* d) {
  const ByteTables& bytes = Bytes();
  for (const bytekernels::BlankMap::Field& f : places) {
    qsizetype from, to;
    blanks.Trim(f, &from, &to);
    if (printable) {
      // One move for a value of up to 16 bytes (the block and the run keep
      // room after): the dump of BM_UploadMerge's 100 000 saved lines takes
      // 119 M instructions against 146 M with a library copy a value
      // (callgrind).
      bytekernels::CopyAhead(d, rec + from, to - from);
      d += to - from;
    } else {
      for (qsizetype i = from; i < to; ++i) {
        const unsigned char c = static_cast<unsigned char>(rec[i]);
        if (bytes.carry[c]) return nullptr;
        *d++ = bytes.again[c];
      }
    }
    *d++ = kSep;
  }
  d[0] = '\r';
  d[1] = '\n';
  return d + 2;
}

// The values of the current record kept whole in the dump, and its line
// with the characters a line cannot carry as blanks.
QByteArray KeptLine(DBFEdit& table, qint64 line, TextDump* dump) {
  QStringList values;
  for (int k = 1; k <= table.NoFields(); ++k) values.append(TrimBlanks(table.GetData(k).toString()));
  dump->carried.insert(line, values);
  for (QString& v : values) {
    v.replace(QChar(0xA5), QLatin1Char(' '));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  return DumpLine(values) + "\r\n";
}

// The lines of a dump gathered in blocks and written a block at a time.
class DumpWriter {
 public:
  DumpWriter(QFile* out, qsizetype longestLine)
      : out_(out), block_(kWriteAt + longestLine + bytekernels::kReadAhead, Qt::Uninitialized) {}
  // Where the next line goes: room for the longest line.
  char* Room() { return block_.data() + used_; }
  // The line made at Room() ends at end.
  bool Made(const char* end) {
    used_ = end - block_.constData();
    return used_ < kWriteAt || Flush();
  }
  // A line made elsewhere, after what the block holds.
  bool Add(const QByteArray& line) { return Flush() && Write(line.constData(), line.size()); }
  bool Flush() {
    const bool ok = Write(block_.constData(), used_);
    used_ = 0;
    return ok;
  }
  QString Error() const { return error_; }

 private:
  static constexpr qsizetype kWriteAt = qsizetype(1) << 16;
  // A write the disk cuts short is taken up again, so that a refusal
  // comes with the disk's reason.
  bool Write(const char* data, qsizetype size) { return saferewrite::WriteAll(*out_, data, size, &error_); }
  QFile* out_;
  QString error_;
  QByteArray block_;
  qsizetype used_ = 0;
};

}  // namespace

QByteArray DumpLine(const QStringList& values) {
  QByteArray line;
  for (const QString& v : values) {
    line += ansi::Encode(v);
    line += kSep;
  }
  return line;
}

bool DBFtoText(const QString& owner, DBFEdit& table, const QString& savedCopy,
               const QString& dumpFile, TextDump* dump, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":DBFtoText"));
  dump->fields.clear();
  dump->shapes.clear();
  dump->lines = 0;
  dump->carried.clear();
  QString why;
  // Unbuffered: the lines go in blocks of their own, each written whole.
  const QString dumpPath = files::Find(dumpFile);
  filenumbers::Handle h =
      filenumbers::Open(dumpPath, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, &why);
  QFile* out = filenumbers::File(h);
  if (!out) {
    *error = QStringLiteral("cannot write %1: %2").arg(dumpFile, why);
    return false;
  }
  // A dump cut short is of no use to anyone, and may be large on a disk
  // that has no room.
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    QFile::remove(dumpPath);
    return false;
  };
  auto cannotWrite = [&](const DumpWriter& w) { return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, w.Error())); };
  if (!table.FileOpen(savedCopy)) return fail(table.LastError());
  const dbf::RecordView& view = table.View();
  const int n = view.Fields();
  // Each field's place in a record's data, as the blank map trims it.
  std::vector<bytekernels::BlankMap::Field> places;
  for (int k = 1; k <= n; ++k) {
    dump->fields.append(FieldNameOf(table.FieldName(k)));
    dump->shapes.append({view.Type(k), view.Width(k), view.Decimals(k)});
    places.emplace_back(view.DataAt(k), view.Width(k));
  }
  // The most a line can take: every byte of the record, a separator after
  // each value and the line end.
  DumpWriter writer(out, view.DataLength() + n + 2);
  const qint32 count = table.NoRecords;
  const qsizetype recordBytes = view.DataLength();
  // The records are read a run at a time, about 256 KB of them, and each
  // line is made from its record where it lies in the run; the blank map
  // reads a little past the last, into the room the run keeps after it.
  dbf::RecordBlock run(view, qint64(256) << 10, count);
  const qint32 perRun = run.Capacity();
  bytekernels::BlankMap blanks;
  for (qint32 first = 0; first < count; first += perRun) {
    const qint32 m = std::min(perRun, count - first);
    if (!table.ReadRecords(first + 1, m, run.Bytes())) return fail(table.LastError());
    for (qint32 i = 0; i < m; ++i) {
      const char* rec = run.Data(i);
      // One pass over the record finds its blanks, so that each value is
      // trimmed in a few steps, and whether it is printable throughout, as
      // most records are: their values are copied as they stand. Against a
      // trim a value and a printable test a record, the dump of 100 000
      // saved lines takes 119 M instructions instead of 132 M (callgrind).
      const bool printable = blanks.Map(rec, recordBytes);
      if (const char* end = LineOfRecord(rec, blanks, places, printable, writer.Room())) {
        if (!writer.Made(end)) return cannotWrite(writer);
      } else {
        // Its values as text may be longer than the record: the line goes
        // after what the block holds.
        if (!table.Go(first + i + 1)) return fail(table.LastError());
        if (!writer.Add(KeptLine(table, first + i, dump))) return cannotWrite(writer);
      }
    }
  }
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  if (!writer.Flush()) return cannotWrite(writer);
  dump->lines = count;
  table.FileClose();
  filenumbers::Close(h);
  return true;
}

namespace {

// ---- The merge: a dump's lines as records of a live table ----

// The live field a dump value goes to; its place, width and type are the
// table's record view's.
struct Slot {
  int field = 0;  // the live field; 0 when none takes the value
  int memo = -1;  // a date field of 8 bytes: its memo's number
  bool same = false;  // of the saved copy's type, width and decimals
  QString name;   // the field's name, for a note
};

// Makes the records of one live table from a dump's lines or kept values,
// each value by the merge's rules, into a record's bytes after its flag
// that are all blanks before.
class RecordMaker {
 public:
  RecordMaker(DBFEdit& table, const TextDump& dump);

  // Each value is the text before the next separator, blanks trimmed; a
  // line with too few separators gives blank values. line is the record's
  // number in the saved copy, from 0, for the notes.
  void FromLine(QByteArrayView line, qint64 record, char* rec);
  // The same from the values kept whole in the dump.
  void FromKept(const QStringList& values, qint64 record, char* rec);
  // The values that did not go back as they stood.
  const QStringList& Changed() const { return changed_; }
  qint64 ChangedCount() const { return changedCount_; }

 private:
  void Put(char* rec, const Slot& slot, const char* p, qsizetype size, bool printable, qint64 record);
  void PutText(char* at, int width, const char* p, qsizetype size, bool printable) const;
  void PutLongWay(char* rec, const Slot& slot, const char* p, qsizetype size, qint64 record);
  void Checked(const Slot& slot, char* own, const QString& given, qint64 record);
  void Note(const Slot& slot, qint64 record, const QString& from, const QString& to);
  void BlankAfter(char* at, qsizetype from, int width) const {
    if (!blankBefore_) std::fill(at + from, at + width, ' ');
  }

  DBFEdit& table_;
  const dbf::RecordView& view_;
  std::vector<Slot> slots_;
  // When no live field takes two of the copy's values, each is still blank
  // (as every record starts) when its value comes: the blanks after a value
  // need no writing. The append of BM_UploadMerge's 100 000 saved lines
  // takes 241 M instructions so against 271 M with the blanks written
  // (callgrind).
  bool blankBefore_ = true;
  // Dates are few and take the long way once each: with three years of
  // dates the memo saves about a quarter of the append's instructions
  // (callgrind, 100 000 lines: 496 M without it, 370 M with it).
  std::vector<bytekernels::ShortTextMemo> dates_;
  // seps_[k + 1] is where the separator after value k lies; seps_[0] = -1.
  std::vector<qsizetype> seps_;
  QString text_;
  QStringList changed_;
  qint64 changedCount_ = 0;
};

// The notes a merge keeps of the values that changed; the rest are counted.
constexpr int kNotesKept = 20;

RecordMaker::RecordMaker(DBFEdit& table, const TextDump& dump) : table_(table), view_(table.View()) {
  const QStringList& dumpFields = dump.fields;
  // Entry k of the field list goes to the live field of the same whole
  // name; none where the live table lacks it.
  QHash<QString, int> liveFields;
  for (int k = table.NoFields(); k >= 1; --k) liveFields.insert(FieldNameOf(table.FieldName(k)).toUpper(), k);
  std::vector<bool> taken(size_t(table.NoFields()) + 1, false);
  int dated = 0;
  for (qsizetype i = 0; i < dumpFields.size(); ++i) {
    const QString& name = dumpFields[i];
    Slot slot;
    if (const int f = liveFields.value(name.toUpper(), 0); f > 0) {
      const TextDump::Shape live{view_.Type(f), view_.Width(f), view_.Decimals(f)};
      slot = {f, view_.Type(f) == 'D' && view_.Width(f) == 8 ? dated++ : -1,
              i < dump.shapes.size() && dump.shapes[i] == live, name};
      if (taken[size_t(f)]) blankBefore_ = false;
      taken[size_t(f)] = true;
    }
    slots_.push_back(slot);
  }
  dates_.resize(size_t(dated));
  seps_.assign(slots_.size() + 1 + 16, -1);
}

void RecordMaker::FromLine(QByteArrayView line, qint64 record, char* rec) {
  const char* d = line.data();
  const qsizetype size = line.size();
  const int n = int(slots_.size());
  const bytekernels::LineScan scan = bytekernels::ScanSeparated(d, size, kSep, seps_.data() + 1, n);
  // Only a blank beside a separator or at the line's start, or the end of
  // a line short of separators, can need trimming; most lines have none.
  // The one vector pass and the trims it spares save about a sixth of the
  // append's instructions against a byte loop that trims every value
  // (callgrind, 100 000 lines: 451 M without, 370 M with).
  const bool trim = scan.edges || scan.found < n;
  qsizetype at = 0;
  for (int k = 0; k < n; ++k) {
    const qsizetype end = k < scan.found ? seps_[size_t(k) + 1] : size;
    qsizetype from = at, to = end;
    if (from >= size) from = to = 0;
    else if (trim) bytekernels::TrimBlanks(d, &from, &to);
    at = end + 1;
    if (slots_[size_t(k)].field != 0) Put(rec, slots_[size_t(k)], d + from, to - from, scan.printable, record);
  }
}

void RecordMaker::FromKept(const QStringList& values, qint64 record, char* rec) {
  char* const own = table_.RecordBytes();
  std::fill(own, own + view_.DataLength(), ' ');
  for (qsizetype k = 0; k < qsizetype(slots_.size()) && k < values.size(); ++k) {
    const Slot& slot = slots_[size_t(k)];
    if (slot.field == 0) continue;
    if (slot.same) {
      // As it stood, as a line's value in a field of its own kind goes.
      const QByteArray bytes = ansi::Encode(values[k]);
      PutText(own + view_.DataAt(slot.field), view_.Width(slot.field), bytes.constData(), bytes.size(), false);
    } else if (!table_.WriteData(slot.field, values[k])) {
      table_.ClearError();
      Note(slot, record, values[k], QString());
    } else {
      Checked(slot, own + view_.DataAt(slot.field), values[k], record);
    }
  }
  std::memcpy(rec, own, size_t(view_.DataLength()));
}

void RecordMaker::Note(const Slot& slot, qint64 record, const QString& from, const QString& to) {
  if (changedCount_++ >= kNotesKept) return;
  changed_ << QStringLiteral("record %1, %2: \"%3\" became %4")
                  .arg(record + 1)
                  .arg(slot.name, from, to.isEmpty() ? QStringLiteral("blank") : QStringLiteral("\"%1\"").arg(to));
}

// A text field takes the bytes cut to its width, an N field a number that
// stores as it stands, a date field what the same date text became before;
// anything else takes the long way.
void RecordMaker::Put(char* rec, const Slot& slot, const char* p, qsizetype size, bool printable, qint64 record) {
  const dbf::RecordView::Place& f = view_.PlaceOf(slot.field);
  char* const at = rec + f.dataAt;
  const int width = f.width;
  switch (f.type) {
    case 'N':
      if (size == 0) {
        BlankAfter(at, 0, width);
        return;
      }
      // The line keeps room after it: the number is told by one vector
      // test, which takes the append of 100 000 saved lines from 256 M
      // instructions to 241 M (callgrind).
      // A number that stores as it stands keeps decimals beyond the
      // field's count; into a field other than its own it goes by the
      // field's count (PutLongWay).
      if (numberfit::StoresAsItStandsReadingAhead(p, size, width, f.decimals) &&
          (slot.same || WithinDecimals(p, size, f.decimals))) {
        bytekernels::CopyShort(at, p, size);
        BlankAfter(at, size, width);
      } else if (slot.same) {
        // The PC's own record goes back as it stood in a field like its
        // own, number or not ("-", "1,5"): the merge changes no value.
        PutText(at, width, p, size, printable);
      } else {
        PutLongWay(rec, slot, p, size, record);
      }
      return;
    case 'D': {
      if (slot.same) {
        PutText(at, width, p, size, printable);
        return;
      }
      bytekernels::ShortTextMemo* memo = slot.memo >= 0 && size <= 8 ? &dates_[size_t(slot.memo)] : nullptr;
      if (const char* stored = memo ? memo->Find(p, size) : nullptr) {
        std::memcpy(at, stored, 8);
        // A date that went in otherwise than it came is named each time.
        if (std::memcmp(stored, p, size_t(size)) != 0 ||
            std::any_of(stored + size, stored + 8, [](char c) { return c != ' '; }))
          Note(slot, record, ansi::Decode(p, int(size)), TrimBlanks(ansi::Decode(stored, 8)));
        return;
      }
      PutLongWay(rec, slot, p, size, record);
      if (memo) memo->Keep(p, size, at);
      return;
    }
    default:
      PutText(at, width, p, size, printable);
      if (size > width && !slot.same) {
        QString from(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) from[i] = ansi::DecodeChar(static_cast<unsigned char>(p[i]));
        Note(slot, record, from, from.left(width));
      }
      return;
  }
}

void RecordMaker::PutText(char* at, int width, const char* p, qsizetype size, bool printable) const {
  const qsizetype n = std::min<qsizetype>(size, width);
  if (printable) {
    // Without a call a value: with the numbers' copies, 241 M instructions
    // for the append of 100 000 saved lines against 251 M (callgrind).
    bytekernels::CopyShort(at, p, n);
  } else {
    const ByteTables& bytes = Bytes();
    for (qsizetype i = 0; i < n; ++i) at[i] = bytes.again[static_cast<unsigned char>(p[i])];
  }
  BlankAfter(at, n, width);
}

// A value as its text: WriteData decides, in the table's buffer, from the
// field as the record holds it so far; the field goes back into the record.
// A value WriteData refuses (no number, a number the field cannot hold)
// leaves its field blank and is noted: the backup holds it. Where the
// field is the copy's own, the value goes back as it stood instead.
void RecordMaker::PutLongWay(char* rec, const Slot& slot, const char* p, qsizetype size, qint64 record) {
  const int offset = view_.DataAt(slot.field), width = view_.Width(slot.field);
  char* own = table_.RecordBytes() + offset;
  std::memcpy(own, rec + offset, size_t(width));
  text_.resize(size);
  QChar* d = text_.data();
  for (qsizetype i = 0; i < size; ++i) *d++ = ansi::DecodeChar(static_cast<unsigned char>(p[i]));
  // WriteData keeps a number's decimals beyond the field's count, which is
  // right for the PC's own writers but not for a number moved into another
  // field: it goes rounded to the field's count, also where its further
  // decimals alone made it too wide for the field.
  const int decimals = view_.Decimals(slot.field);
  QString plain, rounded;
  const bool toDecimals = !slot.same && view_.Type(slot.field) == 'N' &&
                     DBFEdit::FitNumberText(text_, 255, decimals, &plain) == DBFEdit::NumberFit::Fits &&
                     RoundedTo(plain, decimals, &rounded);
  if (!table_.WriteData(slot.field, toDecimals ? std::as_const(rounded) : std::as_const(text_))) {
    table_.ClearError();
    if (slot.same) {
      PutText(rec + offset, width, p, size, false);
      return;
    }
    std::fill(own, own + width, ' ');
    Note(slot, record, text_, QString());
  } else if (!slot.same) {
    Checked(slot, own, text_, record);
  }
  std::memcpy(rec + offset, own, size_t(width));
}

// What WriteData put into a field that is not the copy's own (at own, in
// the table's buffer), held to the field's form: WriteData keeps a text it
// cannot read as a date, which is right for the PC's own writers but not
// for a value moved into another field, so a date text that is no day
// there is goes blank (the backup holds it). A value stored otherwise than
// it came is named.
void RecordMaker::Checked(const Slot& slot, char* own, const QString& given, qint64 record) {
  const int width = view_.Width(slot.field);
  QString stored = TrimBlanks(ansi::Decode(own, width));
  if (view_.Type(slot.field) == 'D' && !stored.isEmpty() && !IsDay(stored)) {
    std::fill(own, own + width, ' ');
    stored.clear();
  }
  if (stored != given) Note(slot, record, given, stored);
}

// Records made in their places in a block as the file holds them, flag
// first, with room for the end mark after the last: the table takes a
// block in one append, with one count update, and no copy of its own.
class BlockAppend {
 public:
  explicit BlockAppend(const DBFEdit& table) : block_(table.View(), kAppendBlock) {}
  // The next record's bytes after its flag, all blanks.
  char* Next() {
    char* const rec = block_.Record(count_);
    std::fill(rec, rec + block_.Length(), ' ');
    return dbf::RecordView::DataOf(rec);
  }
  // The record from Next() is made; the block goes to the table when full.
  bool Made(DBFEdit& table) { return ++count_ < block_.Capacity() || Append(table); }
  // Out of line: it runs once a block, and kept out of the loop over the
  // lines it leaves that loop its registers. The append of 100 000 saved
  // lines takes 277 M instructions so against 282 M inlined (callgrind).
  [[gnu::noinline]] bool Append(DBFEdit& table) {
    const bool ok = count_ == 0 || table.AppendStoredRecords(block_.Bytes(), count_);
    count_ = 0;
    return ok;
  }

 private:
  dbf::RecordBlock block_;
  qint32 count_ = 0;
};

QString Mismatch(const QString& dumpFile, qint64 held, qint64 written) {
  return QStringLiteral("%1 holds %2 lines where %3 records were written").arg(dumpFile).arg(held).arg(written);
}

// Counts the lines a dump of no records holds: none, or the merge fails.
bool CheckEmptyDump(QFile* in, const QString& dumpFile, QString* error) {
  qint64 held = 0;
  DumpLines count(in);
  for (QByteArrayView line; count.Next(&line);) ++held;
  if (count.Failed()) {
    *error = QStringLiteral("cannot read %1").arg(dumpFile);
    return false;
  }
  if (held != 0) {
    *error = Mismatch(dumpFile, held, 0);
    return false;
  }
  return true;
}

// Appends a record for each of the dump's lines to the open table; false
// with error set when a value is refused, the dump cannot be read or holds
// another number of lines than were written.
bool MergeLines(DBFEdit& table, QFile* in, const QString& dumpFile, const TextDump& dump, const Progress& progress,
                QStringList* changed, QString* error) {
  auto fail = [error](const QString& text) {
    *error = text;
    return false;
  };
  // The bar's maximum is the count the dump was written with; the lines
  // are counted as they are merged, and a dump that holds another number
  // of lines fails the merge all the same.
  const qint64 lines = dump.lines;
  const int maximum = int(std::min<qint64>(lines, INT_MAX));
  int value = 0;
  if (progress) progress(value, maximum);
  table.Go(-2);
  table.KillEOFFlag();
  RecordMaker maker(table, dump);
  BlockAppend block(table);
  DumpLines dumpLines(in);
  // Only a value that takes the long way can set the error: the lines
  // without one need no look at it.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  for (qint64 r = 0; r < lines; ++r) {
    QByteArrayView read;
    if (!dumpLines.Next(&read))
      return fail(dumpLines.Failed() ? QStringLiteral("cannot read %1").arg(dumpFile) : Mismatch(dumpFile, r, lines));
    char* const rec = block.Next();
    const auto kept = dump.carried.isEmpty() ? dump.carried.constEnd() : dump.carried.constFind(r);
    if (kept != dump.carried.constEnd())
      maker.FromKept(*kept, r, rec);
    else
      maker.FromLine(ChopLineEnd(read), r, rec);
    if (!block.Made(table)) return fail(table.LastError());
    if (maximum - 1 > value) {
      ++value;
      if (progress) progress(value, maximum);
    }
  }
  if (!block.Append(table)) return fail(table.LastError());
  qint64 held = lines;
  for (QByteArrayView read; dumpLines.Next(&read);) ++held;
  if (dumpLines.Failed()) return fail(QStringLiteral("cannot read %1").arg(dumpFile));
  if (held != lines) return fail(Mismatch(dumpFile, held, lines));
  *changed = maker.Changed();
  if (maker.ChangedCount() > maker.Changed().size())
    changed->append(QStringLiteral("%1 more").arg(maker.ChangedCount() - maker.Changed().size()));
  return true;
}

}  // namespace

bool TextToDBF(const QString& owner, DBFEdit& table, const QString& liveTable,
               const QString& dumpFile, const TextDump& dump, const Progress& progress,
               PendingAppend* pending, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":TextToDBF"));
  const files::Resolved live = files::Resolve(liveTable);
  pending->liveTable = live.path;
  pending->workFile.clear();
  pending->changed.clear();
  pending->dumpFile = files::Find(dumpFile);
  if (!live.exists || live.ambiguous) {
    *error = QStringLiteral("the table %1 does not exist").arg(liveTable);
    return false;
  }
  QString why;
  filenumbers::Handle h = filenumbers::Open(pending->dumpFile, QIODevice::ReadOnly, &why);
  QFile* in = filenumbers::File(h);
  if (!in) {
    *error = QStringLiteral("cannot read %1: %2").arg(dumpFile, why);
    return false;
  }
  // A dump of no records is only counted, as it needs no work copy; the
  // empty dump stays, and the next dump of this table empties it again.
  const qint64 lines = dump.lines;
  if (lines == 0) {
    const bool ok = CheckEmptyDump(in, dumpFile, error);
    filenumbers::Close(h);
    return ok;
  }
  // The work copy lies beside the table, so that one rename replaces it.
  const QFileInfo fi(live.path);
  const QString work = files::Join(fi.path(), fi.completeBaseName() + QStringLiteral(".mrg"));
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    QFile::remove(work);
    pending->workFile.clear();
    return false;
  };
  // A commit cut short is completed first; afterwards no work file beside
  // these tables holds anything the tables lack, and this one may go.
  if (!replaceset::Finish(RecordOf(live.path), &why)) {
    filenumbers::Close(h);
    *error = why;
    return false;
  }
  QFile::remove(work);
  // Copied as a disk that refuses room tells it.
  if (!saferewrite::CopyOver(live.path, work, &why)) return fail(QStringLiteral("cannot copy %1: %2").arg(live.path, why));
  pending->workFile = work;
  if (!table.FileOpen(work)) return fail(table.LastError());

  if (!MergeLines(table, in, dumpFile, dump, progress, &pending->changed, &why)) return fail(why);
  table.FileClose();
  // Closing writes the last gathered records: its failure counts too.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  filenumbers::Close(h);
  if (!Fsync(work)) return fail(QStringLiteral("cannot write %1").arg(work));
  return true;
}

bool Commit(QList<PendingAppend>* pending, QString* error, const Along& along) {
  QList<replaceset::Step> steps;
  for (const PendingAppend& p : *pending)
    if (!p.workFile.isEmpty()) steps.append({p.workFile, p.liveTable, {p.dumpFile}});
  // A table another program (or a window of ours) holds is not renamed
  // over: what the holder writes would go into a file no longer there.
  for (const replaceset::Step& s : steps) {
    QString why;
    if (filelock::Test(s.target, &why) == filelock::State::Locked) {
      *error = QStringLiteral("%1 cannot be replaced: %2").arg(s.target, why);
      Discard(pending);
      return false;
    }
  }
  steps += along.steps;
  if (steps.isEmpty()) {
    // Nothing to rename: what goes along is only removed, the record first,
    // so that no record outlives the copies it names.
    for (const QString& d : along.drops) QFile::remove(d);
    return true;
  }
  steps.last().drops += along.drops;
  // One record covers every table, so that the headers never stand
  // without their lines.
  const QString record = RecordOf(steps.first().target);
  const bool done = replaceset::Replace(record, steps, error);
  if (!done && !replaceset::Pending(record)) {
    Discard(pending);
    for (const replaceset::Step& s : along.steps) QFile::remove(s.work);
    return false;
  }
  // Put in place, or waiting in the record to be: no longer ours to remove.
  for (PendingAppend& p : *pending) p.workFile.clear();
  return done;
}

void Discard(QList<PendingAppend>* pending) {
  for (PendingAppend& p : *pending) {
    if (!p.workFile.isEmpty()) QFile::remove(p.workFile);
    p.workFile.clear();
  }
}

}  // namespace AppendMerge
