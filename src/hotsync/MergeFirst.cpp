#include "MergeFirst.h"

#include <QPointer>

#include "forms/Forms.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/frmTotalsMsg.h"
#include "hotsync/MainSyncDisplay.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace mergefirst {

const QStringList& AnyTable() { return pendingmerge::AnyTable(); }

void ShowOutcome(const pendingmerge::Result& result, QWidget* owner, QStringList* notes) {
  using namespace basCommon;
  if (result.outcome == pendingmerge::Outcome::Finished && !result.message.isEmpty()) {
    if (notes)
      *notes << result.message;
    else
      ShowMessage(result.message, MsgIcon::Information);
  }
  if (!result.counted) return;
  GetPCTotals();
  if (!result.counted->attended || notes) return;
  if (frmTotalsMsg* t = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true}))
    t->Show(Form::Modal, owner ? owner : MainSyncDisplay::MainWindow());
  storage::ClearOrderTotals();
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

}  // namespace mergefirst
