// The grid viewer on a large customer table: opening the window (the whole
// table read into the grid, columns sized), one header click sorting a
// column as text, and a walk of every row's cells of the sorted grid in the
// grid's order, as its print reads them. Each reports records per second, its peak memory
// (peak_MB, the process's high-water mark; base_MB what it held before the
// work) and the table's size (table_MB). Run one size at a time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "PeakMemory.h"

#include "forms/FormUtils.h"
#include "dbf/DbfStructure.h"
#include "platform/vbalGrid.h"
#include "storage/StorageState.h"
#include "viewing/frmViewGrid.h"

namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kem-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// KEMCUST.DBF with n customers in a scattered code order.
bool WriteCustomers(const QString& path, int n) {
  QFile in(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMCUST.DBF"));
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray t = in.readAll();
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return false;
  if (t.endsWith('\x1A')) t.chop(1);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  QList<int> at{1};
  for (const DbfFieldDef& f : FieldDefs(h)) at << at.last() + f.length;
  t.reserve(t.size() + qsizetype(n) * h.recordLength);
  for (int r = 0; r < n; ++r) {
    QByteArray rec(h.recordLength, ' ');
    auto put = [&](int field, const QByteArray& v) { rec.replace(at[field - 1], v.size(), v); };
    const int k = int((qint64(r) * 7919) % n);
    put(1, "SEARCH" + QByteArray::number(k));
    put(2, "C" + QByteArray::number(k));
    put(3, "555-0100");
    put(4, "Customer " + QByteArray::number(k) + " Ltd");
    put(6, "1 Main Street");
    put(8, "Springfield");
    t += rec;
  }
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(t) == t.size();
}

// The peak is the work's, not the building of the table.
void StartMeasure(benchmark::State& state) {
  malloc_trim(0);
  benchmem::ResetPeak();
  state.counters["base_MB"] = benchmem::ResidentMB();
  state.counters["table_MB"] =
      double(QFileInfo(storage::Folders().DBFPath + QStringLiteral("KEMCUST.DBF")).size()) / (1024.0 * 1024.0);
}

struct Folder {
  QTemporaryDir dir;
  explicit Folder(int n) {
    basCommon::ResetModuleVariables();
    storage::SetFolders(dir.path());
    QDir().mkpath(storage::Folders().DBFPath);
    WriteCustomers(storage::Folders().DBFPath + QStringLiteral("KEMCUST.DBF"), n);
    RegisterViewGridWindow();
  }
};

frmViewGrid* OpenCustomers() {
  return forms::Load<frmViewGrid>(forms::RequestFor(forms::Table::Cust));
}

void BM_GridViewerOpenCustomers(benchmark::State& state) {
  EnsureApplication();
  const int n = int(state.range(0));
  Folder folder(n);
  StartMeasure(state);
  for (auto _ : state) {
    frmViewGrid* f = OpenCustomers();
    benchmark::DoNotOptimize(f ? f->FG1->Rows() : 0);
    state.PauseTiming();
    if (f) f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_GridViewerSortCustomers(benchmark::State& state) {
  EnsureApplication();
  const int n = int(state.range(0));
  Folder folder(n);
  StartMeasure(state);
  frmViewGrid* f = OpenCustomers();
  for (auto _ : state) f->FG1_ColumnClick(2);  // ascending, descending, ...
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
  if (f) f->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The sort is made before the measure: the walk reads the records in the
// order of a text column, each row somewhere else in the table.
void BM_GridViewerWalkSortedCustomers(benchmark::State& state) {
  EnsureApplication();
  const int n = int(state.range(0));
  Folder folder(n);
  frmViewGrid* f = OpenCustomers();
  if (f) f->FG1_ColumnClick(2);
  StartMeasure(state);
  for (auto _ : state) {
    qint64 chars = 0;
    if (f)
      for (int r = 1, rows = f->FG1->Rows(), columns = f->FG1->Columns(); r <= rows; ++r)
        for (int c = 2; c <= columns; ++c) chars += f->FG1->CellText(r, c).size();
    benchmark::DoNotOptimize(chars);
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
  if (f) f->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

BENCHMARK(BM_GridViewerOpenCustomers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridViewerSortCustomers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridViewerWalkSortedCustomers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
