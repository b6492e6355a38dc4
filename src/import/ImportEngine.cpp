#include "import/ImportEngine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <utility>

#include "forms/FormsState.h"
#include "platform/Ansi.h"
#include "platform/Blanks.h"
#include "platform/ByteScan.h"
#include "platform/DbfHeader.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/SafeRewrite.h"
#include "shell/HHButtons.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/TextFile.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace import {

namespace {

constexpr int kMismatch = 14001;
constexpr int kOf = 14002;
constexpr int kImported = 14003;
constexpr int kFailedLines = 14075;
constexpr int kBadStartLine = 14064;
constexpr int kUnreadable = 14065;
constexpr int kTableFailed = 14066;
constexpr int kUnstorable = 14077;
constexpr int kUnstorableLine = 14078;
constexpr int kUnstorableListed = 10;  // lines named in the end message
constexpr int kNamesNoField = 14080;
constexpr int kNoKeyField = 14081;  // %1 the key field
// Bytes of records appended at a time: a block as large as the table engine
// writes from the caller's memory without gathering it again.
constexpr qsizetype kAppendBlock = dbf::kBlock;

using blanks::TrimBlanks;

// The field (0-based) named as a whole, case ignored; -1 for none.
int FieldIndex(const QStringList& names, const QString& name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// The fields one column entry fills: the pieces of an entry joined by "; ",
// each trimmed, or the entry itself as it stands.
QList<int> EntryFields(const QStringList& names, const QString& entry) {
  QList<int> out;
  const QString joiner = QStringLiteral("; ");
  if (entry.contains(joiner)) {
    for (const QString& piece : entry.split(joiner)) {
      const int f = FieldIndex(names, TrimBlanks(piece));
      if (f >= 0) out << f;
    }
  } else {
    const int f = FieldIndex(names, entry);
    if (f >= 0) out << f;
  }
  return out;
}

char SeparatorOf(Delimiter d) { return d == Delimiter::Tab ? '\t' : ','; }

// The first character of value that Windows-1252 cannot hold (a letter
// beyond the basic plane whole), or none.
QString Unstorable(QStringView value);

// The field a literal "FIELD = value" fills; -1 for none.
int LiteralField(const QStringList& names, const QString& literal) {
  const qsizetype at = literal.indexOf(QStringLiteral(" = "));
  return at < 0 ? -1 : FieldIndex(names, literal.left(at).trimmed());
}

// The field every record of a table is known by; empty for a table without one.
QString KeyFieldOf(const QString& tablePath) {
  const QString table = QFileInfo(tablePath).fileName();
  if (table.compare(tableset::KEMCUST, Qt::CaseInsensitive) == 0) return QStringLiteral("C_CODE");
  if (table.compare(tableset::KEMITEM, Qt::CaseInsensitive) == 0) return QStringLiteral("I_ITEMCODE");
  return QString();
}

}  // namespace

ImportEngine::ImportEngine(ImportSettings settings) : s_(std::move(settings)) {}

ImportEngine::~ImportEngine() { CloseFiles(); }

void ImportEngine::CloseFiles() {
  if (table_) {
    table_->FileClose();
    delete table_;
    table_ = nullptr;
  }
  if (!workPath_.isEmpty()) {
    QFile::remove(workPath_);
    QFile::remove(tableset::WorkFileOf(workPath_));
    workPath_.clear();
  }
}

QStringList ImportEngine::FieldNames(DBFEdit& table) {
  QStringList names;
  for (int i = 1; i <= table.NoFields(); ++i) {
    QString name = table.FieldName(i);
    names << basCommon::StripNull(name);
  }
  return names;
}

bool ImportEngine::FieldNames(const QString& tablePath, QStringList* names) {
  DBFEdit t;
  names->clear();
  if (!t.FileOpen(files::Find(tablePath))) return false;
  *names = FieldNames(t);
  t.FileClose();
  return true;
}

bool ImportEngine::CountLines(const QString& path, qint32* total) {
  *total = 0;
  return !path.isEmpty() && textfile::CountDataLines(files::Find(path), total);
}

namespace {

// A value's place in its line.
struct Piece {
  qsizetype at;
  qsizetype size;
};

qsizetype FindIn(const char* d, qsizetype from, qsizetype n, char c) { return bytescan::Find(d, from, n, c); }

// d[b, e) less the blanks at both ends.
Piece Trimmed(const char* d, qsizetype b, qsizetype e) {
  while (b < e && d[b] == ' ') ++b;
  while (e > b && d[e - 1] == ' ') --e;
  return {b, e - b};
}

// Under CSV Quotes a quoted value is closed by a quote that is not half of
// a doubled one: its text after the opening quote (at b, the text ending at
// e) ends in an odd number of quotes. Under CSV any closing quote closes it.
bool ClosesQuoted(const char* d, qsizetype b, qsizetype e, Delimiter delimiter) {
  if (delimiter != Delimiter::CsvQuotes) return e - b > 1 && d[e - 1] == '"';
  qsizetype q = 0;
  while (e - q > b + 1 && d[e - 1 - q] == '"') ++q;
  return q % 2 == 1;
}

// The line split into its values, as places in its Windows-1252 bytes.
// Every value is trimmed of blanks; under the comma delimiters, a value
// that opens with a quote, as basCommon::UnquotePath reads it, takes in the
// commas that follow until it ends (trimmed) in another quote, loses both
// quotes and is trimmed again. False while such a value is still open at
// the end of the line. Under CSV Quotes a doubled quote inside a quoted
// value stands for one quote: it does not close the value, and the value's
// place goes into *doubled for Undouble, which makes it one.
bool SplitPieces(const char* d, qsizetype n, Delimiter delimiter, std::vector<Piece>* values,
                 std::vector<qsizetype>* doubled) {
  values->clear();
  doubled->clear();
  if (delimiter == Delimiter::Tab) {
    for (qsizetype pos = 0;;) {
      const qsizetype end = FindIn(d, pos, n, '\t');
      values->push_back(Trimmed(d, pos, end));
      if (end >= n) return true;
      pos = end + 1;
    }
  }
  for (qsizetype pos = 0;;) {
    qsizetype end = FindIn(d, pos, n, ',');
    qsizetype b = pos;
    while (b < end && d[b] == ' ') ++b;
    if (b < end && d[b] == '"') {
      for (;;) {
        qsizetype e = end;
        while (e > b && d[e - 1] == ' ') --e;
        if (ClosesQuoted(d, b, e, delimiter)) {
          basCommon::QuotesRemoved = -1;
          const Piece inner = Trimmed(d, b + 1, e - 1);
          if (delimiter == Delimiter::CsvQuotes && FindIn(d, inner.at, inner.at + inner.size, '"') < inner.at + inner.size)
            doubled->push_back(qsizetype(values->size()));
          values->push_back(inner);
          break;
        }
        if (end >= n) {
          basCommon::FieldComplete = 0;
          return false;
        }
        end = FindIn(d, end + 1, n, ',');
      }
    } else {
      values->push_back(Trimmed(d, b, end));
    }
    if (end >= n) {
      basCommon::FieldComplete = -1;
      return true;
    }
    pos = end + 1;
  }
}

// A value's doubled quotes made single where it stands, in text (bytes or
// UTF-16 units alike); its new length.
template <typename Char>
qsizetype UndoubleAt(Char* text, Piece p) {
  qsizetype to = p.at;
  for (qsizetype i = p.at; i < p.at + p.size; ++i) {
    text[to++] = text[i];
    if (text[i] == Char('"') && i + 1 < p.at + p.size && text[i + 1] == Char('"')) ++i;
  }
  return to - p.at;
}

qsizetype CountOf(const char* d, qsizetype n, char c) {
  qsizetype k = 0;
  for (qsizetype i = 0; i < n; ++i) k += d[i] == c;
  return k;
}

// ansi::FirstUnencodable on a view; plain ASCII passes at once.
qsizetype FirstUnencodable(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) continue;
    if (ansi::EncodeChar(text[i]) == '?') return i;
  }
  return -1;
}

