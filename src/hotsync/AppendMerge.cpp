#include "AppendMerge.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <cstdio>
#include <unistd.h>

#include "platform/Ansi.h"
#include "platform/FileNumbers.h"
#include "platform/Files.h"
#include "storage/DBFEdit.h"
#include "storage/ReplaceSet.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace AppendMerge {

namespace {

constexpr char kSep = char(0xA5);
// The merged records go to the table in blocks of about this many bytes.
constexpr qsizetype kAppendBlock = qsizetype(1) << 16;

// Blanks only, as the dump has always trimmed.
QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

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

// The bytes from..to without the blanks at either end. Fields are mostly
// blanks after short values: the blanks go eight at a time first.
Q_ALWAYS_INLINE void TrimBytes(const char* p, qsizetype* from, qsizetype* to) {
  constexpr quint64 kBlanks = 0x2020202020202020ull;
  quint64 w;
  while (*to - *from >= 8 && (std::memcpy(&w, p + *to - 8, 8), w == kBlanks)) *to -= 8;
  while (*to > *from && p[*to - 1] == ' ') --*to;
  while (*to - *from >= 8 && (std::memcpy(&w, p + *from, 8), w == kBlanks)) *from += 8;
  while (*from < *to && p[*from] == ' ') ++*from;
}

// Printable ASCII only: bytes that read and write back as they are and
// that a dump line carries. One pass the compiler can widen.
Q_ALWAYS_INLINE bool Plain(const char* p, qsizetype n) {
  unsigned char outside = 0;
  for (qsizetype i = 0; i < n; ++i)
    outside |= static_cast<unsigned char>(static_cast<unsigned char>(p[i]) - 0x20) >= 0x5F;
  return !outside;
}

// The same for a dump line, whose separators are no part of its values.
Q_ALWAYS_INLINE bool PlainLine(const char* p, qsizetype n) {
  unsigned char outside = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    outside |= static_cast<unsigned char>(c - 0x20) >= 0x5F && c != static_cast<unsigned char>(kSep);
  }
  return !outside;
}

// A plain number that an N field of that width and decimal count stores as
// it stands (DBFEdit::FitNumberText gives it back unchanged): a sign, digits
// and a decimal point, no zero at the end beyond the decimals, no wider
// than the field.
bool StoresAsItStands(const char* p, qsizetype n, int width, int decimals) {
  if (n == 0 || n > width) return false;
  qsizetype i = (p[0] == '+' || p[0] == '-') ? 1 : 0;
  qsizetype digits = 0, frac = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  if (i < n && p[i] == '.') {
    ++i;
    while (i < n && p[i] >= '0' && p[i] <= '9') ++i, ++frac;
  }
  if (i < n || digits + frac == 0) return false;
  return frac <= decimals || p[n - 1] != '0';
}

