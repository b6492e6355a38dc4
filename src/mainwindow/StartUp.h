#pragma once
// The file work of the program's start, apart from any window: the lock
// against a second running copy, the live tables, the empty copies, and the
// files dropped into the program folder, Templates and DBFNew. Each step
// returns false on a file error (the start then ends with its message).
#include <QString>
#include <QStringList>

#include "storage/StorageState.h"

class DBFEdit;

namespace startup {

// Holds the lock on KEMPlovix.lock in the program folder for the rest of
// the process; the system drops it when the process ends, however it ends.
// False when another running copy holds it. Creates the lock file when
// missing and changes no other file.
bool AcquireProgramLock(const QString& appPath);

// A data set kept beside the program by an earlier version (oldFolder, the
// executable's folder, holds DBFFiles/) moves once into appPath when that
// has no DBFFiles/ yet. Each item is renamed, or copied and then removed;
// a failed copy removes what it made and leaves the old data set whole.
// Returns false only when something had to move and could not; *moved
// tells whether anything moved.
bool MoveOldDataSet(const QString& oldFolder, const QString& appPath, bool* moved, QString* error);
// Gives the lock up (tests).
void ReleaseProgramLock();

// The 24 tables that DBFEmpty holds an empty copy of, in their order.
const QStringList& EmptyTableTemplates();

// Copies from over to in one step: a temporary file beside to, renamed
// over it when complete. On failure to is as it was.
bool CopyReplacing(const QString& from, const QString& to);

// Work of ours that a crash cut short: a set of tables whose replacing was
// under way (a merge, a restore, an emptying) is completed; the work files
// of rewrites that never finished are removed from DBFFiles, DBFEmpty, the
// program folder, the template folders, DataOut, DataIn and Images (the
// files they were to replace are whole), the merge's dumps (OLDHDR.TXT)
// once no set waits, and half-made backup folders from Backup. Only names our own writers give are removed: a fixed name of
// ours or a mark of ours, never a table, a complete backup or a name that
// merely ends in six letters or digits (KEMCUST.DBF.backup). Records an
// append left beyond the count of a table of DBFFiles are settled
// (TableTail.h) once no set waits. False,
// with the reason traced, only when the set cannot be completed; it then
// waits with its work files, and no other set starts until it is.
bool RecoverInterruptedWork();

// Every table of Install missing from DBFFiles is copied there.
bool CopyMissingLiveTables();

// Copies from over to when no file of to's name is there (case ignored).
bool CopyMissingFile(const QString& from, const QString& to);

// The start never takes a name that stands twice, in names differing only
// in case, for a missing file, and replaces neither file: the steps above,
// the help files', the templates' and the signatures' note such names
// instead. The message naming each pair and what the operator should do,
// once for the whole start (asking forgets them); empty when none was met.
QString TakeNamesTwiceMessage();

// A merge an earlier run left pending (hotsync/PendingMerge.h) is finished
// once the tables are there; while a table is held it keeps waiting, and
// the operator is told why and what follows. Then the saved copies and
// work folders of stopped HotSyncs that no record names go
// (stoppedupload::RemoveLeftAside).
void FinishPendingMerge();

// The help file and its popup texts live in the program folder; a program
// folder of its own (KEM_APP_PATH) takes them from Install when missing.
// A failure only leaves help unavailable, so nothing is reported here.
void CopyMissingHelpFiles();

// Removes every record of the table and packs it with the given object.
bool EmptyTable(DBFEdit& table, const QString& path);

// DBFEmpty: every "*.dbf" other than the templates' copies deleted, then
// each copy that is not exactly the emptied installed table made again.
bool RebuildEmptyTables(DBFEdit& table);

// Loose ".csv" files of the program folder are moved into DataIn,
// replacing a file of the same name there. Two loose files of one name in
// two cases, and a name DataIn holds twice, are named and left as they are.
bool MoveLooseCsvFiles();

// Template folders and the taking in of loose template files (the
// demonstration pass first when UpdateDemoTemplates is set). Two loose
// files of one name in two cases are named and both stay in Templates. Between the
// folders and the final pass's moves, checkDownload runs (the unattended
// download check).
bool SetUpTemplateFolders(void (*checkDownload)());

// Signature pictures dropped in DBFNew go to Images unless one of that name
// is there already; either way they leave DBFNew, apart from two of one
// name in two cases, which are named and stay.
bool TakeInNewSignatures();

// The extensions of each template kind, in processing order, with the
// template folder each belongs in.
struct TemplateKind {
  QStringList extensions;
  QString storage::FolderPaths::*folder;
};
QList<TemplateKind> TemplateKinds();

}  // namespace startup
