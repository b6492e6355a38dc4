// Sorting the master tables in place and rebuilding the bar-code index.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dbf/DbfStructure.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"

namespace {

// Times the in-place master sorts, and the bar-code index rebuild after the item sort, over
// generated tables. Field lists shape a table that is built in memory, written into a temporary
// data folder and sorted there through a host whose progress object is a quiet one. Sorting
// changes the file, so the benchmarks of unsorted input rewrite it with the clock paused before
// each pass, while the in-order one sorts once up front and then times repeat calls. The folder
// paths are shared storage state, so a Folder must exist before any table is put or sorted.
QList<DbfFieldDef> CustFields() {
  return {{"C_SEARCH", 'C', 20, 0}, {"C_CODE", 'C', 15, 0},    {"C_PHONE", 'C', 20, 0},
          {"C_NAME", 'C', 40, 0},   {"C_ZIP", 'C', 10, 0},     {"C_ADDRESS1", 'C', 40, 0},
          {"C_ADDRESS2", 'C', 40, 0}, {"C_CITY", 'C', 30, 0},  {"C_STATE", 'C', 10, 0},
          {"C_CONTACT", 'C', 30, 0}, {"C_PAYTERMS", 'C', 20, 0}, {"C_SHIPVIA", 'C', 20, 0},
          {"C_STCODE", 'C', 10, 0}, {"C_ALTSRCH", 'C', 20, 0}};
}

QList<DbfFieldDef> ItemFields() {
  return {{"I_SEARCH", 'C', 20, 0}, {"I_ITEMCODE", 'C', 20, 0}, {"I_BARCODE", 'C', 20, 0},
          {"I_DESC1", 'C', 40, 0},  {"I_UM", 'C', 10, 0},       {"I_PRICE", 'N', 12, 2},
          {"I_STAXUSE", 'C', 1, 0}, {"I_BARCODE2", 'C', 20, 0}};
}

// With the flag byte a record takes 1 + 10 + 1 + 30 + 8 = 50 bytes, so 100000 records come to
// about 5 MB.
QList<DbfFieldDef> STaxFields() {
  return {{"ST_CODE", 'C', 10, 0}, {"ST_TYPE", 'C', 1, 0}, {"ST_DESC", 'C', 30, 0}, {"ST_RATE", 'N', 8, 4}};
}

// A table of n records in a scrambled key order, every field filled.
QByteArray MakeTable(const QList<DbfFieldDef>& fields, int n) {
  QByteArray bytes = BuildEmptyTable(fields);
  // The fixed seed gives the same bytes on every run, which keeps timings comparable.
  quint32 x = 12345;
  for (int r = 0; r < n; ++r) {
    // The blank is the record's deletion flag, marking it as live; without it every field would
    // sit one byte off.
    bytes += ' ';
    for (const auto& f : fields) {
      x = x * 1103515245u + 12345u;
      // The shifts drop the generator's low bits, which repeat in short cycles. Numbers run from 0
      // to 999.99.
      const QByteArray v = f.type == 'N' ? QByteArray::number((x >> 8) % 100000 / 100.0)
                                         : "k-" + QByteArray::number(x >> 4, 36);
      // Pads to the field's width and cuts what is longer, so a one-character field holds just
      // "k".
      bytes += v.leftJustified(f.length, ' ', true);
    }
  }
  // The record count goes into header bytes 4 to 7, low byte first: 10000 is 0x2710, stored as 10
  // 27 00 00.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = char((n >> (8 * i)) & 0xFF);
  return bytes + char(0x1A);
}

struct Folder {
  QTemporaryDir dir;
  Folder() {
    storage::SetFolders(dir.path() + QLatin1Char('/'));
    QDir().mkpath(storage::Folders().DBFPath);
  }
  // Replaces any table of that name; the file closes on return, so the bytes are written out
  // before a sort opens it.
  QString Put(const QString& name, const QByteArray& bytes) {
    const QString p = storage::Folders().DBFPath + name;
    QFile f(p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return p;
  }
};

// One master sort of a fresh table of range(0) records of fields, as name.
template <typename Sort>
void SortFresh(benchmark::State& state, const QList<DbfFieldDef>& fields, const char* name, Sort sort) {
  Folder folder;
  const QByteArray table = MakeTable(fields, int(state.range(0)));
  tableprep::QuietProgress quiet;
  tableprep::PrepHost host;
  host.progress = &quiet;
  for (auto _ : state) {
    state.PauseTiming();
    // Without a fresh copy, the second pass would time a table already in order.
    const QString path = folder.Put(name, table);
    state.ResumeTiming();
    if (!sort(path, host).ok) state.SkipWithError("sort failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_SortCustFile(benchmark::State& state) {
  SortFresh(state, CustFields(), "KEMCUST.DBF",
            [](const QString& path, tableprep::PrepHost& host) { return tableprep::SortCustFile(path, host); });
}

// The usual case: a table its last sort left in order, found so and left
// as it is.
void BM_SortCustFileInOrder(benchmark::State& state) {
  Folder folder;
  tableprep::QuietProgress quiet;
  tableprep::PrepHost host;
  host.progress = &quiet;
  const QString path = folder.Put("KEMCUST.DBF", MakeTable(CustFields(), int(state.range(0))));
  if (!tableprep::SortCustFile(path, host).ok) return state.SkipWithError("sort failed");
  for (auto _ : state)
    if (!tableprep::SortCustFile(path, host).ok) state.SkipWithError("sort failed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortItemFileAndIndex(benchmark::State& state) {
  Folder folder;
  const QByteArray table = MakeTable(ItemFields(), int(state.range(0)));
  // Put once, outside the loop, so later passes rebuild over whatever the pass before left.
  folder.Put("KEMBARIN.DBF", BuildEmptyTable({{"BARCODE", 'C', 20, 0}, {"ROWNUM", 'N', 8, 0}}));
  tableprep::QuietProgress quiet;
  tableprep::PrepHost host;
  host.progress = &quiet;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = folder.Put("KEMITEM.DBF", table);
    state.ResumeTiming();
    // The rebuild runs only after a sort that succeeded, and both count in the time.
    if (!tableprep::SortItemFile(path, host).ok || !tableprep::RebuildItemIndex(host).ok)
      state.SkipWithError("sort or index failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// Keys sorted as they stand, not cleaned as search keys are.
void BM_SortSTaxFile(benchmark::State& state) {
  SortFresh(state, STaxFields(), "KEMSTAX.DBF",
            [](const QString& path, tableprep::PrepHost& host) { return tableprep::SortSTaxFile(path, host); });
}

}  // namespace

BENCHMARK(BM_SortSTaxFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCustFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
// At 326 bytes a record, the larger size is a table of about 326 MB.
BENCHMARK(BM_SortCustFileInOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortItemFileAndIndex)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
