#pragma once
// What follows a finished export, in the export window and the Export
// QuickButton alike: the offer to delete the exported orders, and the PC
// totals of the export.
#include <QList>

#include "Notice.h"

namespace exportrun {

enum class DeleteOutcome { Kept, Emptied, NotBackedUp, CopyFailed };
// Asks question and detail (string ids, on two lines) through ask. Yes
// backs up the order tables ("EXPORT") and puts their empty copies over
// them; NotBackedUp (143, 144 in *notices) means nothing was deleted and
// the run must end; CopyFailed tells copyFailed and goes on.
DeleteOutcome OfferDeletion(int question, int detail, int copyFailed, const Ask& ask, QList<Notice>* notices);

// Records the PC totals of kind "EXPORT" (in the progress window) and
// refreshes the main window's recent-operations grid and system
// summary, the six order counters set to 0 between the two.
void RecordExportTotals();

}  // namespace exportrun
