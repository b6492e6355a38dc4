// The shared services whose work grows with the data: recording the PC
// totals (every order line read, every totals record moved one place), the
// backup of the order tables, and carrying a table into a new structure.
// Each reports records per second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dbf/DbfStructure.h"
#include "storage/Backup.h"
#include "storage/PCTotals.h"
#include "storage/StorageState.h"
#include "storage/StructureCopy.h"

namespace {

QByteArray Installed(const char* table) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + QLatin1String(table));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The installed table with n records whose first field holds fill and the
// field at byte offset `at` (1-based within the record) holds value.
QByteArray Filled(const char* table, int n, int at = 0, const QByteArray& value = {}) {
  QByteArray t = Installed(table);
  dbf::Header h;
  if (!ReadDbfHeader(t, &h, nullptr)) return {};
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  QByteArray rec(h.recordLength, ' ');
  rec.replace(1, 6, "REC001");
  if (at > 0) rec.replace(at, value.size(), value);
  t.reserve(t.size() + qsizetype(n) * h.recordLength);
  for (int r = 0; r < n; ++r) t += rec;
  return t;
}

// Byte offset of a field within a record (the flag is byte 0).
int OffsetOf(const char* table, const char* field) {
  dbf::Header h;
  if (!ReadDbfHeader(Installed(table), &h, nullptr)) return 0;
  int at = 1;
  for (const DbfFieldDef& f : FieldDefs(h)) {
    if (f.name == QLatin1String(field)) return at;
    at += f.length;
  }
  return 0;
}

// A program folder with every installed table empty in DBFFiles.
struct Folder {
  QTemporaryDir dir;
  Folder() {
    basCommon::ResetModuleVariables();
    storage::SetFolders(dir.path());
    QDir().mkpath(storage::Folders().DBFPath);
    for (const QString& t : QDir(QStringLiteral(KEM_BENCH_INSTALL_DIR)).entryList({"*.DBF"}, QDir::Files))
      QFile::copy(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + t, storage::Folders().DBFPath + t);
  }
  ~Folder() { basCommon::ResetModuleVariables(); }
};

void BM_RecordPCTotals(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString lines = storage::Folders().DBFPath + QStringLiteral("KEMORLIN.DBF");
  const QString totals = storage::Folders().DBFPath + QStringLiteral("KEMTOTALPC.DBF");
  if (!Write(lines, Filled("KEMORLIN.DBF", n, OffsetOf("KEMORLIN.DBF", "L_TOTPRICE"), "12.50")))
    return state.SkipWithError("cannot write the order lines");
  const QByteArray history = Filled("KEMTOTALPC.DBF", n, OffsetOf("KEMTOTALPC.DBF", "TP_EVENT"), "EXPORT");
  for (auto _ : state) {
    state.PauseTiming();
    Write(totals, history);
    state.ResumeTiming();
    QString kind = QStringLiteral("EXPORT");
    if (!basCommon::CalcPCTotals(kind)) return state.SkipWithError("the totals were not recorded");
  }
  // n order lines read and n totals records moved.
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_RecordPCTotals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MakeBackup(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  if (!Write(storage::Folders().DBFPath + QStringLiteral("KEMORLIN.DBF"),
             Filled("KEMORLIN.DBF", n, OffsetOf("KEMORLIN.DBF", "L_TOTPRICE"), "12.50")) ||
      !Write(storage::Folders().DBFPath + QStringLiteral("KEMORHDR.DBF"), Filled("KEMORHDR.DBF", n / 4)))
    return state.SkipWithError("cannot write the order tables");
  for (auto _ : state)
    if (basCommon::MakeBackup(QStringLiteral("EXPORT")) != -1) return state.SkipWithError("no backup");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeBackup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StructureCopy(benchmark::State& state) {
  Folder folder;
  const int n = int(state.range(0));
  const QString live = storage::Folders().DBFPath + QStringLiteral("KEMCUST.DBF");
  const QString target = storage::Folders().DBFPath + QStringLiteral("NEWCUST.DBF");
  if (!Write(live, Filled("KEMCUST.DBF", n))) return state.SkipWithError("cannot write the customers");
  dbf::Header h;
  ReadDbfHeader(Installed("KEMCUST.DBF"), &h, nullptr);
  QList<DbfFieldDef> fields = FieldDefs(h);
  fields.prepend({QStringLiteral("C_NEWFLD"), 'C', 12, 0});
  const QByteArray structure = BuildEmptyTable(fields);
  for (auto _ : state) {
    state.PauseTiming();
    Write(target, structure);
    state.ResumeTiming();
    basCommon::StructureCopy copy;
    const QString dump = storage::Folders().DBFPath + QStringLiteral("DBFCOPY.TXT");
    if (!copy.PrepareNewDBF(target) || !copy.OldDBFtoText(live, dump) || !copy.TextToNewDBF(target, dump))
      return state.SkipWithError("the copy failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StructureCopy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
