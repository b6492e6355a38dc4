#pragma once
// The run of an export activity, one saved setting at a time, without the
// window: the Export QuickButton window (frmQBExport) calls these steps in
// order for row 0 and row 1 and shows what they return.
//
//   RowOutcome o = ExportSetting(state, row, hooks);   // opened, read, exported
//   if (o == RowOutcome::Exported) d = OfferDeletion(); // Yes: backup, then empty
//   ... the row's picture, the error count ...
//   RecordExportTotals();                              // after every run
//                                  // but one a waiting merge refused whole
//
// Each saved setting is read into clean settings: nothing of the first
// template carries over into the second. A saved setting whose export
// failed is offered no deletion (its orders were not written anywhere).
#include <QString>

#include "export/AfterExport.h"
#include "export/QuickButtonExport.h"

namespace qbexportrun {

enum class RowOutcome {
  Skipped,       // the row reads "None": nothing opened, shown or counted
  NotOpened,     // the template file is missing or unreadable (44034)
  OldTemplate,   // its first line is not "Filename=" (44012)
  Exported,      // the engine wrote the file; the row's labels hold the count
  ExportFailed,  // the engine could not write the file (it said why)
  MergeWaits,    // a merge that waits holds the order tables: nothing was exported
  Stopped,       // the duplicate check could not back up: the run ends
};

// One saved setting: s.lblSS/lblSST[row] hold the row as shown (label and
// the template's file name). Clears every template setting first, reads
// the template from ExportTemplatePath, settles DataOutPath (the default
// folder with message 11080 when it is gone), completes the export file
// and runs the engine. Messages are shown here; the caller marks the row.
// On ExportFailed s.ExportFailed is left -1 for the caller's result step.
RowOutcome ExportSetting(qbexport::State& s, int row, const exportrun::Hooks& hooks = {});

// The export's Yes/No questions as the operator's box (hooks.ask).
bool AskYesNo(const QString& question);

using exportrun::DeleteOutcome;
// The offer after an export: 44022 / 44023, 44024 when a copy fails.
DeleteOutcome OfferDeletion();

using exportrun::RecordExportTotals;

// True when a row's text is the "None" of the window (any case).
bool IsNone(const QString& text);

}  // namespace qbexportrun
