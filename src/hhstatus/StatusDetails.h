#pragma once
// What a handheld reported at its last HotSync beside what the PC recorded
// for its HotSync user, and the clicks of the Handheld Status buttons.
#include <QString>
#include <functional>

class QTableWidget;
class QWidget;

namespace basCommon {

// Orders, lines and amount as shown: counts trimmed, the amount "0.00";
// all empty when there is no record.
struct TotalsRow {
  QString orders, lines, amount;
};

struct StatusDetails {
  QString id;
  TotalsRow handheld;  // record 1 of HHTotals/<id>/KEMAUDHH.DBF
  TotalsRow pc;        // the newest KEMTOTALPC.DBF record of that HotSync id
};

enum class DetailsOutcome { Shown, NotAvailable, Unreadable };

// KEMAUDHH.DBF in the id's folder under HHTotalsPath, the folder named by
// the HotSync Manager's encoding of the id as the HotSync windows name it
// (the id comes from the links table and may hold anything); empty for a
// blank id.
QString HandheldTotalsFile(const QString& id);

// Reads both tables. NotAvailable: no handheld totals file for that id;
// Unreadable: a table is there but cannot be read (*error says which).
DetailsOutcome ReadStatusDetails(const QString& id, StatusDetails* out, QString* error = nullptr);

// Row 6 of the details: the size of the difference of two shown figures
// (empty reads as 0), the amount as "0.00", and whether it is nil.
struct Difference {
  QString text;
  bool nil = false;
};
Difference FigureDifference(const QString& handheld, const QString& pc, bool amount);

// Whether a handheld's totals agree with the PC's: counts as numbers,
// amounts to the cent (845.50 and 845.5 agree, 845.49 does not).
bool TotalsAgree(const TotalsRow& handheld, const TotalsRow& pc);

// The upload check of an unattended HotSync: "G" when record 1 of the
// handheld totals table hhTotalsFile agrees with row 1 of the recent
// uploads grid, "B" otherwise or when either has no row.
QString UploadCheckLetter(const QString& hhTotalsFile, const QTableWidget* FGTot);

// cmdHHHSID_Click: a button of the upload-check view. Ignored while the
// HotSync animation is shown; else the details of that handheld in
// frmHHStatus, modal over owner, or message 55010 when it has none.
void cmdHHHSID_Click(int Index, const QString& tag, bool hotSyncShown, QWidget* owner);

// cmdHHHSIDStd_Click: a button of the standard view. Ignored for a handheld
// with the sent mark; else the other windows are unloaded through
// unloadForms and the links editor opens at record Index.
void cmdHHHSIDStd_Click(int Index, const std::function<void()>& unloadForms);

}  // namespace basCommon
