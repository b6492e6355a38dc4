#include "AfterUpload.h"

#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/MergeFirst.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/frmAppend.h"
#include "runtime/ResStrings.h"

namespace afterupload {

Merging MergeArrived(QWidget* owner, const AppendGroups& arrived, Kind kind, bool ordersChosen,
                     const std::function<bool()>& alive) {
  Merging m;
  const auto take = [&](bool done, const QStringList& notes, const QString& failure) {
    m.done = done && m.done;
    m.notes += notes;
    if (m.failure.isEmpty()) m.failure = failure;
    m.stopped = !alive();
    return !m.stopped;
  };
  if (kind == Kind::Unattended) {
    take(frmAppend::Run(owner, arrived, true), frmAppend::LastNotes(), frmAppend::LastFailure()) &&
        take(frmAppendAudit::Run(owner, arrived, true), frmAppendAudit::LastNotes(), frmAppendAudit::LastFailure()) &&
        take(frmAppendIndex::Run(owner, arrived, true), {}, QString());
    return m;
  }
  const bool orders = ordersChosen && arrived.orders;
  if (orders && !take(frmAppend::Run(owner, arrived), {}, QString())) return m;
  if (orders || arrived.audits || arrived.handheldTotals) take(frmAppendAudit::Run(owner, arrived), {}, QString());
  return m;
}

Merging MergeAndCount(QWidget* owner, const AppendGroups& arrived, Kind kind, bool ordersChosen,
                      const std::function<bool()>& alive, QStringList* problems) {
  Merging m = MergeArrived(owner, arrived, kind, ordersChosen, alive);
  if (m.stopped) return m;
  if (kind == Kind::Unattended) {
    if (!m.notes.isEmpty()) problems->append(LoadResString(2122).arg(m.notes.join(QStringLiteral("\r\n"))));
    // What could not be merged waits in the pending merge, which keeps the
    // copies it needs from every later HotSync: the mode goes on.
    // A put-back that waits is told with the tables that did not arrive.
    if (!m.done) {
      if (!m.failure.isEmpty()) problems->append(m.failure);
      problems->append(LoadResString(2104).arg(hotsync::State().SyncUserName));
      if (const QString advice = pendingmerge::DiskAdvice(m.failure); !advice.isEmpty()) problems->append(advice);
    }
    QStringList failed;
    if (!PreUploadCopy::Remove(PreUploadCopy::UnattendedTables(), &failed))
      problems->append(LoadResString(2109).arg(failed.join(QStringLiteral(", "))));
  }
  // A failed attended merge was reported by its window; the copies it
  // needs are kept by the pending merge, and only those. The upload is
  // counted once its orders are in, here or by whatever finishes their
  // merge.
  m.counted = CountDue(kind, problems);
  return m;
}

bool CountDue(Kind kind, QStringList* problems) {
  // The unattended HotSync sets its own upload's letter; the attended one
  // has set its upload's already (an attended count's letter is never
  // set by its count).
  const pendingmerge::Result counted =
      pendingmerge::RecordDueCount(true, kind == Kind::Unattended ? hotsync::State().SyncUserName : QString());
  if (counted.outcome == pendingmerge::Outcome::Refused) problems->append(counted.message);
  const bool done = counted.outcome == pendingmerge::Outcome::Finished && !counted.counted.isEmpty();
  if (kind == Kind::Attended) {
    mergefirst::ShowOutcome(counted, MainSyncDisplay::MainWindow());
    return done;
  }
  if (!counted.unlisted.isEmpty()) problems->append(counted.unlisted);
  return done && counted.unlisted.isEmpty();
}

}  // namespace afterupload
