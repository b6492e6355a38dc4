// The table engine over KEMCUST.DBF: open and scan every field, append, and
// pack with half the records deleted. Each reports records per second.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/FileNumbers.h"
#include "storage/DBFEdit.h"

namespace {

// Gives an empty array when the installed table can't be opened. RecordLength indexes bytes 10 and
// 11, so its argument must hold at least 12 bytes.
QByteArray Template() {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMCUST.DBF"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The DBF header keeps the record length low byte first, and it includes the deletion flag: bytes
// 2C 01 give 300.
int RecordLength(const QByteArray& t) { return quint8(t[10]) | (quint8(t[11]) << 8); }

// KEMCUST.DBF with n filled records; every other one flagged "*" when asked.
QByteArray Customers(int n, bool halfDeleted) {
  QByteArray t = Template();
  const int rl = RecordLength(t);
  // The header's record count must match the records appended below. It is 32 bits, low byte
  // first: 100000 is stored as A0 86 01 00.
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  t.reserve(t.size() + qsizetype(n) * rl + 1);
  QByteArray rec(rl, ' ');
  for (int r = 0; r < n; ++r) {
    const QByteArray code = "CUST" + QByteArray::number(r);
    // Starts at 1 because byte 0 is the deletion flag. The letters shift by one with each record,
    // so neighbouring records differ.
    for (int i = 1; i < rl; ++i) rec[i] = char('A' + (r + i) % 26);
    // Overwrites as many bytes as it inserts, so the record keeps its length.
    rec.replace(1, code.size(), code);
    // Odd records are the deleted ones: 50000 of 100000.
    rec[0] = halfDeleted && r % 2 ? '*' : ' ';
    t += rec;
  }
  return t + '\x1a';
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void BM_OpenAndScan(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/KEMCUST.DBF");
  const int n = int(state.range(0));
  if (!Write(path, Customers(n, false))) return state.SkipWithError("cannot write the table");
  for (auto _ : state) {
    // Opening and closing fall inside the timed loop, so the rate includes them.
    DBFEdit db;
    if (!db.FileOpen(path)) return state.SkipWithError("cannot open the table");
    db.Go(-1);
    for (qint32 r = 0; r < db.NoRecords; ++r) {
      // Field numbers start at 1. DoNotOptimize keeps the compiler from dropping the unused reads.
      for (int k = 1; k <= db.NoFields(); ++k) benchmark::DoNotOptimize(db.GetData(k));
      db.Go(-4);
    }
    db.FileClose();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpenAndScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Append(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/KEMCUST.DBF");
  const int n = int(state.range(0));
  const char* names[] = {"C_SEARCH", "C_CODE", "C_PHONE", "C_NAME", "C_ZIP", "C_ADDRESS1", "C_ADDRESS2",
                         "C_CITY", "C_STATE", "C_CONTACT", "C_PAYTERMS", "C_SHIPVIA", "C_STCODE", "C_ALTSRCH"};
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the installed table back untimed; otherwise each iteration would append after the
    // previous one's n records.
    Write(path, Template());
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path)) return state.SkipWithError("cannot open the table");
    db.Go(-2);
    db.KillEOFFlag();
    for (int r = 0; r < n; ++r) {
      db.Go(-5);
      // Building the text is timed too: 14 strings a record.
      for (const char* name : names) db.WriteData(QString::fromLatin1(name), QStringLiteral("VALUE %1").arg(r));
      db.UpDate();
    }
    db.FileClose();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Append)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PackHalfDeleted(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/KEMCUST.DBF");
  const int n = int(state.range(0));
  const QByteArray table = Customers(n, true);
  for (auto _ : state) {
    state.PauseTiming();
    // A pack changes the file, so the half-deleted table is written again before each one.
    Write(path, table);
    state.ResumeTiming();
    DBFEdit db;
    if (!db.FileOpen(path) || !db.ReIndex(path)) return state.SkipWithError("the pack failed");
  }
  // Counts the records before the pack, deleted ones included.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PackHalfDeleted)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
