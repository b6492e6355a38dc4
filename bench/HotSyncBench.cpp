// A HotSync transfer's conversions: a table file into a handheld database
// (download) and back (upload). Each reports records per second.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "handheldsim/Handheld.h"
#include "handheldsim/PalmDb.h"

namespace {

// A table file of n rows with three fields set and the rest left as AppendBlank makes them. Three
// rows in a row share an order number: row 7 gets 12, ITEM7 and 7.50. The fixed date keeps the
// bytes the same from run to run.
QByteArray OrderLines(int n) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(QStringLiteral("KEMORLIN"));
  for (int r = 0; r < n; ++r) {
    t.AppendBlank();
    t.SetValue(r, 0, QStringLiteral("1%1").arg(r / 3));
    t.SetValue(r, 3, QStringLiteral("ITEM%1").arg(r % 500));
    t.SetValue(r, 10, QStringLiteral("%1.50").arg(r % 90));
  }
  return palmdb::DbfFromTable(t, QDate(2024, 1, 1));
}

void BM_DownloadConversion(benchmark::State& state) {
  const QByteArray dbf = OrderLines(int(state.range(0)));
  for (auto _ : state) {
    // The table and the output start empty in each round, so their allocation is part of the
    // measured time; building the source file is not.
    palmdb::Table t;
    QByteArray pdb;
    QString error;
    palmdb::TableFromDbf(dbf, &t, &error);
    palmdb::WritePdb(t, QStringLiteral("EKEM20000_KEMORLIN"), "KEM2", QDateTime::currentDateTime(), &pdb, &error);
    benchmark::DoNotOptimize(pdb.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UploadConversion(benchmark::State& state) {
  palmdb::Table t;
  QByteArray pdb;
  QString error;
  // The handheld database is made once, before the clock starts, so the loop times only reading it
  // and writing the table file.
  palmdb::TableFromDbf(OrderLines(int(state.range(0))), &t, &error);
  palmdb::WritePdb(t, QStringLiteral("EKEM20000_KEMORLIN"), "KEM2", QDateTime::currentDateTime(), &pdb, &error);
  for (auto _ : state) {
    palmdb::Table back;
    palmdb::ReadPdb(pdb, &back, &error);
    QByteArray dbf = palmdb::DbfFromTable(back, QDate(2024, 1, 1));
    benchmark::DoNotOptimize(dbf.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// A Palm database header counts its records in 16 bits, so at one record a row 60000 still fits
// below the limit of 65535.
BENCHMARK(BM_DownloadConversion)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadConversion)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
