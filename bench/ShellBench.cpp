// The main window's reads that grow with the PC totals table: the recent
// uploads (a whole scan when nothing is later than the last Reset, every
// record's kind and date read) and the status details' search for the
// newest record of a HotSync id (found in the last record). Each reports
// records per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dbf/DbfStructure.h"
#include "runtime/VB.h"
#include "hhstatus/RecentUploads.h"
#include "hhstatus/StatusDetails.h"
#include "storage/StorageState.h"

namespace {

QByteArray Installed(const char* table) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + QLatin1String(table));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// KEMTOTALPC.DBF with n upload records of HotSync id "HH1"; the last one's
// id is lastId.
QByteArray PCTotals(int n, const QByteArray& lastId) {
  QByteArray t = Installed("KEMTOTALPC.DBF");
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return {};
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  QList<int> at{1};
  for (const DbfFieldDef& f : FieldDefs(h)) at << at.last() + f.length;
  QByteArray rec(h.recordLength, ' ');
  auto put = [&](int field, const QByteArray& v) { rec.replace(at[field - 1], v.size(), v); };
  put(1, "12");
  put(2, "40");
  put(3, "456.70");
  put(8, "UPLOAD-ADD");
  put(9, "8/5/2003 9:30:00 AM");
  put(10, "HH1");
  t.reserve(t.size() + qsizetype(n) * h.recordLength);
  for (int r = 0; r < n; ++r) {
    if (r == n - 1) put(10, lastId.leftJustified(30, ' '));
    t += rec;
  }
  return t;
}

void BM_RecentUploadsScan(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  QDir().mkpath(storage::Folders().DBFPath);
  const int n = int(state.range(0));
  if (!Write(storage::Folders().DBFPath + QStringLiteral("KEMTOTALPC.DBF"), PCTotals(n, "HH1")))
    return state.SkipWithError("cannot write the table");
  storage::State().LastReset = QDateTime(QDate(2004, 1, 1), QTime(0, 0));
  for (auto _ : state) {
    QList<basCommon::RecentUpload> rows;
    if (!basCommon::ReadRecentUploads(&rows) || !rows.isEmpty()) return state.SkipWithError("unexpected rows");
  }
  state.SetItemsProcessed(state.iterations() * n);
  basCommon::ResetModuleVariables();
}
BENCHMARK(BM_RecentUploadsScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StatusDetailsSearch(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  QDir().mkpath(storage::Folders().HHTotalsPath + QStringLiteral("LAST"));
  const int n = int(state.range(0));
  if (!Write(storage::Folders().DBFPath + QStringLiteral("KEMTOTALPC.DBF"), PCTotals(n, "LAST")) ||
      !Write(storage::Folders().HHTotalsPath + QStringLiteral("LAST/KEMAUDHH.DBF"), Installed("KEMAUDHH.DBF")))
    return state.SkipWithError("cannot write the tables");
  for (auto _ : state) {
    basCommon::StatusDetails d;
    if (basCommon::ReadStatusDetails(QStringLiteral("LAST"), &d) != basCommon::DetailsOutcome::Shown ||
        d.pc.orders != QLatin1String("12"))
      return state.SkipWithError("not found");
  }
  state.SetItemsProcessed(state.iterations() * n);
  basCommon::ResetModuleVariables();
}
BENCHMARK(BM_StatusDetailsSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
