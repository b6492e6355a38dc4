#pragma once
// A viewer of a table while a merge waits (hotsync/PendingMerge.h): after an
// upload the PC's earlier records of its tables are only in their saved
// copies (.DAP) until the merge is finished, so the table alone is half of
// what the PC holds. The viewer finishes the merge first, as every writer
// does; where it cannot be finished, the viewer says that a merge waits and
// which records it does not show yet, and its printed report says it too.
#include <QString>

#include "hotsync/PendingMerge.h"

namespace viewing {

// What a viewer shows of a merge that still holds its table.
struct NotWhole {
  QString notShown;  // NotShownYet(table); empty: the table is whole
  QString message;   // the box that says so, with the finish's refusal
};

// Before table (a file name of the data folder) is shown: a merge that
// holds it is finished, what the finish leaves for the operator handed to
// tell (the viewer's window shows it). Empty when nothing of the merge
// holds the table now; otherwise which records are not shown yet and the
// message the window shows about them. For the PC totals, which a count
// that waits holds no more than any other table, the counts that wait are
// recorded first where they can be, as a writer's finish records them;
// those that still wait are what is not shown.
NotWhole MergeFirst(const QString& table, const pendingmerge::Tell& tell);

// Which records of table a waiting merge keeps from it, as a clause to
// follow "...: "; empty when it keeps none. For the PC totals, the
// uploads whose counts wait.
QString NotShownYet(const QString& table);

}  // namespace viewing
