// Benchmarks of the work that grows with the data.
#include <benchmark/benchmark.h>

#include "dbf/DbfStructure.h"

static void BM_BuildEmptyTable(benchmark::State& state) {
  QList<DbfFieldDef> fields;
  for (int i = 0; i < state.range(0); ++i) fields.append({QStringLiteral("F%1").arg(i), 'C', 10, 0});
  for (auto _ : state) benchmark::DoNotOptimize(BuildEmptyTable(fields));
}
BENCHMARK(BM_BuildEmptyTable)->Arg(14)->Arg(56);

BENCHMARK_MAIN();