QString Unstorable(QStringView value) {
  const qsizetype at = FirstUnencodable(value);
  if (at < 0) return QString();
  return value.mid(at, value[at].isHighSurrogate() ? 2 : 1).toString();
}

// A number of plain digits (and decimals no more than the field's count)
// that fits goes into an N field as it stands, as WriteData would put it;
// false for any other value, which WriteData then judges.
bool PutPlainNumber(const char* value, qsizetype n, char* at, int width, int decimals) {
  if (n == 0 || n > width) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  qsizetype i = 0;
  while (i < n && digit(value[i])) ++i;
  if (i == 0) return false;
  if (i < n) {
    if (value[i] != '.') return false;
    const qsizetype point = i++;
    while (i < n && digit(value[i])) ++i;
    if (i < n || n - point - 1 == 0 || n - point - 1 > decimals) return false;
  }
  std::memcpy(at, value, size_t(n));
  std::fill(at + n, at + width, ' ');
  return true;
}

}  // namespace

bool ImportEngine::SplitLine(const QString& line, Delimiter delimiter, QStringList* values) {
  values->clear();
  // One byte for each unit of the line, at its place: the separators,
  // quotes and blanks are ASCII, and nothing else encodes to them.
  const QByteArray bytes = ansi::Encode(line);
  std::vector<Piece> pieces;
  std::vector<qsizetype> doubled;
  const bool ok = SplitPieces(bytes.constData(), bytes.size(), delimiter, &pieces, &doubled);
  if (!ok) return false;
  QString text = line;
  for (qsizetype k : doubled) pieces[k].size = UndoubleAt(text.data(), pieces[k]);
  for (const Piece& p : pieces) values->append(text.mid(p.at, p.size));
  return true;
}

