#include "DBFEdit.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "NumberAsItStands.h"
#include "runtime/Ansi.h"
#include "dbf/Arena.h"
#include "runtime/Blanks.h"
#include "dbf/DbfBlocks.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfSort.h"
#include "dbf/DbfTableIo.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "dbf/ReadMapping.h"
#include "runtime/ResStrings.h"
#include "runtime/MergeJournal.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace {

using dbf::kEndMark;
using dbf::PutLE;

using blanks::TrimBlanks;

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


// Replaces to by the complete work file from: synced to the disk and
// renamed over it in one step (saferewrite::Replace), unless another
// program holds it; *error says why not.
bool RenameOver(const QString& from, const QString& to, QString* error) {
  return saferewrite::Replace(from, to, error);
}

// A work file written in blocks of about 1 MB under a file number (synced
// as it replaces the table); removed when anything fails.
class WorkWriter {
 public:
  explicit WorkWriter(const QString& path) : path_(path) {
    QString why;
    handle_ = filenumbers::Open(path, QIODevice::WriteOnly | QIODevice::Truncate, &why);
    file_ = filenumbers::File(handle_);
    if (!file_) error_ = QStringLiteral("cannot write %1: %2").arg(path, why);
    out_ = std::make_unique<dbf::BlockWriter>(file_ ? file_->handle() : -1);
    // The work file is synced as it replaces the table.
    out_->WriteBehind();
  }
  ~WorkWriter() {
    if (file_) {
      filenumbers::Close(handle_);
      QFile::remove(path_);
    }
  }
  bool ok() const { return file_ != nullptr && out_->ok(); }
  QString error() const {
    return error_.isEmpty() ? QStringLiteral("cannot write %1: %2").arg(path_, out_->error()) : error_;
  }
  dbf::BlockWriter& out() { return *out_; }
  bool Finish(QFile::Permissions perms) {
    if (!ok() || !out_->Finish(false)) return false;
    filenumbers::Close(handle_);
    file_ = nullptr;
    QFile::setPermissions(path_, perms);
    return true;
  }

 private:
  QString path_;
  QString error_;
  filenumbers::Handle handle_;
  QFile* file_ = nullptr;
  std::unique_ptr<dbf::BlockWriter> out_;
};

// A field's text, decoded straight into the value that carries it: a scan
// reads every field of every record, and a text made apart and copied into
// the value would cost two more changes of its shared count.
QVariant DecodeField(const char* p, int n) {
  // One value, returned as it is made (no move of it, no second one).
  QVariant v(n > 0 ? QString() : QString::fromLatin1(p, n));
  if (n > 0) {
    QString& text = *static_cast<QString*>(v.data());
    text = QString(n, Qt::Uninitialized);
    ansi::DecodeTo(p, n, reinterpret_cast<char16_t*>(text.data()));
  }
  return v;
}

// Puts text into a field: cut at the field's width, blanks after it.
void EncodeField(const QString& text, char* at, int len) {
  const qsizetype n = std::min<qsizetype>(text.size(), len);
  const QChar* c = text.constData();
  const char16_t* u = reinterpret_cast<const char16_t*>(c);
  // Plain ASCII, the usual text, in one pass the compiler can widen; the
  // rest again, character by character.
  char16_t any = 0;
  for (qsizetype i = 0; i < n; ++i) {
    any |= u[i];
    at[i] = char(u[i]);
  }
  if (any >= 0x80)
    for (qsizetype i = 0; i < n; ++i)
      if (u[i] >= 0x80 && !(u[i] >= 0xA0 && u[i] <= 0xFF)) at[i] = ansi::EncodeChar(c[i]);
  std::fill(at + n, at + len, ' ');
}

// A field number as given: whole numbers as they are, others rounded half
// to even.
double FieldNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
      return double(v.toLongLong());
    default:
      break;
  }
  // As vb::Round(x, 0), without its power of ten.
  const double y = vb::Val(v);
  double r = std::nearbyint(y);
  const double fl = std::floor(y);
  if (std::fabs((y - fl) - 0.5) < 1e-9 * std::max(1.0, std::fabs(y))) r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
  return r;
}

}  // namespace

using dbfedit_detail::TableIo;

QString DBFEdit::ReadOnlyText() const {
  return heldWhy_.isEmpty() ? QStringLiteral("the table %1 is read-only").arg(path_)
                            : heldWhy_ + QStringLiteral("; it has not been changed");
}

bool DBFEdit::Fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
  return false;
}

DBFEdit::~DBFEdit() { Detach(); }

QFile* DBFEdit::TableFile() {
  QFile* f = filenumbers::File(handle_);
  if (!f) Fail(path_.isEmpty() ? QStringLiteral("no table is open")
                               : QStringLiteral("the table %1 is not open").arg(path_));
  return f;
}

