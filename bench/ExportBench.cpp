// The sales-order export at line level: n order lines (three per order)
// written to a CSV Quotes file with dates, literals and a calculation, on
// lines with an office's varied quantities, prices and dates.
// BM_ExportOrderLines starts from filled grids; BM_ExportOrderTables from
// the two tables on disk, as the export window and the QuickButton do (open
// both tables, then export) at header level, at line level, and at line
// level with a calculated entry, beside BM_CopyOrderTables, a copy of the same
// two tables, the anchor its time is read against; BM_ExportSortedCheckedTables
// the export that sorts and checks the tables first, from opened tables or
// from loaded grids. Reports lines per second
// and the peak memory of the run; run one size a process, so that each
// peak is its own.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <malloc.h>

#include "PeakMemory.h"
#include "export/ExportEntry.h"
#include "export/ExportRun.h"
#include "dbf/DbfStructure.h"
#include "storage/StorageState.h"

namespace {

// An office's order lines, drawn from a seed by record: quantities 1 to
// 200, a few of them halves and a few returns, prices with two decimals
// from cents to thousands, order dates over a season. A line's quantity
// and price seldom come again, so a kept result hits no more often than
// it would on real lines.
quint64 Draw(int record, int salt) {
  quint64 z = quint64(record) * 0x9E3779B97F4A7C15ULL + quint64(salt) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
QByteArray Quantity(int line) {
  const quint64 d = Draw(line, 1);
  const int units = int(d % 200) + 1;
  const bool ret = d / 200 % 25 == 0;
  return (ret ? "-" : "") + QByteArray::number(units) + (d / 5000 % 10 == 0 ? ".50" : ".00");
}
QByteArray Price(int line) {
  static const int kTop[] = {100, 1000, 10000, 100000, 1000000};  // in cents
  const quint64 d = Draw(line, 2);
  return QByteArray::number(double(d / 8 % quint64(kTop[d % 5]) + 1) / 100, 'f', 2);
}
QByteArray OrderDate(int order) {
  return QDate(2024, 1, 2).addDays(int(Draw(order, 3) % 120)).toString("yyyyMMdd").toLatin1();
}

void Fill(exportrun::OrderGrids& g, int lines) {
  const QStringList& hf = exportentry::HeaderFields();
  const QStringList& lf = exportentry::LineFields();
  for (int c = 0; c < hf.size(); ++c) g.FGHdr.AddColumn(QString::number(c + 1), hf[c]);
  for (int c = 0; c < lf.size(); ++c) g.FGLin.AddColumn(QString::number(c + 1), lf[c]);
  const int orders = (lines + 2) / 3;
  g.FGHdr.SetRows(orders);
  for (int h = 1; h <= orders; ++h) {
    g.FGHdr.SetCellText(h, 1, QStringLiteral("ORD%1").arg(h, 6, 10, QLatin1Char('0')));
    g.FGHdr.SetCellText(h, 2, QStringLiteral("CUST%1").arg(h % 500));
    g.FGHdr.SetCellText(h, 6, QString::fromLatin1(OrderDate(h - 1)));
    g.FGHdr.SetCellText(h, 27, QStringLiteral("125.50"));
  }
  g.FGLin.SetRows(lines);
  for (int l = 1; l <= lines; ++l) {
    g.FGLin.SetCellText(l, 1, QStringLiteral("ORD%1").arg((l + 2) / 3, 6, 10, QLatin1Char('0')));
    g.FGLin.SetCellText(l, 4, QStringLiteral("ITEM%1").arg(l % 900));
    g.FGLin.SetCellText(l, 6, QString::number(l));
    g.FGLin.SetCellText(l, 8, QString::fromLatin1(Quantity(l - 1)));
    g.FGLin.SetCellText(l, 10, QString::fromLatin1(Price(l - 1)));
  }
}

// What a run of BM_ExportOrderTables writes (its second argument).
enum Layout { kHeaderLevel, kLineLevel, kLineLevelCalculated };

exportrun::Settings LineLevel(const QString& folder, Layout layout = kLineLevelCalculated) {
  exportrun::Settings s;
  switch (layout) {
    case kHeaderLevel:
      s.entries = QStringList{"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "H_CUSTCODE", "H_TOTTOTAL",
                              "Literal = NET30"};
      break;
    case kLineLevel:
      s.entries = QStringList{"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "H_CUSTCODE", "L_ITEMCODE", "L_QTY",
                              "L_PRICE",   "Literal = NET30"};
      break;
    case kLineLevelCalculated:
      s.entries = QStringList{"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "H_CUSTCODE", "L_ITEMCODE", "L_QTY",
                              "L_PRICE",   "L_QTY * L_PRICE",            "Literal = NET30"};
      break;
  }
  s.heading = true;
  s.blankLines = true;
  s.filePath = folder + QStringLiteral("/ORDERS.csv");
  return s;
}

void BM_ExportOrderLines(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());  // the trace writes into this folder
  const int lines = int(state.range(0));
  exportrun::OrderGrids g;
  Fill(g, lines);
  const exportrun::Settings s = LineLevel(dir.path());
  exportrun::Hooks h;
  h.pauseSeconds = 0;
  for (auto _ : state) {
    const exportrun::Result r = exportrun::ExportOrders(g, s, h);
    if (!r.ok() || r.written != lines) return state.SkipWithError("the export failed");
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

// The supplied empty table with n records, every field filled from
// value(field name, record index).
template <typename Value>
QByteArray Table(const char* name, int n, Value value) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + QLatin1String(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray empty = f.readAll();
  dbf::Header info;
  QString error;
  if (!ReadDbfHeader(empty, &info, &error)) return {};
  QByteArray t = empty.left(info.headerLength);
  for (int i = 0; i < 4; ++i) t[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
  t.reserve(t.size() + qsizetype(n) * info.recordLength + 1);
  QByteArray rec;
  for (int r = 0; r < n; ++r) {
    rec = " ";
    for (const DbfFieldDef& d : FieldDefs(info)) {
      const QByteArray v = value(d.name, r).left(d.length);
      rec += d.type == 'N' ? v.rightJustified(d.length) : v.leftJustified(d.length);
    }
    t += rec.leftJustified(info.recordLength);
  }
  return t + '\x1a';
}

QByteArray Code(int order) { return "ORD" + QByteArray::number(order).rightJustified(7, '0'); }

// n order lines, three per order, every field of both tables filled.
bool WriteOrderTables(const QString& folder, int lines) {
  const int orders = (lines + 2) / 3;
  const QByteArray hdr = Table("KEMORHDR.DBF", orders, [](const QString& f, int r) -> QByteArray {
    if (f == QLatin1String("H_ORDCODE")) return Code(r + 1);
    if (f == QLatin1String("H_CUSTCODE")) return "CUST" + QByteArray::number(r % 500);
    if (f == QLatin1String("H_ORDDATE") || f == QLatin1String("H_DATE") || f == QLatin1String("H_SHIPDATE") ||
        f == QLatin1String("H_DATE2"))
      return OrderDate(r);
    if (f.endsWith(QLatin1String("TYP")) || f == QLatin1String("H_DISCTYPE") || f == QLatin1String("H_PRT_STAT") ||
        f == QLatin1String("H_STTYPE"))
      return "A";
    if (f.contains(QLatin1String("AMT")) || f.startsWith(QLatin1String("H_TOT")) || f == QLatin1String("H_DISCOUNT"))
      return QByteArray::number(r % 1000) + ".50";
    if (f == QLatin1String("H_LASTLINE") || f == QLatin1String("H_NUMLINES")) return "3";
    if (f == QLatin1String("H_STRATE")) return "0.0625";
    return f.mid(2).toLatin1().toLower() + ' ' + QByteArray::number(r);
  });
  const QByteArray lin = Table("KEMORLIN.DBF", lines, [](const QString& f, int r) -> QByteArray {
    if (f == QLatin1String("L_ORDCODE")) return Code(r / 3 + 1);
    if (f == QLatin1String("L_CUSTCODE")) return "CUST" + QByteArray::number((r / 3) % 500);
    if (f == QLatin1String("L_ITEMCODE")) return "ITEM" + QByteArray::number(r % 900);
    if (f == QLatin1String("L_KEY")) return QByteArray::number(r + 1);
    if (f == QLatin1String("L_NUMBER")) return QByteArray::number(r % 3 + 1);
    if (f == QLatin1String("L_QTY")) return Quantity(r);
    if (f == QLatin1String("L_PRICE")) return Price(r);
    if (f == QLatin1String("L_TOTPRICE")) return QByteArray::number(Quantity(r).toDouble() * Price(r).toDouble(), 'f', 2);
    if (f == QLatin1String("L_STRATE")) return "0.0625";
    if (f == QLatin1String("L_DATE")) return OrderDate(r / 3);
    if (f == QLatin1String("L_PRIC_SRC") || f == QLatin1String("L_SOURCE")) return "H";
    return f.mid(2).toLatin1().toLower() + ' ' + QByteArray::number(r);
  });
  if (hdr.isEmpty() || lin.isEmpty() || !QDir().mkpath(folder)) return false;
  for (const auto& [name, bytes] : {std::pair{"/KEMORHDR.DBF", &hdr}, std::pair{"/KEMORLIN.DBF", &lin}}) {
    QFile out(folder + QLatin1String(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*bytes) != bytes->size()) return false;
  }
  return true;
}

void BM_ExportOrderTables(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  const int lines = int(state.range(0));
  if (!WriteOrderTables(storage::Folders().DBFPath, lines)) return state.SkipWithError("cannot write the tables");
  const Layout layout = Layout(state.range(1));
  const exportrun::Settings s = LineLevel(dir.path(), layout);
  const int written = layout == kHeaderLevel ? (lines + 2) / 3 : lines;
  exportrun::Hooks h;
  h.pauseSeconds = 0;
  malloc_trim(0);  // the peak is the run's, not the building of the tables
  benchmem::ResetPeak();
  for (auto _ : state) {
    exportrun::OrderGrids g;
    QString error;
    if (!exportrun::OpenOrderTables(g, &error)) return state.SkipWithError(error.toStdString().c_str());
    const exportrun::Result r = exportrun::ExportOrders(g, s, h);
    if (!r.ok() || r.written != written) return state.SkipWithError("the export failed");
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * lines);
}

// The same export with the sort and the duplicate check (no duplicates,
// the lines' keys out of order as text), both tables rewritten each time:
// range(1) 0 opens the tables, 1 loads them whole into grids first.
void BM_ExportSortedCheckedTables(benchmark::State& state) {
  // The sort shows the wait pointer, which needs an application.
  if (!QGuiApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kem-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  const int lines = int(state.range(0));
  const bool load = state.range(1) != 0;
  if (!WriteOrderTables(storage::Folders().DBFPath, lines)) return state.SkipWithError("cannot write the tables");
  exportrun::Settings s = LineLevel(dir.path());
  s.sort = true;
  s.qualityCheck = true;
  exportrun::Hooks h;
  h.pauseSeconds = 0;
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    exportrun::OrderGrids g;
    QString error;
    if (!(load ? exportrun::LoadOrderTables(g, &error) : exportrun::OpenOrderTables(g, &error)))
      return state.SkipWithError(error.toStdString().c_str());
    const exportrun::Result r = exportrun::ExportOrders(g, s, h);
    if (!r.ok() || r.written != lines) return state.SkipWithError("the export failed");
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_CopyOrderTables(benchmark::State& state) {
  QTemporaryDir dir;
  storage::SetFolders(dir.path());
  const int lines = int(state.range(0));
  if (!WriteOrderTables(storage::Folders().DBFPath, lines)) return state.SkipWithError("cannot write the tables");
  namespace fs = std::filesystem;
  const fs::path from = storage::Folders().DBFPath.toStdString(), to = dir.path().toStdString();
  malloc_trim(0);
  benchmem::ResetPeak();
  for (auto _ : state) {
    for (const char* t : {"KEMORHDR.DBF", "KEMORLIN.DBF"})
      fs::copy_file(from / t, to / t, fs::copy_options::overwrite_existing);
  }
  benchmem::ReportPeak(state);
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(BM_ExportOrderLines)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
// range(1): 0 header level, 1 line level, 2 line level with a calculation.
BENCHMARK(BM_ExportOrderTables)
    ->ArgsProduct({{10000, 100000, 1000000}, {kHeaderLevel, kLineLevel, kLineLevelCalculated}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSortedCheckedTables)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOrderTables)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
