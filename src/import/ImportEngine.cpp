#include "import/ImportEngine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <utility>

#include "forms/FormsState.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Ansi.h"
#include "runtime/Blanks.h"
#include "runtime/ByteScan.h"
#include "dbf/DbfFile.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfRecordView.h"
#include "dbf/DbfStructure.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/NumberAsItStands.h"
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
constexpr int kMergeWaits = 2116;      // the waiting merge's own message stands in its place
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

// The first character of value that Windows-1252 cannot hold (a letter
// beyond the basic plane whole), or none.
QString Unstorable(QStringView value);

// A literal "FIELD = value": the field it fills (-1 for none) and its value.
struct Literal {
  int field = -1;
  QString value;
};

Literal LiteralOf(const QStringList& names, const QString& literal) {
  const QString eq = QStringLiteral(" = ");
  const qsizetype at = literal.indexOf(eq);
  if (at < 0) return {};
  return {FieldIndex(names, literal.left(at).trimmed()), literal.mid(at + eq.size()).trimmed()};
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

// A number that an N field stores as it stands (the table's own rule)
// goes in as WriteData would put it; false for any other value, which
// WriteData then judges. Prices put so cost the import of 100 000 items
// 33 % fewer instructions (callgrind, bench/ImportBench.cpp: 170 M to
// 115 M).
bool PutPlainNumber(const char* value, qsizetype n, char* at, int width, int decimals) {
  if (!numberfit::StoresAsItStands(value, n, width, decimals)) return false;
  std::memcpy(at, value, size_t(n));
  std::fill(at + n, at + width, ' ');
  return true;
}

}  // namespace

bool ImportEngine::SplitLine(const QString& line, Delimiter delimiter, QStringList* values) {
  return import::SplitLine(line, delimiter, values);
}

bool ImportEngine::Refuse(int messageId, const QString& message, const QString& why) {
  ImportMismatch = true;
  LastError = why.isEmpty() ? message : why;
  report_ = {messageId, why.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + why,
             basCommon::MsgIcon::Exclamation, false};
  return false;
}

