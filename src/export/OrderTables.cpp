#include "OrderTables.h"

#include <QFileInfo>
#include <QVector>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "ExportLine.h"

#include "forms/FormUtils.h"
#include "runtime/Ansi.h"
#include "dbf/DbfBlocks.h"
#include "dbf/DbfFile.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordView.h"
#include "dbf/DbfSort.h"
#include "dbf/DbfStructure.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "storage/PCTotals.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace exportrun {

namespace {

void Trace(const OrderGrids& g, const char* routine, bool shortName = false) {
  // The export window's sorts and check trace as "frmExport".
  const QString w = shortName && g.window == QLatin1String("frmExport1") ? QStringLiteral("frmExport") : g.window;
  basCommon::TraceProc(w + QLatin1Char(':') + QLatin1String(routine));
}

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

struct Hourglass {
  Hourglass() { basCommon::SetHourglass(11); }
  ~Hourglass() { basCommon::SetHourglass(0); }
};

// The table's header with no records, taken by the rule of every reader
// (dbf::ReadTable): the start of the new table. *h is the table's header.
bool EmptyHeader(const QString& path, QByteArray* out, dbf::Header* h, QString* why) {
  QByteArray head;
  qint64 size = 0;
  if (!dbf::ReadTableStart(path, &head, h, &size, why)) return false;
  *out = EmptyCopy(head, *h, false);
  return true;
}

bool EmptyHeader(const QString& path, QByteArray* out, QString* why) {
  dbf::Header h;
  return EmptyHeader(path, out, &h, why);
}

bool SortTable(OrderGrids& g, HiddenGrid& grid, QLatin1String table, int column, QString* error) {
  Hourglass wait;
  HiddenGrid sorted = grid;
  sorted.ClearSortKeys();
  sorted.AddSortKey(column, 1, 103);
  if (!sorted.Sort()) return Fail(error, QStringLiteral("%1 cannot be sorted").arg(table));
  if (!RewriteFromGrid(storage::Folders().DBFPath + table, sorted, {}, error)) return false;
  grid = std::move(sorted);
  Q_UNUSED(g);
  return true;
}

// Marks every later row of a run of equal keys once the operator agreed:
// same(r) tells whether row r's key equals row r - 1's, asked for r = 2..n
// in order. Returns false when the backup failed (*error says so).
struct Duplicates {
  const OrderGrids& g;
  const Ask& ask;
  bool asked = false, remove = false;

  template <typename Same>
  bool Mark(int n, Same same, QVector<bool>* marks, QString* error) {
    marks->fill(false, n + 1);
    for (int r = 2; r <= n; ++r) {
      if (!same(r)) continue;
      if (!asked && ask && ask(LoadResString(11086))) {
        if (basCommon::MakeBackup(QStringLiteral("QUALCHECK")) == 0) return Fail(error, basCommon::BackupRefusedMessage());
        QString why;
        // The totals record is a record of the check, not its condition: a
        // totals table that cannot be written does not keep duplicates.
        CalcPCTotals(g, QStringLiteral("QUALCHECK"), &why);
        asked = remove = true;
      }
      if (remove) (*marks)[r] = true;
    }
    return true;
  }
  bool MarkGrid(const HiddenGrid& grid, int keyColumn, QVector<bool>* marks, QString* error) {
    return Mark(
        grid.Rows(),
        [&](int r) { return grid.CellText(r, keyColumn).compare(grid.CellText(r - 1, keyColumn), Qt::CaseInsensitive) == 0; },
        marks, error);
  }
};

}  // namespace

