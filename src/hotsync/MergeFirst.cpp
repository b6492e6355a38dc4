/*
 * Lets a waiting merge finish before tables are changed or a handheld is cleared, and turns the
 * result into messages and summaries. BeforeChanging passes a teller made by Shown to the finish,
 * while BeforeClearing runs the finish itself; both end in ShowOutcome. A true answer means the
 * caller may go on, not that the merge is complete.
 */
#include "MergeFirst.h"

#include <QPointer>

#include "forms/Forms.h"
#include "hhstatus/frmTotalsMsg.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/UploadRoad.h"
#include "runtime/MergeJournal.h"
#include "storage/Messages.h"
#include "storage/PCTotals.h"

namespace mergefirst {

void ShowOutcome(const pendingmerge::Result& result, QWidget* owner, QStringList* notes) {
  // A refused result's message is left to the callers, which know whether it stops them; shown
  // here too, it would appear twice.
  if (result.outcome == pendingmerge::Outcome::Finished && !result.message.isEmpty()) {
    if (notes)
      *notes << result.message;
    else
      basCommon::ShowMessage(result.message, basCommon::MsgIcon::Information);
  }
  if (notes) return;
  // Each attended upload's summary with its own figures.
  for (const mergejournal::Count& c : result.counted) {
    if (!c.attended) continue;
    basCommon::TotalsFigures figures;
    figures.prevHeaders = c.headers;
    figures.prevLines = c.lines;
    figures.prevTotal = c.total;
    // Without totals taken after the merge the earlier ones stand in, so 10 headers before are
    // also shown as 10 now.
    const mergejournal::OrderTotals after = c.after.value_or(mergejournal::OrderTotals{c.headers, c.lines, c.total});
    figures.curHeaders = after.headers;
    figures.curLines = after.lines;
    figures.curTotal = after.total;
    figures.user = c.user;
    figures.lastOrder = c.lastOrder;
    if (frmTotalsMsg* t = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true, figures}))
      t->Show(Form::Modal, owner ? owner : MainSyncDisplay::MainWindow());
  }
}

bool BeforeChanging(const QStringList& tables, QWidget* owner, QString* refusal) {
  QString why;
  // The teller runs even when this returns true, so a finish that lets the caller go on still
  // shows its notes.
  if (pendingmerge::FinishFirst(tables, Shown(owner), &why)) return true;
  if (refusal)
    *refusal = why;
  else
    basCommon::ShowMessage(why, basCommon::MsgIcon::Exclamation);
  return false;
}

pendingmerge::Tell Shown(QWidget* owner) {
  // QPointer turns null when the widget is destroyed, so a teller kept longer than its window
  // holds no dangling pointer.
  return [shownOver = QPointer<QWidget>(owner)](const pendingmerge::Result& r) { ShowOutcome(r, shownOver); };
}

bool BeforeClearing(const QStringList& tables, QWidget* owner, QString* refusal) {
  if (!pendingmerge::Pending()) return true;
  const pendingmerge::Result r = pendingmerge::Finish();
  ShowOutcome(r, owner);
  if (r.outcome != pendingmerge::Outcome::Refused) return true;
  // A refusal may concern other tables, so it alone does not forbid the clearing; MayClear decides
  // for these.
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
