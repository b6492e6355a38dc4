#include "ExportRun.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

#include "ExportEntry.h"
#include "ExportLine.h"
#include "platform/Ansi.h"
#include "platform/FileLock.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/SafeRewrite.h"
#include "platform/VB.h"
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

QString TrimBlanks(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

QString OneRow(QString s) {
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// typed: the operator's own text, which may bring its quotes with it.
QString Quoted(const QString& text, bool typed) {
  const QString t = TrimBlanks(text);
  const QChar q = QLatin1Char('"');
  if (typed && t.size() >= 2 && t.startsWith(q) && t.endsWith(q)) return t;
  QString inner = t;
  inner.replace(q, QStringLiteral("\"\""));
  return q + inner + q;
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
  bool Passes(const DBFEdit& hdr) const {
    if (letter.isEmpty()) return true;
    const unsigned char folded = FoldedByte(uchar(letter[0].toLatin1()));
    for (int c : kColumns) {
      const QByteArrayView v = TrimmedBytes(hdr.FieldBytes(c));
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
  QByteArrayView Field(int k) const { return t_.FieldBytes(k); }
  QString Error() const { return t_.LastError(); }

 private:
  DBFEdit t_;
  bool open_ = false;
};

// The first header of each order code, as a scan from the top finds it:
// the codes' hashes with their record numbers, in order, so that the
// index holds no text; a lookup reads the header it names to make sure.
class HeaderIndex {
 public:
  // False when a header cannot be read.
  bool Build(TableCursor& hdr) {
    slots_.reserve(size_t(hdr.Records()));
    for (qint32 h = 1; h <= hdr.Records(); ++h) {
      if (!hdr.Go(h)) return false;
      FoldTrimmed(hdr.Field(1), &probe_);
      slots_.push_back(Slot{Hash(probe_), quint32(h)});
    }
    std::sort(slots_.begin(), slots_.end(),
              [](const Slot& a, const Slot& b) { return a.hash != b.hash ? a.hash < b.hash : a.record < b.record; });
    return true;
  }
  // The header of a folded code (FoldTrimmed), 0 for none, -1 when a
  // header cannot be read; hdr is left on the header found.
  qint32 Find(TableCursor& hdr, const QByteArray& code) {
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
  struct Slot {
    quint64 hash;
    quint32 record;
  };
  std::vector<Slot> slots_;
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
    buffer_ += bytes;
    buffer_ += kCrLf;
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
    if (file_.File().write(buffer_) != buffer_.size()) Fail(file_.File().errorString());
    buffer_.resize(0);
    return error_.isEmpty();
  }
  saferewrite::Rewrite file_;
  QByteArray buffer_;
  QString error_;
};

}  // namespace

QString FieldText(const QVariant& value, Delimiter delimiter, bool typed) {
  if (!value.isValid()) return QString();  // no value: an empty field
  const QString text = OneRow(exportentry::ValueText(value));
  if (delimiter != Delimiter::CsvQuotes || exportentry::IsNumericValue(value)) return text;
  return Quoted(text, typed);
}

Result ExportOrders(OrderGrids& g, const Settings& s, const Hooks& hooks) {
  basCommon::TraceProc(g.window + QStringLiteral(":ExportOrders"));
  Result result;
  if (s.sort) {
    if (!SortOrHdrFile(g, &result.error) || !SortOrLinFile(g, &result.error)) {
      result.outcome = Result::Outcome::TablesFailed;
      return result;
    }
    g.OrdersSorted = true;
  }
  if (s.qualityCheck) {
    switch (QualityCheckOrders(g, &result.error)) {
      case CheckOutcome::Done: break;
      case CheckOutcome::BackupFailed: result.outcome = Result::Outcome::Stopped; return result;
      case CheckOutcome::Failed: result.outcome = Result::Outcome::TablesFailed; return result;
    }
  }
  result.lineLevel = exportentry::IsLineLevelExport(s.entries);
  Output out(files::Find(s.filePath));
  if (!out.Open()) {
    result.outcome = Result::Outcome::NotOpened;
    return result;
  }
  const QVector<exportentry::CompiledEntry> entries = exportentry::Compile(s.entries, result.lineLevel);
  const int n = int(entries.size());
  const QString separator = s.delimiter == Delimiter::Tab ? QStringLiteral("\t") : QStringLiteral(",");
  const HiddenGrid& hdr = g.FGHdr;
  const HiddenGrid& lin = g.FGLin;
  const RowFilter filter(s.filterName);
  // Deferred grids: the rows come from the tables, record by record.
  std::optional<TableCursor> hdrTable, linTable;
  if (g.deferred) {
    hdrTable.emplace(basCommon::DBFPath + tableset::KEMORHDR);
    if (result.lineLevel) linTable.emplace(basCommon::DBFPath + tableset::KEMORLIN);
    for (std::optional<TableCursor>* t : {&hdrTable, &linTable})
      if (*t && !(*t)->Error().isEmpty()) out.Fail((*t)->Error());
    result.rows = result.lineLevel ? linTable->Records() : hdrTable->Records();
  } else {
    result.rows = result.lineLevel ? lin.Rows() : hdr.Rows();
  }

  if (hooks.progressStart)
    hooks.progressStart(LoadResString(11001) + (result.lineLevel ? QStringLiteral(" KEMORLIN.DBF")
                                                                 : QStringLiteral(" KEMORHDR.DBF")),
                        result.rows + 2);
  if (hooks.pauseSeconds > 0) basCommon::Pause(hooks.pauseSeconds);

  if (s.heading) {
    QStringList heads;
    for (const QString& e : s.entries)
      heads << (s.delimiter == Delimiter::CsvQuotes ? Quoted(OneRow(e), true) : OneRow(e));
    out.Line(heads.join(separator));
  }

  exportentry::RowContext row{&hdr, &lin, 0, 0};
  QStringList fields;
  fields.reserve(n);
  auto build = [&] {
    fields.clear();
    for (const exportentry::CompiledEntry& e : entries) fields << FieldText(e.Evaluate(row), s.delimiter, e.IsLiteral());
    return fields.join(separator);
  };
  auto writeData = [&](const auto& line) {
    if (hooks.writeCheck && !hooks.writeCheck(result.written + 1)) out.Fail(QStringLiteral("the disk refused a write"));
    if (!out.Line(line)) return false;
    ++result.written;
    return true;
  };

  // A line's order code, trimmed, against the last one written: a new
  // order starts its group (and its blank line).
  QString lastOrder;
  bool anyGroup = false;
  auto group = [&](const QString& code) {
    const QString trimmed = code.trimmed();
    if (!anyGroup || trimmed.compare(lastOrder, Qt::CaseInsensitive) != 0) {
      anyGroup = true;
      lastOrder = trimmed;
      if (s.blankLines) out.Line(QString());
    }
  };
  // A record that cannot be read stops the run with the reason.
  auto readFailed = [&](const TableCursor& t) {
    const QString why = t.Error();
    out.Fail(why.isEmpty() ? QStringLiteral("a record of the order tables cannot be read") : why);
  };

  LineBuilder builder(entries, s.delimiter);
  QByteArray line;
  if (g.deferred && result.lineLevel) {
    TableCursor& ht = *hdrTable;
    TableCursor& lt = *linTable;
    HeaderIndex index;
    if (out.Error().isEmpty() && !index.Build(ht)) readFailed(ht);
    // Lines come in runs of one order: its header is looked up once.
    QByteArray code, lookedUp, grouped;
    qint32 h = -1;
    bool anyLine = false;
    for (qint32 l = 1; l <= lt.Records() && out.Error().isEmpty(); ++l) {
      if (!lt.Go(l)) {
        readFailed(lt);
        break;
      }
      FoldTrimmed(lt.Field(1), &code);
      if (h < 0 || code != lookedUp) {
        h = index.Find(ht, code);
        lookedUp = code;
        if (h < 0) {
          readFailed(ht);
          break;
        }
      }
      if (h == 0) {
        ++result.orphans;
      } else {
        if (!ht.Go(h)) {
          readFailed(ht);
          break;
        }
        if (filter.Passes(ht.Table())) {
          builder.Build(ht.Table(), &lt.Table(), &line);
          // A new order code starts its group (and its blank line).
          if (!anyLine || code != grouped) {
            anyLine = true;
            grouped = code;
            if (s.blankLines) out.Line(QByteArray());
          }
          if (!writeData(line)) break;
        }
      }
      if (hooks.progressStep) hooks.progressStep();
    }
  } else if (g.deferred) {
    TableCursor& ht = *hdrTable;
    for (qint32 h = 1; h <= ht.Records() && out.Error().isEmpty(); ++h) {
      if (!ht.Go(h)) {
        readFailed(ht);
        break;
      }
      if (filter.Passes(ht.Table())) {
        builder.Build(ht.Table(), nullptr, &line);
        if (!writeData(line)) break;
        if (s.blankLines) out.Line(QByteArray());
      }
      if (hooks.progressStep) hooks.progressStep();
    }
  } else if (result.lineLevel) {
    // The first header of each order code, as a scan from the top finds it.
    QHash<QString, int> firstHeader;
    firstHeader.reserve(hdr.Rows());
    for (int h = hdr.Rows(); h >= 1; --h) firstHeader.insert(hdr.CellText(h, 1).toCaseFolded(), h);
    for (int l = 1; l <= lin.Rows(); ++l) {
      const QString code = lin.CellText(l, 1);
      const int h = firstHeader.value(code.toCaseFolded(), 0);
      if (h == 0) {
        ++result.orphans;
      } else if (filter.Passes(hdr, h)) {
        row.h = h;
        row.l = l;
        const QString line = build();
        group(code);
        if (!writeData(line)) break;
      }
      if (hooks.progressStep) hooks.progressStep();
    }
  } else {
    for (int h = 1; h <= hdr.Rows(); ++h) {
      if (filter.Passes(hdr, h)) {
        row.h = h;
        if (!writeData(build())) break;
        if (s.blankLines) out.Line(QString());
      }
      if (hooks.progressStep) hooks.progressStep();
    }
  }
  if (!out.Commit()) {
    result.outcome = Result::Outcome::WriteFailed;
    result.error = out.Error();
    if (result.error.isEmpty()) result.error = QStringLiteral("the file could not be completed");
  }
  return result;
}

void ReportOrphans(const Result& r) {
  if (r.orphans > 0)
    basCommon::ShowMessage(QString::number(r.orphans) + QLatin1Char(' ') + LoadResString(11045),
                           basCommon::MsgIcon::Information);
}

void ReportFailure(const Result& r, const Settings& s) {
  using basCommon::MsgIcon;
  const QString still = LoadResString(11093);
  switch (r.outcome) {
    case Result::Outcome::Written:
    case Result::Outcome::Stopped:
      return;
    case Result::Outcome::NotOpened:
      basCommon::ShowMessage(LoadResString(11049) + QStringLiteral("\r\n\r\n") + still, MsgIcon::Critical);
      return;
    case Result::Outcome::TablesFailed:
      basCommon::ShowMessage(LoadResString(11094) + QStringLiteral("\r\n") + r.error + QStringLiteral("\r\n\r\n") + still,
                             MsgIcon::Critical);
      return;
    case Result::Outcome::WriteFailed:
      basCommon::ShowMessage(LoadResString(11091) + QLatin1Char(' ') + s.filePath + QStringLiteral("\r\n") + r.error +
                                 QStringLiteral("\r\n\r\n") +
                                 LoadResString(11092).arg(r.written).arg(r.rows) + QLatin1Char(' ') + still,
                             MsgIcon::Critical);
      return;
  }
}

void ReportToOperator(const Result& r, const Settings& s) {
  ReportFailure(r, s);
  if (r.ok()) {
    basCommon::ShowMessage(QStringLiteral("%1 %2 %3 %4").arg(r.written).arg(LoadResString(11077)).arg(r.rows).arg(
                               LoadResString(11078)),
                           basCommon::MsgIcon::None);
  }
  ReportOrphans(r);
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
    if (filelock::Test(files::Find(basCommon::DBFPath + t)) == filelock::State::Locked) return EmptyOutcome::NotBackedUp;
  if (basCommon::MakeBackup(QStringLiteral("EXPORT")) == 0) return EmptyOutcome::NotBackedUp;
  // The headers and their lines go as one set, never one without the other.
  QString why;
  if (setcommit::EmptyTables({tableset::KEMORHDR, tableset::KEMORLIN}, &why)) return EmptyOutcome::Emptied;
  basCommon::TraceProc(QStringLiteral("basCommon:BackupAndEmptyOrderTables ") + why);
  return EmptyOutcome::CopyFailed;
}

void SettleDataOut() {
  using namespace basCommon;
  if (FolderExists(DataOutPath)) return;
  QString fresh = AppPath + QStringLiteral("DataOut");
  AddBackslash(fresh);
  MakePath(fresh);
  ShowMessage(LoadResString(11080) + DataOutPath + LoadResString(11081) + fresh + LoadResString(11082),
              MsgIcon::Information);
  DataOutPath = fresh;
}

}  // namespace exportrun
