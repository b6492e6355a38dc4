// The unattended start step's own work on the PC: the six saved copies
// (.DAP) and the order totals before the upload, over n order lines and
// n / 4 headers. Reports order lines per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "hotsync/PreUploadCopy.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

QByteArray Template(const QString& table) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + table);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table with n records of digits (a number in every numeric field).
QByteArray Filled(const QString& table, int n) {
  QByteArray t = Template(table);
  if (t.size() < 12) return {};
  const int rl = quint8(t[10]) | (quint8(t[11]) << 8);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  QByteArray rec(rl, '1');
  rec[0] = ' ';
  t.reserve(t.size() + qsizetype(n) * rl + 1);
  for (int r = 0; r < n; ++r) t += rec;
  return t + '\x1a';
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return !bytes.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void BM_UnattendedStartCopiesAndTotals(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  QDir().mkpath(storage::Folders().DBFPath);
  const int n = int(state.range(0));
  for (const QLatin1String& table : PreUploadCopy::UnattendedTables()) {
    const int records = table == tableset::KEMORLIN ? n : table == tableset::KEMORHDR ? n / 4 : 10;
    if (!Write(storage::Folders().DBFPath + table, Filled(table, records)))
      return state.SkipWithError("cannot write the tables");
  }
  for (auto _ : state) {
    if (!PreUploadCopy::Make(PreUploadCopy::UnattendedTables()))
      return state.SkipWithError("a copy failed");
    PreUploadCopy::CalcOldPCTotals(QStringLiteral("frmMainSync:CalcOldPCTotals"));
    benchmark::DoNotOptimize(storage::State().PrevLinTotal);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnattendedStartCopiesAndTotals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
