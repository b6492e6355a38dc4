// The sales-order export at line level: n order lines (three per order)
// held in the order grids written to a CSV Quotes file with dates,
// literals and a calculation. Reports lines per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "export/ExportEntry.h"
#include "export/ExportRun.h"
#include "storage/ModuleVars.h"

namespace {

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
    g.FGHdr.SetCellText(h, 6, QStringLiteral("20240131"));
    g.FGHdr.SetCellText(h, 27, QStringLiteral("125.50"));
  }
  g.FGLin.SetRows(lines);
  for (int l = 1; l <= lines; ++l) {
    g.FGLin.SetCellText(l, 1, QStringLiteral("ORD%1").arg((l + 2) / 3, 6, 10, QLatin1Char('0')));
    g.FGLin.SetCellText(l, 4, QStringLiteral("ITEM%1").arg(l % 900));
    g.FGLin.SetCellText(l, 6, QString::number(l));
    g.FGLin.SetCellText(l, 8, QString::number(l % 12 + 1));
    g.FGLin.SetCellText(l, 10, QStringLiteral("4.25"));
  }
}

void BM_ExportOrderLines(benchmark::State& state) {
  QTemporaryDir dir;
  basCommon::SetFolderPaths(dir.path());  // the trace writes into this folder
  const int lines = int(state.range(0));
  exportrun::OrderGrids g;
  Fill(g, lines);
  exportrun::Settings s;
  s.entries = QStringList{"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "H_CUSTCODE", "L_ITEMCODE", "L_QTY",
                          "L_PRICE",   "L_QTY * L_PRICE",            "Literal = NET30"};
  s.heading = true;
  s.blankLines = true;
  s.filePath = dir.path() + QStringLiteral("/ORDERS.csv");
  exportrun::Hooks h;
  h.pauseSeconds = 0;
  for (auto _ : state) {
    const exportrun::Result r = exportrun::ExportOrders(g, s, h);
    if (!r.ok() || r.written != lines) return state.SkipWithError("the export failed");
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(BM_ExportOrderLines)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
