#pragma once
// The PC's copies of its tables taken at the start of a HotSync (".DAP"
// beside each table in DBFPath, into which nothing else writes), and the
// order totals counted before the upload. Shared by the unattended engine
// and the attended upload.
//
// A copy may be a second name of the backup's table that holds the same
// bytes (platform/TwinCopy): a copy is only ever read, copied back or
// deleted, never written in place nor renamed into a table's place, or the
// backup would change with it.
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

namespace PreUploadCopy {

// The tables an unattended start copies, in order: KEMORHDR, KEMORLIN,
// KEMAUDTH, KEMAUDTL, KEMAUDHH, KEMBARIN.
const QList<QLatin1String>& UnattendedTables();

// "KEMORHDR.DAP" for "KEMORHDR.DBF".
QString CopyName(const QString& table);

// Copies each table of DBFPath to its .DAP beside it, replacing an older
// copy; each copy is written to a temporary file renamed over the old one
// when complete (or, where the latest backup's table or the copy already
// there holds the table as it stands, is that file). A table that cannot
// be copied (missing, unreadable, disk full) is named in failed, and no
// older copy of it is left behind, so that a stale copy can never be taken
// for this HotSync's. A copy a pending merge holds (PendingMerge.h) is
// neither replaced nor removed: its table is named in failed; beside a
// record that cannot be read no copy is made at all. True when every
// table was copied.
bool Make(const QList<QLatin1String>& tables, QStringList* failed = nullptr);

// True when the .DAP of table exists in DBFPath.
bool Exists(const QString& table);

// Deletes the .DAP of each table that has one, but those a pending merge
// holds; false (with the names in failed) when another stays.
bool Remove(const QList<QLatin1String>& tables, QStringList* failed = nullptr);

// Puts the .DAP of table back in place of the table (a copy renamed over
// it); the .DAP stays. False with error when there is no copy or the table
// cannot be replaced, which leaves it as it was.
bool Restore(const QString& table, QString* error);

// PrevHdrCount and PrevLinCount := the record counts of KEMORHDR.DBF and
// KEMORLIN.DBF, PrevLinTotal := the sum of L_TOTPRICE over the lines, each
// read as a number (0 where there is none). traceName is the caller's own
// ("frmMainSync:CalcOldPCTotals"). A table that cannot be read counts 0.
void CalcOldPCTotals(const QString& traceName);

}  // namespace PreUploadCopy
