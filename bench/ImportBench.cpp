// The import of n customers from a CSV file into KEMCUST.DBF: the emptied
// copy, one appended record per line and the
// replacement of the table (from the second run on the table holds the last
// run's n records). Reports records per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "import/ImportEngine.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"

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

void BM_ImportCustomersFromCsv(benchmark::State& state) {
  QTemporaryDir dir;
  basCommon::SetFolderPaths(dir.path() + QStringLiteral("/"));
  basCommon::SetMessageHook([](const QString&, basCommon::MsgIcon, const QString&) {});
  QDir().mkpath(basCommon::DBFPath);
  QDir().mkpath(basCommon::DataInPath);
  const int n = int(state.range(0));
  const QString live = basCommon::DBFPath + QStringLiteral("KEMCUST.DBF");
  if (!QFile::copy(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMCUST.DBF"), live) ||
      !Write(basCommon::DataInPath + QStringLiteral("Cust.csv"), Customers(n)))
    return state.SkipWithError("cannot write the files");
  import::ImportSettings s;
  s.tablePath = live;
  s.dataFilePath = basCommon::DataInPath + QStringLiteral("Cust.csv");
  s.delimiter = import::Delimiter::CsvQuotes;
  s.startLine = QStringLiteral("2");
  s.fields = {QStringLiteral("C_SEARCH; C_CODE"), QStringLiteral("C_NAME"), QStringLiteral("C_CITY"),
              QStringLiteral("C_PHONE")};
  s.literals = {QStringLiteral("C_PAYTERMS = COD")};
  s.endMessage = false;
  import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
  for (auto _ : state) {
    import::ImportEngine e(s);
    e.ImportDataFile();
    if (e.ImportMismatch != 0 || e.LinesRead - e.LinesFailed != n) return state.SkipWithError("import failed");
  }
  basCommon::SetMessageHook({});
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportCustomersFromCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