bool DBFEdit::Attach(QFile* f) {
  struct stat st {};
  if (::fstat(f->handle(), &st) != 0) return Fail(QStringLiteral("cannot read %1").arg(path_));
  auto& registry = TableIo::Registry();
  for (auto it = registry.begin(); it != registry.end();) it = it->second.expired() ? registry.erase(it) : std::next(it);
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (auto found = registry.find(key); found != registry.end()) {
    std::shared_ptr<TableIo> io = found->second.lock();
    if (io && io->fd() >= 0) {
      if (!readOnly_ && !io->writable()) {
        const int fd = ::fcntl(f->handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return Fail(QStringLiteral("cannot open %1").arg(path_));
        io->Upgrade(fd);
      }
      io->Revalidate();
      io_ = std::move(io);
      return true;
    }
  }
  const int fd = ::fcntl(f->handle(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Fail(QStringLiteral("cannot open %1").arg(path_));
  io_ = std::make_shared<TableIo>(fd, !readOnly_);
  registry[key] = io_;
  return true;
}

void DBFEdit::Detach() {
  if (!io_) return;
  QString why;
  if (!io_->Flush(&why)) Fail(QStringLiteral("cannot write %1: %2").arg(path_, why));
  io_.reset();
}

bool DBFEdit::FlushIo() {
  if (!io_) return true;
  QString why;
  if (!io_->Flush(&why)) return Fail(QStringLiteral("cannot write %1: %2").arg(path_, why));
  return true;
}

QString DBFEdit::WriteFailure() const {
  if (!io_ || io_->Failure().isEmpty()) return QString();
  return QStringLiteral("cannot write %1: %2").arg(path_, io_->Failure());
}

TableIo* DBFEdit::Io() {
  QFile* f = TableFile();
  if (!f) return nullptr;
  if (!io_ || io_->fd() < 0) {
    io_.reset();
    if (!Attach(f)) return nullptr;
  }
  return io_.get();
}

bool DBFEdit::MayWrite() {
  // Asked once an opening, before its first change: none can begin to wait
  // while the table is open here, since the upload that begins one finds
  // the table in use.
  if (doorPassed_) return true;
  if (const mergejournal::Refusal r = mergejournal::Ask(path_)) return Fail(r.text);
  doorPassed_ = true;
  return true;
}

bool DBFEdit::WriteAt(qint64 offset, const char* data, qint64 size) {
  return WriteAt(offset, data, size, false);
}

bool DBFEdit::WriteAt(qint64 offset, const char* data, qint64 size, bool count) {
  TableIo* io = Io();
  if (!io) return false;
  return WriteTo(io, offset, data, size, count);
}

bool DBFEdit::WriteTo(TableIo* io, qint64 offset, const char* data, qint64 size, bool count) {
  if (readOnly_) return Fail(ReadOnlyText());
  if (!MayWrite()) return false;
  QString why;
  // A write past the end leaves a gap; it is filled with zero bytes here so
  // that the result does not depend on the file system.
  const qint64 end = io->size();
  if (offset > end) {
    const QByteArray zeros(offset - end, '\0');
    if (!io->Write(end, zeros.constData(), zeros.size(), false, &why))
      return Fail(QStringLiteral("cannot write %1: %2").arg(path_, why));
  }
  if (!io->Write(offset, data, size, count, &why)) return Fail(QStringLiteral("cannot write %1: %2").arg(path_, why));
  return true;
}

bool DBFEdit::ReadHeader() {
  TableIo* io = Io();
  if (!io) return false;
  const qint64 size = io->size();
  QByteArray head(std::min(size, dbf::kMaxPlainHeader), '\0');
  QString why;
  const qint64 got = io->Read(0, head.data(), head.size(), &why);
  if (got < 0) return Fail(QStringLiteral("cannot read %1: %2").arg(path_, why));
  dbf::Header h;
  dbf::RecordView view;
  QString system;
  const auto read = [io, &system](qint64 at, char* to, qint64 n) { return io->Read(at, to, n, &system); };
  if (!dbf::ReadTable(head.constData(), got, size, read, &h, &why) || !dbf::RecordView::Of(h, &view, &why))
    return Fail(system.isEmpty() ? dbf::UnusableText(path_, why) : QStringLiteral("cannot read %1: %2").arg(path_, system));

  // Names, places, widths, decimals, type letters and the record length
  // are the view's alone.
  view_ = std::move(view);
  byName_.clear();
  headerLength_ = h.headerLength;
  flagStart_ = h.FlagStart();
  NoRecords = h.count;
  return true;
}

QString DBFEdit::RecordsFault(QFile* f) const {
  const int fd = f->handle();
  QString system;
  const auto read = [fd, &system](qint64 at, char* to, qint64 n) { return dbf::ReadAt(fd, at, to, n, &system); };
  const QString why = dbf::RecordsFault(flagStart_, view_.RecordLength(), NoRecords, f->size(), read);
  return why.isEmpty() ? why : dbf::UnusableText(path_, why);
}

bool DBFEdit::FileOpen(const QString& sPath) { return Open(sPath, true); }

bool DBFEdit::FileOpenToRead(const QString& sPath) { return Open(sPath, false); }

bool DBFEdit::Open(const QString& sPath, bool forWriting) {
  basCommon::TraceProc(QStringLiteral("DBFEdit:FileOpen ") + sPath);
  // What this instance gathered reaches the file it was written to.
  Detach();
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
  doorPassed_ = false;
  bool leased = false;
  heldWhy_.clear();
  int fd = forWriting ? filelock::OpenForWriting(path_, &why, &leased) : -1;
  readOnly_ = fd < 0;
  if (readOnly_) {
    if (leased) heldWhy_ = why;
    QString whyNot;
    fd = filelock::OpenForReading(path_, &whyNot);
    if (fd < 0) return Fail(leased ? why : whyNot);
  }
  handle_ = filenumbers::Adopt(fd, path_, (readOnly_ ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::Unbuffered,
                               &why);
  QFile* f = filenumbers::File(handle_);
  if (!f) return Fail(why);
  // The table's shared lock comes with its file view (Attach).
  if (!Attach(f) || !ReadHeader()) {
    io_.reset();
    filenumbers::Close(handle_);
    handle_ = {};
    return false;
  }
  number_ = handle_.number;
  buffer_ = QByteArray(view_.RecordLength(), ' ');
  return true;
}

QVariant DBFEdit::FileClose() {
  basCommon::TraceProc(QStringLiteral("DBFEdit:FileClose"));
  // Only an instance that still holds its file writes on closing.
  if (filenumbers::File(handle_)) Detach();
  io_.reset();
  if (filenumbers::Close(handle_)) --number_;
  handle_ = {};
  return QVariant();
}

void DBFEdit::CloseAllFiles() {
  // Whatever any instance gathered reaches its file before the files close.
  auto& registry = TableIo::Registry();
  for (auto& [key, weak] : registry)
    if (std::shared_ptr<TableIo> io = weak.lock()) io->Kill();
  registry.clear();
  io_.reset();
  for (; number_ > 0; --number_) filenumbers::CloseNumber(number_);
  handle_ = {};
}

QString DBFEdit::FieldName(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  return i == 0 ? QString() : ansi::Decode(view_.Name(i));
}

QString DBFEdit::FieldLength(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  // Index 0, the element before field 1, has always read "2".
  return QString::number(i == 0 ? 2 : view_.Width(i));
}

QString DBFEdit::GetFieldType(int i) {
  if (i < 0 || i > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(i));
    return QString();
  }
  return i == 0 ? QString() : QString(QLatin1Char(view_.StoredType(i)));  // a letter, as a known type is
}

int DBFEdit::FieldAt(int k) {
  if (k <= 0) return 0;
  if (k > NoFields()) {
    Fail(QStringLiteral("there is no field %1").arg(vb::CStr(double(k))));
    return 0;
  }
  return k;
}

int DBFEdit::FindField(const QVariant& vField) {
  const int n = NoFields();
  // The usual call: a field number as an int.
  if (vField.typeId() == QMetaType::Int) return FieldAt(*static_cast<const int*>(vField.constData()));
  if (SelectsByNumber(vField)) {
    const double k = FieldNumber(vField);
    if (k <= 0) return 0;
    if (k > n) {
      Fail(QStringLiteral("there is no field %1").arg(vb::CStr(k)));
      return 0;
    }
    return int(k);
  }
  // A name is looked up once; the answer is kept under the text as given.
  const bool text = vField.typeId() == QMetaType::QString;
  const QString given = text ? vField.toString() : QString();
  if (text)
    if (const auto it = byName_.constFind(given); it != byName_.constEnd()) return *it;
  const QString name = TrimBlanks(vb::CStr(vField)).toUpper();
  int found = 0;
  for (int k = 1; k <= n && !found; ++k)
    if (FieldName(k).startsWith(name, Qt::CaseInsensitive)) found = k;
  if (text && byName_.size() < 4096) byName_.insert(given, found);
  return found;
}

QVariant DBFEdit::GetData(const QVariant& vField) {
  const int k = FindField(vField);
  if (k <= 0) return QVariant();
  return DecodeField(buffer_.constData() + view_.DataAt(k), view_.Width(k));
}

QVariant DBFEdit::GetDataAt(int k) {
  if ((k <= 0 || k > NoFields()) && FieldAt(k) <= 0) return QVariant();
  return DecodeField(buffer_.constData() + view_.DataAt(k), view_.Width(k));
}

namespace {

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

DBFEdit::NumberFit FitDouble(double x, int width, int decimals, QString* stored) {
  if (!std::isfinite(x)) return DBFEdit::NumberFit::NoNumber;
  const QString text = vb::CStr(x);
  // An exponent: far beyond or below what a field of digits holds.
  if (text.contains(QLatin1Char('E'))) return DBFEdit::NumberFit::DoesNotFit;
  return DBFEdit::FitNumberText(text, width, decimals, stored);
}

}  // namespace

DBFEdit::NumberFit DBFEdit::FitNumberText(const QString& text, int width, int decimals, QString* stored) {
  const QStringView s = QStringView(text).trimmed();
  if (s.isEmpty()) return NumberFit::Blank;
  if (numberfit::StoresAsItStands(s.data(), s.size(), width, decimals)) {
    *stored = s.size() == text.size() ? text : s.toString();
    return NumberFit::Fits;
  }
  const qsizetype n = s.size();
  qsizetype i = 0;
  if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) ++i;
  const qsizetype sign = i;
  // Whole digits, in groups of three after a first group of one to three
  // when commas separate them.
  qsizetype digits = 0, group = 0, commas = 0;
  for (; i < n; ++i) {
    if (IsDigit(s[i])) {
      ++digits;
      ++group;
    } else if (s[i] == QLatin1Char(',')) {
      if (group == 0 || group > 3 || (commas > 0 && group != 3)) return NumberFit::NoNumber;
      ++commas;
      group = 0;
    } else {
      break;
    }
  }
  if (commas > 0 && group != 3) return NumberFit::NoNumber;
  qsizetype point = -1, frac = 0;
  if (i < n && s[i] == QLatin1Char('.')) {
    point = i++;
    while (i < n && IsDigit(s[i])) ++i, ++frac;
  }
  if (i < n || digits + frac == 0) {
    // Not plain digits: another form the program reads as a number (an
    // exponent, "&H"), taken by its value.
    if (commas > 0) return NumberFit::NoNumber;
    const QString whole = s.toString();
    if (!vb::IsNumeric(whole)) return NumberFit::NoNumber;
    return FitDouble(vb::Val(whole), width, decimals, stored);
  }
  // Decimal zeros beyond the field's count change nothing and go. Other
  // decimals stay: the count is kept in the header but nothing reads a
  // field by it (rates carry five decimals in a field that states four),
  // so they are part of the number as written.
  qsizetype kept = frac;
  while (kept > decimals && s[point + kept] == QLatin1Char('0')) --kept;
  // Still too wide: the zeros within the count go too, rather than a cut.
  const qsizetype wide = n - commas - (frac - kept) - (kept == 0 && frac > 0 ? 1 : 0);
  if (wide > width)
    while (kept > 0 && s[point + kept] == QLatin1Char('0')) --kept;
  QString out;
  if (commas == 0 && kept == frac) {
    out = s.size() == text.size() ? text : s.toString();
  } else {
    out.reserve(n);
    out.append(s.left(sign));
    for (qsizetype j = sign; j < (point >= 0 ? point : n); ++j)
      if (s[j] != QLatin1Char(',')) out.append(s[j]);
    if (point >= 0 && (kept > 0 || frac == 0)) out.append(s.mid(point, kept + 1));
  }
  if (out.size() > width) return NumberFit::DoesNotFit;
  *stored = std::move(out);
  return NumberFit::Fits;
}

DBFEdit::NumberFit DBFEdit::FitNumber(const QVariant& value, int width, int decimals, QString* stored) {
  if (!value.isValid()) return NumberFit::Blank;
  if (value.typeId() == QMetaType::QString)
    return FitNumberText(*static_cast<const QString*>(value.constData()), width, decimals, stored);
  if (vb::IsNumberVariant(value)) return FitDouble(value.toDouble(), width, decimals, stored);
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime ||
      value.typeId() == QMetaType::QTime)
    return NumberFit::NoNumber;
  return FitNumberText(value.toString(), width, decimals, stored);
}

bool DBFEdit::PutNumber(int k, NumberFit fit, const QString& stored, const QString& given) {
  char* at = buffer_.data() + view_.DataAt(k);
  const int len = view_.Width(k);
  switch (fit) {
    case NumberFit::Blank:
      std::fill(at, at + len, ' ');
      return true;
    case NumberFit::Fits:
      EncodeField(stored, at, len);
      return true;
    case NumberFit::NoNumber:
    case NumberFit::DoesNotFit:
      break;
  }
  QString name = FieldName(k);
  if (const qsizetype z = name.indexOf(QChar(0)); z >= 0) name.truncate(z);
  name = name.trimmed();
  if (fit == NumberFit::NoNumber) return Fail(LoadResString(160).arg(given.trimmed(), name));
  return Fail(LoadResString(161).arg(given.trimmed(), name).arg(len));
}

bool DBFEdit::CarryData(int k, const QString& text) {
  if (FieldAt(k) <= 0) return error_.isEmpty();
  if (view_.Type(k) != 'N') return WriteData(QVariant(k), QVariant(text));
  if (text.size() > view_.Width(k)) return PutNumber(k, NumberFit::DoesNotFit, text, text);
  return PutNumber(k, text.isEmpty() ? NumberFit::Blank : NumberFit::Fits, text, text);
}

bool DBFEdit::WriteTextAt(int k, const QString& text) {
  if (FieldAt(k) <= 0) return error_.isEmpty();
  const char type = view_.Type(k);
  if (type == 'N') {
    QString stored;
    return PutNumber(k, FitNumberText(text, view_.Width(k), view_.Decimals(k), &stored), stored, text);
  }
  if (type == 'D') return WriteData(QVariant(k), QVariant(text));
  EncodeField(text, buffer_.data() + view_.DataAt(k), view_.Width(k));
  return true;
}

bool DBFEdit::WriteData(const QVariant& vField, const QVariant& vData) {
  const int k = FindField(vField);
  if (k <= 0) return error_.isEmpty();
  const int len = view_.Width(k);
  char* at = buffer_.data() + view_.DataAt(k);
  const char type = view_.Type(k);
  if (type != 'D' && type != 'N' && vData.typeId() == QMetaType::QString) {
    EncodeField(*static_cast<const QString*>(vData.constData()), at, len);
    return true;
  }
  QVariant v = vData;
  if (type == 'D') {
    if (!vb::CStr(v).isEmpty() && vb::IsDate(v)) {
      const QDateTime d = vb::CDate(v);
      if (d.isValid()) v = d.date().toString(QStringLiteral("yyyyMMdd"));
    }
  } else if (type == 'N') {
    QString stored;
    return PutNumber(k, FitNumber(v, len, view_.Decimals(k), &stored), stored, vb::CStr(v));
  }
  EncodeField(vb::CStr(v), at, len);
  return true;
}

bool DBFEdit::ReadRecord() {
  TableIo* io = Io();
  if (!io) return false;
  if (current_ < 1 || current_ > NoRecords) {
    // No record there (an empty table): the buffer is blank.
    buffer_.fill(' ');
    return true;
  }
  const qint64 rl = view_.RecordLength();
  QString why;
  const qint64 got = io->Read(DataAt(current_), buffer_.data(), rl, &why);
  if (got < 0) return Fail(QStringLiteral("cannot read %1: %2").arg(path_, why));
  // Past the end of the file (no byte after the last record) reads blanks;
  // the byte after the last record then becomes the end mark when written.
  std::fill(buffer_.data() + got, buffer_.data() + rl, ' ');
  if (got < rl && current_ == NoRecords) buffer_[view_.DataLength()] = kEndMark;
  return true;
}

bool DBFEdit::ReadFieldBytes(int k, qint32 first, qint32 count, char* dst) {
  if (k < 1 || k > NoFields() || count < 0 || first < 1 || qint64(first) + count - 1 > NoRecords)
    return Fail(QStringLiteral("no such field or records in %1").arg(path_));
  TableIo* io = Io();
  if (!io) return false;
  QString why;
  if (!io->Gather(FlagAt(first) + view_.At(k), view_.RecordLength(), view_.Width(k), count, dst, &why))
    return Fail(QStringLiteral("cannot read %1: %2").arg(path_, why));
  return true;
}

bool DBFEdit::ReadRecords(qint32 first, qint32 count, char* dst) {
  if ((count > 0 && view_.RecordLength() < 1) || count < 0 || first < 1 || qint64(first) + count - 1 > NoRecords)
    return Fail(QStringLiteral("no such records in %1").arg(path_));
  TableIo* io = Io();
  if (!io) return false;
  QString why;
  const qint64 rl = view_.RecordLength();
  if (!io->Gather(FlagAt(first), rl, rl, count, dst, &why))
    return Fail(QStringLiteral("cannot read %1: %2").arg(path_, why));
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
  return WriteAt(dbf::kCountAt, b, 4, true);
}

namespace {

// Room in bytes for count records as the file holds them and the end mark
// after them: where each of them lies.
dbf::RecordPlaces<char> RoomFor(QByteArray& bytes, const dbf::RecordView& view, qint64 count) {
  const qint64 size = dbf::RecordPlaces<char>::Written(view, count);
  if (bytes.size() != size) bytes.resize(size);
  return {view, bytes.data()};
}

}  // namespace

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
      buffer_[view_.DataLength()] = kEndMark;
      current_ = NoRecords + 1;
      const dbf::RecordPlaces<char> blank = RoomFor(record_, view_, 1);
      dbf::RecordView::MarkLive(blank.Record(0));
      // The buffer's data and the end mark after them.
      std::memcpy(blank.Data(0), buffer_.constData(), size_t(buffer_.size()));
      if (!WriteAt(FlagAt(current_), record_.constData(), record_.size())) return false;
      NoRecords = current_;
      return WriteRecordCount();
    }
    default:
      return true;
  }
}

