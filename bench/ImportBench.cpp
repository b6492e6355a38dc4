// The import of n customers from a CSV file into KEMCUST.DBF as the import
// window runs it: the count of lines for the progress, the emptied copy, one
// appended record per line and the replacement of the table, which already
// holds n records from an import before the measured runs. Beside it, a plain copy
// of the same CSV file, the anchor the import's time is read against.
// Reports records per second, the peak memory and the CSV's size; the sync
// floor tells the disk's part of the time apart.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <malloc.h>

#include "DiskFiles.h"
#include "PeakMemory.h"
#include "import/ImportEngine.h"
#include "runtime/SafeRewrite.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray Customers(int n) {
  QByteArray out = "Code,Name,City,Phone\r\n";
  out.reserve(qsizetype(n) * 48);
  for (int i = 0; i < n; ++i)
    out += "\"C" + QByteArray::number(i) + "\",\"Customer " + QByteArray::number(i) + ", Ltd\",Springfield,555-" +
           QByteArray::number(1000 + i % 9000) + "\r\n";
  return out;
}

void SetCsvCounter(benchmark::State& state, const QString& csv) {
  state.counters["csv_MB"] = double(QFileInfo(csv).size()) / (1024.0 * 1024.0);
}

// A program folder in dir with the supplied empty table and the CSV in
// DataIn, synced to the disk so that the import's own sync does not wait
// for it; s names both.
bool PrepareImport(const QTemporaryDir& dir, const char* table, const char* csvName, const QByteArray& csv,
                   import::ImportSettings* s) {
  storage::SetFolders(dir.path() + QStringLiteral("/"));
  basCommon::SetMessageHook([](const QString&, basCommon::MsgIcon, const QString&) {});
  QDir().mkpath(storage::Folders().DBFPath);
  QDir().mkpath(storage::Folders().DataInPath);
  s->tablePath = storage::Folders().DBFPath + QLatin1String(table);
  s->dataFilePath = storage::Folders().DataInPath + QLatin1String(csvName);
  return QFile::copy(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + QLatin1String(table), s->tablePath) &&
         Write(s->dataFilePath, csv) && benchfiles::SyncToDisk(s->dataFilePath);
}

void BM_ImportCustomersFromCsv(benchmark::State& state) {
  QTemporaryDir dir;
  const int n = int(state.range(0));
  import::ImportSettings s;
  if (!PrepareImport(dir, "KEMCUST.DBF", "Cust.csv", Customers(n), &s)) return state.SkipWithError("cannot write the files");
  s.delimiter = import::Delimiter::CsvQuotes;
  s.startLine = QStringLiteral("2");
  s.fields = {QStringLiteral("C_SEARCH; C_CODE"), QStringLiteral("C_NAME"), QStringLiteral("C_CITY"),
              QStringLiteral("C_PHONE")};
  s.literals = {QStringLiteral("C_PAYTERMS = COD")};
  s.endMessage = false;
  {
    import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
    import::ImportEngine e(s);
    e.ImportDataFile();
  }
  // The generator's freed memory goes back first, so the peak is the import's.
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
    import::ImportEngine e(s);
    e.ImportDataFile();
    if (e.ImportMismatch || e.LinesRead - e.LinesFailed != n) return state.SkipWithError("import failed");
  }
  benchmem::ReportPeak(state);
  SetCsvCounter(state, s.dataFilePath);
  basCommon::SetMessageHook({});
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportCustomersFromCsv)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Items with prices as an office's price list has them: from a few cents to
// thousands, with no, one or two decimals, so the price field's numbers vary.
QByteArray Items(int n) {
  QByteArray out = "Code,Description,Price\r\n";
  out.reserve(qsizetype(n) * 40);
  quint32 x = 2463534242u;
  for (int i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    const quint32 cents = x % (x & 1 ? 500000u : 5000u);
    QByteArray price = QByteArray::number(cents / 100);
    if (x & 2) price += "." + QByteArray::number(cents % 100).rightJustified(2, '0');
    else if (x & 4) price += "." + QByteArray::number(cents % 10);
    out += "IT" + QByteArray::number(i) + ",Part " + QByteArray::number(x % 9973) + " size " +
           QByteArray::number(x % 40) + "," + price + "\r\n";
  }
  return out;
}

// The same for the item table, whose price is a number field.
void BM_ImportItemsFromCsv(benchmark::State& state) {
  QTemporaryDir dir;
  const int n = int(state.range(0));
  import::ImportSettings s;
  if (!PrepareImport(dir, "KEMITEM.DBF", "Items.csv", Items(n), &s)) return state.SkipWithError("cannot write the files");
  s.delimiter = import::Delimiter::Csv;
  s.startLine = QStringLiteral("2");
  s.fields = {QStringLiteral("I_SEARCH; I_ITEMCODE"), QStringLiteral("I_DESC1"), QStringLiteral("I_PRICE")};
  s.endMessage = false;
  import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
  for (auto _ : state) {
    import::ImportEngine e(s);
    e.ImportDataFile();
    if (e.ImportMismatch || e.LinesRead - e.LinesFailed != n) return state.SkipWithError("import failed");
  }
  basCommon::SetMessageHook({});
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportItemsFromCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

// What cp of the CSV costs on this machine: the import's floor.
void BM_CopyCsv(benchmark::State& state) {
  QTemporaryDir dir;
  const int n = int(state.range(0));
  const QString csv = dir.path() + QStringLiteral("/Cust.csv");
  const QString copy = dir.path() + QStringLiteral("/Copy.csv");
  if (!Write(csv, Customers(n))) return state.SkipWithError("cannot write the file");
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    QFile::remove(copy);
    if (!QFile::copy(csv, copy)) return state.SkipWithError("cannot copy");
  }
  benchmem::ReportPeak(state);
  SetCsvCounter(state, csv);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopyCsv)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The part of the import's time that is the disk's: the imported table's
// bytes written to a new file, synced and renamed over the table, as the
// import puts its copy in place. The import's time less this is its own.
void BM_ImportSyncFloor(benchmark::State& state) {
  QTemporaryDir dir;
  const int n = int(state.range(0));
  QFile model(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMCUST.DBF"));
  if (!model.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot read the table");
  const QByteArray head = model.readAll();
  const int rl = quint8(head[10]) | (quint8(head[11]) << 8);
  const QByteArray table = head + QByteArray(qsizetype(n) * rl, 'x');
  const QString live = dir.path() + QStringLiteral("/KEMCUST.DBF");
  const QString work = live + QStringLiteral(".imp");
  if (!Write(live, head)) return state.SkipWithError("cannot write the table");
  for (auto _ : state) {
    if (!Write(work, table) || !saferewrite::Replace(work, live)) return state.SkipWithError("cannot replace");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportSyncFloor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