// A dump file's lines, each up to its LF (left out), read a block at a
// time: the lines QFile::readLine gives, in as little memory as the
// longest line needs.
class DumpLines {
 public:
  explicit DumpLines(QFile* f) : f_(f) {}
  bool Failed() const { return failed_; }
  bool Next(QByteArrayView* line) {
    for (;;) {
      const char* d = buffer_.constData();
      if (const void* lf = std::memchr(d + pos_, '\n', size_t(end_ - pos_))) {
        const qsizetype at = static_cast<const char*>(lf) - d;
        *line = QByteArrayView(d + pos_, at - pos_);
        pos_ = at + 1;
        return true;
      }
      if (eof_) {
        if (pos_ >= end_) return false;
        *line = QByteArrayView(d + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
      if (pos_ > 0) {
        std::memmove(buffer_.data(), d + pos_, size_t(end_ - pos_));
        end_ -= pos_;
        pos_ = 0;
      }
      if (buffer_.size() < end_ + kBlock) buffer_.resize(std::max(buffer_.size() * 2, end_ + kBlock));
      const qint64 got = f_->read(buffer_.data() + end_, buffer_.size() - end_);
      if (got < 0) {
        failed_ = true;
        return false;
      }
      eof_ = got == 0;
      end_ += got;
    }
  }

 private:
  static constexpr qsizetype kBlock = qsizetype(1) << 18;
  QFile* f_;
  QByteArray buffer_;
  qsizetype pos_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
};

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
  dump->lines = 0;
  dump->carried.clear();
  QString why;
  filenumbers::Handle h = filenumbers::Open(files::Find(dumpFile),
                                            QIODevice::WriteOnly | QIODevice::Truncate, &why);
  QFile* out = filenumbers::File(h);
  if (!out) {
    *error = QStringLiteral("cannot write %1: %2").arg(dumpFile, why);
    return false;
  }
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    return false;
  };
  if (!table.FileOpen(savedCopy)) return fail(table.LastError());
  const int n = table.NoFields();
  for (int k = 1; k <= n; ++k) dump->fields.append(FieldNameOf(table.FieldName(k)));
  table.Go(-1);
  const qint32 count = table.NoRecords;
  const ByteTables& bytes = Bytes();
  QStringList values;
  QByteArray block;
  QList<int> offsets(n + 1), widths(n + 1);
  for (int k = 1; k <= n; ++k) offsets[k] = table.FieldOffset(k), widths[k] = table.FieldWidth(k);
  // The most a line can take: every byte of the record and a separator
  // after each value.
  qsizetype longest = n;
  for (int k = 1; k <= n; ++k) longest += widths[k];
  for (qint32 r = 0; r < count; ++r) {
    // Each value goes into the block from the record's bytes; a record with
    // a value to carry is written again from its kept values.
    const qsizetype lineStart = block.size();
    if (block.capacity() < lineStart + longest) block.reserve(std::max(2 * block.capacity(), lineStart + longest));
    block.resize(lineStart + longest);
    char* d = block.data() + lineStart;
    bool carry = false;
    const char* rec = table.RecordBytes();
    // Most records are plain throughout: one pass over the record spares
    // one over each value.
    const bool plain = Plain(rec, table.Recordlength - 1);
    for (int k = 1; k <= n && !carry; ++k) {
      const char* field = rec + offsets[k];
      qsizetype from = 0, to = widths[k];
      TrimBytes(field, &from, &to);
      if (plain || Plain(field + from, to - from)) {
        std::memcpy(d, field + from, size_t(to - from));
        d += to - from;
      } else {
        for (qsizetype i = from; i < to; ++i) {
          const unsigned char c = static_cast<unsigned char>(field[i]);
          carry = carry || bytes.carry[c];
          *d++ = bytes.again[c];
        }
      }
      *d++ = kSep;
    }
    block.truncate(carry ? lineStart : d - block.constData());
    if (carry) {
      values.clear();
      for (int k = 1; k <= n; ++k) values.append(TrimBlanks(table.GetData(k).toString()));
      dump->carried.insert(r, values);
      for (QString& v : values) {
        v.replace(QChar(0xA5), QLatin1Char(' '));
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
      }
      block += DumpLine(values);
    }
    block += "\r\n";
    if (block.size() >= (1 << 16)) {
      if (out->write(block) != block.size()) return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
      block.resize(0);  // the block keeps its room for the next lines
    }
    table.Go(-4);
  }
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  if (out->write(block) != block.size() || !out->flush())
    return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
  dump->lines = count;
  table.FileClose();
  filenumbers::Close(h);
  return true;
}