void DBFEdit::BlankRecord() {
  buffer_.fill(' ');
  if (view_.RecordLength() > 0) buffer_[view_.DataLength()] = kEndMark;
}

bool DBFEdit::AppendRecord() {
  // One look-up of the file for the record and its count: this runs once
  // a record in bulk.
  TableIo* io = Io();
  if (!io) return false;
  if (view_.RecordLength() < 1) return Fail(QStringLiteral("no record to append in %1").arg(path_));
  const qint32 at = NoRecords + 1;
  const dbf::RecordPlaces<char> r = RoomFor(record_, view_, 1);
  dbf::RecordView::MarkLive(r.Record(0));
  std::memcpy(r.Data(0), buffer_.constData(), size_t(view_.DataLength()));
  *r.End(1) = kEndMark;
  if (!WriteTo(io, FlagAt(at), record_.constData(), record_.size(), false)) return false;
  current_ = NoRecords = at;
  char count[4];
  PutLE(count, quint32(NoRecords), 4);
  return WriteTo(io, dbf::kCountAt, count, 4, true);
}

bool DBFEdit::AppendRecords(const char* data, qint32 count) {
  if (!TableFile()) return false;
  if (count <= 0) return true;
  if (view_.RecordLength() < 1) return Fail(QStringLiteral("no record to append in %1").arg(path_));
  const size_t width = size_t(view_.DataLength());
  const dbf::RecordPlaces<char> to = RoomFor(record_, view_, count);
  const dbf::DataPlaces<const char> from(view_, data);
  for (qint32 i = 0; i < count; ++i) {
    dbf::RecordView::MarkLive(to.Record(i));
    std::memcpy(to.Data(i), from.Data(i), width);
  }
  *to.End(count) = kEndMark;
  if (!WriteAt(FlagAt(qint64(NoRecords) + 1), record_.constData(), record_.size())) return false;
  NoRecords += count;
  current_ = NoRecords;
  std::memcpy(buffer_.data(), from.Data(count - 1), width);
  buffer_[view_.DataLength()] = kEndMark;
  return WriteRecordCount();
}

