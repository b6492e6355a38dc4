#include "DBFEdit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unistd.h>

#include "platform/Ansi.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/VB.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace {

constexpr int kMaxFields = 255;
constexpr char kEndMark = '\x1a';  // dBase's end-of-file byte after the last record
// Enough of a file to hold the fixed header and every possible descriptor.
constexpr qint64 kMaxPlainHeader = 32 + 32 * (kMaxFields + 1) + 1;

quint32 GetLE(const char* p, int width) {
  quint32 v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void PutLE(char* p, quint32 v, int width) {
  for (int i = 0; i < width; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

// Blanks only, as the old runtime trimmed; zero bytes stay.
QByteArray TrimBlanks(const QByteArray& b) {
  qsizetype from = 0, to = b.size();
  while (from < to && b[from] == ' ') ++from;
  while (to > from && b[to - 1] == ' ') --to;
  return b.mid(from, to - from);
}

QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// A field given as text names a field unless it reads as a number. Names
// start with a letter or "_", which no number does: they skip the parse.
bool SelectsByNumber(const QVariant& v) {
  if (!v.isValid()) return true;  // an absent value counts as the number 0
  if (v.typeId() != QMetaType::QString) return vb::IsNumeric(v);
  const QString s = v.toString();
  for (QChar c : s) {
    if (c == QLatin1Char(' ')) continue;
    if (c.isLetter() || c == QLatin1Char('_')) return false;
    break;
  }
  return vb::IsNumeric(v);
}

bool IsType(const QString& type, char letter) {
  return type.size() == 1 && type[0].toUpper() == QLatin1Char(letter);
}

// Replaces to by from, whole; ::rename replaces an existing target in one step.
bool RenameOver(const QString& from, const QString& to, QString* error) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  *error = QStringLiteral("cannot replace %1 by %2").arg(to, from);
  return false;
}

// Writes bytes to the work file path under a file number and syncs them;
// false (the work file removed) on any failure.
bool WriteWorkFile(const QString& path, const QByteArray& bytes, QFile::Permissions perms,
                   QString* error) {
  filenumbers::Handle h = filenumbers::Open(path, QIODevice::WriteOnly | QIODevice::Truncate, error);
  QFile* f = filenumbers::File(h);
  if (!f) return false;
  bool ok = f->write(bytes) == bytes.size() && f->flush() && ::fsync(f->handle()) == 0;
  if (!ok) *error = QStringLiteral("cannot write %1: %2").arg(path, f->errorString());
  filenumbers::Close(h);
  if (ok) QFile::setPermissions(path, perms);
  else QFile::remove(path);
  return ok;
}

// Whole records beyond the count: reading by the count stays, but a
// rewrite would drop them, so it refuses with this text.
QString UncountedRecords(qint64 size, qint64 flagStart, qint64 recordLength, qint64 count, const QString& path) {
  const qint64 whole = size > flagStart ? (size - flagStart) / recordLength : 0;
  if (whole <= count) return QString();
  return QStringLiteral("%1 holds %2 whole records but its header counts %3; it is left as it is so that none is lost")
      .arg(path).arg(whole).arg(count);
}

}  // namespace

bool DBFEdit::Fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
  return false;
}

QFile* DBFEdit::TableFile() {
  QFile* f = filenumbers::File(handle_);
  if (!f) Fail(path_.isEmpty() ? QStringLiteral("no table is open")
                               : QStringLiteral("the table %1 is not open").arg(path_));
  return f;
}

