// The table engine against what an office would otherwise use on the same
// files: a 14-field customer table of n records shaped like the one
// bench/make_big_dbf.py makes (326-byte records, 32.6 MB at
// 100 000), scanned, sorted, packed, appended and rewritten record by
// record, and one PC totals event on a KEMTOTALPC.DBF of n records. The
// BM_Anchor_* rows time the plain file work the engine is measured against
// (one write of the same bytes, one copy of the totals table); the outside
// anchors (dbfread, cat, GNU sort, cp) come from anchors.sh in the same run.
// The scan, the pack and the sort run at 10 000, 100 000 and 1 000 000
// records with their peak memory; when KEM_BENCH_TABLE names a table of
// that many records (the one anchors.sh made), they work on its bytes.
// BM_Engine_SyncAlone times the durable replace of a table's size by
// itself: the part of a pack or sort that the disk, not the engine, sets.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "DiskFiles.h"
#include "PeakMemory.h"
#include "runtime/SafeRewrite.h"

#include "dbf/DbfStructure.h"
#include "storage/DBFEdit.h"
#include "storage/PCTotals.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"

namespace {

QList<DbfFieldDef> BigFields() {
  return {{"C_SEARCH", 'C', 20, 0},   {"C_CODE", 'C', 15, 0},     {"C_PHONE", 'C', 20, 0},
          {"C_NAME", 'C', 40, 0},     {"C_ZIP", 'C', 10, 0},      {"C_ADDRESS1", 'C', 40, 0},
          {"C_ADDRESS2", 'C', 40, 0}, {"C_CITY", 'C', 30, 0},     {"C_STATE", 'C', 10, 0},
          {"C_CONTACT", 'C', 30, 0},  {"C_PAYTERMS", 'C', 20, 0}, {"C_SHIPVIA", 'C', 20, 0},
          {"C_STCODE", 'C', 10, 0},   {"C_ALTSRCH", 'C', 20, 0}};
}

// Field values as make_big_dbf.py writes them: the name without its "C_"
// and a number up to 10^9, cut to the field.
QList<QByteArray> BigValues(int r) {
  static quint64 x = 7;
  QList<QByteArray> v;
  for (const DbfFieldDef& f : BigFields()) {
    x = x * 6364136223846793005ull + 1442695040888963407ull + quint64(r);
    v << (f.name.mid(2).toLatin1() + QByteArray::number((x >> 20) % 1000000001ull)).left(f.length);
  }
  return v;
}

// The big table with n records, every tenth flagged "*" when asked.
QByteArray BigTable(int n, bool someDeleted = false) {
  const QList<DbfFieldDef> fields = BigFields();
  QByteArray t = BuildEmptyTable(fields);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  t.reserve(t.size() + qsizetype(n) * 326 + 1);
  for (int r = 0; r < n; ++r) {
    t += someDeleted && r % 10 == 9 ? '*' : ' ';
    const QList<QByteArray> v = BigValues(r);
    for (int k = 0; k < fields.size(); ++k) t += v[k].leftJustified(fields[k].length, ' ');
  }
  return t + '\x1a';
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A program folder whose DBFFiles holds the installed tables, empty.
struct Folder {
  QTemporaryDir dir;
  Folder() {
    basCommon::ResetModuleVariables();
    storage::SetFolders(dir.path() + QLatin1Char('/'));
    QDir().mkpath(storage::Folders().DBFPath);
    for (const QString& t : QDir(QStringLiteral(KEM_BENCH_INSTALL_DIR)).entryList({"*.DBF"}, QDir::Files))
      QFile::copy(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + t, storage::Folders().DBFPath + t);
  }
  ~Folder() { basCommon::ResetModuleVariables(); }
  QString Path(const char* name) const { return storage::Folders().DBFPath + QLatin1String(name); }
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond); }

void EngineSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// The table a scan, pack or sort starts from, on disk beside the table the
// work is done on, so that no copy of it is held in memory: the table
// KEM_BENCH_TABLE names when it holds n records, the big table otherwise;
// every tenth record flagged "*" when asked (the pack's).
struct Source {
  QString path;
  QString error;
  Source(const Folder& folder, int n, bool someDeleted) : path(folder.Path("SOURCE.DBF")) {
    QByteArray bytes;
    if (const char* named = std::getenv("KEM_BENCH_TABLE"); named && *named) {
      QFile f(QString::fromLocal8Bit(named));
      if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
      dbf::Header h;
      if (!ReadDbfHeader(bytes, &h, nullptr) || h.count != n) bytes.clear();
      if (!bytes.isEmpty() && someDeleted)
        for (qint64 r = 9; r < n; r += 10) bytes[h.headerLength + r * h.recordLength] = '*';
    }
    if (bytes.isEmpty()) bytes = BigTable(n, someDeleted);
    if (!Write(path, bytes)) error = QStringLiteral("cannot write the table");
  }
  // The table to work on, a fresh copy (as cp makes it).
  bool CopyTo(const QString& to) const {
    std::error_code ec;
    std::filesystem::copy_file(QFile::encodeName(path).toStdString(), QFile::encodeName(to).toStdString(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
  }
  // A fresh copy already on the disk (see DiskFiles.h).
  bool DurableCopyTo(const QString& to) const { return CopyTo(to) && benchfiles::SyncToDisk(to); }
};

// Open, then every field of every record by number, each read by readField.
template <typename ReadField>
void ScanTable(benchmark::State& state, ReadField readField) {
  Folder folder;
  const int n = int(state.range(0));
  const QString path = folder.Path("BIGCUST.DBF");
  const Source source(folder, n, false);
  if (!source.error.isEmpty() || !source.CopyTo(path)) return state.SkipWithError("cannot write the table");
  benchmem::ResetPeak();
  for (auto _ : state) {
    DBFEdit db;
    if (!db.FileOpen(path)) return state.SkipWithError("cannot open the table");
    db.Go(-1);
    for (qint32 r = 0; r < db.NoRecords; ++r) {
      for (int k = 1; k <= db.NoFields(); ++k) benchmark::DoNotOptimize(readField(db, k));
      db.Go(-4);
    }
    db.FileClose();
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
}

// Each field as text.
void BM_Engine_Scan(benchmark::State& state) {
  ScanTable(state, [](DBFEdit& db, int k) { return db.GetData(k); });
}
BENCHMARK(BM_Engine_Scan)->Apply(EngineSizes);

// Each field's stored bytes, no text made of them.
void BM_Engine_ScanBytes(benchmark::State& state) {
  ScanTable(state, [](DBFEdit& db, int k) { return db.FieldBytes(k); });
}
BENCHMARK(BM_Engine_ScanBytes)->Apply(EngineSizes);

void BM_Engine_SortCustFile(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QByteArray table = BigTable(n);
  const QString path = folder.Path("KEMCUST.DBF");
  tableprep::QuietProgress quiet;
  tableprep::PrepHost host;
  host.progress = &quiet;
  for (auto _ : state) {
    state.PauseTiming();
    Write(path, table);
    state.ResumeTiming();
    if (!tableprep::SortCustFile(path, host).ok) return state.SkipWithError("the sort failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_SortCustFile)->Apply(Sizes);

// The pack of a table with every tenth record flagged, its durable
// replace included.
void BM_Engine_ReIndex(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString path = folder.Path("BIGCUST.DBF");
  const Source source(folder, n, true);
  if (!source.error.isEmpty()) return state.SkipWithError("cannot write the table");
  benchmem::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    if (!source.DurableCopyTo(path)) return state.SkipWithError("cannot copy the table");
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path) || !db.ReIndex(path)) return state.SkipWithError("the pack failed");
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_ReIndex)->Apply(EngineSizes);

// The sort on the first field, its durable replace included.
void BM_Engine_SortFile(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString path = folder.Path("BIGCUST.DBF");
  const Source source(folder, n, false);
  if (!source.error.isEmpty()) return state.SkipWithError("cannot write the table");
  benchmem::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    if (!source.DurableCopyTo(path)) return state.SkipWithError("cannot copy the table");
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path) || !db.SortFile(QStringLiteral("C_SEARCH"), 0)) return state.SkipWithError("the sort failed");
    db.FileClose();
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_SortFile)->Apply(EngineSizes);

// The durable replace alone: a just written work file of the table's size
// synced and renamed over the table, as a pack or sort ends.
void BM_Engine_SyncAlone(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString path = folder.Path("BIGCUST.DBF");
  const QString work = folder.Path("BIGCUST.DBF.sync00.kemnew");
  const Source source(folder, n, false);
  if (!source.error.isEmpty() || !source.DurableCopyTo(path)) return state.SkipWithError("cannot write the table");
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(work);
    if (!source.CopyTo(work)) return state.SkipWithError("cannot copy the table");
    state.ResumeTiming();
    if (!saferewrite::Replace(work, path)) return state.SkipWithError("the replace failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_SyncAlone)->Apply(EngineSizes);

// A copy of the table as cp makes it (the kernel copies), not synced.
void BM_Anchor_CopyTable(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString copy = folder.Path("COPY.DBF");
  const Source source(folder, n, false);
  if (!source.error.isEmpty()) return state.SkipWithError("cannot write the table");
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(copy);
    state.ResumeTiming();
    if (!source.CopyTo(copy)) return state.SkipWithError("cannot copy");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Anchor_CopyTable)->Apply(EngineSizes);

// The values of n records as text, ready before the clock runs.
QList<QStringList> BigRows(int n) {
  QList<QStringList> rows;
  rows.reserve(n);
  for (int r = 0; r < n; ++r) {
    QStringList row;
    for (const QByteArray& v : BigValues(r)) row << QString::fromLatin1(v);
    rows << row;
  }
  return rows;
}

// The append idiom, record by record, to an empty table: the same bytes
// BM_Anchor_WriteOnce writes in one go.
void BM_Engine_AppendRecords(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QList<QStringList> rows = BigRows(n);
  const QByteArray empty = BuildEmptyTable(BigFields());
  const QString path = folder.Path("BIGCUST.DBF");
  for (auto _ : state) {
    state.PauseTiming();
    Write(path, empty);
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path)) return state.SkipWithError("cannot open the table");
    db.Go(-2);
    db.KillEOFFlag();
    for (const QStringList& row : rows) {
      db.Go(-5);
      for (int k = 0; k < row.size(); ++k) db.WriteData(k + 1, row[k]);
      db.UpDate();
    }
    db.FileClose();
    if (!db.LastError().isEmpty()) return state.SkipWithError("the appends failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_AppendRecords)->Apply(Sizes);

// Every record read, one field changed, and written back in place.
void BM_Engine_RewriteRecords(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QByteArray table = BigTable(n);
  const QString path = folder.Path("BIGCUST.DBF");
  const QString value = QStringLiteral("REWRITTEN");
  for (auto _ : state) {
    state.PauseTiming();
    Write(path, table);
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path)) return state.SkipWithError("cannot open the table");
    for (qint32 r = 1; r <= db.NoRecords; ++r) {
      db.Go(r);
      db.WriteData(1, value);
      db.UpDate();
    }
    db.FileClose();
    if (!db.LastError().isEmpty()) return state.SkipWithError("the rewrite failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_RewriteRecords)->Apply(Sizes);

// The bytes of the appended table, written in one call.
void BM_Anchor_WriteOnce(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QByteArray table = BigTable(n);
  const QString path = folder.Path("BIGCUST.DBF");
  for (auto _ : state) {
    QFile::remove(path);
    if (!Write(path, table)) return state.SkipWithError("cannot write");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Anchor_WriteOnce)->Apply(Sizes);

// KEMTOTALPC.DBF as installed with n filled records.
QByteArray TotalsTable(int n) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMTOTALPC.DBF"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray t = f.readAll();
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return {};
  t.truncate(h.headerLength);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  for (int r = 0; r < n; ++r) {
    t += ' ';
    for (const DbfFieldDef& fd : FieldDefs(h)) {
      const QByteArray v = fd.type == 'N' ? QByteArray::number(r % 977) : "EVENT" + QByteArray::number(r);
      t += v.left(fd.length).leftJustified(fd.length, ' ');
    }
  }
  return t + '\x1a';
}

// One totals event (an export's) on a totals table of n records: the new
// record goes first, the others follow.
void BM_Engine_PCTotalsEvent(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QByteArray totals = TotalsTable(n);
  if (totals.isEmpty()) return state.SkipWithError("no totals table");
  const QString path = folder.Path("KEMTOTALPC.DBF");
  for (auto _ : state) {
    state.PauseTiming();
    Write(path, totals);
    state.ResumeTiming();
    QString kind = QStringLiteral("EXPORT");
    if (!basCommon::CalcPCTotals(kind)) return state.SkipWithError("the totals were not recorded");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Engine_PCTotalsEvent)->Apply(Sizes);

// A copy of that totals table, as cp makes it.
void BM_Anchor_CopyTotals(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString path = folder.Path("KEMTOTALPC.DBF");
  const QString copy = folder.Path("COPY.DBF");
  if (!Write(path, TotalsTable(n))) return state.SkipWithError("cannot write the table");
  for (auto _ : state) {
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) return state.SkipWithError("cannot copy");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Anchor_CopyTotals)->Apply(Sizes);

}  // namespace