bool DBFEdit::AppendStoredRecords(char* data, qint32 count) {
  if (!TableFile()) return false;
  if (count <= 0) return true;
  if (view_.RecordLength() < 1) return Fail(QStringLiteral("no record to append in %1").arg(path_));
  const dbf::RecordPlaces<char> records(view_, data);
  *records.End(count) = kEndMark;
  if (!WriteAt(FlagAt(qint64(NoRecords) + 1), data, records.Written(count))) return false;
  NoRecords += count;
  current_ = NoRecords;
  std::memcpy(buffer_.data(), records.Data(count - 1), size_t(view_.DataLength()));
  buffer_[view_.DataLength()] = kEndMark;
  return WriteRecordCount();
}

bool DBFEdit::UpDate() {
  // Record 0 would lie inside the header.
  if (current_ < 1) return Fail(QStringLiteral("no current record to write in %1").arg(path_));
  return WriteAt(DataAt(current_), buffer_.constData(), view_.RecordLength());
}

bool DBFEdit::DeleteRecord() {
  if (current_ < 1) return Fail(QStringLiteral("no current record to delete in %1").arg(path_));
  return WriteAt(FlagAt(current_), &dbf::RecordView::kDeletedFlag, 1);
}

bool DBFEdit::RecallRecord() {
  if (current_ < 1) return Fail(QStringLiteral("no current record to recall in %1").arg(path_));
  return WriteAt(FlagAt(current_), &dbf::RecordView::kLiveFlag, 1);
}

