// The customer check over the whole table: preparation of both tables,
// the grid fill and the six tests (a sales tax table of 20 codes).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "DiskFiles.h"
#include "PeakMemory.h"

#include "dbf/DbfStructure.h"
#include "runtime/SafeRewrite.h"
#include "quality/CheckFrame.h"
#include "quality/QualityState.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"

namespace {

QList<DbfFieldDef> CustFields() {
  return {{"C_SEARCH", 'C', 20, 0}, {"C_CODE", 'C', 15, 0},    {"C_PHONE", 'C', 20, 0},
          {"C_NAME", 'C', 40, 0},   {"C_ZIP", 'C', 10, 0},     {"C_ADDRESS1", 'C', 40, 0},
          {"C_ADDRESS2", 'C', 40, 0}, {"C_CITY", 'C', 30, 0},  {"C_STATE", 'C', 10, 0},
          {"C_CONTACT", 'C', 30, 0}, {"C_PAYTERMS", 'C', 20, 0}, {"C_SHIPVIA", 'C', 20, 0},
          {"C_STCODE", 'C', 10, 0}, {"C_ALTSRCH", 'C', 20, 0}};
}

// n customers in scrambled order with unique codes, every field filled; a
// few in a hundred with a sales tax code the table lacks.
QByteArray Customers(int n) {
  QByteArray bytes = BuildEmptyTable(CustFields());
  const QList<DbfFieldDef> fields = CustFields();
  quint32 x = 12345;
  for (int r = 0; r < n; ++r) {
    bytes += ' ';
    for (int k = 0; k < fields.size(); ++k) {
      x = x * 1103515245u + 12345u;
      QByteArray v = k == 1 ? "C" + QByteArray::number(r) : k == 12 ? "T" + QByteArray::number((x >> 8) % 21)
                                                                       : "k" + QByteArray::number(x >> 4, 36);
      bytes += v.leftJustified(fields[k].length, ' ', true);
    }
  }
  for (int i = 0; i < 4; ++i) bytes[4 + i] = char((n >> (8 * i)) & 0xFF);
  return bytes + char(0x1A);
}

QByteArray SalesTax() {
  QByteArray bytes = BuildEmptyTable({{"ST_CODE", 'C', 10, 0}, {"ST_TYPE", 'C', 1, 0},
                                      {"ST_DESC", 'C', 30, 0}, {"ST_RATE", 'N', 8, 4}});
  for (int i = 0; i < 20; ++i)
    bytes += ' ' + ("T" + QByteArray::number(i)).leftJustified(10) + "A" + QByteArray("tax").leftJustified(30) +
             QByteArray("0.05").leftJustified(8);
  bytes[4] = 20;
  return bytes + char(0x1A);
}

class BenchHost final : public quality::CheckHost {
 public:
  explicit BenchHost(quality::ResultSink* sink) : CheckHost(quality::HostKind::Configurator, QStringLiteral("frmConfig")) {
    SetResults(sink);
  }
  void UnloadOtherForms() override {}
  tableprep::PrepHost Preparation() const override {
    tableprep::PrepHost h = CheckHost::Preparation();
    h.progress = const_cast<tableprep::QuietProgress*>(&quiet_);
    return h;
  }

 private:
  tableprep::QuietProgress quiet_;
};

void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// The table as the check leaves it (sorted, every record live) when
// sorted, else scrambled as the import may leave it.
void RunCustomerCheck(benchmark::State& state, bool sorted) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path() + QLatin1Char('/'));
  QDir().mkpath(storage::Folders().DBFPath);
  const QString custPath = storage::Folders().DBFPath + "KEMCUST.DBF";
  const QString staxPath = storage::Folders().DBFPath + "KEMSTAX.DBF";
  // The table each run starts from is kept in a file, not in this
  // process, so that the peak is the check's own.
  const QString source = dir.path() + "/source.dbf";
  Put(source, Customers(int(state.range(0))));
  quality::ResultModel model;
  BenchHost host(&model);
  if (sorted) {
    QFile::copy(source, custPath);
    tableprep::SortCustFile(custPath, host.Preparation());
    QFile::remove(source);
    QFile::rename(custPath, source);
  }
  // The sales tax table as the first check leaves it, as every later
  // check finds it.
  Put(staxPath, SalesTax());
  tableprep::SortSTaxFile(staxPath, host.Preparation());
  quality::State().QCCheckAll = true;  // in a series: no message box at the end
  benchmem::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(custPath);
    if (!QFile::copy(source, custPath) || !benchfiles::SyncToDisk(custPath)) {
      state.ResumeTiming();
      state.SkipWithError("cannot copy the customer table");
      break;
    }
    model.Unload();
    model.Load();
    host.ProblemCount = 0;
    state.ResumeTiming();
    quality::CustomerCheck(host);
    if (model.Rows() != 1) state.SkipWithError("expected the one lookup row");
  }
  benchmem::ReportPeak(state);
  quality::State().QCCheckAll = false;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CustomerCheck(benchmark::State& state) { RunCustomerCheck(state, false); }
void BM_CustomerCheckSorted(benchmark::State& state) { RunCustomerCheck(state, true); }

// The floor under the check on a scrambled table: the durable rewrite of
// the same bytes (the table as the check leaves it) through the safe
// rewrite, written from memory, synced and renamed, with no work on them.
void BM_CustomerCheckSyncFloor(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/KEMCUST.DBF";
  Put(path, Customers(int(state.range(0))));
  tableprep::QuietProgress quiet;
  tableprep::PrepHost prep;
  prep.progress = &quiet;
  if (!tableprep::SortCustFile(path, prep).ok) return state.SkipWithError("cannot sort the customer table");
  QFile sorted(path);
  if (!sorted.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot read the sorted table");
  const QByteArray bytes = sorted.readAll();
  sorted.close();
  for (auto _ : state)
    if (!saferewrite::WriteWhole(path, bytes)) return state.SkipWithError("cannot write");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The anchor: LC_ALL=C sort | uniq -d over the same table's code column.
void BM_CustomerCheckAnchor(benchmark::State& state) {
  QTemporaryDir dir;
  const QString keys = dir.path() + "/keys.txt";
  const int n = int(state.range(0));
  const QByteArray table = Customers(n);
  const auto word = [&](int at) { return qsizetype(uchar(table[at])) | qsizetype(uchar(table[at + 1])) << 8; };
  const qsizetype start = word(8), rl = word(10);
  QByteArray column;
  for (int r = 0; r < n; ++r) column += QByteArray(table.constData() + start + r * rl + 1 + 20, 15).trimmed() + '\n';
  Put(keys, column);
  benchmem::ResetPeak();
  for (auto _ : state) {
    QProcess p;
    p.start("/bin/sh", {"-c", "LC_ALL=C /usr/bin/sort \"$0\" | /usr/bin/uniq -d", keys});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) state.SkipWithError("sort | uniq -d failed");
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_CustomerCheck)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerCheckSorted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerCheckSyncFloor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerCheckAnchor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
