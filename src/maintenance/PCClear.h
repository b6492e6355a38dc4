#pragma once
// Clearing PC tables without a window: each chosen group's table files in
// the data folder are replaced by their empty copies from DBFEmpty, after a
// lock test and, for the order, audit, totals and master groups that feed
// the order figures, a "CLEAR" backup. The order signature images go with
// the order tables, and the PC totals record the clearing (CLEAR before
// the copies, CLEAR2 after). Each group's tables are replaced as one set.
// Nothing is undone after a failure part-way: the groups cleared before
// stay cleared.
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/PendingMerge.h"
#include "maintenance/ClearPCTemplate.h"

namespace PCClear {

using ClearPCTemplate::Group;

// The table files of a group, in the order they are replaced.
QStringList GroupTables(int group);

// The files the lock test opens for the chosen groups (value 1 only), in
// group order; the PC totals table is not among them.
QStringList LockTestTables(const QList<int>& values);

// Whether the choice takes the "CLEAR" backup first.
bool NeedsBackup(const QList<int>& values);

// Every table the clear changes, in the order it changes them: the PC
// totals table (cleared, or given its CLEAR records) and the chosen
// groups' tables. Each is asked whether another program holds it
// (filelock::TestOthers) before the first changes.
QStringList ChangedTables(const QList<int>& values);

// PendingMerge: a merge an upload left pending (hotsync/PendingMerge.h)
// could not be finished first; why says so.
enum class Step { Done, PendingMerge, LockTest, Backup, Copy };

struct Outcome {
  Step failed = Step::Done;
  QString table;  // the table that stopped it (lock test or copy)
  QString why;
  bool held = false;  // the lock test found the table held (why names the holder)
  bool ok() const { return failed == Step::Done; }
};

// Steps of the clear after the warning: a pending merge of the order,
// audit or totals tables finished (else the PC's earlier records would
// come back into the cleared tables with it), lock test, backup, the
// changed tables asked for holders (LockTest when one is held), the totals
// table, the CLEAR totals, the copies with the images, the CLEAR2 totals.
// The totals are recorded through the progress window's request flags.
// merged is told what the finish of the merge left, before the lock test.
Outcome Run(const QList<int>& values, const pendingmerge::Tell& merged = {});

// Replaces DBFPath's tables by DBFEmptyPath's copies as one set (work
// copies beside them, storage/SetCommit); when a table is held by anyone,
// none is replaced.
bool ReplaceByEmptyCopies(const QStringList& tables, QString* why);
bool ReplaceByEmptyCopy(const QString& table, QString* why);

}  // namespace PCClear
