// The record merge after an upload: a saved copy of n order lines dumped and
// appended after 100 uploaded lines of KEMORLIN.DBF. Reports records per
// second, the peak memory, and beside them the cp anchor and the syncs'
// floor.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <cstdlib>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <unistd.h>

#include "DiskFiles.h"
#include "PeakMemory.h"
#include "hotsync/AppendMerge.h"
#include "handheldsim/Handheld.h"
#include "runtime/SafeRewrite.h"
#include "handheldsim/PalmDb.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace {

QByteArray Template() {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/KEMORLIN.DBF"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An order line's date: about three years of days, in no order, as a
// table kept for years holds them (a memo of dates cannot hold them all).
QByteArray OfficeDate(int r) {
  return QDate(2024, 1, 1).addDays((qint64(r) * 7919) % 1096).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// KEMORLIN.DBF with n filled records.
QByteArray Lines(int n) {
  QByteArray t = Template();
  if (t.size() < 12) return {};
  const int rl = quint8(t[10]) | (quint8(t[11]) << 8);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  t.reserve(t.size() + qsizetype(n) * rl + 1);
  // Each field's kind and place, so that every value is one its field takes
  // (letters in a number field make the merge refuse the whole table).
  struct Field {
    char type;
    int at, width;
  };
  QList<Field> fields;
  for (int d = 32, at = 1; d + 32 <= t.size() && t[d] != '\x0d'; d += 32) {
    const int width = quint8(t[d + 16]);
    fields.append({t[d + 11], at, width});
    at += width;
  }
  QByteArray rec(rl, ' ');
  for (int r = 0; r < n; ++r) {
    const QByteArray date = OfficeDate(r);
    for (const Field& f : fields) {
      for (int i = 0; i < f.width && f.at + i < rl; ++i) {
        const int k = r + f.at + i;
        char& c = rec[f.at + i];
        switch (f.type) {
          case 'N': case 'F': c = i < f.width - 3 ? char('0' + k % 10) : ' '; break;
          case 'D': c = date[i % 8]; break;
          case 'L': c = 'T'; break;
          default: c = k % 7 ? char('A' + k % 26) : ' ';
        }
      }
    }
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
  storage::SetFolders(dir.path());  // the trace writes into this folder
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

// An upload as a HotSync leaves it: 10 000 order lines on the handheld
// converted into KEMORLIN.DBF, and n saved lines of KEMORLIN.DAP merged
// after them and committed. The anchor copies the same two files with a
// block copy; the ratio of the two is the merge's cost over reading and
// writing its bytes once.
constexpr int kUploadedLines = 10000;

palmdb::Table OrderLines(int n, int salt) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(QStringLiteral("KEMORLIN"));
  auto set = [&t](int r, const char* name, const QString& v) {
    const int k = t.FieldIndex(QLatin1String(name));
    if (k >= 0) t.SetValue(r, k, v);
  };
  t.records.reserve(n);
  for (int r = 0; r < n; ++r) {
    t.AppendBlank();
    const QString code = QStringLiteral("%1%2").arg(salt).arg(r / 4 + 1);
    set(r, "L_ORDCODE", code);
    set(r, "L_CUSTCODE", QStringLiteral("C%1").arg(r % 5000, 5, 10, QLatin1Char('0')));
    set(r, "L_ITEMCODE", QStringLiteral("ITEM%1").arg(r % 3000));
    set(r, "L_NUMBER", QString::number(r % 4 + 1));
    set(r, "L_KEY", code + QStringLiteral("-") + QString::number(r % 4 + 1));
    set(r, "L_ITEMDES1", QStringLiteral("Item description %1").arg(r % 3000));
    // Quantities of 1 to 200, some halves, about 4 % returns; prices from
    // 0.01 over five magnitudes.
    const qint64 halves = (1 + (qint64(r) * 31) % 200) * 2 + (r % 5 == 0 ? 1 : 0);
    const qint64 qty = r % 25 == 0 ? -halves : halves;  // in halves
    const qint64 cents = 1 + (qint64(r) * 7717) % (r % 3 ? 9999 : 9999999);
    auto money = [](qint64 hundredths) {
      const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
      hundredths = std::abs(hundredths);
      return sign + QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    };
    set(r, "L_QTY", money(qty * 50));
    set(r, "L_QTY_UM", QStringLiteral("EA"));
    set(r, "L_PRICE", money(cents));
    set(r, "L_TOTPRICE", money(qty * cents / 2));
    set(r, "L_STRATE", QStringLiteral("0.0000"));
    set(r, "L_DATE", QString::fromLatin1(OfficeDate(r)));
    set(r, "L_TIME", QStringLiteral("%1:%2:00").arg(r % 24, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')));
    set(r, "L_SOURCE", QStringLiteral("H"));
  }
  return t;
}

struct UploadFiles {
  QTemporaryDir dir;
  QString handheld, saved, live, dump;
  bool ok = false;
  explicit UploadFiles(int savedLines) {
    storage::SetFolders(dir.path());  // the trace writes into this folder
    handheld = dir.path() + QStringLiteral("/KEMORLIN.PDB");
    saved = dir.path() + QStringLiteral("/KEMORLIN.DAP");
    live = dir.path() + QStringLiteral("/KEMORLIN.DBF");
    dump = dir.path() + QStringLiteral("/OLDLIN.TXT");
    QByteArray pdb;
    QString error;
    ok = palmdb::WritePdb(OrderLines(kUploadedLines, 7), QStringLiteral("EKEM20000_KEMORLIN"), "KEM2",
                          QDateTime(QDate(2026, 12, 15), QTime(9, 0)), &pdb, &error) &&
         Write(handheld, pdb) && Write(saved, palmdb::DbfFromTable(OrderLines(savedLines, 3), QDate(2026, 12, 1))) &&
         benchfiles::SyncToDisk(handheld) && benchfiles::SyncToDisk(saved);
  }
};

void BM_UploadMerge(benchmark::State& state) {
  UploadFiles f(int(state.range(0)));
  if (!f.ok) return state.SkipWithError("cannot write the files");
  // The generator's freed memory goes back first, so the peak is the merge's.
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    QByteArray bytes;
    palmdb::Table uploaded;
    QString error;
    if (!palmdb::ReadFile(f.handheld, &bytes, &error) || !palmdb::ReadPdb(bytes, &uploaded, &error) ||
        !palmdb::WriteFileReplacing(f.live, palmdb::DbfFromTable(uploaded, QDate(2026, 12, 15)), &error))
      return state.SkipWithError(error.toStdString().c_str());
    bytes.clear();
    uploaded = {};
    DBFEdit table;
    AppendMerge::TextDump text;
    AppendMerge::PendingAppend pending;
    if (!AppendMerge::DBFtoText(QStringLiteral("frmAppend"), table, f.saved, f.dump, &text, &error) ||
        !AppendMerge::TextToDBF(QStringLiteral("frmAppend"), table, f.live, f.dump, text, {}, &pending, &error))
      return state.SkipWithError(error.toStdString().c_str());
    QList<AppendMerge::PendingAppend> all{pending};
    if (!AppendMerge::Commit(&all, &error)) return state.SkipWithError(error.toStdString().c_str());
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * (kUploadedLines + state.range(0)));
}
BENCHMARK(BM_UploadMerge)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_UploadMergeCpAnchor(benchmark::State& state) {
  UploadFiles f(int(state.range(0)));
  if (!f.ok) return state.SkipWithError("cannot write the files");
  namespace fs = std::filesystem;
  const auto over = fs::copy_options::overwrite_existing;
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    fs::copy_file(f.handheld.toStdString(), f.live.toStdString(), over);
    fs::copy_file(f.saved.toStdString(), (f.live + QStringLiteral(".2")).toStdString(), over);
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * (kUploadedLines + state.range(0)));
}
BENCHMARK(BM_UploadMergeCpAnchor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The part of the upload's time that is the disk's: the syncs that make
// the result safe, on files of the same sizes. The converted handheld
// table written through a synced work file; the merged table's bytes
// written and synced; the commit record written, synced and removed with
// the folder synced around it, as a set commit does.
void BM_UploadMergeSyncFloor(benchmark::State& state) {
  UploadFiles f(int(state.range(0)));
  if (!f.ok) return state.SkipWithError("cannot write the files");
  QFile saved(f.saved);
  if (!saved.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot read the saved table");
  const QByteArray merged = saved.readAll();
  saved.close();
  QFile handheld(f.handheld);
  if (!handheld.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot read the handheld file");
  const QByteArray uploaded = handheld.readAll();
  handheld.close();
  const QString work = f.live + QStringLiteral(".mrg");
  const QString record = f.dir.path() + QStringLiteral("/KEMMERGE.REC");
  auto syncFolder = [&f] {
    const int fd = ::open(f.dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) ::fsync(fd), ::close(fd);
  };
  for (auto _ : state) {
    QFile out(work);
    if (!saferewrite::WriteWhole(f.live, uploaded) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(uploaded) != uploaded.size() || out.write(merged) != merged.size() || !out.flush() ||
        !saferewrite::WriteWhole(record, "x"))
      return state.SkipWithError("cannot write");
    out.close();
    if (!saferewrite::Replace(work, f.live)) return state.SkipWithError("cannot replace");
    syncFolder();
    QFile::remove(record);
    syncFolder();
  }
  state.SetItemsProcessed(state.iterations() * (kUploadedLines + state.range(0)));
}
BENCHMARK(BM_UploadMergeSyncFloor)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