bool TextToDBF(const QString& owner, DBFEdit& table, const QString& liveTable,
               const QString& dumpFile, const TextDump& dump, const Progress& progress,
               PendingAppend* pending, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":TextToDBF"));
  const files::Resolved live = files::Resolve(liveTable);
  pending->liveTable = live.path;
  pending->workFile.clear();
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
  // The bar's maximum is the count the dump was written with; the lines
  // are counted as they are merged, and a dump that holds another number
  // of lines fails the merge all the same. A dump of no records is only
  // counted, as it needs no work copy.
  const qint64 lines = dump.lines;
  auto mismatch = [&](qint64 held) {
    return QStringLiteral("%1 holds %2 lines where %3 records were written").arg(dumpFile).arg(held).arg(lines);
  };
  if (lines == 0) {
    qint64 held = 0;
    DumpLines count(in);
    for (QByteArrayView line; count.Next(&line);) ++held;
    filenumbers::Close(h);
    if (count.Failed()) {
      *error = QStringLiteral("cannot read %1").arg(dumpFile);
      return false;
    }
    if (held != 0) {
      *error = mismatch(held);
      return false;
    }
    // The empty dump stays; the next dump of this table empties it again.
    return true;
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
  if (!QFile::copy(live.path, work))
    return fail(QStringLiteral("cannot copy %1 to %2").arg(live.path, work));
  pending->workFile = work;
  if (!table.FileOpen(work)) return fail(table.LastError());

  // Entry k of the field list goes to the live field of the same whole
  // name; 0 where the live table lacks it.
  QHash<QString, int> liveFields;
  for (int k = table.NoFields(); k >= 1; --k) liveFields.insert(FieldNameOf(table.FieldName(k)).toUpper(), k);
  QList<int> target;
  for (const QString& name : dump.fields) target.append(liveFields.value(name.toUpper(), 0));
  const int n = int(dump.fields.size());
  // When no live field takes two of the copy's, each is still blank (as
  // every record starts) when its value comes: the blanks after a value
  // need no writing.
  bool blankBefore = true;
  {
    QList<bool> taken(table.NoFields() + 1, false);
    for (int f : std::as_const(target)) {
      if (f > 0 && taken[f]) blankBefore = false;
      if (f > 0) taken[f] = true;
    }
  }

  const int maximum = int(std::min<qint64>(lines, INT_MAX));
  int value = 0;
  if (progress) progress(value, maximum);
  table.Go(-2);
  table.KillEOFFlag();
  const ByteTables& bytes = Bytes();
  // Dates are few and take the long way once each: what each date text
  // became, by live field.
  constexpr qsizetype kDatesKept = 1 << 16;
  QList<QHash<QByteArray, QByteArray>> dates(table.NoFields() + 1);
  QString text;
  // A value the long way, as its text: WriteData decides.
  auto write = [&](int f, const char* p, qsizetype size) {
    text.resize(size);
    QChar* d = text.data();
    for (qsizetype i = 0; i < size; ++i) *d++ = ansi::DecodeChar(static_cast<unsigned char>(p[i]));
    table.WriteData(f, std::as_const(text));
  };
  // A value from its bytes: a text field takes them (cut or padded to its
  // width), an N field a number that stores as it stands, a date field
  // what the same date text became before; anything else goes through
  // WriteData.
  struct Slot {
    int offset = 0, width = 0, decimals = 0;
    char type = ' ';
  };
  QList<Slot> places(table.NoFields() + 1);
  for (int f = 1; f <= table.NoFields(); ++f)
    places[f] = {table.FieldOffset(f), table.FieldWidth(f), table.FieldDecimals(f), table.FieldTypeLetter(f)};
  auto put = [&](char* rec, int f, const char* p, qsizetype size, bool plain) {
    const Slot& slot = std::as_const(places)[f];
    char* at = rec + slot.offset;
    const int width = slot.width;
    switch (slot.type) {
      case 'N':
        if (size == 0) {
          if (!blankBefore) std::fill(at, at + width, ' ');
        } else if (StoresAsItStands(p, size, width, slot.decimals)) {
          std::copy(p, p + size, at);
          if (!blankBefore) std::fill(at + size, at + width, ' ');
        } else {
          write(f, p, size);
        }
        return;
      case 'D': {
        QHash<QByteArray, QByteArray>& known = dates[f];
        // Looked up in place; only a new date text is copied.
        if (const auto it = known.constFind(QByteArray::fromRawData(p, size)); it != known.constEnd()) {
          std::copy(it->begin(), it->end(), at);
          return;
        }
        write(f, p, size);
        if (known.size() < kDatesKept && table.LastError().isEmpty())
          known.insert(QByteArray(p, size), QByteArray(at, width));
        return;
      }
      default: {
        const qsizetype n = std::min<qsizetype>(size, width);
        if (plain || Plain(p, n)) std::memcpy(at, p, size_t(n));
        else for (qsizetype i = 0; i < n; ++i) at[i] = bytes.again[static_cast<unsigned char>(p[i])];
        if (!blankBefore) std::fill(at + n, at + width, ' ');
        return;
      }
    }
  };
  // Each record is made in the table's buffer (where WriteData puts what
  // takes the long way) and gathered: the table takes a block of records
  // in one append, with one count update.
  const qsizetype width = table.Recordlength - 1;
  const qsizetype perBlock = std::max<qsizetype>(1, kAppendBlock / std::max<qsizetype>(1, width));
  QByteArray gathered;
  gathered.reserve(perBlock * width);
  qint32 count = 0;
  auto append = [&] {
    const bool ok = table.AppendRecords(gathered.constData(), count);
    gathered.resize(0);
    count = 0;
    return ok;
  };
  DumpLines dumpLines(in);
  for (qint64 r = 0; r < lines; ++r) {
    QByteArrayView read;
    if (!dumpLines.Next(&read))
      return fail(dumpLines.Failed() ? QStringLiteral("cannot read %1").arg(dumpFile) : mismatch(r));
    const QByteArrayView line = ChopLineEnd(read);
    char* const rec = table.RecordBytes();
    std::fill(rec, rec + width, ' ');
    const auto kept = dump.carried.constFind(r);
    if (kept != dump.carried.constEnd()) {
      const QStringList& values = *kept;
      for (int k = 0; k < n && k < values.size(); ++k)
        if (target[k] > 0) table.WriteData(target[k], values[k]);
    } else {
      // Each value is the text before the next separator, blanks trimmed;
      // a line with too few separators gives blank values.
      const char* d = line.data();
      const qsizetype size = line.size();
      const bool plain = PlainLine(d, size);
      qsizetype at = 0;
      for (int k = 0; k < n; ++k) {
        const void* found = at < size ? std::memchr(d + at, kSep, size_t(size - at)) : nullptr;
        const qsizetype sep = found ? static_cast<const char*>(found) - d : size;
        qsizetype from = at, to = sep;
        if (at < size) TrimBytes(d, &from, &to);
        else from = to = 0;
        if (target[k] > 0) put(rec, target[k], d + from, to - from, plain);
        at = sep + 1;
      }
    }
    if (!table.LastError().isEmpty()) return fail(table.LastError());
    gathered.append(rec, width);
    if (++count >= perBlock && !append()) return fail(table.LastError());
    if (maximum - 1 > value) {
      ++value;
      if (progress) progress(value, maximum);
    }
  }
  if (count > 0 && !append()) return fail(table.LastError());
  {
    qint64 held = lines;
    for (QByteArrayView read; dumpLines.Next(&read);) ++held;
    if (dumpLines.Failed()) return fail(QStringLiteral("cannot read %1").arg(dumpFile));
    if (held != lines) return fail(mismatch(held));
  }
  table.FileClose();
  // Closing writes the last gathered records: its failure counts too.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  filenumbers::Close(h);
  if (!Fsync(work)) return fail(QStringLiteral("cannot write %1").arg(work));
  return true;
}

bool Commit(QList<PendingAppend>* pending, QString* error) {
  QList<replaceset::Step> steps;
  for (const PendingAppend& p : *pending)
    if (!p.workFile.isEmpty()) steps.append({p.workFile, p.liveTable, p.dumpFile});
  if (steps.isEmpty()) return true;
  // One record covers every table, so that the headers never stand
  // without their lines.
  const QString record = RecordOf(steps.first().target);
  const bool done = replaceset::Replace(record, steps, error);
  if (!done && !replaceset::Pending(record)) {
    Discard(pending);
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