bool RewriteFromGrid(const QString& path, const HiddenGrid& grid, const std::function<bool(int)>& drop,
                     QString* error) {
  const QString real = files::Find(path);
  QString why;
  if (filelock::Test(real, &why) == filelock::State::Locked)
    return Fail(error, QStringLiteral("%1 is in use (%2)").arg(real, why));
  QByteArray header;
  if (!EmptyHeader(real, &header, &why)) return Fail(error, why);
  saferewrite::Rewrite tmp(real);
  if (!tmp.Open() || tmp.File().write(header) != header.size() || !tmp.File().flush())
    return Fail(error, QStringLiteral("no temporary table can be written beside %1 (%2)")
                           .arg(real, tmp.ErrorString().isEmpty() ? tmp.File().errorString() : tmp.ErrorString()));

  DBFEdit t;
  if (!t.FileOpen(tmp.WorkPath())) return Fail(error, t.LastError());
  const int fields = std::min<int>(t.NoFields(), grid.Columns());
  qint32 wanted = 0;
  for (int r = 1; r <= grid.Rows() && t.LastError().isEmpty(); ++r) {
    if (drop && drop(r)) continue;
    ++wanted;
    if (!t.Go(-5)) break;
    for (int c = 1; c <= fields; ++c) t.CarryData(c, grid.CellText(r, c));
    t.UpDate();
  }
  QString err = t.LastError();
  if (err.isEmpty() && t.NoRecords != wanted)
    err = QStringLiteral("%1 of %2 records were written").arg(t.NoRecords).arg(wanted);
  t.FileClose();
  if (!err.isEmpty()) return Fail(error, QStringLiteral("%1: %2").arg(real, err));
  if (!tmp.Commit()) return Fail(error, tmp.ErrorString());
  return true;
}

namespace {

// A field's bytes as a rewrite from its trimmed text puts them back
// (DBFEdit::CarryData): a date that reads as one as yyyymmdd, every other
// field its trimmed bytes, blanks after them.
class Carrier {
 public:
  // Records laid out as view says.
  explicit Carrier(const dbf::RecordView& view) : view_(view), memos_(size_t(view.Fields()) + 1) {}
  // The record from the current one of t into out (blank, its flag live),
  // each field carried. False when a date went in as another text than it
  // came out.
  bool Record(const DBFEdit& t, char* out) {
    bool same = true;
    for (int k = 1; k <= view_.Fields(); ++k) {
      const QByteArrayView v = TrimmedBytes(t.FieldBytes(k));
      char* at = out + view_.At(k);
      const int width = view_.Width(k);
      if (view_.Type(k) != 'D') {
        std::memcpy(at, v.data(), size_t(v.size()));
        std::fill(at + v.size(), at + width, ' ');
        continue;
      }
      // Dates repeat: the last one's bytes are kept.
      Memo& f = memos_[size_t(k)];
      if (!f.memoUsed || f.memoKey != v) {
        f.memoUsed = true;
        f.memoKey = v.toByteArray();
        QString text = ansi::Decode(f.memoKey);
        if (!text.isEmpty() && vb::IsDate(QVariant(text))) {
          const QDateTime d = vb::CDate(QVariant(text));
          if (d.isValid()) text = d.date().toString(QStringLiteral("yyyyMMdd"));
        }
        f.memoBytes = ansi::Encode(text).left(width).leftJustified(width, ' ');
        f.memoSame = f.memoBytes == QByteArray(v.data(), v.size()).leftJustified(width, ' ');
      }
      std::memcpy(at, f.memoBytes.constData(), size_t(width));
      same = same && f.memoSame;
    }
    return same;
  }

