/*
 * Compares what a handheld says it sent with what the PC's latest upload added, and turns the
 * result into a one-letter status. ReadHandheldTotals and LatestUpload each fill a Totals, Letter
 * compares the two, and SetUploadCheck hands the letter on to the handheld status code.
 */
#include "SyncStatus.h"

#include <QFileInfo>
#include <QList>
#include <cmath>

#include "runtime/Files.h"
#include "runtime/VB.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/RecentUploads.h"
#include "storage/DBFEdit.h"
#include "storage/TableSet.h"

namespace SyncStatus {

namespace {
qint32 Whole(const QVariant& v) { return qint32(std::llround(vb::Val(v))); }
// Whole cents keep binary fractions from spoiling the comparison: 0.1 + 0.2 and 0.3 differ as
// doubles, yet both give 30.
qint64 Cents(double amount) { return std::llround(amount * 100.0); }
}  // namespace

bool ReadHandheldTotals(const QString& path, Totals* out) {
  *out = Totals();
  const QString real = files::Find(path);
  if (!QFileInfo(real).isFile()) return false;
  DBFEdit t;
  if (!t.FileOpen(real) || t.NoRecords < 1) {
    t.FileClose();
    return false;
  }
  t.Go(-1);
  out->headers = Whole(t.GetData(tableset::HHTotalsHeadersField));
  out->lines = Whole(t.GetData(tableset::HHTotalsLinesField));
  out->amount = vb::Val(t.GetData(tableset::HHTotalsAmountField));
  // One check covers the three reads; after a failure out may be partly filled, so only the return
  // value tells whether to use it.
  const bool ok = t.LastError().isEmpty();
  t.FileClose();
  return ok;
}

bool LatestUpload(Totals* out) {
  *out = Totals();
  QList<basCommon::RecentUpload> rows;
  if (!basCommon::ReadRecentUploads(&rows) || rows.isEmpty()) return false;
  out->headers = Whole(rows[0].orders);
  out->lines = Whole(rows[0].lines);
  out->amount = vb::Val(rows[0].amount);
  return true;
}

QString Letter(const Totals& handheld, const Totals& pc) {
  const bool same = handheld.headers == pc.headers && handheld.lines == pc.lines &&
                    Cents(handheld.amount) == Cents(pc.amount);
  return same ? QStringLiteral("G") : QStringLiteral("B");
}

void SetUploadCheck(const QString& user, const QString& letter) { basCommon::MarkUploadCheck(user, letter); }

}  // namespace SyncStatus