bool DBFEdit::WriteAt(qint64 offset, const char* data, qint64 size) {
  QFile* f = TableFile();
  if (!f) return false;
  if (readOnly_) return Fail(QStringLiteral("the table %1 is read-only").arg(path_));
  // A write past the end leaves a gap; it is filled with zero bytes here so
  // that the result does not depend on the file system.
  const qint64 end = f->size();
  if (offset > end) {
    if (!f->seek(end)) return Fail(QStringLiteral("cannot write %1").arg(path_));
    const QByteArray zeros(offset - end, '\0');
    if (f->write(zeros) != zeros.size()) return Fail(QStringLiteral("cannot write %1").arg(path_));
  }
  if ((f->pos() != offset && !f->seek(offset)) || f->write(data, size) != size)
    return Fail(QStringLiteral("cannot write %1: %2").arg(path_, f->errorString()));
  return true;
}

bool DBFEdit::ReadHeader(QFile& f) {
  const qint64 size = f.size();
  const QByteArray head = f.read(std::min(size, kMaxPlainHeader));
  auto bad = [&](const QString& why) {
    return Fail(QStringLiteral("%1 is not a usable table: %2").arg(path_, why));
  };
  if (head.size() < 33) return bad(QStringLiteral("the file is shorter than a table header"));
  const char* p = head.constData();
  const qint32 count = qint32(GetLE(p + 4, 4));
  const qint32 headerLength = qint32(GetLE(p + 8, 2));
  const qint16 recordLength = qint16(GetLE(p + 10, 2));

  QList<QString> names{QString()}, types{QString()};
  QList<qint16> lengths{2}, offsets{0}, decimals{0};
  qint64 at = 32;
  int sum = 0;
  while (true) {
    if (at >= head.size()) {
      if (names.size() - 1 > kMaxFields) return bad(QStringLiteral("more than 255 fields"));
      return bad(QStringLiteral("the field list has no terminator"));
    }
    if (static_cast<unsigned char>(p[at]) < 32) break;
    if (names.size() - 1 == kMaxFields) return bad(QStringLiteral("more than 255 fields"));
    if (at + 32 > head.size()) return bad(QStringLiteral("a field descriptor is cut off"));
    const char* d = p + at;
    names.append(ansi::Decode(TrimBlanks(QByteArray(d, 11))));
    types.append(ansi::Decode(TrimBlanks(QByteArray(d + 11, 1))));
    const qint16 len = static_cast<unsigned char>(d[16]);
    offsets.append(qint16(offsets.last() + lengths.last() - (names.size() == 2 ? 1 : 0)));
    lengths.append(len);
    decimals.append(static_cast<unsigned char>(d[17]));
    sum += len;
    at += 32;
  }
  const int n = int(names.size() - 1);
  if (recordLength <= 0) return bad(QStringLiteral("the record length is %1").arg(recordLength));
  if (recordLength < sum + 1)
    return bad(QStringLiteral("the record length %1 is smaller than its fields (%2)").arg(recordLength).arg(sum + 1));
  if (count < 0) return bad(QStringLiteral("the record count is negative"));
  // A stated header past the end would hide every record the file holds.
  if (headerLength > size)
    return bad(QStringLiteral("the header length %1 is beyond the end of the file (%2 bytes)").arg(headerLength).arg(size));

  // Record 1 follows the terminator, or the stated header when another
  // program left bytes after the terminator.
  const qint64 plain = 32 + 32 * qint64(n) + 1;
  flagStart_ = headerLength > plain ? headerLength : plain;
  // Only the records the file holds are read; a last record cut short
  // counts and reads as blanks where it is cut.
  const qint64 past = size - flagStart_ - 1;  // bytes after record 1's flag
  const qint64 held = past > 0 ? (past + recordLength - 1) / recordLength : 0;

  names_ = std::move(names);
  types_ = std::move(types);
  lengths_ = std::move(lengths);
  offsets_ = std::move(offsets);
  decimals_ = std::move(decimals);
  headerLength_ = headerLength;
  NoRecords = qint32(std::min<qint64>(count, held));
  Recordlength = recordLength;
  return true;
}

