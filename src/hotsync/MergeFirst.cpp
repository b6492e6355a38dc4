#include "MergeFirst.h"

#include <QPointer>

#include "forms/Forms.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/frmTotalsMsg.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "hotsync/UploadRoad.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace mergefirst {

void ShowOutcome(const pendingmerge::Result& result, QWidget* owner, QStringList* notes) {
  using namespace basCommon;
  if (result.outcome == pendingmerge::Outcome::Finished && !result.message.isEmpty()) {
    if (notes)
      *notes << result.message;
    else
      ShowMessage(result.message, MsgIcon::Information);
  }
  if (result.counted.isEmpty()) return;
  GetPCTotals();
  MarkUploadChecks(result.counted);
  if (notes) return;
  // Each attended upload's summary with its own figures; the last HotSync
  // user and order stay whoever synchronized last.
  const storage::StorageState& state = storage::State();
  const QString user = state.LastHSUser, lastOrder = state.SyncLastOrder;
  const QDateTime backupTime = state.BackupTime;
  bool shown = false;
  for (const mergejournal::Count& c : result.counted) {
    if (!c.attended) continue;
    pendingmerge::ApplyCount(c);
    if (frmTotalsMsg* t = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true}))
      t->Show(Form::Modal, owner ? owner : MainSyncDisplay::MainWindow());
    shown = true;
  }
  if (!shown) return;
  storage::ClearOrderTotals();
  storage::NoteHotSyncUser(user);
  storage::NoteLastOrder(lastOrder);
  storage::NoteBackupTime(backupTime);
}

void MarkUploadChecks(const QList<mergejournal::Count>& counted, const QString& except) {
  for (const mergejournal::Count& c : counted) {
    // An attended upload's letter is its own outcome, set when it ran.
    if (c.attended || !c.after || c.user.trimmed().isEmpty() || c.user.compare(except, Qt::CaseInsensitive) == 0)
      continue;
    SyncStatus::Totals handheld;
    const SyncStatus::Totals pc{c.after->headers - c.headers, c.after->lines - c.lines, c.after->total - c.total};
    const bool read = SyncStatus::ReadHandheldTotals(SyncUser::Folder(c.user) + tableset::KEMAUDHH, &handheld);
    SyncStatus::SetUploadCheck(c.user, read ? SyncStatus::Letter(handheld, pc) : QStringLiteral("B"));
  }
}

bool BeforeChanging(const QStringList& tables, QWidget* owner, QString* refusal) {
  QString why;
  if (pendingmerge::FinishFirst(tables, Shown(owner), &why)) return true;
  if (refusal)
    *refusal = why;
  else
    basCommon::ShowMessage(why, basCommon::MsgIcon::Exclamation);
  return false;
}

pendingmerge::Tell Shown(QWidget* owner) {
  return [shownOver = QPointer<QWidget>(owner)](const pendingmerge::Result& r) { ShowOutcome(r, shownOver); };
}

bool BeforeClearing(const QStringList& tables, QWidget* owner, QString* refusal) {
  if (!pendingmerge::Pending()) return true;
  const pendingmerge::Result r = pendingmerge::Finish();
  ShowOutcome(r, owner);
  if (r.outcome != pendingmerge::Outcome::Refused) return true;
  const uploadroad::ClearAnswer may = uploadroad::MayClear(tables);
  if (may.may) return true;
  const QString text = r.message + QStringLiteral("\r\n\r\n") + may.why;
  if (refusal)
    *refusal = text;
  else
    basCommon::ShowMessage(text, basCommon::MsgIcon::Exclamation);
  return false;
}

}  // namespace mergefirst
