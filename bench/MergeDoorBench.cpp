// What the door of a waiting merge costs a writer (mergejournal::Ask, asked
// before every change of a file), in a data folder of range(0) files:
// range(1) 0 the folder as it was at the last ask, no record there (most
// asks); 1 a file added to the folder since (the next ask lists the folder
// for a record in another case: a backup's folder as it fills, a rewrite's
// work file); 2 a record there, unchanged since it was read.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "runtime/MergeJournal.h"

namespace {

bool Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_MergeDoorAsk(benchmark::State& state) {
  QTemporaryDir dir;
  const int files = int(state.range(0));
  const int kind = int(state.range(1));
  for (int i = 0; i < files; ++i)
    if (!Put(dir.filePath(QStringLiteral("FILE%1.DBF").arg(i)), "x")) return state.SkipWithError("cannot write");
  const QString table = dir.filePath(QStringLiteral("KEMORHDR.DBF"));
  if (!Put(table, "table") || !Put(dir.filePath(QStringLiteral("KEMORHDR.DAP")), "copy"))
    return state.SkipWithError("cannot write");
  if (kind == 2 && !Put(dir.filePath(QLatin1String(mergejournal::kRecordName)),
                        "KEM pending merge 2\nappend\tKEMCUST.DBF\t4\t0\n"))
    return state.SkipWithError("cannot write");
  const QString added = dir.filePath(QStringLiteral("ADDED.TMP"));
  bool refused = false;
  for (auto _ : state) {
    if (kind == 1) {
      state.PauseTiming();
      if (QFile::exists(added) ? !QFile::remove(added) : !Put(added, "x")) state.SkipWithError("cannot write");
      state.ResumeTiming();
    }
    refused = refused || bool(mergejournal::Ask(table));
  }
  if (refused) state.SkipWithError("the door refused a table no merge holds");
}

}  // namespace

BENCHMARK(BM_MergeDoorAsk)
    ->ArgsProduct({{40, 400}, {0, 1, 2}})
    ->ArgNames({"files", "kind"})
    ->Unit(benchmark::kMicrosecond);
