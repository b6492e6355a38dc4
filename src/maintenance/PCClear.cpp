#include "PCClear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "forms/frmProgress.h"
#include "handheld/HandheldDownload.h"
#include "hotsync/PendingMerge.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "storage/Backup.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Utilities.h"

namespace PCClear {

namespace ts = tableset;
using namespace ClearPCTemplate;

namespace {

bool Chosen(const QList<int>& values, int group) {
  return group < values.size() && TableSelectTemplate::IsChosen(values[group]);
}

// Every ordinary file of the images folder; one that stays is passed over.
void DeleteImages() {
  const QDir images(files::Find(storage::Folders().ImagesPath));
  for (const QString& f : images.entryList(QDir::Files)) QFile::remove(images.filePath(f));
}

}  // namespace

QStringList GroupTables(int group) {
  switch (group) {
    case OrderTables: return {ts::KEMORHDR, ts::KEMORLIN};
    case AuditTables: return {ts::KEMAUDTH, ts::KEMAUDTL};
    case HandheldTotals: return {ts::KEMAUDHH};
    case BarcodeIndex: return {ts::KEMBARIN};
    case CompanyInfo: return {ts::KEMCOMP};
    case Customers: return {ts::KEMCUST};
    case Help: return {ts::KEMHELP};
    case Items: return {ts::KEMITEM};
    case PrintSettings: return {ts::KEMPRINT};
    case SetupTables: return {ts::KEMSETUP};
    case SalesTax: return {ts::KEMSTAX};
    case Payments: return {ts::KEMPAY};
    case Links: return {ts::KEMLINK};
    case PCTotals: return {ts::KEMTOTALPC};
    default: return {};
  }
}

QStringList LockTestTables(const QList<int>& values) {
  QStringList out;
  for (int g = 0; g < PCTotals; ++g)
    if (Chosen(values, g)) out << GroupTables(g);
  return out;
}

bool NeedsBackup(const QList<int>& values) {
  for (int g : {PCTotals, OrderTables, AuditTables, HandheldTotals, Customers, Items, SalesTax})
    if (Chosen(values, g)) return true;
  return false;
}

namespace {

// Whether the clear writes the PC totals: emptied, or told what was cleared.
bool WritesPCTotals(const QList<int>& values) {
  return Chosen(values, PCTotals) || Chosen(values, OrderTables) || Chosen(values, AuditTables) ||
         Chosen(values, HandheldTotals);
}

}  // namespace

QStringList ChangedTables(const QList<int>& values) {
  return (WritesPCTotals(values) ? QStringList{ts::KEMTOTALPC} : QStringList{}) + LockTestTables(values);
}

bool ReplaceByEmptyCopy(const QString& table, QString* why) { return ReplaceByEmptyCopies({table}, why); }

bool ReplaceByEmptyCopies(const QStringList& tables, QString* why) {
  for (const QString& table : tables)
    if (filelock::Test(files::Find(storage::Folders().DBFPath + table), why) == filelock::State::Locked) return false;
  return setcommit::EmptyTables(tables, why);
}

Outcome Run(const QList<int>& values, const pendingmerge::Tell& merged) {
  using namespace basCommon;
  Outcome out;
  auto fail = [&out](Step step, const QString& table) {
    out.failed = step;
    out.table = table;
    return out;
  };
  // A merge that waits for any table to be cleared is finished first: the
  // cleared table would otherwise get its records back, or the clearing be
  // undone by a put-back.
  if (!pendingmerge::FinishFirst(LockTestTables(values), merged, &out.why)) return fail(Step::PendingMerge, QString());
  QString held;
  filelock::State state = filelock::State::Free;
  if (!HandheldDownload::LockTest(LockTestTables(values), &held, &out.why, &state)) {
    out.held = state == filelock::State::Locked;
    return fail(Step::LockTest, held);
  }

  const bool totals = Chosen(values, PCTotals);
  if (NeedsBackup(values) && MakeBackup(QStringLiteral("CLEAR")) == 0) {
    out.why = BackupFailure();
    return fail(Step::Backup, QString());
  }
  // A table found held part-way would leave the groups before it cleared
  // and the rest not: every one is asked before the first changes.
  for (const QString& table : ChangedTables(values))
    if (filelock::TestOthers(files::Find(storage::Folders().DBFPath + table), &out.why) == filelock::State::Locked) {
      out.held = true;
      return fail(Step::LockTest, table);
    }
  if (NeedsBackup(values)) {
    if (totals && !ReplaceByEmptyCopy(ts::KEMTOTALPC, &out.why)) return fail(Step::Copy, ts::KEMTOTALPC);
    if (WritesPCTotals(values)) RecordPCTotals(PCTotalsEvent::Clear, false);
  }

  for (int g = 0; g < PCTotals; ++g) {
    if (!Chosen(values, g)) continue;
    // A group's tables go as one set: no headers stand without their lines.
    const QStringList tables = GroupTables(g);
    if (!ReplaceByEmptyCopies(tables, &out.why)) return fail(Step::Copy, tables.join(QStringLiteral(", ")));
    // The signatures belong to the order headers just cleared.
    if (g == OrderTables) DeleteImages();
  }

  if (totals || Chosen(values, OrderTables)) RecordPCTotals(PCTotalsEvent::Clear2, false);
  return out;
}

}  // namespace PCClear
