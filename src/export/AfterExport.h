#pragma once
// What follows a finished export, in the export window and the Export
// QuickButton alike: the offer to delete the exported orders, and the PC
// totals of the export.

namespace exportrun {

enum class DeleteOutcome { Kept, Emptied, NotBackedUp, CopyFailed };
// Asks question and detail (string ids, shown on two lines). Yes backs up
// the order tables ("EXPORT") and puts their empty copies over them;
// NotBackedUp (143, 144) means nothing was deleted and the run must end;
// CopyFailed tells copyFailed and goes on.
DeleteOutcome OfferDeletion(int question, int detail, int copyFailed);

// Records the PC totals of kind "EXPORT" (in the progress window) and
// refreshes the main window's recent-operations grid and system
// summary, the six order counters set to 0 between the two.
void RecordExportTotals();

}  // namespace exportrun
