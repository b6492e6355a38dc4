#pragma once
// The backup store: the five order tables copied into Backup/<stamp>/ with
// a summary Backup.txt, and the purge of old backup tables.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace basCommon {

// The eleven-digit folder name of a time: last digit of the year, then
// month, day, hour, minute and second, two digits each.
QString BackupStamp(const QDateTime& t);

// Line 2 of Backup.txt: short date, a blank, the time; reads back to the
// second.
QString BackupTimeText(const QDateTime& t);

// Copies the order tables into a new backup folder and writes Backup.txt;
// the folder is built under its stamp and ".part" and takes the stamp alone
// once complete. -1 when made, 0 when any step failed (nothing of it is
// left then). No message.
// A table that the HotSync's saved copy (.DAP) or the latest backup of
// this run holds byte for byte is a second name of that file rather than
// a second file (platform/TwinCopy): a backup's tables are only read,
// copied or deleted, never written in place or renamed into a live
// table's place.
qint16 MakeBackup(const QString& kind);

// The folder of the latest backup MakeBackup made in this run (ending in
// "/") while it is there; empty before the first.
QString LastBackupFolder();
// Why the last MakeBackup made nothing, as the system gave it (a disk out
// of room), or the table that is held (and, where the system tells it, by
// what) or missing; empty when it succeeded.
QString BackupFailure();
// Whether the last MakeBackup made nothing because a table was held or
// missing (rather than the disk or the folder failing it).
bool BackupTableHeld();
// The message of a backup that made nothing: string 143, then what stood
// in its way as what it is (144 for a table held or missing, or where no
// reason is known; a full disk with the folder to make room in; else that
// it failed), then the system's reason on a line of its own when there is
// one.
QString BackupRefusedMessage();

// What a purge did: the tables it deleted, and how many it could not
// delete; the window that asked shows PurgeRefusedMessage() once for each.
struct BackupPurge {
  int deleted = 0;
  int undeleted = 0;
  // The backups made before the limit that a waiting merge kept, as the
  // restore list shows them (time and kind, and the folder); keptAll when
  // its record names no backup, so that every one was kept.
  QStringList keptForMerge;
  bool keptAll = false;
};
QString PurgeRefusedMessage();
// What the purge kept for a waiting merge and why, for the box that tells
// the count; empty when it kept nothing.
QString PurgeKeptMessage(const BackupPurge& purge);

// Deletes the tables of every backup made before limit and tries to remove
// its folder; a table that cannot be deleted is counted and left. No
// message. Backups are dated by their
// Backup.txt, else by their stamp in the latest fitting decade, so that a
// change of decade never makes a young backup look old. A folder whose name
// is no stamp is left alone.
// With removeSummaries, a folder whose tables all went loses its Backup.txt
// too and is removed (the purge the operator asks for).
// While a merge waits (runtime/MergeJournal.h), the backup made before its
// upload, which its messages send the operator to, is left; a record that
// names no backup, or cannot be read, leaves every backup.
BackupPurge PurgeBackupTables(const QDateTime& limit, bool removeSummaries = false);

// The purge age in days that days stands for: itself from 1 to 365 (the
// range the setup window offers), else the default week, so that a
// missing, damaged or hand-edited setting never purges young backups.
inline qint16 UsablePurgeDays(qint16 days) { return days >= 1 && days <= 365 ? days : 7; }

// The start-up purge: backups older than PurgeDays days.
BackupPurge DeleteBackupTables();

}  // namespace basCommon
