/*
 * Puts a group of new tables in place of the live ones through a commit record on disk.
 * EmptyTables first finishes a set left waiting, then writes one synced work copy per table and
 * hands the steps to Commit, which passes them to replaceset::Replace. After a failed Replace, the
 * record's presence decides whether the work copies may go.
 */
#include "storage/SetCommit.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "dbf/DbfFile.h"
#include "runtime/Files.h"
#include "storage/ReplaceSet.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace setcommit {

namespace {

// A read-only handle is enough: fsync flushes the file's data whichever handle wrote it. A missing
// file gives false.
bool Sync(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

void RemoveWork(const QList<Step>& steps) {
  for (const Step& s : steps) QFile::remove(s.work);
}

}  // namespace

QString RecordBeside(const QString& liveTable) {
  return files::Join(QFileInfo(liveTable).absolutePath(), tableset::MergeRecord);
}

bool FinishPending(const QString& liveTable, QString* why) {
  return replaceset::Finish(RecordBeside(liveTable), why);
}

bool WriteSynced(const QString& path, const QByteArray& bytes, QString* why) {
  QFile f(path);
  const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
                  f.flush() && ::fsync(f.handle()) == 0;
  // The error text is taken before close(), which clears it.
  if (!ok) *why = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
  f.close();
  if (!ok) QFile::remove(path);
  return ok;
}

bool Commit(const QList<Step>& steps, QString* why) {
  if (steps.isEmpty()) return true;
  QList<replaceset::Step> set;
  for (const Step& s : steps) {
    if (!Sync(s.work)) {
      *why = QStringLiteral("cannot write %1").arg(s.work);
      RemoveWork(steps);
      return false;
    }
    set.append({s.work, s.live, {}});
  }
  // One record serves the whole set, found from the first step, so the live tables must share a
  // folder.
  const QString record = RecordBeside(steps.first().live);
  if (replaceset::Replace(record, set, why)) return true;
  // Refused before the first rename: nothing changed and the copies go.
  if (!replaceset::Pending(record)) RemoveWork(steps);
  return false;
}

bool EmptyTables(const QStringList& tables, QString* why) {
  using namespace basCommon;
  QList<Step> steps;
  for (const QString& t : tables) {
    const QString live = files::Find(storage::Folders().DBFPath + t);
    // Comes before the work copy is written, since a waiting record may name that same file as its
    // only copy. For the same reason this return removes nothing.
    if (!FinishPending(live, why)) return false;
    QByteArray empty;
    QString system;
    if (!dbf::ReadFile(files::Find(storage::Folders().DBFEmptyPath + t), &empty, &system)) {
      *why = QStringLiteral("the empty copy of %1 cannot be read: %2").arg(t, system);
      RemoveWork(steps);
      return false;
    }
    const QString work = tableset::EmptyWorkOf(live);
    if (!WriteSynced(work, empty, why)) {
      RemoveWork(steps);
      return false;
    }
    // The rename brings the work file's own permissions along, so the live table's are copied
    // first, with owner write added.
    if (QFileInfo::exists(live)) QFile::setPermissions(work, QFileInfo(live).permissions() | QFileDevice::WriteOwner);
    steps.append({work, live});
  }
  return Commit(steps, why);
}

}  // namespace setcommit
