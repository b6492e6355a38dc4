// The record merge after an upload: a saved copy of n order lines dumped and
// appended after 100 uploaded lines of KEMORLIN.DBF. Reports records per second.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "hotsync/AppendMerge.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"

namespace {

QByteArray Template() {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMORLIN.DBF"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// KEMORLIN.DBF with n filled records.
QByteArray Lines(int n) {
  QByteArray t = Template();
  if (t.size() < 12) return {};
  const int rl = quint8(t[10]) | (quint8(t[11]) << 8);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  t.reserve(t.size() + qsizetype(n) * rl + 1);
  QByteArray rec(rl, ' ');
  for (int r = 0; r < n; ++r) {
    for (int i = 1; i < rl; ++i) rec[i] = (r + i) % 7 ? char('A' + (r + i) % 26) : ' ';
    const QByteArray code = "ORD" + QByteArray::number(r);
    rec.replace(1, code.size(), code);
    t += rec;
  }
  return t + '\x1a';
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void BM_MergeSavedOrderLines(benchmark::State& state) {
  QTemporaryDir dir;
  basCommon::SetFolderPaths(dir.path());  // the trace writes into this folder
  const int n = int(state.range(0));
  const QString saved = dir.path() + QStringLiteral("/KEMORLIN.DAP");
  const QString live = dir.path() + QStringLiteral("/KEMORLIN.DBF");
  const QString dump = dir.path() + QStringLiteral("/OLDLIN.TXT");
  const QByteArray uploaded = Lines(100);
  if (uploaded.isEmpty() || !Write(saved, Lines(n))) return state.SkipWithError("cannot write the tables");
  for (auto _ : state) {
    state.PauseTiming();
    if (!Write(live, uploaded)) return state.SkipWithError("cannot write the uploaded table");
    state.ResumeTiming();
    DBFEdit table;
    AppendMerge::TextDump text;
    AppendMerge::PendingAppend pending;
    QString error;
    if (!AppendMerge::DBFtoText(QStringLiteral("frmAppend"), table, saved, dump, &text, &error) ||
        !AppendMerge::TextToDBF(QStringLiteral("frmAppend"), table, live, dump, text, {}, &pending, &error))
      return state.SkipWithError(error.toStdString().c_str());
    QList<AppendMerge::PendingAppend> all{pending};
    if (!AppendMerge::Commit(&all, &error)) return state.SkipWithError(error.toStdString().c_str());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MergeSavedOrderLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