bool DBFEdit::KillEOFFlag() {
  return WriteAt(FlagAt(qint64(current_) + 1), " ", 1);
}

bool DBFEdit::ReIndex(const QString& TPath) {
  basCommon::TraceProc(QStringLiteral("DBFEdit:ReIndex ") + TPath);
  QFile* f = TableFile();
  if (!f) return false;
  // The pack reads the file itself: whatever is gathered goes first.
  if (!FlushIo()) {
    FileClose();
    return false;
  }
  const QString table = files::Find(TPath.trimmed());
  auto abandon = [&](const QString& why) {
    Fail(why);
    FileClose();
    return false;
  };
  if (QFileInfo(table).canonicalFilePath() != QFileInfo(path_).canonicalFilePath())
    return abandon(QStringLiteral("%1 is not the open table %2").arg(TPath, path_));
  if (readOnly_) return abandon(ReadOnlyText());
  if (!MayWrite()) {
    FileClose();
    return false;
  }
  const QString work = tableset::WorkFileOf(table);
  if (work == table) return abandon(QStringLiteral("%1 cannot be packed under its own name").arg(table));
  if (const QString why = RecordsFault(f); !why.isEmpty()) return abandon(why);

  // The header is copied as it stands, up to record 1's flag; the kept
  // records follow in blocks and the count is put in at the end.
  const int fd = f->handle();
  QString why;
  QByteArray head(flagStart_, '\0');
  if (dbf::ReadAt(fd, 0, head.data(), flagStart_, &why) != flagStart_)
    return abandon(QStringLiteral("cannot read the header of %1").arg(path_));
  const QFile::Permissions perms = QFileInfo(table).permissions();
  WorkWriter writer(work);
  if (!writer.ok()) return abandon(writer.error());
  dbf::BlockWriter& out = writer.out();
  out.Add(head.constData(), head.size());
  const qint64 total = NoRecords;
  qint32 kept = 0;
  // Records are read in large runs: one read per run, not per record. The
  // kept records of a run go out from where they were read, a stretch of
  // neighbours in one piece, so that no byte is copied in memory.
  dbf::RecordBlock block(view_, dbf::kBlock);
  const dbf::RecordPlaces<char> run = block.Places();
  const size_t rl = size_t(run.Length());
  const qint64 perRun = block.Capacity();
  std::vector<iovec> pieces;
  pieces.reserve(size_t(perRun));
  for (qint64 r0 = 0; r0 < total && out.ok(); r0 += perRun) {
    const qint64 count = std::min(perRun, total - r0);
    const qint64 got = dbf::ReadAt(fd, FlagAt(r0 + 1), run.Record(0), run.Span(count), &why);
    if (got < 0) return abandon(QStringLiteral("cannot read %1").arg(path_));
    // No record is made up of blanks where another program cut the file.
    if (got != run.Span(count)) return abandon(QStringLiteral("%1 changed while it was packed: it is left as it is").arg(path_));
    // Every kept record gets a live flag.
    pieces.clear();
    for (qint64 i = 0; i < count; ++i) {
      char* rec = run.Record(i);
      if (dbf::RecordView::Deleted(rec)) continue;
      dbf::RecordView::MarkLive(rec);
      ++kept;
      if (!pieces.empty() && static_cast<char*>(pieces.back().iov_base) + pieces.back().iov_len == rec)
        pieces.back().iov_len += rl;
      else
        pieces.push_back({rec, rl});
    }
    out.AddPieces(pieces.data(), int(pieces.size()));
  }
  out.EndMark();
  out.PutCount(quint32(kept));
  if (!writer.Finish(perms)) return abandon(writer.error());
  FileClose();
  // The work file replaces the table in one step; on failure the table is
  // as it was and the work file, a copy of it, goes.
  if (!RenameOver(work, table, &why)) {
    QFile::remove(work);
    return Fail(why);
  }
  return true;
}

