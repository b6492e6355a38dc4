#pragma once
// Several files replaced as one: finished work files take the places of
// their targets so that a crash part-way leaves a record from which the
// rest is completed later, never a half-replaced set.
//
// The record is written (and synced) before the first rename and removed
// after the last; while it exists, the work files it names are the only
// copies of what they hold and must not be deleted.
#include <QList>
#include <QString>
#include <QStringList>

namespace replaceset {

struct Step {
  QString work;    // a complete, synced work file
  QString target;  // the file it replaces
  QStringList drops;  // files removed once the set is in place
};

// Renames every work file over its target, then removes the drops. A
// target another program holds (filelock::TestOthers) refuses the whole
// set before the first rename, and so does a table a waiting merge holds
// (runtime/MergeJournal.h), but in the merge's own work. On a failure before any target changed,
// false and nothing changed (the work files stay for the caller). On a failure after that, false and the record
// stays, so that Finish completes the set.
bool Replace(const QString& record, const QList<Step>& steps, QString* error);

// Completes a set whose replacing was interrupted: each work file the record
// names that still exists takes its target's place, the drops go, and the
// record goes last. True when no record was there or the set is complete;
// false (everything left as it is) when the record cannot be read or a
// rename fails. Holders are not asked here: the set was begun, and leaving
// its rest undone would leave it half replaced.
bool Finish(const QString& record, QString* error);

// Whether a record waits to be finished.
bool Pending(const QString& record);

}  // namespace replaceset
