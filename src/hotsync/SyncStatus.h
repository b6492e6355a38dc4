#pragma once
// The status letter of a handheld after a HotSync: "G" when the PC received
// as many order headers, lines and dollars as the handheld reports, else
// "B"; kept in the handheld status arrays and HSStatus.dat.
#include <QString>

namespace SyncStatus {

struct Totals {
  qint32 headers = 0;
  qint32 lines = 0;
  double amount = 0;
};

// Record 1, fields 1 to 3, of a handheld totals table (KEMAUDHH.DBF). False
// when the table is missing, unreadable or has no record.
bool ReadHandheldTotals(const QString& path, Totals* out);

// The latest upload event of the recent-uploads grid (its row 1): the
// header count, line count and dollars that upload added. False when there
// is none since the last Reset, or the totals table cannot be read.
bool LatestUpload(Totals* out);

// "G" when the counts are equal and the amounts equal to the cent.
QString Letter(const Totals& handheld, const Totals& pc);

// The letter of the first handheld whose id equals user (case ignored);
// then HSStatus.dat is written and the status buttons redrawn, also when
// no handheld matched.
void SetUploadCheck(const QString& user, const QString& letter);

}  // namespace SyncStatus
