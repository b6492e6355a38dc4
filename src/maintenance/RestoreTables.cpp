/*
 * Restores in two phases: each table is first copied and filled as a work copy, then one commit
 * swaps the whole list in. The caller's carry moves the records, while the list of work and live
 * pairs serves both the commit and the clean-up.
 */
#include "maintenance/RestoreTables.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "storage/StorageState.h"
#include "storage/SetCommit.h"
#include "storage/StructureCopy.h"
#include "storage/TableSet.h"
#include "storage/ReplaceSet.h"

namespace restoretables {

// The steps stop at the first that fails, whose error is returned. Every carry uses the same text
// file in the data folder, so two must not run at once.
bool PlainCarry(const QString& backupTable, const QString& work, QString* why) {
  basCommon::StructureCopy copy;
  if (copy.PrepareNewDBF(work) && copy.OldDBFtoText(backupTable, storage::Folders().DBFPath + tableset::DBFCOPY_TXT) &&
      copy.TextToNewDBF(work, storage::Folders().DBFPath + tableset::DBFCOPY_TXT))
    return true;
  *why = copy.Error();
  return false;
}

Outcome Restore(const QString& folder, const QStringList& tables, const Carry& carry) {
  using namespace basCommon;
  Outcome out;
  QList<setcommit::Step> steps;
  auto discard = [&steps] {
    for (const setcommit::Step& s : steps) QFile::remove(s.work);
  };
  // Headers without their lines (or lines without their headers) would
  // stand beside the other table of the present set.
  auto holds = [&tables](QLatin1String t) { return tables.contains(t, Qt::CaseInsensitive); };
  for (const auto& [one, other] : {std::pair{tableset::KEMORHDR, tableset::KEMORLIN},
                                   std::pair{tableset::KEMORLIN, tableset::KEMORHDR}})
    if (holds(one) && !holds(other)) {
      out.failed << other;
      out.why = QStringLiteral("%1 holds no %2").arg(folder, other);
      return out;
    }
  // A table that fails does not end the loop, so the outcome can name several; one failure is
  // still enough to discard all work copies below.
  for (const QString& t : tables) {
    const QString live = files::Find(storage::Folders().DBFPath + t);
    if (!QFileInfo(live).isFile()) {
      out.failed << t;
      out.why = QStringLiteral("%1 has no table of that name").arg(storage::Folders().DBFPath);
      continue;
    }
    // A set an earlier run left waiting goes first; while it cannot, its
    // work copies are not ours to touch.
    if (!setcommit::FinishPending(live, &out.why)) {
      discard();
      out.failed = tables;
      return out;
    }
    const QString work = tableset::RestoreWorkOf(live);
    QFile::remove(work);
    QString why;
    // Copied as a disk that refuses room tells it.
    if (!saferewrite::CopyOver(live, work, &why)) {
      out.failed << t;
      if (out.why.isEmpty()) out.why = QStringLiteral("%1 cannot be copied: %2").arg(live, why);
      continue;
    }
    // Listed before the carry, so that discard also removes a work copy whose carry failed.
    steps.append({work, live});
    if (!carry(files::Find(folder + t), work, &why)) {
      out.failed << t;
      if (out.why.isEmpty()) out.why = why.isEmpty() ? QStringLiteral("%1 could not be carried").arg(t) : why;
    }
  }
  if (!out.failed.isEmpty()) {
    discard();
    return out;
  }
  if (setcommit::Commit(steps, &out.why)) {
    out.restored = true;
    return out;
  }
  // A record still pending means the set will be completed later, so no table is reported as
  // failed. The work copies are left alone here because that completion needs them.
  out.completedLater = replaceset::Pending(setcommit::RecordBeside(steps.first().live));
  if (!out.completedLater) out.failed = tables;
  return out;
}

}  // namespace restoretables
