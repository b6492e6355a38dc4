#pragma once
// The window side of the door a waiting merge stands at
// (runtime/MergeJournal.h): every window or QuickButton that is about to
// change tables, and every HotSync, finishes a merge that waits first, and
// goes on once nothing of it holds the tables it changes. A writer below
// the windows asks the finish itself (pendingmerge::FinishFirst) and hands
// its result to the teller its window gave it (Shown). What the finish
// leaves for the operator is shown here, once: why it could not be
// finished (when that stops the caller), the values that could not go back
// as they stood, and, after an attended upload whose orders came in now,
// its Summary of Totals.
#include <QString>
#include <QStringList>

#include "hotsync/PendingMerge.h"

class QWidget;

namespace mergefirst {

// Finishes what waits before tables (file names) are changed. False when
// the merge still holds one of them: its message is then shown (or put in
// *refusal when given) and the caller changes nothing. What else the
// finish leaves is shown over owner.
bool BeforeChanging(const QStringList& tables, QWidget* owner = nullptr, QString* refusal = nullptr);

// Finishes what waits before the handheld is cleared of tables (file
// names), which changes no PC table: false only where the merge still
// holds what the handheld sent and will not keep it (uploadroad::MayClear);
// the merge's message and why are then shown (or put in *refusal when
// given). What else the finish leaves is shown over owner.
bool BeforeClearing(const QStringList& tables, QWidget* owner = nullptr, QString* refusal = nullptr);

// What a finish left for the operator besides a refusal: the notes of
// values that changed and the summary of each attended upload counted
// now, with its own figures (the recent uploads and the status letters
// are the finish's own work). The unattended engine, which tells the
// HotSync's problems in one message, takes the notes (into *notes)
// instead of showing them, and shows no summary: nobody may be there to
// close it, and the mode would wait for its OK.
void ShowOutcome(const pendingmerge::Result& result, QWidget* owner = nullptr, QStringList* notes = nullptr);

// The teller a window hands to a writer it starts: shows what the writer's
// finish left (ShowOutcome) over owner, or over the main window when owner
// is null or has gone.
pendingmerge::Tell Shown(QWidget* owner = nullptr);

}  // namespace mergefirst
