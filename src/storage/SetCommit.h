#pragma once
// Tables of the data folder that belong together (the order headers and
// their lines, the two audit tables) are replaced as one set: each new
// table is first made whole as a work copy beside its live table, and the
// copies then take their places through the commit record beside the
// tables (storage/ReplaceSet), which the next start completes when a crash
// cuts the renames short. So the headers never stand without their lines,
// nor beside lines of another set.
//
// Every set of the data folder goes through the one record the merge uses,
// so that a set still waiting to be completed keeps any other from starting.
#include <QList>
#include <QString>
#include <QStringList>

namespace setcommit {

struct Step {
  QString work;  // a complete work copy
  QString live;  // the table it replaces
};

// The commit record of the data folder that holds liveTable.
QString RecordBeside(const QString& liveTable);

// Completes a set an earlier run left in the record beside liveTable.
// False (the reason in *why) when it cannot be completed: then no other set
// of that folder may start, and no work file beside it may be removed.
bool FinishPending(const QString& liveTable, QString* why);

// Writes bytes as the whole file path and syncs it to the disk.
bool WriteSynced(const QString& path, const QByteArray& bytes, QString* why);

// Syncs a finished work copy, then replaces every live table by its work
// copy as one set. True when every table is in place. False before any
// table changed: the work copies are removed and the tables are as they
// were. False after the first table changed: the record stays and the rest
// is put in place at the next start.
bool Commit(const QList<Step>& steps, QString* why);

// Puts the empty copies of DBFEmptyPath over these tables of DBFPath as one
// set (file names; found without regard to case). Nothing changes when an
// empty copy cannot be read or a work copy cannot be written.
bool EmptyTables(const QStringList& tables, QString* why);

}  // namespace setcommit