bool DBFEdit::FileOpen(const QString& sPath) {
  basCommon::TraceProc(QStringLiteral("DBFEdit:FileOpen ") + sPath);
  error_.clear();
  // A second open leaves the first file open under its number, as before;
  // CloseAllFiles still reaches it.
  handle_ = {};
  number_ = 0;
  const files::Resolved r = files::Resolve(sPath);
  path_ = r.path;
  if (!r.exists || r.ambiguous || !QFileInfo(r.path).isFile())
    return Fail(r.ambiguous ? QStringLiteral("%1 names two files that differ only in case").arg(sPath)
                            : QStringLiteral("the table %1 does not exist").arg(sPath));
  QString why;
  readOnly_ = false;
  handle_ = filenumbers::Open(path_, QIODevice::ReadWrite | QIODevice::Unbuffered, &why);
  if (!handle_.number) {
    handle_ = filenumbers::Open(path_, QIODevice::ReadOnly | QIODevice::Unbuffered, &why);
    readOnly_ = true;
  }
  QFile* f = filenumbers::File(handle_);
  if (!f) return Fail(why);
  // The shared lock tells a lock test that the table is in use; it never
  // keeps the table from opening.
  filelock::LockShared(f->handle());
  if (!ReadHeader(*f)) {
    filenumbers::Close(handle_);
    handle_ = {};
    return false;
  }
  number_ = handle_.number;
  buffer_ = QByteArray(Recordlength, ' ');
  return true;
}

QVariant DBFEdit::FileClose() {
  basCommon::TraceProc(QStringLiteral("DBFEdit:FileClose"));
  if (filenumbers::Close(handle_)) --number_;
  handle_ = {};
  return QVariant();
}

void DBFEdit::CloseAllFiles() {
  for (; number_ > 0; --number_) filenumbers::CloseNumber(number_);
  handle_ = {};
}

QString DBFEdit::FieldName(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  return names_[i];
}

QString DBFEdit::FieldLength(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  return QString::number(lengths_[i]);
}

QString DBFEdit::GetFieldType(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  return types_[i];
}

int DBFEdit::FindField(const QVariant& vField) {
  const int n = NoFields();
  if (SelectsByNumber(vField)) {
    const double k = vb::Round(vb::Val(vField));
    if (k <= 0) return 0;
    if (k > n) {
      Fail(QStringLiteral("there is no field %1").arg(vb::CStr(k)));
      return 0;
    }
    return int(k);
  }
  const QString name = TrimBlanks(vb::CStr(vField)).toUpper();
  for (int k = 1; k <= n; ++k)
    if (names_[k].startsWith(name, Qt::CaseInsensitive)) return k;
  return 0;
}

QVariant DBFEdit::GetData(const QVariant& vField) {
  const int k = FindField(vField);
  if (k <= 0) return QVariant();
  return ansi::Decode(buffer_.constData() + offsets_[k] - 1, lengths_[k]);
}

bool DBFEdit::WriteData(const QVariant& vField, const QVariant& vData) {
  const int k = FindField(vField);
  if (k <= 0) return error_.isEmpty();
  QVariant v = vData;
  if (IsType(types_[k], 'D')) {
    if (!vb::CStr(v).isEmpty() && vb::IsDate(v)) {
      const QDateTime d = vb::CDate(v);
      if (d.isValid()) v = d.date().toString(QStringLiteral("yyyyMMdd"));
    }
  } else if (IsType(types_[k], 'N')) {
    if (v.isValid() && !vb::IsNumeric(v)) v = 0;
  }
  const int len = lengths_[k];
  QByteArray text = ansi::Encode(vb::CStr(v)).left(len);
  char* at = buffer_.data() + offsets_[k] - 1;
  std::copy(text.cbegin(), text.cend(), at);
  std::fill(at + text.size(), at + len, ' ');
  return true;
}