bool ImportEngine::Refuse(const QString& message, const QString& why) {
  ImportMismatch = -1;
  LastError = why.isEmpty() ? message : why;
  basCommon::ShowMessage(why.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + why,
                         basCommon::MsgIcon::Exclamation);
  return false;
}

namespace {

// Writes work as the live table emptied: its header up to record 1 with a
// count of 0, and the end mark. Only the header is read, so the old
// records cost nothing, and nothing the file holds beyond its count comes
// along. A table whose file holds whole records beyond its count is
// refused, as elsewhere: they are the start's to settle, and the import
// would lose them. Every message names the live table.
bool WriteEmptiedCopy(const QString& live, const QString& work, QString* why) {
  QFile in(live);
  if (!in.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("cannot read %1").arg(live);
    return false;
  }
  const qint64 size = in.size();
  const QByteArray head = in.read(std::min(size, dbf::kMaxPlainHeader));
  dbf::Header h;
  if (!dbf::ReadForEngine(head.constData(), head.size(), size, &h, why)) {
    *why = QStringLiteral("%1 is not a usable table: %2").arg(live, *why);
    return false;
  }
  const qint64 records = std::min<qint64>(h.count, h.Held(size));
  in.close();
  if (const QString uncounted = dbf::UncountedRecords(size, h.FlagStart(), h.recordLength, records, live);
      !uncounted.isEmpty()) {
    *why = uncounted;
    return false;
  }
  QByteArray out = head.left(h.FlagStart());
  if (out.size() < h.FlagStart()) {
    *why = QStringLiteral("cannot read the header of %1").arg(live);
    return false;
  }
  dbf::PutCount(out.data(), 0);
  out += dbf::kEndMark;
  QFile f(work);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush()) {
    *why = QStringLiteral("cannot write %1: %2").arg(work, f.errorString());
    f.close();
    QFile::remove(work);
    return false;
  }
  f.close();
  QFile::setPermissions(work, QFileInfo(live).permissions());
  if (!QFileInfo(work).isWritable()) {
    *why = QStringLiteral("the table %1 is read-only").arg(live);
    return false;
  }
  return true;
}

}  // namespace

bool ImportEngine::PrepareDBF(const QString& live, const QString& work) {
  basCommon::TraceProc(s_.traceName + QStringLiteral(":PrepareDBF"));
  delete table_;
  table_ = new DBFEdit;
  QString why;
  if (!WriteEmptiedCopy(live, work, &why)) {
    prepareError_ = why;
    return false;
  }
  if (!table_->FileOpen(work)) return false;
  return table_->NoRecords == 0 && table_->LastError().isEmpty();
}

