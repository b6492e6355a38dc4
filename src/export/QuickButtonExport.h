#pragma once
// The QuickButton export's engine: the export run of the export window with
// its settings taken from a saved template, a row filter, ExportFailed and
// the result written into the saved setting's labels instead of a message
// box. The QuickButton export window (frmQBExport) keeps one State and,
// for each saved setting row k (SettingRow):
//
//   qbexport::State s;                        // lives as long as the window
//   s.SettingRow = k;                         // lblSS/lblSST[k] filled first
//   if (!qbexport::OpenTemplate(s, path, &firstLine)) { ...error row... }
//   exporttemplate::ToRunSettings(s.Template, DataOutPath, &settings);
//   qbexport::DisplayData(s);                 // both grids, emptied first
//   qbexport::ExportOrders(s, settings, hooks, &notices);  // then shows the notices
//   if (!s.ExportFailed) offer exportrun::BackupAndEmptyOrderTables();
//   else { s.ExportFailed = false; mark the row failed: "0 of <max>" }
//
// After a failed export (ExportFailed) nothing may be offered and no
// "EXPORT" totals recorded: the message already said the orders are still
// on the PC. The window itself belongs to the QuickButtons.
#include <QString>
#include <QStringList>

#include "ExportRun.h"
#include "ExportTemplate.h"
#include "OrderTables.h"

namespace qbexport {

struct State {
  // The setting's template as read: its "Filename=" part, delimiter,
  // switches, filter and entries (the hidden entry list).
  exporttemplate::QuickButtonSettings Template;
  qint16 SettingRow = 0;
  bool ExportFailed = false;
  // FGHdr, FGLin, OrdersSorted and ReloadingGrids (QCRunning).
  exportrun::OrderGrids Grids = [] {
    exportrun::OrderGrids g;
    g.window = QStringLiteral("frmQBExport");
    return g;
  }();
  // The labels of the two setting rows: title (lblSS) and setting or result
  // (lblSST).
  QString lblSS[2];
  QString lblSST[2];
  // The progress bar's maximum once the run set it.
  int ProgressMax = 0;
};

// Reads a template into the state (frmQBExport.OpenTemplate): the entries
// emptied and refilled; a setting whose line is missing keeps its value.
// False as exporttemplate::ReadForQuickButton says.
bool OpenTemplate(State& s, const QString& path, bool* firstLine = nullptr);

// Loads both grids from DBFPath, each emptied first.
bool DisplayData(State& s, QString* error = nullptr);

// The run on the settings of s.Template (exporttemplate::ToRunSettings).
// The file cannot be created: string 11049 in *notices and ExportFailed,
// the labels untouched (so too for any other failure, which says why).
// Else lblSS[k] takes lblSST[k] and lblSST[k] reads "<written> of <rows>";
// lines without a header are reported in *notices, which the window shows
// as message boxes.
exportrun::Result ExportOrders(State& s, const exportrun::Settings& settings, const exportrun::Hooks& hooks,
                               QList<exportrun::Notice>* notices);

}  // namespace qbexport
