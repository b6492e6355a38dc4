#pragma once
// The table work of a restore, apart from its window: the order tables a
// backup holds go back into the data folder as one set. Each backed-up
// table is first carried into a work copy of its live table (the live
// structure kept, the records by field name); only when every one is whole
// do the copies take the live tables' places together (storage/SetCommit),
// so a crash or a table that cannot be carried never leaves the headers of
// one backup beside the lines of another. A table that fails leaves every
// live table as it was.
#include <QString>
#include <QStringList>
#include <functional>

namespace restoretables {

// Carries the records of backupTable into the table work (a copy of the
// live table); false (and *why) when they could not be carried.
using Carry = std::function<bool(const QString& backupTable, const QString& work, QString* why)>;

// The carry without a window (storage/StructureCopy).
bool PlainCarry(const QString& backupTable, const QString& work, QString* why);

struct Outcome {
  bool restored = false;   // every table is in place
  bool completedLater = false;  // cut short after the first table: the next start completes it
  QStringList failed;      // the tables that could not be carried
  QString why;             // why the first of them could not, as the system gave it
};

// Restores tables (file names, BackupList::OrderTables) from folder (ending
// in "/") into DBFPath.
Outcome Restore(const QString& folder, const QStringList& tables, const Carry& carry);

}  // namespace restoretables