void ImportEngine::ImportDataFile() {
  basCommon::TraceProc(s_.traceName + QStringLiteral(":ImportDataFile"));
  ImportMismatch = 0;
  LinesRead = 0;
  LinesFailed = 0;
  LastError.clear();
  UnstorableLines.clear();

  // The lines are read one at a time, so that memory does not grow with
  // the file; the reader chooses the encoding as it goes.
  textfile::DataLineReader in(files::Find(s_.dataFilePath));
  if (s_.dataFilePath.isEmpty() || !in.Open()) {
    Refuse(LoadResString(kUnreadable), s_.dataFilePath);
    return;
  }
  bool numeric = false;
  const int startLine = TrimBlanks(s_.startLine).toInt(&numeric);
  if (!numeric || startLine < 1) {
    Refuse(LoadResString(kBadStartLine));
    return;
  }
  // A template that fills no field, or not the key, would replace the table
  // with records no one can use.
  {
    DBFEdit live;
    if (!live.FileOpen(files::Find(s_.tablePath))) {
      Refuse(LoadResString(kTableFailed), live.LastError());
      return;
    }
    const QStringList names = FieldNames(live);
    live.FileClose();
    QList<int> filled;
    for (const QString& entry : s_.fields) filled << EntryFields(names, entry);
    for (const QString& literal : s_.literals) filled << LiteralField(names, literal);
    filled.removeAll(-1);
    if (filled.isEmpty()) {
      Refuse(LoadResString(kNamesNoField));
      return;
    }
    const QString key = KeyFieldOf(s_.tablePath);
    const int keyField = FieldIndex(names, key);
    if (!key.isEmpty() && !filled.contains(keyField)) {
      Refuse(LoadResString(kNoKeyField).arg(key));
      return;
    }
  }
  const char separator = SeparatorOf(s_.delimiter);
  const qsizetype first = startLine - 1;
  // Each line as the bytes the table stores; a line read as UTF-8 is also
  // kept decoded (wide), which its checks and the values WriteData judges
  // are taken from.
  QByteArrayView line;
  QString wide;
  bool decoded = false;
  qsizetype index = -1;  // the line's place in the file, from 0
  auto next = [&] {
    if (!in.NextAnsi(&line, &wide, &decoded)) return false;
    ++index;
    return true;
  };
  auto unreadable = [this] { Refuse(LoadResString(kUnreadable), s_.dataFilePath); };
  bool more = next();
  while (more && index < first) more = next();
  if (in.Failed()) return unreadable();
  qint32 firstLineColumns = 0;
  if (more) {
    firstLineColumns = qint32(CountOf(line.data(), line.size(), separator)) + 1;
    if (firstLineColumns < s_.fields.size()) {
      ImportMismatch = -1;
      LastError = LoadResString(kMismatch);
      basCommon::ShowMessage(LastError, basCommon::MsgIcon::Exclamation);
      return;
    }
  }
  while (more && line.isEmpty()) more = next();
  if (in.Failed()) return unreadable();

  if (more) {
    // The new records go into a copy that replaces the live table only when
    // every line has been handled.
    const QString live = files::Find(s_.tablePath);
    workPath_ = tableset::ImportWorkOf(live);
    QFile::remove(workPath_);
    prepareError_.clear();
    if (!QFileInfo::exists(live) || !PrepareDBF(live, workPath_)) {
      const QString why = !prepareError_.isEmpty()                         ? prepareError_
                          : table_ && !table_->LastError().isEmpty() ? table_->LastError()
                                                                     : live;
      CloseFiles();
      Refuse(LoadResString(kTableFailed), why);
      return;
    }
    const QStringList names = FieldNames(*table_);

    QList<QString> literalValues(names.size(), QString());
    for (const QString& literal : s_.literals) {
      const QString eq = QStringLiteral(" = ");
      const qsizetype at = literal.indexOf(eq);
      if (at < 0) continue;
      const int f = FieldIndex(names, literal.left(at).trimmed());
      if (f >= 0) literalValues[f] = literal.mid(at + eq.size()).trimmed();
    }
    QList<QList<int>> entryFields;
    for (const QString& entry : s_.fields) entryFields << EntryFields(names, entry);
    // Every accepted line fills each field a column entry names (the last
    // entry naming it wins, a column the line lacks gives blank); the
    // literals fill the others.
    QList<int> source(names.size(), -1);
    for (qsizetype k = 0; k < entryFields.size(); ++k)
      for (int f : entryFields[k]) source[f] = int(k);

    // Every record starts as the blank record with the literals in: the
    // same for every line, so they are put once. A literal its field
    // refuses fails every line, as it would line by line.
    table_->ClearError();
    table_->BlankRecord();
    bool literalsOk = true;
    for (qsizetype f = 0; f < source.size(); ++f) {
      const QString& literal = std::as_const(literalValues)[f];
      if (std::as_const(source)[f] < 0 && !literal.isEmpty())
        literalsOk = table_->WriteData(int(f + 1), literal) && literalsOk;
    }
    const QByteArray start(table_->RecordBytes(), table_->Recordlength);
    // The fields the columns fill, with what each needs to be put.
    struct Column {
      int field;   // 1-based
      int column;  // the value's place in the line
      char type;
      int at;  // in the record's bytes
      int width;
      int decimals;
    };
    std::vector<Column> columns;
    for (qsizetype f = 0; f < source.size(); ++f) {
      const int k = std::as_const(source)[f];
      if (k < 0) continue;
      const int field = int(f + 1);
      columns.push_back({field, k, table_->FieldTypeLetter(field), table_->FieldOffset(field),
                         table_->FieldWidth(field), table_->FieldDecimals(field)});
    }

    // Records are made in a block of the ones gathered and appended a block
    // at a time, in one write with one count update. Every record is whole
    // before it is gathered, so a block the table does not take is refused
    // by the disk (no room, a quota, a failed write): the run ends there,
    // and the copy, short of it, replaces nothing.
    // Each record is made as the file holds it, its live flag first, and
    // the block is written from where it was made.
    const qsizetype width = table_->Recordlength - 1;
    const qsizetype stored = table_->Recordlength;
    const qint32 perBlock = qint32(std::max<qsizetype>(1, kAppendBlock / std::max<qsizetype>(1, stored)));
    QByteArray gathered(perBlock * stored + 1, Qt::Uninitialized);
    // Every place in the block starts as the record every line starts as;
    // a line then puts only the fields its columns fill, each whole (what
    // the line leaves of a field taken from that record again).
    for (qint32 k = 0; k < perBlock; ++k) {
      gathered[k * stored] = ' ';
      std::memcpy(gathered.data() + k * stored + 1, start.constData(), size_t(width));
    }
    qint32 count = 0;
    QString refused;  // the disk's reason, once a block was refused
    // The operator knows the table, not the engine's copy of it.
    auto namedLive = [&](QString why) { return why.replace(workPath_, live); };
    auto appendGathered = [&]() -> bool {
      const qint32 n = std::exchange(count, 0);
      if (n == 0) return true;
      table_->ClearError();  // a failed line's error is no reason of the disk's
      if (table_->AppendStoredRecords(gathered.data(), n)) return true;
      refused = table_->LastError().isEmpty() ? table_->WriteFailure() : table_->LastError();
      if (refused.isEmpty()) refused = live;
      return false;
    };
    std::vector<Piece> values;
    std::vector<qsizetype> doubled;  // values of the line with doubled quotes
    QByteArray undoubled;            // such a line with its doubled quotes single
    QList<QString> texts(names.size());  // each field's value, its room kept from line to line
    // A value as WriteData is given it.
    auto textOf = [&](const Piece& p, QString* to) {
      if (decoded) {
        *to = QStringView(wide).mid(p.at, p.size).toString();
        return;
      }
      to->resize(p.size);
      QChar* w = to->data();
      for (qsizetype i = 0; i < p.size; ++i) w[i] = ansi::DecodeChar(uchar(line[p.at + i]));
    };
    auto progress = [this] {
      if (!s_.progress) return;
      const double p = s_.lineTotal > 0 ? double(LinesRead) / s_.lineTotal * 100.0 : 0.0;
      s_.progress(int(std::nearbyint(qMin(p, 100.0))));
    };
    do {
      if (line.isEmpty()) continue;
      ++LinesRead;
      const char* d = line.data();
      const qsizetype size = line.size();
      // A NUL byte is no text of the accounting system and fails the line.
      bool ok = !bytescan::HasZero(d, size);
      if (ok && s_.delimiter != Delimiter::CsvQuotes && CountOf(d, size, separator) + 1 > firstLineColumns) ok = false;
      if (ok) ok = SplitPieces(d, size, s_.delimiter, &values, &doubled);
      // Only a line with doubled quotes in a quoted value is copied: each
      // such value is made shorter where it stands, in the bytes and in the
      // decoded text alike, so every other value keeps its place.
      if (ok && !doubled.empty()) {
        undoubled = line.toByteArray();
        for (qsizetype k : doubled) {
          const Piece p = values[k];
          values[k].size = UndoubleAt(undoubled.data(), p);
          if (decoded) UndoubleAt(wide.data(), p);
        }
        line = undoubled;
        d = line.data();
      }
      if (ok && s_.delimiter == Delimiter::CsvQuotes && qsizetype(values.size()) > firstLineColumns) ok = false;
      // A letter the table cannot hold would be stored as "?": the line is
      // left out and named instead. Only a decoded line can hold one.
      for (qsizetype k = 0; ok && decoded && k < entryFields.size() && k < qsizetype(values.size()); ++k) {
        if (std::as_const(entryFields)[k].isEmpty()) continue;
        const QString bad = Unstorable(QStringView(wide).mid(values[k].at, values[k].size));
        if (bad.isEmpty()) continue;
        UnstorableLines << LoadResString(kUnstorableLine).arg(index + 1).arg(bad);
        ok = false;
      }
      // A line whose record cannot be made whole writes nothing: the record
      // is gathered only once every field took its value.
      if (ok) {
        table_->ClearError();
        char* const record = gathered.data() + count * stored + 1;
        // The end mark after the last block may stand in this flag.
        record[-1] = ' ';
        ok = literalsOk;
        for (const Column& c : columns) {
          char* const at = record + c.at;
          const char* const blank = start.constData() + c.at;
          const Piece value = c.column < qsizetype(values.size()) ? values[c.column] : Piece{0, 0};
          if (value.size == 0) {
            std::memcpy(at, blank, size_t(c.width));
            continue;
          }
          // Text goes into the record as WriteData puts it: cut to the
          // width, and padded by the blanks the record starts with.
          if (c.type != 'N' && c.type != 'D') {
            const qsizetype n = std::min<qsizetype>(value.size, c.width);
            std::memcpy(at, d + value.at, size_t(n));
            std::memcpy(at + n, blank + n, size_t(c.width - n));
            continue;
          }
          if (c.type == 'N' && PutPlainNumber(d + value.at, value.size, at, c.width, c.decimals)) continue;
          QString& text = texts[c.field - 1];
          textOf(value, &text);
          const bool put = table_->WriteData(c.field, text);
          if (put) std::memcpy(at, table_->RecordBytes() + c.at, size_t(c.width));
          ok = put && ok;
        }
        if (ok && ++count == perBlock && !appendGathered()) break;
      }
      if (!ok) ++LinesFailed;
      progress();
    } while (next());
    if (refused.isEmpty()) appendGathered();
    if (refused.isEmpty()) refused = table_->WriteFailure();
    if (!refused.isEmpty()) {
      const QString why = namedLive(refused);
      CloseFiles();
      Refuse(LoadResString(kTableFailed), why);
      return;
    }
    if (in.Failed()) {
      CloseFiles();
      return unreadable();
    }

    bool done = true;
    QString why;
    // The last gathered records reach the copy as it closes: a copy not
    // written whole replaces nothing.
    table_->ClearError();
    table_->FileClose();
    if (done && !table_->LastError().isEmpty()) {
      done = false;
      why = table_->LastError();
    }
    done = done && saferewrite::Replace(workPath_, live, &why);
    if (!done) {
      why = why.isEmpty() ? live : namedLive(why);
      CloseFiles();
      Refuse(LoadResString(kTableFailed), why);
      return;
    }
    workPath_.clear();
    CloseFiles();
    basCommon::ShowSystemSummary();
  }

  if (s_.endMessage) {
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(LinesRead - LinesFailed)
                       .arg(LoadResString(kOf))
                       .arg(LinesRead)
                       .arg(LoadResString(kImported));
    if (LinesFailed > 0) text += QStringLiteral("\r\n") + LoadResString(kFailedLines).arg(LinesFailed);
    if (!UnstorableLines.isEmpty()) {
      text += QStringLiteral("\r\n\r\n") + LoadResString(kUnstorable);
      for (qsizetype k = 0; k < UnstorableLines.size() && k < kUnstorableListed; ++k)
        text += QStringLiteral("\r\n") + UnstorableLines[k];
      if (UnstorableLines.size() > kUnstorableListed) text += QStringLiteral("\r\n...");
    }
    basCommon::ShowMessage(text, UnstorableLines.isEmpty() ? basCommon::MsgIcon::None
                                                           : basCommon::MsgIcon::Exclamation);
  } else {
    basCommon::ErrorCount = LinesFailed;
  }
}

}  // namespace import