bool DBFEdit::ReadRecord() {
  QFile* f = TableFile();
  if (!f) return false;
  if (current_ < 1 || current_ > NoRecords) {
    // No record there (an empty table): the buffer is blank.
    buffer_.fill(' ');
    return true;
  }
  const qint64 at = flagStart_ + qint64(current_ - 1) * Recordlength + 1;
  if (f->pos() != at && !f->seek(at)) return Fail(QStringLiteral("cannot read %1").arg(path_));
  const qint64 got = f->read(buffer_.data(), Recordlength);
  if (got < 0) return Fail(QStringLiteral("cannot read %1: %2").arg(path_, f->errorString()));
  // Past the end of the file (no byte after the last record) reads blanks;
  // the byte after the last record then becomes the end mark when written.
  std::fill(buffer_.data() + got, buffer_.data() + Recordlength, ' ');
  if (got < Recordlength && current_ == NoRecords) buffer_[Recordlength - 1] = kEndMark;
  return true;
}

qint32 DBFEdit::SkipRecords(qint32 step) {
  qint32 taken = 0;
  if (step >= 0 ? qint64(current_) + step <= NoRecords : qint64(current_) + step >= 1) {
    current_ += step;
    taken = step;
  }
  ReadRecord();
  return taken;
}

bool DBFEdit::WriteRecordCount() {
  char b[4];
  PutLE(b, quint32(NoRecords), 4);
  return WriteAt(4, b, 4);
}

bool DBFEdit::Go(qint32 nRec) {
  if (nRec >= 1 && nRec <= NoRecords) {
    if (!TableFile()) return false;
    current_ = nRec;
    return ReadRecord();
  }
  switch (nRec) {
    case -1:
      if (!TableFile()) return false;
      current_ = 1;
      return ReadRecord();
    case -2:
      if (!TableFile()) return false;
      current_ = NoRecords;
      return ReadRecord();
    case -3:
    case -4: {
      if (!TableFile()) return false;
      const QString before = error_;
      SkipRecords(nRec == -3 ? -1 : 1);
      return error_ == before;
    }
    case -5: {
      if (!TableFile()) return false;
      // A live (blank) flag, the blank record and the end mark after it, as
      // outside readers expect; a zero flag still reads as live here.
      buffer_.fill(' ');
      buffer_[Recordlength - 1] = kEndMark;
      current_ = NoRecords + 1;
      const QByteArray record = ' ' + buffer_;
      if (!WriteAt(flagStart_ + qint64(current_ - 1) * Recordlength, record.constData(), record.size())) return false;
      NoRecords = current_;
      return WriteRecordCount();
    }
    default:
      return true;
  }
}

bool DBFEdit::UpDate() {
  // Record 0 would lie inside the header.
  if (current_ < 1) return Fail(QStringLiteral("no current record to write in %1").arg(path_));
  return WriteAt(flagStart_ + qint64(current_ - 1) * Recordlength + 1, buffer_.constData(), Recordlength);
}

bool DBFEdit::DeleteRecord() {
  if (current_ < 1) return Fail(QStringLiteral("no current record to delete in %1").arg(path_));
  return WriteAt(flagStart_ + qint64(current_ - 1) * Recordlength, "*", 1);
}

bool DBFEdit::KillEOFFlag() {
  return WriteAt(flagStart_ + qint64(current_) * Recordlength, " ", 1);
}

