#include "PCTotals.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "DBFEdit.h"
#include "ModuleVars.h"
#include "TableSet.h"
#include "Trace.h"
#include "Utilities.h"
#include "platform/Files.h"
#include "platform/VB.h"

namespace basCommon {

namespace {

struct Request {
  qint16* flag;
  const char* kind;
};

const Request kRequests[] = {
    {&PCTotalsExport, "EXPORT"},          {&PCTotalsQualCheck, "QUALCHECK"},
    {&PCTotalsUploadAdd, "UPLOAD-ADD"},   {&PCTotalsUploadReplace, "UPLOAD-REPLACE"},
    {&PCTotalsClear, "CLEAR"},            {&PCTotalsClear2, "CLEAR2"},
    {&PCTotalsImportReplace, "IMPORT-REPLACE"}, {&PCTotalsImportAdd, "IMPORT-ADD"},
    {&PCTotalsImport2Replace, "IMPORT2REPLACE"}, {&PCTotalsImport2Add, "IMPORT2ADD"},
    {&PCTotalsRestore, "RESTORE"},
};

bool Is(const QString& kind, const char* word) { return kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

bool Failed(DBFEdit& t, QString* error) {
  if (t.LastError().isEmpty()) return false;
  if (error) *error = t.LastError();
  t.FileClose();
  return true;
}

// The shift that makes room for a new record 1: each record moves one place
// towards the end as trimmed text.
bool Shift(DBFEdit& t) {
  if (t.NoRecords > 0) {
    t.Go(-2);
    t.KillEOFFlag();  // an end mark left by another program is no flag
  }
  t.Go(-5);
  t.Go(-2);
  const int n = t.NoFields();
  QVariantList values;
  for (qint32 i = 1; i < t.NoRecords; ++i) {
    t.Go(-3);
    for (int k = 1; k <= n; ++k) values << vb::CStr(t.GetData(k)).trimmed();
    t.Go(-4);
    for (int k = 1; k <= n; ++k) t.WriteData(k, values[k - 1]);
    t.UpDate();
    t.Go(-3);
    values.clear();
  }
  return t.LastError().isEmpty();
}

}  // namespace

QString TakePCTotalsRequest() {
  for (const Request& r : kRequests) {
    if (*r.flag == -1) {
      *r.flag = 0;
      return QLatin1String(r.kind);
    }
  }
  return QString();
}

bool WritePCTotalsRecord(const QVariantList& fields, bool newRecord, QString* error) {
  const QString live = files::Find(DBFPath + tableset::KEMTOTALPC);
  const QFileInfo info(live);
  // The whole table is worked on as a copy beside it, so that a failure
  // half-way through the shift leaves the table as it was.
  QTemporaryFile work(info.absolutePath() + QStringLiteral("/KEMTOTALPC.XXXXXX"));
  work.setAutoRemove(true);
  QFile src(live);
  if (!info.isFile() || !src.open(QIODevice::ReadOnly) || !work.open()) {
    if (error) *error = QStringLiteral("the table %1 cannot be read").arg(live);
    return false;
  }
  const QByteArray bytes = src.readAll();
  src.close();
  if (work.write(bytes) != bytes.size() || !work.flush()) {
    if (error) *error = QStringLiteral("no room to rewrite %1").arg(live);
    return false;
  }
  work.close();
  work.setPermissions(QFile(live).permissions());

  DBFEdit t;
  if (!t.FileOpen(work.fileName())) return !Failed(t, error);
  if (newRecord) {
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
  if (!ReplaceFile(work.fileName(), live)) {
    if (error) *error = QStringLiteral("%1 could not be replaced").arg(live);
    return false;
  }
  work.setAutoRemove(false);
  return true;
}

bool CalcPCTotals(QString& kind, const TotalsProgress& progress, QString* error) {
  TraceProc(QStringLiteral("frmProgress:CalcPCTotals"));
  DBFEdit t;
  if (!t.FileOpen(DBFPath + tableset::KEMORHDR)) return !Failed(t, error);
  CurHdrCount = t.NoRecords;
  t.FileClose();

  if (!t.FileOpen(DBFPath + tableset::KEMORLIN)) return !Failed(t, error);
  CurLinCount = t.NoRecords;
  CurLinTotal = 0;
  if (progress.addMax) progress.addMax(CurLinCount);
  t.Go(-1);
  for (qint32 r = 0; r < CurLinCount; ++r) {
    CurLinTotal += vb::Val(vb::CStr(t.GetData(QStringLiteral("L_TOTPRICE"))));
    if (progress.step) progress.step();
    t.Go(-4);
  }
  if (Failed(t, error)) return false;
  t.FileClose();

  QString machine;
  if (!Is(kind, "EXPORT")) {
    if (!t.FileOpen(DBFPath + tableset::KEMLINK)) return !Failed(t, error);
    t.Go(-1);
    for (qint32 r = 1; r <= t.NoRecords; ++r) {
      if (vb::CStr(t.GetData(QStringLiteral("LK_HOTSYNC"))).trimmed().compare(LastHSUser, Qt::CaseInsensitive) == 0) {
        machine = vb::CStr(t.GetData(QStringLiteral("LK_MACH_ID"))).trimmed();
        break;
      }
      t.Go(-4);
    }
    if (Failed(t, error)) return false;
    t.FileClose();
  }

  // No backup since the start: the zero date, shown as its time alone.
  const QString when = vb::GeneralDate(BackupTime.isValid() ? BackupTime : QDateTime(vb::ZeroDate(), QTime(0, 0)));
  const bool second = Is(kind, "CLEAR2") || Is(kind, "IMPORT2REPLACE") || Is(kind, "IMPORT2ADD");
  const bool difference = Is(kind, "UPLOAD-ADD") || Is(kind, "IMPORT-ADD");
  if (Is(kind, "CLEAR2")) kind = QStringLiteral("CLEAR");
  else if (Is(kind, "IMPORT2REPLACE")) kind = QStringLiteral("IMPORT-REPLACE");
  else if (Is(kind, "IMPORT2ADD")) kind = QStringLiteral("IMPORT-ADD");

  QVariantList fields;
  if (second) {
    fields << QVariant() << QVariant() << QVariant();  // the first phase's values stay
  } else if (difference) {
    fields << (CurHdrCount - PrevHdrCount) << (CurLinCount - PrevLinCount)
           << vb::Round(CurLinTotal - PrevLinTotal, 4);
  } else {
    fields << CurHdrCount << CurLinCount << vb::Round(CurLinTotal, 4);
  }
  fields << CurHdrCount << CurLinCount << vb::Round(CurLinTotal, 4) << machine << kind << when << LastHSUser
         << SyncLastOrder;
  return WritePCTotalsRecord(fields, !second, error);
}

}  // namespace basCommon
