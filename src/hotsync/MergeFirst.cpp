#include "MergeFirst.h"

#include "forms/Forms.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/frmTotalsMsg.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/UploadRoad.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace mergefirst {

const QStringList& AnyTable() {
  static const QStringList tables = [] {
    QStringList out;
    for (const mergegroups::Merged& g : mergegroups::All())
      for (const mergegroups::Table& t : g.tables) out << t.table;
    out << tableset::KEMPRN << tableset::KEMCUST << tableset::KEMITEM;
    return out;
  }();
  return tables;
}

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
  if (!pendingmerge::Pending()) return true;
  const pendingmerge::Result r = pendingmerge::Finish();
  ShowOutcome(r, owner);
  if (r.outcome != pendingmerge::Outcome::Refused) return true;
  if (!pendingmerge::Holds(tables.isEmpty() ? AnyTable() : tables)) return true;
  if (refusal)
    *refusal = r.message;
  else
    basCommon::ShowMessage(r.message, basCommon::MsgIcon::Exclamation);
  return false;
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