namespace {

// What a sort writes its table's copy from: the table's file, where its
// records lie, and their order.
struct SortedCopy {
  int fd;
  qint64 flagStart, end, fileSize, rl, n;
  const quint32* order;
  // Nothing read from the mapping is written once another program has
  // shortened the file under it.
  const dbf::ReadMapping* map;
  enum Outcome { Written, Failed, Changed };
};

// Writes the records in their order to work: each record moves whole with
// its own deletion flag; the header goes first as it stands, and what
// follows the last record stays as it is. Failed with *why when the table
// cannot be read or the copy written.
template <class Record>
SortedCopy::Outcome WriteSortedCopy(const SortedCopy& t, const Record& record, const QString& path, const QString& work,
                                    QString* why) {
  QByteArray head(t.flagStart, '\0');
  if (dbf::ReadAt(t.fd, 0, head.data(), t.flagStart, why) != t.flagStart) {
    *why = QStringLiteral("cannot read the header of %1").arg(path);
    return SortedCopy::Failed;
  }
  QByteArray after;
  if (t.fileSize > t.end) {
    after = QByteArray(t.fileSize - t.end, '\0');
    if (dbf::ReadAt(t.fd, t.end, after.data(), after.size(), why) != after.size()) {
      *why = QStringLiteral("cannot read %1").arg(path);
      return SortedCopy::Failed;
    }
  }
  WorkWriter writer(work);
  dbf::BlockWriter& out = writer.out();
  out.Add(head.constData(), head.size());
  // Records are copied once, from where they lie into the block that goes
  // out; the ones a few places on are asked for ahead, as they lie anywhere.
  // At 1 000 000 records of 326 bytes the copy takes 40 ms so and 87 ms
  // without (the loop alone, timed in turns in one process); callgrind sees
  // only the 3.8 M instructions the asking adds at 100 000, not the waits
  // it spares.
  constexpr qint64 kAhead = 8;
  for (qint64 i = 0; i < t.n; ++i) {
    if (i + kAhead < t.n) {
      const char* next = record(t.order[i + kAhead]);
      for (qint64 at = 0; at < t.rl; at += 64) __builtin_prefetch(next + at);
    }
    std::memcpy(out.Room(t.rl), record(t.order[i]), size_t(t.rl));
  }
  if (t.map->Cut()) return SortedCopy::Changed;
  // The end mark follows the last record, in place of a blank or an old mark.
  qsizetype rest = 0;
  if (!after.isEmpty() && (after[0] == ' ' || after[0] == kEndMark)) rest = 1;
  out.EndMark();
  out.Add(after.constData() + rest, after.size() - rest);
  if (!writer.Finish(QFileInfo(path).permissions())) {
    *why = writer.error();
    return SortedCopy::Failed;
  }
  return SortedCopy::Written;
}

}  // namespace

