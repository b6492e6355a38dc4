#include "PCTotals.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>

#include "ColumnSum.h"
#include "DBFEdit.h"
#include "StorageState.h"
#include "TableSet.h"
#include "Trace.h"
#include "Utilities.h"
#include "dbf/DbfFile.h"
#include "runtime/Ansi.h"
#include "runtime/Blanks.h"
#include "runtime/ByteKernels.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordView.h"
#include "dbf/DbfShift.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"

namespace basCommon {

namespace {

bool Is(const QString& kind, const char* word) { return kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

bool Failed(DBFEdit& t, QString* error) {
  if (t.LastError().isEmpty()) return false;
  if (error) *error = t.LastError();
  t.FileClose();
  return true;
}

// The shift that makes room for a new record 1: each record moves one place
// towards the end as trimmed text, its numbers (and blanks) as they were.
bool Shift(DBFEdit& t) {
  if (t.NoRecords > 0) {
    t.Go(-2);
    t.KillEOFFlag();  // an end mark left by another program is no flag
  }
  t.Go(-5);
  t.Go(-2);
  const int n = t.NoFields();
  QStringList values;
  for (qint32 i = 1; i < t.NoRecords; ++i) {
    t.Go(-3);
    for (int k = 1; k <= n; ++k) values << vb::CStr(t.GetData(k)).trimmed();
    t.Go(-4);
    for (int k = 1; k <= n; ++k) t.CarryData(k, values[k - 1]);
    t.UpDate();
    t.Go(-3);
    values.clear();
  }
  return t.LastError().isEmpty();
}

// One field of a record moved one place on: its value trimmed and written
// back as the engine carries a field's own value (CarryData): dates as it
// writes them, anything else, numbers and blanks included, as it stands.
class FieldMover {
 public:
  FieldMover(char type, int length) : type_(type), length_(length) {}

  void Move(const char* from, char* to) {
    qsizetype a = 0, b = length_;
    bytekernels::Trim(from, &a, &b, blanks::IsWhiteByte);
    const char* v = from + a;
    const qsizetype n = b - a;
    if (type_ == 'D' && n > 0) {
      const QByteArray key(v, n);
      auto it = dates_.constFind(key);
      if (it == dates_.constEnd()) {
        QString text = ansi::Decode(key);
        if (vb::IsDate(QVariant(text))) {
          const QDateTime d = vb::CDate(QVariant(text));
          if (d.isValid()) text = d.date().toString(QStringLiteral("yyyyMMdd"));
        }
        it = dates_.insert(key, ansi::Encode(text).left(length_));
      }
      std::memcpy(to, it->constData(), size_t(it->size()));
      std::fill(to + it->size(), to + length_, ' ');
      return;
    }
    std::memmove(to, v, size_t(n));
    std::fill(to + n, to + length_, ' ');
  }

 private:
  char type_;
  int length_;
  QHash<QByteArray, QByteArray> dates_;
};

// The shift as one pass over the table into the work file (dbf::RecordShift),
// each value moved as the record-by-record shift moves it. False with
// *done unset when the file is not one this pass may take (the
// record-by-record shift then does the work).
bool StreamShift(const QString& live, QFile& work, bool* done, QString* error) {
  *done = false;
  QFile src(live);
  if (!src.open(QIODevice::ReadOnly)) return true;
  dbf::RecordShift shift;
  // The fields as the engine reads them.
  dbf::RecordView view;
  QString why;
  if (!shift.Take(src.handle(), src.size()) || !dbf::RecordView::Of(shift.header(), &view, &why)) return true;
  *done = true;
  QList<FieldMover> movers;  // field k's at k - 1
  for (int k = 1; k <= view.Fields(); ++k) movers.append(FieldMover(view.Type(k), view.Width(k)));
  const int fields = view.Fields();
  const auto moveRecord = [&](const char* from, char* to) {
    for (int k = 1; k <= fields; ++k) movers[k - 1].Move(from + view.At(k), to + view.At(k));
  };
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  switch (shift.WriteTo(work.handle(), moveRecord)) {
    case dbf::RecordShift::Outcome::Written: return true;
    case dbf::RecordShift::Outcome::ReadFailed: return fail(QStringLiteral("the table %1 cannot be read").arg(live));
    case dbf::RecordShift::Outcome::WriteFailed: break;
  }
  return fail(QStringLiteral("no room to rewrite %1").arg(live));
}

}  // namespace

QString PCTotalsKind(PCTotalsEvent event) {
  switch (event) {
    case PCTotalsEvent::Export: return QStringLiteral("EXPORT");
    case PCTotalsEvent::QualCheck: return QStringLiteral("QUALCHECK");
    case PCTotalsEvent::UploadAdd: return QStringLiteral("UPLOAD-ADD");
    case PCTotalsEvent::UploadReplace: return QStringLiteral("UPLOAD-REPLACE");
    case PCTotalsEvent::Clear: return QStringLiteral("CLEAR");
    case PCTotalsEvent::Clear2: return QStringLiteral("CLEAR2");
    case PCTotalsEvent::ImportReplace: return QStringLiteral("IMPORT-REPLACE");
    case PCTotalsEvent::ImportAdd: return QStringLiteral("IMPORT-ADD");
    case PCTotalsEvent::Import2Replace: return QStringLiteral("IMPORT2REPLACE");
    case PCTotalsEvent::Import2Add: return QStringLiteral("IMPORT2ADD");
    case PCTotalsEvent::Restore: return QStringLiteral("RESTORE");
  }
  return QString();
}

bool WritePCTotalsRecord(const QVariantList& fields, bool newRecord, QString* error) {
  const QString live = files::Find(storage::Folders().DBFPath + tableset::KEMTOTALPC);
  const QFileInfo info(live);
  // The whole table is worked on as a copy beside it, so that a failure
  // half-way through the shift leaves the table as it was.
  saferewrite::Rewrite work(live);
  if (!info.isFile() || !work.Open()) {
    if (error) *error = QStringLiteral("the table %1 cannot be read").arg(live);
    return false;
  }
  bool streamed = false;
  if (newRecord && !StreamShift(live, work.File(), &streamed, error)) return false;
  if (!streamed) {
    QByteArray bytes;
    QString system;
    if (!dbf::ReadFile(live, &bytes, &system)) {
      if (error) *error = QStringLiteral("the table %1 cannot be read").arg(live);
      return false;
    }
    // The copy is refused under the table's own name, as any reader refuses it.
    dbf::Header h;
    if (!dbf::ReadTable(bytes, &h, &system)) {
      if (error) *error = dbf::UnusableText(live, system);
      return false;
    }
    if (work.File().write(bytes) != bytes.size() || !work.File().flush()) {
      if (error) *error = QStringLiteral("no room to rewrite %1").arg(live);
      return false;
    }
  }

  DBFEdit t;
  if (!t.FileOpen(work.WorkPath())) return !Failed(t, error);
  if (streamed) {
    t.Go(1);
  } else if (newRecord) {
    if (!Shift(t)) return !Failed(t, error);
  } else {
    // Nothing to bring up to date: the header stays as it is.
    if (t.NoRecords == 0) {
      t.FileClose();
      return true;
    }
    t.Go(1);
  }
  for (int k = 0; k < fields.size(); ++k)
    if (fields[k].isValid()) t.WriteData(k + 1, fields[k]);
  t.UpDate();
  if (Failed(t, error)) return false;
  t.FileClose();
  if (Failed(t, error)) return false;
  if (!work.Commit()) {
    if (error) *error = QStringLiteral("%1 could not be replaced").arg(live);
    return false;
  }
  return true;
}

TotalsFigures TotalsFigures::Now() {
  const storage::StorageState& s = storage::State();
  return {s.CurHdrCount,  s.CurLinCount,  s.CurLinTotal, s.PrevHdrCount, s.PrevLinCount,
          s.PrevLinTotal, s.LastHSUser,   s.SyncLastOrder, s.BackupTime};
}

bool CalcPCTotals(QString& kind, const TotalsProgress& progress, QString* error, TotalsFigures* figures) {
  TraceProc(QStringLiteral("frmProgress:CalcPCTotals"));
  return CountOrderTables(progress, error, figures) && RecordCountedTotals(kind, error, figures);
}

bool CountOrderTables(const TotalsProgress& progress, QString* error, TotalsFigures* into) {
  storage::StorageState& state = storage::State();
  qint32& headers = into ? into->curHeaders : state.CurHdrCount;
  qint32& lineCount = into ? into->curLines : state.CurLinCount;
  double& lineTotal = into ? into->curTotal : state.CurLinTotal;
  DBFEdit t;
  if (!t.FileOpen(storage::Folders().DBFPath + tableset::KEMORHDR)) return !Failed(t, error);
  headers = t.NoRecords;
  t.FileClose();
  columnsum::Totals lines;
  qint32 stepped = 0;
  const columnsum::Progress bar = [&](qint32 done, qint32 records) {
    if (done == 0 && progress.addMax) progress.addMax(records);
    if (done > stepped && progress.step) progress.step(done - stepped);
    stepped = done;
  };
  QString linesError;
  if (!columnsum::Sum(storage::Folders().DBFPath + tableset::KEMORLIN, QStringLiteral("L_TOTPRICE"), &lines,
                      &linesError, bar)) {
    if (error) *error = linesError;
    return false;
  }
  lineCount = lines.records;
  lineTotal = lines.sum;
  return true;
}

bool RecordCountedTotals(QString& kind, QString* error, const TotalsFigures* figures) {
  const TotalsFigures f = figures ? *figures : TotalsFigures::Now();
  DBFEdit t;
  QString machine;
  if (!Is(kind, "EXPORT")) {
    if (!t.FileOpen(storage::Folders().DBFPath + tableset::KEMLINK)) return !Failed(t, error);
    t.Go(-1);
    for (qint32 r = 1; r <= t.NoRecords; ++r) {
      if (vb::CStr(t.GetData(QStringLiteral("LK_HOTSYNC"))).trimmed().compare(f.user, Qt::CaseInsensitive) ==
          0) {
        machine = vb::CStr(t.GetData(QStringLiteral("LK_MACH_ID"))).trimmed();
        break;
      }
      t.Go(-4);
    }
    if (Failed(t, error)) return false;
    t.FileClose();
  }

  // No backup since the start: the zero date, shown as its time alone.
  const QString when =
      vb::GeneralDate(f.backupTime.isValid() ? f.backupTime : QDateTime(vb::ZeroDate(), QTime(0, 0)));
  const bool second = Is(kind, "CLEAR2") || Is(kind, "IMPORT2REPLACE") || Is(kind, "IMPORT2ADD");
  const bool difference = Is(kind, "UPLOAD-ADD") || Is(kind, "IMPORT-ADD");
  if (Is(kind, "CLEAR2")) kind = QStringLiteral("CLEAR");
  else if (Is(kind, "IMPORT2REPLACE")) kind = QStringLiteral("IMPORT-REPLACE");
  else if (Is(kind, "IMPORT2ADD")) kind = QStringLiteral("IMPORT-ADD");

  QVariantList fields;
  if (second) {
    fields << QVariant() << QVariant() << QVariant();  // the first phase's values stay
  } else if (difference) {
    fields << (f.curHeaders - f.prevHeaders) << (f.curLines - f.prevLines)
           << vb::Round(f.curTotal - f.prevTotal, 4);
  } else {
    fields << f.curHeaders << f.curLines << vb::Round(f.curTotal, 4);
  }
  fields << f.curHeaders << f.curLines << vb::Round(f.curTotal, 4) << machine << kind << when << f.user
         << f.lastOrder;
  return WritePCTotalsRecord(fields, !second, error);
}

}  // namespace basCommon
