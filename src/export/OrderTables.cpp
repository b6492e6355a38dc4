#include "OrderTables.h"

#include <QFile>
#include <QVector>
#include <utility>

#include "forms/FormUtils.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/SafeRewrite.h"
#include "platform/VB.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"
#include "storage/PCTotals.h"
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

// The table's header with no records: the start of the new table.
bool EmptyHeader(const QString& path, QByteArray* out, QString* why) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("%1 cannot be read (%2)").arg(path, f.errorString());
    return false;
  }
  const QByteArray head = f.read(32);
  if (head.size() < 32) {
    *why = QStringLiteral("the table header of %1 cannot be read").arg(path);
    return false;
  }
  const int length = quint8(head[8]) | (quint8(head[9]) << 8);
  f.seek(0);
  *out = f.read(length);
  if (length < 33 || out->size() != length) {
    *why = QStringLiteral("the table header of %1 cannot be read").arg(path);
    return false;
  }
  for (int i = 4; i < 8; ++i) (*out)[i] = '\0';
  return true;
}

bool SortTable(OrderGrids& g, HiddenGrid& grid, QLatin1String table, int column, QString* error) {
  Hourglass wait;
  HiddenGrid sorted = grid;
  sorted.ClearSortKeys();
  sorted.AddSortKey(column, 1, 103);
  if (!sorted.Sort()) return Fail(error, QStringLiteral("%1 cannot be sorted").arg(table));
  if (!RewriteFromGrid(basCommon::DBFPath + table, sorted, {}, error)) return false;
  grid = std::move(sorted);
  Q_UNUSED(g);
  return true;
}

// Marks every later row of a run of equal keys once the operator agreed.
// Returns false when the backup failed.
bool MarkDuplicates(const OrderGrids& g, const HiddenGrid& grid, int keyColumn, bool* asked, bool* remove,
                    QVector<bool>* marks) {
  marks->fill(false, grid.Rows() + 1);
  bool havePrevious = false;
  QString previous;
  for (int r = 1; r <= grid.Rows(); ++r) {
    const QString key = grid.CellText(r, keyColumn);
    if (!havePrevious || key.compare(previous, Qt::CaseInsensitive) != 0) {
      previous = key;
      havePrevious = true;
      continue;
    }
    if (!*asked) {
      if (basCommon::MsgBox(LoadResString(11086), vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes) {
        if (basCommon::MakeBackup(QStringLiteral("QUALCHECK")) == 0) {
          basCommon::ShowMessage(LoadResString(143) + QStringLiteral("\r\n") + LoadResString(144),
                                 basCommon::MsgIcon::Critical);
          return false;
        }
        QString why;
        // The totals record is a record of the check, not its condition: a
        // totals table that cannot be written does not keep duplicates.
        CalcPCTotals(g, QStringLiteral("QUALCHECK"), &why);
        *asked = *remove = true;
      }
    }
    if (*remove) (*marks)[r] = true;
  }
  return true;
}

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
  if (!Fill(g, basCommon::DBFPath + tableset::KEMORHDR, g.FGHdr, cells, error) ||
      !Fill(g, basCommon::DBFPath + tableset::KEMORLIN, g.FGLin, cells, error))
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
  if (!Cells(g, error)) return false;
  return SortTable(g, g.FGHdr, tableset::KEMORHDR, 1, error);
}

bool SortOrLinFile(OrderGrids& g, QString* error) {
  Trace(g, "SortOrLinFile", true);
  if (!Cells(g, error)) return false;
  return SortTable(g, g.FGLin, tableset::KEMORLIN, 6, error);
}

CheckOutcome QualityCheckOrders(OrderGrids& g, QString* error) {
  Trace(g, "QualityCheckOrders", true);
  Hourglass wait;
  if (!Cells(g, error)) return CheckOutcome::Failed;
  if (g.OrdersSorted) {
    g.OrdersSorted = false;
  } else if (!SortOrHdrFile(g, error) || !SortOrLinFile(g, error)) {
    return CheckOutcome::Failed;
  }
  bool asked = false, remove = false;
  QVector<bool> hdrMarks, linMarks;
  if (!MarkDuplicates(g, g.FGHdr, 1, &asked, &remove, &hdrMarks)) return CheckOutcome::BackupFailed;
  if (!MarkDuplicates(g, g.FGLin, 6, &asked, &remove, &linMarks)) return CheckOutcome::BackupFailed;
  if (!remove) return CheckOutcome::Done;

  // Marks live beside the grid, so an order code "*" is an order like any.
  if (!RewriteFromGrid(basCommon::DBFPath + tableset::KEMORHDR, g.FGHdr, [&](int r) { return hdrMarks[r]; }, error) ||
      !RewriteFromGrid(basCommon::DBFPath + tableset::KEMORLIN, g.FGLin, [&](int r) { return linMarks[r]; }, error))
    return CheckOutcome::Failed;
  g.QCRunning = true;
  const bool loaded = LoadOrderTables(g, error);
  g.QCRunning = false;
  return loaded ? CheckOutcome::Done : CheckOutcome::Failed;
}

bool CalcPCTotals(const OrderGrids& g, const QString& kind, QString* error) {
  Trace(g, "CalcPCTotals");
  using namespace basCommon;
  DBFEdit t;
  if (!t.FileOpen(files::Find(DBFPath + tableset::KEMORHDR))) return Fail(error, t.LastError());
  CurHdrCount = t.NoRecords;
  t.FileClose();
  if (!t.FileOpen(files::Find(DBFPath + tableset::KEMORLIN))) return Fail(error, t.LastError());
  CurLinCount = t.NoRecords;
  CurLinTotal = 0;
  if (CurLinCount > 0) t.Go(-1);
  for (qint32 r = 1; r <= CurLinCount; ++r) {
    CurLinTotal += vb::Val(vb::CStr(t.GetData(QStringLiteral("L_TOTPRICE"))));
    t.Go(-4);
  }
  const QString err = t.LastError();
  t.FileClose();
  if (!err.isEmpty()) return Fail(error, err);

  const QString when = vb::GeneralDate(BackupTime.isValid() ? BackupTime : QDateTime(vb::ZeroDate(), QTime(0, 0)));
  const double total = vb::Round(CurLinTotal, 4);
  const QVariantList fields{CurHdrCount, CurLinCount, total,      CurHdrCount, CurLinCount, total,
                            QString(),   kind,        when,       LastHSUser,  SyncLastOrder};
  const bool ok = WritePCTotalsRecord(fields, true, error);
  CurHdrCount = CurLinCount = PrevHdrCount = PrevLinCount = 0;
  CurLinTotal = PrevLinTotal = 0;
  return ok;
}

}  // namespace exportrun