 private:
  // A date field's last text and what it became.
  struct Memo {
    bool memoUsed = false;
    bool memoSame = true;
    QByteArray memoKey, memoBytes;
  };
  const dbf::RecordView& view_;
  std::vector<Memo> memos_;  // entry k for field k
};

// The header of the table at real, read as every reader reads it, and its
// records' view; false when the table is refused (*why then says why: the
// loaded grids then meet the same refusal).
bool StreamableHeader(const QString& real, QByteArray* header, dbf::Header* h, dbf::RecordView* view,
                      QString* why) {
  return EmptyHeader(real, header, h, why) && dbf::RecordView::Of(*h, view, why);
}

bool Streamable(const QString& path) {
  QByteArray header;
  dbf::Header h;
  dbf::RecordView view;
  QString why;
  return StreamableHeader(files::Find(path), &header, &h, &view, &why);
}

// Rewrites the table at path from its own records in order (the records as
// they stand when order is null), leaving out those of position i where
// (*drop)[i]. With datesKept given, a date field whose text the rewrite
// would change stops it: the table stays, false, *datesKept false.
bool RewriteRecords(const QString& path, const quint32* order, const QVector<bool>* drop, QString* error,
                    bool* datesKept = nullptr) {
  const QString real = files::Find(path);
  QString why;
  if (filelock::Test(real, &why) == filelock::State::Locked)
    return Fail(error, QStringLiteral("%1 is in use (%2)").arg(real, why));
  QByteArray header;
  dbf::Header h;
  dbf::RecordView view;
  if (!StreamableHeader(real, &header, &h, &view, &why)) return Fail(error, why);
  DBFEdit t;
  if (!t.FileOpen(real)) return Fail(error, t.LastError());
  const qint32 n = t.NoRecords;
  qint32 kept = 0;
  for (qint32 i = 1; i <= n; ++i)
    if (!drop || !(*drop)[i]) ++kept;
  dbf::PutCount(header.data(), quint32(kept));

  saferewrite::Rewrite tmp(real);
  if (!tmp.Open()) {
    t.FileClose();
    return Fail(error, QStringLiteral("no temporary table can be written beside %1 (%2)").arg(real, tmp.ErrorString()));
  }
  Carrier carrier(view);
  dbf::BlockWriter out(tmp.File().handle());
  out.Add(header.constData(), header.size());
  // A record (its length two header bytes) always fits a block.
  static_assert(dbf::kBlock > 0xFFFF);
  for (qint32 i = 1; i <= n && t.LastError().isEmpty() && out.ok(); ++i) {
    if (drop && (*drop)[i]) continue;
    if (!t.Go(order ? qint32(order[i - 1]) + 1 : i)) break;
    char* record = out.Room(view.RecordLength());
    std::memset(record, ' ', size_t(view.RecordLength()));
    if (!carrier.Record(t, record) && datesKept) {
      *datesKept = false;
      t.FileClose();
      tmp.Discard();
      return false;
    }
  }
  if (kept > 0) out.EndMark();
  // The rewrite syncs the table to the disk before it replaces the old one.
  if (!out.Finish(false)) tmp.Fail(out.error());
  const QString err = t.LastError();
  t.FileClose();
  if (!err.isEmpty()) {
    tmp.Discard();
    return Fail(error, QStringLiteral("%1: %2").arg(real, err));
  }
  if (!tmp.Commit()) return Fail(error, tmp.ErrorString());
  return true;
}

bool SortRecordsOf(const QString& path, int column, std::vector<quint32>* order, QString* error) {
  DBFEdit t;
  if (!t.FileOpen(files::Find(path))) return Fail(error, t.LastError());
  const qint32 n = t.NoRecords;
  // Keys compare rank by rank as the grid's text sort compares the folded
  // texts.
  const std::array<unsigned char, 256>& ranks = ansi::FoldedRanks();
  const qsizetype width = t.FieldBytes(column).size();
  order->resize(size_t(n));
  bool read = true;
  const bool sorted = dbf::SortRecords(
      n, width,
      [&](qint64 r, unsigned char* key) -> qsizetype {
        if (!read || !t.Go(qint32(r) + 1) || !t.LastError().isEmpty()) {
          read = false;
          return 0;
        }
        const QByteArrayView v = TrimmedBytes(t.FieldBytes(column));
        for (qsizetype i = 0; i < v.size(); ++i) key[i] = ranks[uchar(v[i])];
        return v.size();
      },
      false, order->data());
  const QString err = t.LastError();
  t.FileClose();
  if (!read || !err.isEmpty()) return Fail(error, err.isEmpty() ? QStringLiteral("%1 cannot be read").arg(path) : err);
  if (!sorted) return Fail(error, QStringLiteral("%1 cannot be sorted").arg(path));
  return true;
}

// Sorts the table at path as SortTable sorts its grid, straight from the
// records to the rewritten table. A date the rewrite would store as another
// text leaves the table alone and *datesKept false: the grids' texts are
// then what the export must read.
bool StreamSort(const QString& path, int column, QString* error, bool* datesKept) {
  Hourglass wait;
  std::vector<quint32> order;
  return SortRecordsOf(path, column, &order, error) &&
         RewriteRecords(path, order.data(), nullptr, error, datesKept);
}

// Whether each record's key equals the one before it (case ignored,
// trimmed), record r at (*same)[r].
bool SameAsPrevious(const QString& path, int column, std::vector<bool>* same, QString* error) {
  DBFEdit t;
  if (!t.FileOpen(files::Find(path))) return Fail(error, t.LastError());
  const qint32 n = t.NoRecords;
  same->assign(size_t(n) + 1, false);
  QByteArray previous, key;
  for (qint32 r = 1; r <= n; ++r) {
    if (!t.Go(r) || !t.LastError().isEmpty()) break;
    FoldTrimmed(t.FieldBytes(column), &key);
    (*same)[size_t(r)] = r > 1 && key == previous;
    std::swap(previous, key);
  }
  const QString err = t.LastError();
  t.FileClose();
  if (!err.isEmpty()) return Fail(error, err);
  return true;
}

bool Sort(OrderGrids& g, HiddenGrid& grid, QLatin1String table, int column, QString* error) {
  const QString path = storage::Folders().DBFPath + table;
  if (g.deferred && Streamable(path)) {
    bool datesKept = true;
    if (StreamSort(path, column, error, &datesKept)) return true;
    if (datesKept) return false;
  }
  if (!Cells(g, error)) return false;
  return SortTable(g, grid, table, column, error);
}

}  // namespace

