// The hidden work grids: filling n rows of four cells and sorting them on
// one column as text, as numbers and as dates. Reports records per second.
#include <benchmark/benchmark.h>

#include "runtime/HiddenGrid.h"

namespace {

HiddenGrid Filled(int n) {
  HiddenGrid g;
  for (int c = 0; c < 4; ++c) g.AddColumn();
  g.SetRows(n);
  for (int r = 1; r <= n; ++r) {
    // 7919 is prime and divides none of the sizes run here, so k takes each value from 0 to n - 1
    // once, in scrambled order: with n = 1000, rows 1 and 2 get 919 and 838. The int product holds
    // up to about 271 000 rows.
    const int k = (r * 7919) % n;
    g.SetCellText(r, 1, QStringLiteral("C%1X").arg(k, 6, 36, QLatin1Char('0')).toUpper());
    g.SetCellText(r, 2, k * 0.25);
    // The day stays within 1 to 28, so the date exists in every month. The pairs repeat after 84
    // values of k, so the date sort meets many equal keys; k = 919 gives 8/24/2024.
    g.SetCellText(r, 3, QStringLiteral("%1/%2/2024").arg(k % 12 + 1).arg(k % 28 + 1));
    g.SetCellText(r, 4, QStringLiteral("Customer %1").arg(k));
  }
  return g;
}

void Sort(benchmark::State& state, int type, int column) {
  const int n = static_cast<int>(state.range(0));
  const HiddenGrid base = Filled(n);
  for (auto _ : state) {
    state.PauseTiming();
    // Each round sorts a fresh copy, since a second sort of the same grid would start from ordered
    // rows. Copying and adding the key stay off the clock.
    HiddenGrid g = base;
    g.AddSortKey(column, gridsort::OrderAscending, type);
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.Sort());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_HiddenGridFill(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Filled(n).Rows());
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_HiddenGridSortText(benchmark::State& s) { Sort(s, gridsort::SortString, 1); }
void BM_HiddenGridSortNumber(benchmark::State& s) { Sort(s, gridsort::SortNumeric, 2); }
void BM_HiddenGridSortDate(benchmark::State& s) { Sort(s, gridsort::SortDate, 3); }

}  // namespace

BENCHMARK(BM_HiddenGridFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenGridSortText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenGridSortNumber)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenGridSortDate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