bool DBFEdit::SortFile(const QVariant& SortField, qint16 SortDescending) {
  QFile* f = TableFile();
  if (!f) return false;
  const int k = FindField(SortField);
  if (k <= 0) return error_.isEmpty();
  if (NoRecords < 2) return true;
  if (readOnly_) return Fail(ReadOnlyText());
  if (!MayWrite()) return false;
  if (!FlushIo()) return false;
  if (const QString why = RecordsFault(f); !why.isEmpty()) return Fail(why);

  const qint64 rl = view_.RecordLength();
  const qint64 n = NoRecords;
  const qint64 end = FlagAt(n + 1);
  const qint64 fileSize = f->size();
  const qint64 keyLength = view_.Width(k);
  const qint64 keyAt = view_.At(k);
  const int fd = f->handle();
  QString why;
  // Nothing read is written once another program has shortened the file
  // (reads from the mapping then find zero bytes).
  const auto changed = [&] {
    return Fail(QStringLiteral("%1 changed while it was sorted: it is left as it is").arg(path_));
  };
  // The records are read where they lie, in a read-only mapping of the
  // file: the table is not copied into memory of its own, whose fresh pages
  // would cost more than the copy. Where the file cannot be mapped they
  // are all read into a piece of their own.
  qint64 whole = n;
  dbf::ReadMapping map;
  if (!map.Map(fd, FlagAt(whole + 1))) whole = 0;
  const size_t cutBytes = size_t(dbf::RecordPlaces<char>::Span(view_, n - whole));
  Arena memory(size_t(n) * sizeof(quint32) + cutBytes + 64, Arena::Pages::AsFilled);
  quint32* order = memory.Take<quint32>(size_t(n));
  char* cut = memory.Take<char>(cutBytes);
  if (!order || (cutBytes && !cut)) return Fail(QStringLiteral("there is not enough memory to sort %1").arg(path_));
  if (cutBytes) {
    const qint64 got = dbf::ReadAt(fd, FlagAt(whole + 1), cut, qint64(cutBytes), &why);
    if (got < 0) return Fail(QStringLiteral("cannot read %1").arg(path_));
    if (got != qint64(cutBytes)) return changed();
  }
  const dbf::RecordPlaces<const char> mapped(view_, map.data() ? map.data() + flagStart_ : nullptr), read(view_, cut);
  const auto record = [&](qint64 r) { return r < whole ? mapped.Record(r) : read.Record(r - whole); };
  // Keys compare by their case-folded characters, as their text would,
  // the whole width of the field, one rank a byte so that keys compare
  // with memcmp.
  const std::array<unsigned char, 256>& rank = ansi::FoldedRanks();
  const auto ranks = [&](qint64 r, unsigned char* to) {
    // The table is larger than the caches: the keys a few records on are
    // asked for ahead. At 1 000 000 records this pass takes 13 ms so and
    // 54 ms without (timed as the copy's); 1.3 M instructions more at
    // 100 000 (callgrind).
    if (r + 16 < n) {
      const char* ahead = record(r + 16) + keyAt;
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + keyLength - 1);
    }
    const unsigned char* from = reinterpret_cast<const unsigned char*>(record(r) + keyAt);
    for (qint64 i = 0; i < keyLength; ++i) to[i] = rank[from[i]];
    return qsizetype(keyLength);
  };
  if (!dbf::SortRecords(n, keyLength, ranks, SortDescending == -1, order))
    return Fail(QStringLiteral("there is not enough memory to sort %1").arg(path_));
  if (map.Cut()) return changed();
  bool moved = false;
  for (qint64 r = 0; r < n && !moved; ++r) moved = order[r] != quint32(r);
  if (!moved) return ReadRecord();

  const QString work = tableset::WorkFileOf(path_);
  if (work == path_) return Fail(QStringLiteral("%1 cannot be sorted under its own name").arg(path_));
  const SortedCopy copy{fd, flagStart_, end, fileSize, rl, n, order, &map};
  switch (WriteSortedCopy(copy, record, path_, work, &why)) {
    case SortedCopy::Written: break;
    case SortedCopy::Changed: return changed();
    case SortedCopy::Failed: return Fail(why);
  }
  if (!RenameOver(work, path_, &why)) {
    QFile::remove(work);
    return Fail(why);
  }
  // The table is a new file now: open it again under the same number.
  io_.reset();
  bool leased = false;
  QString reason;
  const int reopened = filelock::OpenForWriting(path_, &reason, &leased);
  if (!filenumbers::Reopen(handle_, reopened, path_, QIODevice::ReadWrite | QIODevice::Unbuffered, &why)) {
    handle_ = {};
    return Fail(reopened < 0 ? reason : why);
  }
  if (QFile* f = filenumbers::File(handle_))
    if (!Attach(f)) return false;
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

  const QString picture = files::Find(storage::Folders().AppPath + QStringLiteral("temp.bmp"));
  if (!saferewrite::WriteWhole(picture, bmp, &why))
    return Fail(QStringLiteral("cannot write %1: %2").arg(picture, why));
  return true;
}