namespace {

bool Fill(OrderGrids& g, const QString& path, HiddenGrid& grid, bool cells, QString* error) {
  Trace(g, "DisplayData");
  grid.Clear(true);
  DBFEdit t;
  if (!t.FileOpen(files::Find(path))) return Fail(error, t.LastError());
  const int fields = t.NoFields();
  for (int i = 1; i <= fields; ++i) {
    // A name ends at the first zero byte of its slot.
    QString name = t.FieldName(i);
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    grid.AddColumn(QString::number(i), name);
    if (!g.QCRunning && g.available) g.available->append(name);
  }
  const qint32 n = t.NoRecords;
  g.records += n;
  if (cells) grid.SetRows(n);
  if (g.addProgressMax) g.addProgressMax(n);
  if (n > 0 && cells) t.Go(-1);
  for (qint32 r = 1; cells && r <= n; ++r) {
    for (int c = 1; c <= fields; ++c) grid.SetCellText(r, c, vb::CStr(t.GetData(c)).trimmed());
    t.Go(-4);
  }
  const QString err = t.LastError();
  t.FileClose();
  if (!err.isEmpty()) {
    grid.SetRows(0);
    return Fail(error, err);
  }
  return true;
}

bool Load(OrderGrids& g, bool cells, QString* error) {
  g.deferred = false;
  g.records = 0;
  if (!Fill(g, storage::Folders().DBFPath + tableset::KEMORHDR, g.FGHdr, cells, error) ||
      !Fill(g, storage::Folders().DBFPath + tableset::KEMORLIN, g.FGLin, cells, error))
    return false;
  g.deferred = !cells;
  return true;
}

}  // namespace

bool DisplayData(OrderGrids& g, const QString& path, HiddenGrid& grid, QString* error) {
  return Fill(g, path, grid, true, error);
}

bool LoadOrderTables(OrderGrids& g, QString* error) { return Load(g, true, error); }

bool OpenOrderTables(OrderGrids& g, QString* error) { return Load(g, false, error); }

bool Cells(OrderGrids& g, QString* error) {
  if (!g.deferred) return true;
  // The field list and the progress were given when the tables were opened.
  QStringList* available = std::exchange(g.available, nullptr);
  std::function<void(int)> progress = std::exchange(g.addProgressMax, {});
  const bool ok = Load(g, true, error);
  g.available = available;
  g.addProgressMax = std::move(progress);
  return ok;
}

bool SortOrHdrFile(OrderGrids& g, QString* error) {
  Trace(g, "SortOrHdrFile", true);
  return Sort(g, g.FGHdr, tableset::KEMORHDR, 1, error);
}

bool SortOrLinFile(OrderGrids& g, QString* error) {
  Trace(g, "SortOrLinFile", true);
  return Sort(g, g.FGLin, tableset::KEMORLIN, 6, error);
}

