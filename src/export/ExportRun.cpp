#include "ExportRun.h"

#include "hotsync/TakenOrders.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "ExportEntry.h"
#include "ExportLine.h"
#include "FieldRule.h"
#include "runtime/Ansi.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfRecordView.h"
#include "runtime/FileLock.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace exportrun {

namespace {

constexpr char kCrLf[] = "\r\n";

// *to holds from's bytes in room of its own, which later writes reuse.
void CopyBytes(QByteArrayView from, QByteArray* to) {
  to->resize(from.size());
  if (!from.isEmpty()) std::memcpy(to->data(), from.constData(), size_t(from.size()));
}

// The text as a field of a line, by the one field rule.
QString FieldOf(const QString& text, bool quote, bool typed) {
  QString out(fieldrule::Room(text.size()), Qt::Uninitialized);
  const QChar* end = fieldrule::Write(text.constData(), text.size(), quote, typed, out.data());
  out.truncate(end - out.constData());
  return out;
}

// The row filter: the letter a header must hold in one of its charge-type
// columns (H_CHG2TYP, H_CHG3TYP, H_CHG4TYP) or its sales tax code, or no
// filter at all.
struct RowFilter {
  QString letter;
  explicit RowFilter(const QString& name) {
    static const struct {
      const char* name;
      const char* letter;
    } kFilters[] = {{"Payments", "P"}, {"SalesTax", "T"}, {"Discount", "D"}, {"Charges", "C"}};
    for (const auto& f : kFilters)
      if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) letter = QLatin1String(f.letter);
  }
  static constexpr int kColumns[] = {33, 36, 39, 47};
  bool Passes(const HiddenGrid& hdr, int h) const {
    if (letter.isEmpty()) return true;
    for (int c : kColumns)
      if (hdr.CellText(h, c).compare(letter, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  bool Passes(const dbf::RecordView& view, const char* record) const {
    if (letter.isEmpty()) return true;
    const unsigned char folded = FoldedByte(uchar(letter[0].toLatin1()));
    for (int c : kColumns) {
      const QByteArrayView v = TrimmedBytes(view.DataField(record, c));
      if (v.size() == 1 && FoldedByte(uchar(v[0])) == folded) return true;
    }
    return false;
  }
};

// One order table read record by record, its fields as their bytes.
class TableCursor {
 public:
  explicit TableCursor(const QString& path) { open_ = t_.FileOpen(files::Find(path)); }
  ~TableCursor() {
    if (open_) t_.FileClose();
  }
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;
  qint32 Records() const { return open_ ? t_.NoRecords : 0; }
  // Record r (from 1) becomes the current one; false when it cannot be read.
  bool Go(qint32 r) { return t_.RecordNumber() == r || (t_.Go(r) && t_.LastError().isEmpty()); }
  const DBFEdit& Table() const { return t_; }
  DBFEdit& Table() { return t_; }
  // The current record's data, laid out as Table().View() says.
  const char* Record() const { return t_.RecordBytes(); }
  QByteArrayView Field(int k) const { return t_.FieldBytes(k); }
  QString Error() const { return t_.LastError(); }

 private:
  DBFEdit t_;
  bool open_ = false;
};

// Records of a table read in runs of about a block, in the order asked
// for, each as its bytes after the deletion flag: for a scan of every
// record in turn, which then copies each record once.
class RecordRun {
 public:
  explicit RecordRun(DBFEdit& t) : t_(t), block_(t.View(), qint64(1) << 20, t.NoRecords) {}
  // Record r (from 1); nullptr when it cannot be read.
  const char* At(qint32 r) {
    if (r < first_ || r >= first_ + count_) {
      const qint32 count = qint32(std::min<qint64>(block_.Capacity(), qint64(t_.NoRecords) - r + 1));
      if (count < 1) return nullptr;
      count_ = 0;
      if (!t_.ReadRecords(r, count, block_.Bytes())) return nullptr;
      first_ = r;
      count_ = count;
    }
    return block_.Data(r - first_);
  }

 private:
  DBFEdit& t_;
  dbf::RecordBlock block_;
  qint32 first_ = 0, count_ = 0;
};

// The first header of each order code, as a scan from the top finds it:
// the codes' hashes with their record numbers, in order, so that the
// index holds no text; a lookup reads the header it names to make sure.
// Lines come in runs of one order, mostly in the headers' order: the
// header after the last one found is tried first.
class HeaderIndex {
 public:
  // False when a header cannot be read.
  bool Build(TableCursor& hdr) {
    DBFEdit& t = hdr.Table();
    const qint32 n = hdr.Records();
    const qint64 width = t.NoFields() >= 1 ? t.FieldWidth(1) : 0;
    slots_.reserve(size_t(n));
    // The codes alone, read together a run of about a block of records at
    // a time: the records a run spans are mapped at once, and count as the
    // run's memory while they are.
    const qint32 per = qint32(std::max<qint64>(1, (qint64(1) << 20) / std::max(1, t.View().RecordLength())));
    QByteArray codes;
    for (qint32 first = 1; first <= n; first += per) {
      const qint32 count = std::min(per, n - first + 1);
      codes.resize(qsizetype(count * width));
      if (width > 0 && !t.ReadFieldBytes(1, first, count, codes.data())) return false;
      for (qint32 i = 0; i < count; ++i) {
        FoldTrimmed(QByteArrayView(codes.constData() + i * width, width), &probe_);
        slots_.push_back(Slot{Hash(probe_), quint32(first + i)});
      }
    }
    std::sort(slots_.begin(), slots_.end(),
              [](const Slot& a, const Slot& b) { return a.hash != b.hash ? a.hash < b.hash : a.record < b.record; });
    // A header whose code an earlier one has is never the first of it.
    later_.assign(size_t(n) + 1, false);
    QByteArray code(qsizetype(width), ' '), earlier;
    for (size_t i = 1; i < slots_.size(); ++i) {
      if (slots_[i].hash != slots_[i - 1].hash) continue;
      size_t from = i - 1;
      while (from > 0 && slots_[from - 1].hash == slots_[i].hash) --from;
      if (!Code(t, slots_[i].record, width, &code)) return false;
      for (size_t j = from; j < i && !later_[slots_[i].record]; ++j) {
        if (!Code(t, slots_[j].record, width, &earlier)) return false;
        later_[slots_[i].record] = earlier == code;
      }
    }
    return true;
  }
  // The header of a folded code (FoldTrimmed), 0 for none, -1 when a
  // header cannot be read; hdr is left on the header found. next: the
  // header tried first.
  qint32 Find(TableCursor& hdr, const QByteArray& code, qint32 next) {
    if (next >= 1 && next <= hdr.Records() && !later_[size_t(next)]) {
      if (!hdr.Go(next)) return -1;
      FoldTrimmed(hdr.Field(1), &probe_);
      if (SameBytes(probe_, code)) return next;
    }
    const quint64 hash = Hash(code);
    auto it = std::lower_bound(slots_.begin(), slots_.end(), hash,
                               [](const Slot& s, quint64 h) { return s.hash < h; });
    for (; it != slots_.end() && it->hash == hash; ++it) {
      if (!hdr.Go(qint32(it->record))) return -1;
      FoldTrimmed(hdr.Field(1), &probe_);
      if (probe_ == code) return qint32(it->record);
    }
    return 0;
  }

 private:
  static quint64 Hash(const QByteArray& b) { return qHashBits(b.constData(), size_t(b.size())); }
  // Header r's folded code, read alone.
  bool Code(DBFEdit& t, quint32 r, qint64 width, QByteArray* out) {
    QByteArray raw(qsizetype(width), ' ');
    if (width > 0 && !t.ReadFieldBytes(1, qint32(r), 1, raw.data())) return false;
    FoldTrimmed(raw, out);
    return true;
  }
  struct Slot {
    quint64 hash;
    quint32 record;
  };
  std::vector<Slot> slots_;
  std::vector<bool> later_;
  QByteArray probe_;
};

// The file being written: lines gathered and handed to the temporary file
// in blocks; the first failure stops every later write.
class Output {
 public:
  explicit Output(const QString& path) : file_(path) {}
  bool Open() {
    if (QFileInfo(file_.TargetPath()).isDir()) return false;
    return file_.Open();
  }
  QString Error() const { return error_; }
  bool Line(const QString& text) { return Line(ansi::Encode(text)); }
  bool Line(const QByteArray& bytes) {
    if (!error_.isEmpty()) return false;
    buffer_.Append(bytes.constData(), bytes.size());
    return EndLine();
  }
  // Where a line is built in place; EndLine ends it.
  ByteRun& Run() { return buffer_; }
  bool EndLine() {
    buffer_.Append(kCrLf, 2);
    return buffer_.size() < (1 << 16) || Flush();
  }
  void Fail(const QString& why) {
    if (error_.isEmpty()) error_ = why;
  }
  bool Commit() {
    if (!Flush()) {
      file_.Discard();
      return false;
    }
    if (!file_.Commit()) {
      Fail(file_.ErrorString());
      return false;
    }
    return true;
  }

 private:
  bool Flush() {
    if (!error_.isEmpty()) return false;
    QString why;
    if (!saferewrite::WriteAll(file_.File(), buffer_.data(), buffer_.size(), &why)) Fail(why);
    buffer_.clear();
    return error_.isEmpty();
  }
  saferewrite::Rewrite file_;
  ByteRun buffer_;
  QString error_;
};

// One run's writing: the lines of one level from grids or from tables,
// with the filter, the groups and their blank lines, the progress and the
// count of what was written.
class Run {
 public:
  Run(const Settings& s, const Hooks& hooks, const QVector<exportentry::CompiledEntry>& entries, Output& out,
      Result& result)
      : s_(s), hooks_(hooks), entries_(entries), out_(out), result_(result), filter_(s.filterName),
        separator_(QLatin1Char(SeparatorOf(s.delimiter))),
        builder_(entries, s.delimiter) {}

  void Heading();
  void GridHeaders(const OrderGrids& g);
  void GridLines(const OrderGrids& g);
  void TableHeaders(TableCursor& ht);
  void TableLines(TableCursor& ht, TableCursor& lt);

 private:
  // A data line may be written; false once the file has failed.
  bool MayWrite() {
    if (hooks_.writeCheck && !hooks_.writeCheck(result_.written + 1)) out_.Fail(QStringLiteral("the disk refused a write"));
    return out_.Error().isEmpty();
  }
  // A data line of the grids' row, false when it cannot be written.
  bool WriteText(const QString& line) {
    MayWrite();
    if (!out_.Line(line)) return false;
    ++result_.written;
    return true;
  }
  QString GridLine(const exportentry::RowContext& row) {
    fields_.clear();
    for (const exportentry::CompiledEntry& e : entries_) fields_ << FieldText(e.Evaluate(row), s_.delimiter, e.IsLiteral());
    return fields_.join(separator_);
  }
  // A data line built where the file's bytes gather.
  bool WriteBuilt(const dbf::RecordView& hl, const char* hdrRecord, const dbf::RecordView* ll, const char* linRecord) {
    if (!MayWrite()) return false;
    builder_.Build(hl, hdrRecord, ll, linRecord, &out_.Run());
    if (!out_.EndLine()) return false;
    ++result_.written;
    return true;
  }
  void BlankLine() {
    if (s_.blankLines) out_.Line(QByteArray());
  }
  void Step() {
    if (hooks_.progressStep) hooks_.progressStep();
  }
  // A record that cannot be read stops the run with the reason.
  void ReadFailed(const TableCursor& t) {
    const QString why = t.Error();
    out_.Fail(why.isEmpty() ? QStringLiteral("a record of the order tables cannot be read") : why);
  }

  const Settings& s_;
  const Hooks& hooks_;
  const QVector<exportentry::CompiledEntry>& entries_;
  Output& out_;
  Result& result_;
  const RowFilter filter_;
  const QString separator_;
  QStringList fields_;
  LineBuilder builder_;
};

void Run::Heading() {
  if (!s_.heading) return;
  QStringList heads;
  for (const QString& e : s_.entries)
    heads << FieldOf(e, s_.delimiter == Delimiter::CsvQuotes, true);
  out_.Line(heads.join(separator_));
}

void Run::GridHeaders(const OrderGrids& g) {
  for (int h = 1; h <= g.FGHdr.Rows(); ++h) {
    if (filter_.Passes(g.FGHdr, h)) {
      if (!WriteText(GridLine({&g.FGHdr, &g.FGLin, h, 0}))) break;
      BlankLine();
    }
    Step();
  }
}

void Run::GridLines(const OrderGrids& g) {
  const HiddenGrid& hdr = g.FGHdr;
  const HiddenGrid& lin = g.FGLin;
  // The first header of each order code, as a scan from the top finds it.
  QHash<QString, int> firstHeader;
  firstHeader.reserve(hdr.Rows());
  for (int h = hdr.Rows(); h >= 1; --h) firstHeader.insert(hdr.CellText(h, 1).toCaseFolded(), h);
  // A line's order code, trimmed, against the last one written: a new
  // order starts its group (and its blank line).
  QString lastOrder;
  bool anyGroup = false;
  for (int l = 1; l <= lin.Rows(); ++l) {
    const QString code = lin.CellText(l, 1);
    const int h = firstHeader.value(code.toCaseFolded(), 0);
    if (h == 0) {
      ++result_.orphans;
    } else if (filter_.Passes(hdr, h)) {
      const QString line = GridLine({&hdr, &lin, h, l});
      const QString trimmed = code.trimmed();
      if (!anyGroup || trimmed.compare(lastOrder, Qt::CaseInsensitive) != 0) {
        anyGroup = true;
        lastOrder = trimmed;
        BlankLine();
      }
      if (!WriteText(line)) break;
    }
    Step();
  }
}

void Run::TableHeaders(TableCursor& ht) {
  const dbf::RecordView& hl = ht.Table().View();
  RecordRun headers(ht.Table());
  for (qint32 h = 1; h <= ht.Records() && out_.Error().isEmpty(); ++h) {
    const char* record = headers.At(h);
    if (!record) return ReadFailed(ht);
    if (filter_.Passes(hl, record)) {
      if (!WriteBuilt(hl, record, nullptr, nullptr)) break;
      BlankLine();
    }
    Step();
  }
}

void Run::TableLines(TableCursor& ht, TableCursor& lt) {
  const dbf::RecordView& hl = ht.Table().View();
  const dbf::RecordView& ll = lt.Table().View();
  HeaderIndex index;
  if (out_.Error().isEmpty() && !index.Build(ht)) ReadFailed(ht);
  RecordRun lines(lt.Table());
  // Lines come in runs of one order: its code is folded and its header
  // looked up once for them.
  QByteArray raw, code, lookedUp, grouped;
  qint32 h = -1, next = 1;
  bool anyLine = false;
  for (qint32 l = 1; l <= lt.Records() && out_.Error().isEmpty(); ++l) {
    const char* record = lines.At(l);
    if (!record) return ReadFailed(lt);
    const QByteArrayView field = ll.DataField(record, 1);
    if (l == 1 || field.size() != raw.size() || !SameBytes(field.data(), raw.constData(), field.size())) {
      CopyBytes(field, &raw);
      FoldTrimmed(field, &code);
    }
    if (h < 0 || !SameBytes(code, lookedUp)) {
      h = index.Find(ht, code, next);
      CopyBytes(code, &lookedUp);
      if (h < 0) return ReadFailed(ht);
      if (h > 0) next = h + 1;
    }
    if (h == 0) {
      ++result_.orphans;
    } else {
      if (!ht.Go(h)) return ReadFailed(ht);
      if (filter_.Passes(hl, ht.Record())) {
        // A new order code starts its group (and its blank line).
        if (!anyLine || !SameBytes(code, grouped)) {
          anyLine = true;
          CopyBytes(code, &grouped);
          BlankLine();
        }
        if (!WriteBuilt(hl, ht.Record(), &ll, record)) break;
      }
    }
    Step();
  }
}

// The sort and the duplicate check the settings ask for; false when the
// run must end (result says why).
bool PrepareTables(OrderGrids& g, const Settings& s, const Hooks& hooks, Result* result) {
  if (s.sort) {
    if (!SortOrHdrFile(g, &result->error) || !SortOrLinFile(g, &result->error)) {
      result->outcome = Result::Outcome::TablesFailed;
      return false;
    }
    g.OrdersSorted = true;
  }
  if (!s.qualityCheck) return true;
  switch (QualityCheckOrders(g, hooks.ask, &result->error)) {
    case CheckOutcome::Done: return true;
    case CheckOutcome::BackupFailed: result->outcome = Result::Outcome::Stopped; return false;
    case CheckOutcome::Failed: result->outcome = Result::Outcome::TablesFailed; return false;
  }
  return false;
}

}  // namespace

QString FieldText(const QVariant& value, Delimiter delimiter, bool typed) {
  if (!value.isValid()) return QString();  // no value: an empty field
  const bool quote = delimiter == Delimiter::CsvQuotes && !exportentry::IsNumericValue(value);
  return FieldOf(exportentry::ValueText(value), quote, typed);
}

namespace {

// The orders now sent are repeats when a handheld that was not cleared of
// them sends them again, also once the order tables are emptied. The order
// tables are read for it only where a list waits for a mark: reading their
// codes made an export of 100 000 lines take 2.7 times as long
// (bench/compare.sh, BM_ExportOrderTables) where no handheld had a list.
void MarkSent() {
  if (!takenorders::AnyUnsent()) return;
  const QString headers = storage::Folders().DBFPath + tableset::KEMORHDR;
  const QString lines = storage::Folders().DBFPath + tableset::KEMORLIN;
  QString why;
  if (!takenorders::MarkSent(takenorders::CodesOf(headers) + takenorders::CodesOf(lines, "L_ORDCODE"), &why))
    basCommon::TraceProc(QStringLiteral("ExportOrders:") + why);
}

}  // namespace

Result ExportOrders(OrderGrids& g, const Settings& s, const Hooks& hooks) {
  basCommon::TraceProc(g.window + QStringLiteral(":ExportOrders"));
  Result result;
  const bool waited = pendingmerge::Pending();
  if (!pendingmerge::FinishFirst({tableset::KEMORHDR, tableset::KEMORLIN}, hooks.merged, &result.error)) {
    result.outcome = Result::Outcome::MergeWaits;
    return result;
  }
  // The grids were loaded from the tables as the upload left them: read
  // them again as the finish left them, as the duplicate check does after
  // its rewrite.
  if (waited) {
    g.QCRunning = true;
    const bool reread = g.deferred ? OpenOrderTables(g, &result.error) : LoadOrderTables(g, &result.error);
    g.QCRunning = false;
    if (!reread) {
      result.outcome = Result::Outcome::TablesFailed;
      return result;
    }
  }
  if (!PrepareTables(g, s, hooks, &result)) return result;
  result.lineLevel = exportentry::IsLineLevelExport(s.entries);
  Output out(files::Find(s.filePath));
  if (!out.Open()) {
    result.outcome = Result::Outcome::NotOpened;
    return result;
  }
  const QVector<exportentry::CompiledEntry> entries = exportentry::Compile(s.entries, result.lineLevel);
  // Deferred grids: the rows come from the tables, record by record.
  std::optional<TableCursor> hdrTable, linTable;
  if (g.deferred) {
    hdrTable.emplace(storage::Folders().DBFPath + tableset::KEMORHDR);
    if (result.lineLevel) linTable.emplace(storage::Folders().DBFPath + tableset::KEMORLIN);
    for (std::optional<TableCursor>* t : {&hdrTable, &linTable})
      if (*t && !(*t)->Error().isEmpty()) out.Fail((*t)->Error());
    result.rows = result.lineLevel ? linTable->Records() : hdrTable->Records();
  } else {
    result.rows = result.lineLevel ? g.FGLin.Rows() : g.FGHdr.Rows();
  }
  if (hooks.progressStart)
    hooks.progressStart(LoadResString(11001) + (result.lineLevel ? QStringLiteral(" KEMORLIN.DBF")
                                                                 : QStringLiteral(" KEMORHDR.DBF")),
                        result.rows + 2);
  if (hooks.pauseSeconds > 0) basCommon::Pause(hooks.pauseSeconds);

  Run run(s, hooks, entries, out, result);
  run.Heading();
  if (g.deferred && result.lineLevel) run.TableLines(*hdrTable, *linTable);
  else if (g.deferred) run.TableHeaders(*hdrTable);
  else if (result.lineLevel) run.GridLines(g);
  else run.GridHeaders(g);
  if (!out.Commit()) {
    result.outcome = Result::Outcome::WriteFailed;
    result.error = out.Error();
    if (result.error.isEmpty()) result.error = QStringLiteral("the file could not be completed");
    return result;
  }
  MarkSent();
  return result;
}

QList<Notice> OrphanNotices(const Result& r) {
  if (r.orphans == 0) return {};
  return {{QString::number(r.orphans) + QLatin1Char(' ') + LoadResString(11045), basCommon::MsgIcon::Information}};
}

QList<Notice> FailureNotices(const Result& r, const Settings& s) {
  using basCommon::MsgIcon;
  const QString still = LoadResString(11093);
  switch (r.outcome) {
    case Result::Outcome::Written:
      return {};
    case Result::Outcome::Stopped:
      return {{r.error, MsgIcon::Critical}};
    case Result::Outcome::MergeWaits:
      return {{r.error + QStringLiteral("\r\n\r\n") + LoadResString(11095), MsgIcon::Exclamation}};
    case Result::Outcome::NotOpened:
      return {{LoadResString(11049) + QStringLiteral("\r\n\r\n") + still, MsgIcon::Critical}};
    case Result::Outcome::TablesFailed:
      return {{LoadResString(11094) + QStringLiteral("\r\n") + r.error + QStringLiteral("\r\n\r\n") + still,
               MsgIcon::Critical}};
    case Result::Outcome::WriteFailed:
      return {{LoadResString(11091) + QLatin1Char(' ') + s.filePath + QStringLiteral("\r\n") + r.error +
                   QStringLiteral("\r\n\r\n") + LoadResString(11092).arg(r.written).arg(r.rows) + QLatin1Char(' ') +
                   still,
               MsgIcon::Critical}};
  }
  return {};
}

QList<Notice> Notices(const Result& r, const Settings& s) {
  QList<Notice> notices = FailureNotices(r, s);
  if (r.ok())
    notices.append({QStringLiteral("%1 %2 %3 %4").arg(r.written).arg(LoadResString(11077)).arg(r.rows).arg(
                        LoadResString(11078)),
                    basCommon::MsgIcon::None});
  notices.append(OrphanNotices(r));
  return notices;
}

bool ExportFileFor(const QString& folder, const QString& typedName, Delimiter delimiter, QString* path) {
  if (!files::IsValidTypedName(typedName)) return false;
  QString name = typedName;
  if (basCommon::GetFileExtension(typedName).isEmpty())
    name += LoadResString(delimiter == Delimiter::Tab ? 11015 : 11014).mid(1);
  *path = files::Find(folder + name);
  return true;
}

EmptyOutcome BackupAndEmptyOrderTables() {
  // A table held elsewhere would be replaced under its holder.
  for (QLatin1String t : {tableset::KEMORHDR, tableset::KEMORLIN})
    if (filelock::Test(files::Find(storage::Folders().DBFPath + t)) == filelock::State::Locked)
      return EmptyOutcome::NotBackedUp;
  if (basCommon::MakeBackup(QStringLiteral("EXPORT")) == 0) return EmptyOutcome::NotBackedUp;
  // The headers and their lines go as one set, never one without the other.
  QString why;
  if (setcommit::EmptyTables({tableset::KEMORHDR, tableset::KEMORLIN}, &why)) return EmptyOutcome::Emptied;
  basCommon::TraceProc(QStringLiteral("basCommon:BackupAndEmptyOrderTables ") + why);
  return EmptyOutcome::CopyFailed;
}

std::optional<Notice> SettleDataOut() {
  using namespace basCommon;
  const QString old = storage::Folders().DataOutPath;
  if (FolderExists(old)) return std::nullopt;
  const QString fresh = storage::RemakeDataOutFolder();
  return Notice{LoadResString(11080) + old + LoadResString(11081) + fresh + LoadResString(11082), MsgIcon::Information};
}

}  // namespace exportrun