bool DBFEdit::ReIndex(const QString& TPath) {
  basCommon::TraceProc(QStringLiteral("DBFEdit:ReIndex ") + TPath);
  QFile* f = TableFile();
  if (!f) return false;
  const QString table = files::Find(TPath.trimmed());
  auto abandon = [&](const QString& why) {
    Fail(why);
    FileClose();
    return false;
  };
  if (QFileInfo(table).canonicalFilePath() != QFileInfo(path_).canonicalFilePath())
    return abandon(QStringLiteral("%1 is not the open table %2").arg(TPath, path_));
  if (readOnly_) return abandon(QStringLiteral("the table %1 is read-only").arg(path_));
  const QString work = tableset::WorkFileOf(table);
  if (work == table) return abandon(QStringLiteral("%1 cannot be packed under its own name").arg(table));
  if (const QString why = UncountedRecords(f->size(), flagStart_, Recordlength, NoRecords, path_); !why.isEmpty())
    return abandon(why);

  // The header is copied as it stands, up to record 1's flag.
  if (!f->seek(0)) return abandon(QStringLiteral("cannot read %1").arg(path_));
  QByteArray out = f->read(flagStart_);
  if (out.size() != flagStart_) return abandon(QStringLiteral("cannot read the header of %1").arg(path_));
  const qint64 rl = Recordlength;
  const qint64 total = NoRecords;
  out.reserve(flagStart_ + total * rl + 1);
  qint32 kept = 0;
  // Records are read in large runs: one read per run, not per record.
  constexpr qint64 kRun = 4096;
  QByteArray run;
  for (qint64 r0 = 0; r0 < total; r0 += kRun) {
    const qint64 count = std::min(kRun, total - r0);
    run = f->read(count * rl + 1);
    if (run.size() < count * rl) {
      if (f->error() != QFileDevice::NoError) return abandon(QStringLiteral("cannot read %1").arg(path_));
      run.append(QByteArray(count * rl - run.size(), ' '));  // a last record cut short
    }
    for (qint64 i = 0; i < count; ++i) {
      const char* rec = run.constData() + i * rl;
      if (rec[0] == '*') continue;
      out.append(' ');
      out.append(rec + 1, rl - 1);
      ++kept;
    }
    if (r0 + count < total && !f->seek(flagStart_ + (r0 + count) * rl))
      return abandon(QStringLiteral("cannot read %1").arg(path_));
  }
  out.append(kEndMark);
  PutLE(out.data() + 4, quint32(kept), 4);

  QString why;
  const QFile::Permissions perms = QFileInfo(table).permissions();
  if (!WriteWorkFile(work, out, perms, &why)) return abandon(why);
  FileClose();
  // The work file replaces the table in one step; on failure the table is
  // as it was and the work file, a copy of it, goes.
  if (!RenameOver(work, table, &why)) {
    QFile::remove(work);
    return Fail(why);
  }
  return true;
}

bool DBFEdit::SortFile(const QVariant& SortField, qint16 SortDescending) {
  QFile* f = TableFile();
  if (!f) return false;
  const int k = FindField(SortField);
  if (k <= 0) return error_.isEmpty();
  if (NoRecords < 2) return true;
  if (readOnly_) return Fail(QStringLiteral("the table %1 is read-only").arg(path_));
  if (const QString why = UncountedRecords(f->size(), flagStart_, Recordlength, NoRecords, path_); !why.isEmpty())
    return Fail(why);

  if (!f->seek(0)) return Fail(QStringLiteral("cannot read %1").arg(path_));
  QByteArray all = f->readAll();
  const qint64 rl = Recordlength;
  const qint64 end = flagStart_ + qint64(NoRecords) * rl;
  if (all.size() < end) all.append(QByteArray(end - all.size(), ' '));
  QList<QString> keys(NoRecords);
  for (qint32 r = 0; r < NoRecords; ++r)
    keys[r] = ansi::Decode(all.constData() + flagStart_ + r * rl + offsets_[k], lengths_[k]);
  QList<qint32> order(NoRecords);
  std::iota(order.begin(), order.end(), 0);
  // A stable sort: records of equal keys keep their order, as the exchange
  // of neighbours only when strictly out of order did.
  const bool descending = SortDescending == -1;
  std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
    const int c = keys[a].compare(keys[b], Qt::CaseInsensitive);
    return descending ? c > 0 : c < 0;
  });
  bool moved = false;
  for (qint32 r = 0; r < NoRecords && !moved; ++r) moved = order[r] != r;
  if (!moved) return ReadRecord();

  // Each record moves whole with its own deletion flag; what follows the
  // last record stays where it is.
  QByteArray out = all.left(flagStart_);
  out.reserve(all.size());
  for (qint32 r : order) out.append(all.constData() + flagStart_ + r * rl, rl);
  // The end mark follows the last record, in place of a blank or an old mark.
  qint64 rest = end;
  if (rest < all.size() && (all[rest] == ' ' || all[rest] == kEndMark)) ++rest;
  out.append(kEndMark);
  out.append(all.constData() + rest, all.size() - rest);

  const QString work = tableset::WorkFileOf(path_);
  QString why;
  if (work == path_) return Fail(QStringLiteral("%1 cannot be sorted under its own name").arg(path_));
  if (!WriteWorkFile(work, out, QFileInfo(path_).permissions(), &why)) return Fail(why);
  if (!RenameOver(work, path_, &why)) {
    QFile::remove(work);
    return Fail(why);
  }
  // The table is a new file now: open it again under the same number.
  if (!filenumbers::Reopen(handle_, path_, QIODevice::ReadWrite | QIODevice::Unbuffered, &why)) {
    handle_ = {};
    return Fail(why);
  }
  if (QFile* f = filenumbers::File(handle_)) filelock::LockShared(f->handle());
  return ReadRecord();
}