CheckOutcome QualityCheckOrders(OrderGrids& g, const Ask& ask, QString* error) {
  Trace(g, "QualityCheckOrders", true);
  Hourglass wait;
  const QString hdrPath = storage::Folders().DBFPath + tableset::KEMORHDR;
  const QString linPath = storage::Folders().DBFPath + tableset::KEMORLIN;
  // Deferred grids stay so: the check reads and rewrites the tables.
  const bool stream = g.deferred && Streamable(hdrPath) && Streamable(linPath);
  if (!stream && !Cells(g, error)) return CheckOutcome::Failed;
  if (g.OrdersSorted) {
    g.OrdersSorted = false;
  } else if (!SortOrHdrFile(g, error) || !SortOrLinFile(g, error)) {
    return CheckOutcome::Failed;
  }
  Duplicates duplicates{g, ask};
  QVector<bool> hdrMarks, linMarks;
  const bool streamed = stream && g.deferred;
  if (streamed) {
    std::vector<bool> hdrSame, linSame;
    if (!SameAsPrevious(hdrPath, 1, &hdrSame, error) || !SameAsPrevious(linPath, 6, &linSame, error))
      return CheckOutcome::Failed;
    auto marked = [&](const std::vector<bool>& same, QVector<bool>* marks) {
      return duplicates.Mark(int(same.size()) - 1, [&](int r) { return bool(same[size_t(r)]); }, marks, error);
    };
    if (!marked(hdrSame, &hdrMarks) || !marked(linSame, &linMarks)) return CheckOutcome::BackupFailed;
    if (!duplicates.remove) return CheckOutcome::Done;
    if (!RewriteRecords(hdrPath, nullptr, &hdrMarks, error) || !RewriteRecords(linPath, nullptr, &linMarks, error))
      return CheckOutcome::Failed;
  } else {
    if (!duplicates.MarkGrid(g.FGHdr, 1, &hdrMarks, error) || !duplicates.MarkGrid(g.FGLin, 6, &linMarks, error))
      return CheckOutcome::BackupFailed;
    if (!duplicates.remove) return CheckOutcome::Done;
    // Marks live beside the grid, so an order code "*" is an order like any.
    if (!RewriteFromGrid(hdrPath, g.FGHdr, [&](int r) { return hdrMarks[r]; }, error) ||
        !RewriteFromGrid(linPath, g.FGLin, [&](int r) { return linMarks[r]; }, error))
      return CheckOutcome::Failed;
  }
  g.QCRunning = true;
  const bool reread = streamed ? OpenOrderTables(g, error) : LoadOrderTables(g, error);
  g.QCRunning = false;
  return reread ? CheckOutcome::Done : CheckOutcome::Failed;
}

bool CalcPCTotals(const OrderGrids& g, const QString& kind, QString* error) {
  Trace(g, "CalcPCTotals");
  using namespace basCommon;
  DBFEdit t;
  if (!t.FileOpen(files::Find(storage::Folders().DBFPath + tableset::KEMORHDR))) return Fail(error, t.LastError());
  const qint32 headers = t.NoRecords;
  t.FileClose();
  if (!t.FileOpen(files::Find(storage::Folders().DBFPath + tableset::KEMORLIN))) {
    storage::SetCurrentTotals(headers, storage::State().CurLinCount, storage::State().CurLinTotal);
    return Fail(error, t.LastError());
  }
  const qint32 lines = t.NoRecords;
  double lineTotal = 0;
  if (lines > 0) t.Go(-1);
  for (qint32 r = 1; r <= lines; ++r) {
    lineTotal += vb::Val(vb::CStr(t.GetData(QStringLiteral("L_TOTPRICE"))));
    t.Go(-4);
  }
  const QString err = t.LastError();
  t.FileClose();
  storage::SetCurrentTotals(headers, lines, lineTotal);
  if (!err.isEmpty()) return Fail(error, err);

  const QString when = vb::GeneralDate(storage::State().BackupTime.isValid() ? storage::State().BackupTime
                                                                             : QDateTime(vb::ZeroDate(), QTime(0, 0)));
  const double total = vb::Round(storage::State().CurLinTotal, 4);
  const QVariantList fields{storage::State().CurHdrCount,
                            storage::State().CurLinCount,
                            total,
                            storage::State().CurHdrCount,
                            storage::State().CurLinCount,
                            total,
                            QString(),
                            kind,
                            when,
                            storage::State().LastHSUser,
                            storage::State().SyncLastOrder};
  const bool ok = WritePCTotalsRecord(fields, true, error);
  storage::ClearOrderTotals();
  return ok;
}

}  // namespace exportrun