namespace {

// Writes work as the live table emptied: its header up to record 1 with a
// count of 0, and the end mark. Only the header is read, so the old
// records cost nothing, and nothing the file holds beyond its count comes
// along. A table every reader refuses (dbf::ReadTable) is refused here in
// the same words: a file cut short, or records beyond its count, which
// are the start's to settle and which the import would lose. Every
// message names the live table.
bool WriteEmptiedCopy(const QString& live, const QString& work, QString* why) {
  QByteArray head;
  dbf::Header h;
  qint64 size = 0;
  if (!dbf::ReadTableStart(live, &head, &h, &size, why)) return false;
  if (!dbf::WriteFile(work, EmptyCopy(head, h, true), why)) {
    *why = QStringLiteral("cannot write %1: %2").arg(work, *why);
    return false;
  }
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


// The data file's lines as the run reads them: each as the bytes the table
// stores; a line read as UTF-8 is also kept decoded (wide), which its
// checks and the values WriteData judges are taken from.
struct Lines {
  explicit Lines(textfile::DataLineReader& reader) : in(reader) {}
  bool Next() {
    more = in.NextAnsi(&line, &wide, &decoded);
    if (more) ++index;
    return more;
  }
  textfile::DataLineReader& in;
  QByteArrayView line;
  QString wide;
  bool decoded = false;
  qsizetype index = -1;  // the line's place in the file, from 0
  bool more = false;
};

// One line's values, with the room for them kept from line to line.
struct LineValues {
  std::vector<Piece> values;
  std::vector<qsizetype> doubled;  // values with doubled quotes
  QByteArray undoubled;            // such a line with its doubled quotes single
  QList<QString> texts;            // each field's value as WriteData is given it
};

// What every record of the run is made from.
struct RecordPlan {
  // A field a column fills; its place, width and type are the table's
  // record view's.
  struct Column {
    int field;   // 1-based
    int column;  // the value's place in the line
  };
  QList<QList<int>> entryFields;  // the fields each column entry fills
  std::vector<Column> columns;
  QByteArray start;  // the data bytes every record starts as: blank, the literals in
  bool literalsOk = true;
};

namespace {

// Every accepted line fills each field a column entry names (the last entry
// naming it wins, a column the line lacks gives blank); the literals fill
// the others. They are the same for every line, so they are put once into
// the record every line starts as. A literal its field refuses fails every
// line, as it would line by line.
RecordPlan PlanRecords(DBFEdit& table, const ImportSettings& s) {
  const QStringList names = ImportEngine::FieldNames(table);
  RecordPlan plan;
  for (const QString& entry : s.fields) plan.entryFields << EntryFields(names, entry);
  QList<int> source(names.size(), -1);
  for (qsizetype k = 0; k < plan.entryFields.size(); ++k)
    for (int f : std::as_const(plan.entryFields)[k]) source[f] = int(k);
  QList<QString> literalValues(names.size());
  for (const QString& text : s.literals)
    if (const Literal literal = LiteralOf(names, text); literal.field >= 0) literalValues[literal.field] = literal.value;

  table.ClearError();
  table.BlankRecord();
  for (qsizetype f = 0; f < source.size(); ++f) {
    const QString& literal = std::as_const(literalValues)[f];
    if (std::as_const(source)[f] < 0 && !literal.isEmpty())
      plan.literalsOk = table.WriteData(int(f + 1), literal) && plan.literalsOk;
  }
  plan.start = QByteArray(table.RecordBytes(), table.View().RecordLength());
  for (qsizetype f = 0; f < source.size(); ++f)
    if (const int k = std::as_const(source)[f]; k >= 0) plan.columns.push_back({int(f + 1), k});
  return plan;
}

// Records are made in a block and appended a block at a time, in one write
// with one count update. Every record is whole before it is gathered, so a
// block the table does not take is refused by the disk (no room, a quota,
// a failed write). Each record is made as the file holds it, its live flag
// first, and the block is written from where it was made.
class BlockAppend {
 public:
  // Every place in the block starts as the record every line starts as; a
  // line then puts only the fields its columns fill.
  BlockAppend(DBFEdit& table, const QByteArray& start) : table_(table), block_(table.View(), kAppendBlock) {
    const size_t data = size_t(table.View().DataLength());
    for (qint32 k = 0; k < block_.Capacity(); ++k) {
      dbf::RecordView::MarkLive(block_.Record(k));
      std::memcpy(block_.Data(k), start.constData(), data);
    }
  }
  // The data bytes of the next record, after its live flag.
  char* Next() {
    dbf::RecordView::MarkLive(block_.Record(count_));  // the end mark after the last block may stand here
    return block_.Data(count_);
  }
  // Takes the record made at Next(); true when that filled the block.
  bool Take() { return ++count_ == block_.Capacity(); }
  // Appends the records taken; false, with the disk's reason, when the
  // table refuses them.
  bool Append(QString* refused) {
    const qint32 n = std::exchange(count_, 0);
    if (n == 0) return true;
    table_.ClearError();  // a failed line's error is no reason of the disk's
    if (table_.AppendStoredRecords(block_.Bytes(), n)) return true;
    *refused = table_.LastError().isEmpty() ? table_.WriteFailure() : table_.LastError();
    return false;
  }

 private:
  DBFEdit& table_;
  dbf::RecordBlock block_;
  qint32 count_ = 0;
};

}  // namespace

Report ImportEngine::ImportDataFile() {
  basCommon::TraceProc(s_.traceName + QStringLiteral(":ImportDataFile"));
  ImportMismatch = false;
  LinesRead = 0;
  LinesFailed = 0;
  LastError.clear();
  UnstorableLines.clear();
  report_ = {};

  // A merge that waits for the table is finished first: its put-back
  // would otherwise undo the import (hotsync/PendingMerge.h).
  if (QString waits; !pendingmerge::FinishFirst({QFileInfo(s_.tablePath).fileName()}, s_.merged, &waits)) {
    Refuse(kMergeWaits, waits);
    return report_;
  }

  // The lines are read one at a time, so that memory does not grow with
  // the file; the reader chooses the encoding as it goes.
  textfile::DataLineReader in(files::Find(s_.dataFilePath));
  if (s_.dataFilePath.isEmpty() || !in.Open()) {
    Refuse(kUnreadable, LoadResString(kUnreadable), s_.dataFilePath);
    return report_;
  }
  bool numeric = false;
  const int startLine = TrimBlanks(s_.startLine).toInt(&numeric);
  if (!numeric || startLine < 1) {
    Refuse(kBadStartLine, LoadResString(kBadStartLine));
    return report_;
  }
  Lines lines(in);
  qint32 firstLineColumns = 0;
  if (!TemplateFillsTable() || !ReachFirstDataLine(lines, startLine - 1, &firstLineColumns)) return report_;
  if (lines.more && !ImportLines(lines, firstLineColumns)) return report_;
  return EndReport();
}

// A template that fills no field, or not the key, would replace the table
// with records no one can use.
bool ImportEngine::TemplateFillsTable() {
  DBFEdit live;
  if (!live.FileOpen(files::Find(s_.tablePath))) return Refuse(kTableFailed, LoadResString(kTableFailed), live.LastError());
  const QStringList names = FieldNames(live);
  live.FileClose();
  QList<int> filled;
  for (const QString& entry : s_.fields) filled << EntryFields(names, entry);
  for (const QString& literal : s_.literals) filled << LiteralOf(names, literal).field;
  filled.removeAll(-1);
  if (filled.isEmpty()) return Refuse(kNamesNoField, LoadResString(kNamesNoField));
  const QString key = KeyFieldOf(s_.tablePath);
  if (!key.isEmpty() && !filled.contains(FieldIndex(names, key)))
    return Refuse(kNoKeyField, LoadResString(kNoKeyField).arg(key));
  return true;
}

// Reads up to the start line (first, from 0), which must have a column for
// every column entry, then on to the first line that is not empty.
bool ImportEngine::ReachFirstDataLine(Lines& lines, qsizetype first, qint32* firstLineColumns) {
  lines.Next();
  while (lines.more && lines.index < first) lines.Next();
  if (lines.in.Failed()) return Refuse(kUnreadable, LoadResString(kUnreadable), s_.dataFilePath);
  if (lines.more) {
    *firstLineColumns = qint32(CountOf(lines.line.data(), lines.line.size(), SeparatorOf(s_.delimiter))) + 1;
    if (*firstLineColumns < s_.fields.size()) return Refuse(kMismatch, LoadResString(kMismatch));
  }
  while (lines.more && lines.line.isEmpty()) lines.Next();
  if (lines.in.Failed()) return Refuse(kUnreadable, LoadResString(kUnreadable), s_.dataFilePath);
  return true;
}

// The new records go into a copy that replaces the live table only when
// every line has been handled. A block the disk refuses ends the run there,
// and the copy, short of it, replaces nothing.
bool ImportEngine::ImportLines(Lines& lines, qint32 firstLineColumns) {
  const QString live = files::Find(s_.tablePath);
  workPath_ = tableset::ImportWorkOf(live);
  QFile::remove(workPath_);
  prepareError_.clear();
  if (!QFileInfo::exists(live) || !PrepareDBF(live, workPath_)) {
    const QString why = !prepareError_.isEmpty()                         ? prepareError_
                        : table_ && !table_->LastError().isEmpty() ? table_->LastError()
                                                                   : live;
    CloseFiles();
    return Refuse(kTableFailed, LoadResString(kTableFailed), why);
  }
  const RecordPlan plan = PlanRecords(*table_, s_);
  BlockAppend block(*table_, plan.start);
  LineValues split;
  split.texts.resize(table_->NoFields());
  bool appended = true;  // false once the disk refused a block
  QString refused;        // the disk's reason
  do {
    if (lines.line.isEmpty()) continue;
    ++LinesRead;
    // A line whose record cannot be made whole writes nothing: the record
    // is taken only once every field took its value.
    const bool ok = AcceptLine(lines, firstLineColumns, plan, &split) && MakeRecord(plan, lines, split, block.Next());
    if (ok && block.Take() && !(appended = block.Append(&refused))) break;
    if (!ok) ++LinesFailed;
    if (s_.progress) {
      const double p = s_.lineTotal > 0 ? double(LinesRead) / s_.lineTotal * 100.0 : 0.0;
      s_.progress(int(std::nearbyint(qMin(p, 100.0))));
    }
  } while (lines.Next());
  if (appended) appended = block.Append(&refused);
  if (appended) refused = table_->WriteFailure();
  if (!appended || !refused.isEmpty()) {
    // The operator knows the table, not the engine's copy of it; the text
    // is made before CloseFiles forgets the copy's name.
    const QString why = refused.replace(workPath_, live);
    CloseFiles();
    return Refuse(kTableFailed, LoadResString(kTableFailed), why.isEmpty() ? live : why);
  }
  if (lines.in.Failed()) {
    CloseFiles();
    return Refuse(kUnreadable, LoadResString(kUnreadable), s_.dataFilePath);
  }
  return ReplaceLive(live);
}

// The line's values, or false for a line that fails: one holding a NUL
// byte (no text of the accounting system), more separators (CSV, TAB) or
// values (CSV Quotes) than the first data line, a quoted value still open
// at its end, or a letter the table cannot hold in a value a column entry
// puts (it would be stored as "?": the line is named instead).
bool ImportEngine::AcceptLine(Lines& lines, qint32 firstLineColumns, const RecordPlan& plan, LineValues* split) {
  const char* d = lines.line.data();
  const qsizetype size = lines.line.size();
  if (bytescan::HasZero(d, size)) return false;
  if (s_.delimiter != Delimiter::CsvQuotes && CountOf(d, size, SeparatorOf(s_.delimiter)) + 1 > firstLineColumns)
    return false;
  if (!SplitPieces(d, size, s_.delimiter, &split->values, &split->doubled)) return false;
  // Only a line with doubled quotes in a quoted value is copied: each such
  // value is made shorter where it stands, in the bytes and in the decoded
  // text alike, so every other value keeps its place.
  if (!split->doubled.empty()) {
    split->undoubled = lines.line.toByteArray();
    for (qsizetype k : split->doubled) {
      const Piece p = split->values[k];
      split->values[k].size = UndoubleAt(split->undoubled.data(), p);
      if (lines.decoded) UndoubleAt(lines.wide.data(), p);
    }
    lines.line = split->undoubled;
  }
  const qsizetype count = qsizetype(split->values.size());
  if (s_.delimiter == Delimiter::CsvQuotes && count > firstLineColumns) return false;
  // Only a decoded line can hold a letter the table cannot.
  for (qsizetype k = 0; lines.decoded && k < plan.entryFields.size() && k < count; ++k) {
    if (plan.entryFields[k].isEmpty()) continue;
    const QString bad = Unstorable(QStringView(lines.wide).mid(split->values[k].at, split->values[k].size));
    if (bad.isEmpty()) continue;
    UnstorableLines << LoadResString(kUnstorableLine).arg(lines.index + 1).arg(bad);
    return false;
  }
  return true;
}

// Puts the fields the columns fill into the record's data bytes, each whole
// (what the value leaves of a field taken from the record every line starts
// as); false when a field refuses its value.
bool ImportEngine::MakeRecord(const RecordPlan& plan, const Lines& lines, LineValues& split, char* record) {
  table_->ClearError();
  const dbf::RecordView::Place* const places = table_->View().Places();
  const char* d = lines.line.data();
  bool ok = plan.literalsOk;
  for (const RecordPlan::Column& c : plan.columns) {
    const dbf::RecordView::Place& f = places[c.field];
    char* const at = record + f.dataAt;
    const char* const blank = plan.start.constData() + f.dataAt;
    const Piece value = c.column < qsizetype(split.values.size()) ? split.values[c.column] : Piece{0, 0};
    if (value.size == 0) {
      std::memcpy(at, blank, size_t(f.width));
      continue;
    }
    // Text goes into the record as WriteData puts it: cut to the width, and
    // padded by the blanks the record starts with. Put so, not through
    // WriteData and a QString, the import of 100 000 customers runs 58 % fewer
    // instructions (callgrind, bench/ImportBench.cpp: 655 M to 274 M).
    if (f.type != 'N' && f.type != 'D') {
      const qsizetype n = std::min<qsizetype>(value.size, f.width);
      std::memcpy(at, d + value.at, size_t(n));
      std::memcpy(at + n, blank + n, size_t(f.width - n));
      continue;
    }
    if (f.type == 'N' && PutPlainNumber(d + value.at, value.size, at, f.width, f.decimals)) continue;
    // Any other value is judged by the table, as WriteData is given it.
    QString& text = split.texts[c.field - 1];
    if (lines.decoded) {
      text = QStringView(lines.wide).mid(value.at, value.size).toString();
    } else {
      text.resize(value.size);
      QChar* w = text.data();
      for (qsizetype i = 0; i < value.size; ++i) w[i] = ansi::DecodeChar(uchar(d[value.at + i]));
    }
    const bool put = table_->WriteData(c.field, text);
    if (put) std::memcpy(at, table_->RecordBytes() + f.dataAt, size_t(f.width));
    ok = put && ok;
  }
  return ok;
}

// The last gathered records reach the copy as it closes: a copy not written
// whole replaces nothing. Then it replaces the live table in one step.
bool ImportEngine::ReplaceLive(const QString& live) {
  table_->ClearError();
  table_->FileClose();
  QString why = table_->LastError();
  if (!why.isEmpty() || !saferewrite::Replace(workPath_, live, &why)) {
    why = why.isEmpty() ? live : why.replace(workPath_, live);
    CloseFiles();
    return Refuse(kTableFailed, LoadResString(kTableFailed), why);
  }
  workPath_.clear();
  CloseFiles();
  report_.tableReplaced = true;
  return true;
}

// The end message (frmImport1): how many lines became records, how many
// failed, and the first lines that held a letter the tables cannot hold.
// The QuickButton import shows none; its row reads the failed lines.
Report ImportEngine::EndReport() {
  if (!s_.endMessage) {
    forms::SetErrorCount(LinesFailed);
    return report_;
  }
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
  report_.messageId = kImported;
  report_.text = text;
  report_.icon = UnstorableLines.isEmpty() ? basCommon::MsgIcon::None : basCommon::MsgIcon::Exclamation;
  return report_;
}

}  // namespace import
