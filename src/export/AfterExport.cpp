/*
 * Carries out the two steps that follow an export, each called on its own. A yes to the offer
 * leads to the backup and emptying of the order tables, and either failure is queued as a notice
 * for the caller to show.
 */
#include "AfterExport.h"

#include "export/ExportRun.h"
#include "forms/Forms.h"
#include "forms/frmProgress.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHButtons.h"
#include "storage/Backup.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace exportrun {

DeleteOutcome OfferDeletion(int question, int detail, int copyFailed, const Ask& ask, QList<Notice>* notices) {
  using namespace basCommon;
  const QString text = LoadResString(question) + QStringLiteral("\n\r") +
                       LoadResString(detail).arg(FolderShown(storage::Folders().BackupPath));
  // An empty ask counts as a no, so nothing is deleted without an answer.
  if (!ask || !ask(text)) return DeleteOutcome::Kept;
  switch (BackupAndEmptyOrderTables()) {
    case EmptyOutcome::Emptied: return DeleteOutcome::Emptied;
    case EmptyOutcome::NotBackedUp:
      notices->append({BackupRefusedMessage(), MsgIcon::Critical});
      return DeleteOutcome::NotBackedUp;
    case EmptyOutcome::CopyFailed:
      notices->append({LoadResString(copyFailed), MsgIcon::Information});
      return DeleteOutcome::CopyFailed;
  }
  return DeleteOutcome::Kept;
}

void RecordExportTotals() {
  using namespace basCommon;
  // The totals are recorded before ClearOrderTotals sets the counters to 0.
  RecordPCTotals(PCTotalsEvent::Export);
  GetPCTotals();
  storage::ClearOrderTotals();
  ShowSystemSummary();
}

}  // namespace exportrun