bool DBFEdit::GetDBTImage(const QString& sPath, qint32 IndexNo) {
  if (IndexNo < 0) return Fail(QStringLiteral("there is no memo block %1").arg(IndexNo));
  QString why;
  const QString memoPath = files::Find(sPath);
  filenumbers::Handle h = filenumbers::Open(memoPath, QIODevice::ReadOnly, &why);
  QFile* memo = filenumbers::File(h);
  if (!memo) return Fail(why);
  const qint64 base = 512 * qint64(IndexNo);
  QByteArray block;
  if (memo->seek(base)) block = memo->read(105);
  if (block.size() < 11 || block.mid(8, 3).toUpper() != "INK") {
    // No bitmap in this block: nothing to do.
    filenumbers::Close(h);
    if (block.size() < 11) Fail(QStringLiteral("%1 has no memo block %2").arg(sPath).arg(IndexNo));
    return false;
  }
  if (block.size() < 105) {
    filenumbers::Close(h);
    return Fail(QStringLiteral("memo block %1 of %2 is cut off").arg(IndexNo).arg(sPath));
  }
  const int v = static_cast<unsigned char>(block[5]);
  const int k = QString::number(v)[0].digitValue() + (v > 10 ? 1 : 0);
  const qint64 bits = qint64(k) * 512 - 106;
  if (bits < 0) {
    filenumbers::Close(h);
    return Fail(QStringLiteral("memo block %1 of %2 holds no bitmap").arg(IndexNo).arg(sPath));
  }
  const QByteArray pixels = memo->read(bits);
  filenumbers::Close(h);
  if (pixels.size() != bits)
    return Fail(QStringLiteral("memo block %1 of %2 is cut off").arg(IndexNo).arg(sPath));

  QByteArray bmp(54, '\0');
  char* o = bmp.data();
  const char* b = block.constData();
  o[0] = 'B';
  o[1] = 'M';
  PutLE(o + 2, quint32(k * 512 - 44), 4);
  std::copy(b + 55, b + 57, o + 6);
  std::copy(b + 55, b + 57, o + 8);
  PutLE(o + 10, 62, 4);
  std::copy(b + 65, b + 81, o + 14);   // header size, width, height, planes, bits per pixel
  std::copy(b + 81, b + 85, o + 30);   // compression
  PutLE(o + 34, quint32(bits), 4);
  std::copy(b + 89, b + 105, o + 38);  // resolutions and colour counts
  bmp.append(pixels);

  QSaveFile out(files::Find(basCommon::AppPath + QStringLiteral("temp.bmp")));
  if (!out.open(QIODevice::WriteOnly) || out.write(bmp) != bmp.size() || !out.commit())
    return Fail(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
  return true;
}
