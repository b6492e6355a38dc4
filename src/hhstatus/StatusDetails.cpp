/*
 * Compares the totals a handheld reported with those the PC recorded, for the details window and
 * for an unattended upload check. ReadStatusDetails gathers both rows through one DBFEdit,
 * handheld table first, and cmdHHHSID_Click hands the result to frmHHStatus or shows a message
 * instead. UploadCheckLetter compares the handheld's record with the grid of recent uploads.
 * Amounts are compared as whole cents throughout, so both paths judge money alike.
 */
#include "StatusDetails.h"

#include <QDir>
#include <QTableWidget>
#include <cmath>

#include "HHStatus.h"
#include "frmHHStatus.h"
#include "runtime/Files.h"
#include "handheldsim/HotSyncUsers.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace basCommon {
namespace {
// The links editor, above this folder.
constexpr forms::WindowName<forms::TableRequest> kLinksEditor{"frmChgLink"};
}  // namespace

namespace {

// Reads field k of the record the table stands on, so a Go must come first.
QString Trimmed(DBFEdit& t, int k) { return t.GetData(k).toString().trimmed(); }

// Fields 1 to 3 are orders, lines and amount in both tables; an amount of 845.5 becomes "845.50".
TotalsRow FirstThree(DBFEdit& t) {
  return {Trimmed(t, 1), Trimmed(t, 2), vb::Format00(vb::Val(Trimmed(t, 3)))};
}

QString Unreadable(const QString& path, const QString& why) {
  return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), why);
}

// Rounding to whole cents keeps binary fractions out of the comparison: "845.50" and "845.5" both
// give 84550.
qint64 Cents(const QString& amount) { return std::llround(vb::Val(amount) * 100.0); }

}  // namespace

QString HandheldTotalsFile(const QString& id) {
  // The HotSync windows name a user's folder by the HotSync Manager's
  // encoding of the name, so that no name reaches outside HHTotals.
  if (id.trimmed().isEmpty()) return QString();
  return files::Find(storage::Folders().HHTotalsPath + handheldsim::EncodeFolderName(id) + QLatin1Char('/') +
                     tableset::KEMAUDHH);
}

// Resets *out first, so figures of an earlier id cannot remain. After Unreadable, *out may already
// hold the handheld row.
DetailsOutcome ReadStatusDetails(const QString& id, StatusDetails* out, QString* error) {
  *out = StatusDetails{id, {}, {}};
  const QString hhPath = HandheldTotalsFile(id);
  if (hhPath.isEmpty() || !files::Exists(hhPath)) return DetailsOutcome::NotAvailable;

  DBFEdit t;
  if (!t.FileOpen(hhPath)) {
    if (error) *error = Unreadable(hhPath, t.LastError());
    return DetailsOutcome::Unreadable;
  }
  // An empty table is no error: the handheld row stays blank and reading goes on with the PC's
  // table.
  if (t.NoRecords > 0 && t.Go(-1)) out->handheld = FirstThree(t);
  // The error text is taken before the close, and the file is closed on both paths, since t is
  // opened again below.
  QString why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    if (error) *error = Unreadable(hhPath, why);
    return DetailsOutcome::Unreadable;
  }

  // The table keeps the newest event first: the first record of the id is
  // the latest, whatever its kind.
  const QString pcPath = files::Find(storage::Folders().DBFPath + tableset::KEMTOTALPC);
  if (!t.FileOpen(pcPath)) {
    if (error) *error = Unreadable(pcPath, t.LastError());
    return DetailsOutcome::Unreadable;
  }
  t.Go(-1);
  // Go(-1) stands on the first record and Go(-4) steps on by one; the count bounds the loop. An id
  // without a record leaves the PC row blank and the outcome is still Shown.
  for (qint32 i = 1; i <= t.NoRecords && t.LastError().isEmpty(); ++i) {
    if (Trimmed(t, 10).compare(id, Qt::CaseInsensitive) == 0) {
      out->pc = FirstThree(t);
      break;
    }
    t.Go(-4);
  }
  why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    if (error) *error = Unreadable(pcPath, why);
    return DetailsOutcome::Unreadable;
  }
  return DetailsOutcome::Shown;
}

// For amounts "845.50" and "845.49" the cents differ by 1, giving "0.01" and not nil. Counts "12"
// and "" give 12.
Difference FigureDifference(const QString& handheld, const QString& pc, bool amount) {
  if (amount) {
    const qint64 d = std::llabs(Cents(handheld) - Cents(pc));
    return {vb::Format00(double(d) / 100.0), d == 0};
  }
  const double d = std::fabs(vb::Val(handheld) - vb::Val(pc));
  return {vb::CStr(d), d == 0};
}

bool TotalsAgree(const TotalsRow& handheld, const TotalsRow& pc) {
  return vb::Val(handheld.orders) == vb::Val(pc.orders) && vb::Val(handheld.lines) == vb::Val(pc.lines) &&
         Cents(handheld.amount) == Cents(pc.amount);
}

QString UploadCheckLetter(const QString& hhTotalsFile, const QTableWidget* FGTot) {
  const QString bad = QStringLiteral("B");
  if (!FGTot || FGTot->rowCount() < 1 || FGTot->columnCount() < 5) return bad;
  // A cell without an item reads as empty text, which counts as 0 in TotalsAgree.
  auto cell = [&](int c) { return FGTot->item(0, c) ? FGTot->item(0, c)->text() : QString(); };
  // Columns 2 to 4, counted from 0, hold orders, lines and amount; the amount's column is hidden
  // but its text can still be read.
  const TotalsRow pc{cell(2), cell(3), cell(4)};
  DBFEdit t;
  if (!t.FileOpen(files::Find(hhTotalsFile))) return bad;
  TotalsRow hh;
  const bool read = t.NoRecords > 0 && t.Go(-1);
  // The amount needs no formatting here because TotalsAgree rounds it to cents.
  if (read) hh = {Trimmed(t, 1), Trimmed(t, 2), Trimmed(t, 3)};
  const bool ok = read && t.LastError().isEmpty();
  t.FileClose();
  return ok && TotalsAgree(hh, pc) ? QStringLiteral("G") : bad;
}

void cmdHHHSID_Click(int Index, const QString& tag, bool hotSyncShown, QWidget* owner) {
  Q_UNUSED(Index);
  TraceProc(QStringLiteral("frmMain1:cmdHHHSID_Click"));
  if (hotSyncShown) return;
  frmHHStatus* dlg = forms::Load<frmHHStatus>();
  if (!dlg) return;
  StatusDetails details;
  QString error;
  switch (ReadStatusDetails(tag, &details, &error)) {
    case DetailsOutcome::NotAvailable:
      // The loaded dialog stays hidden; the next click reuses it.
      MsgBox(LoadResString(55010), vbmsg::vbOKOnly + vbmsg::vbInformation);
      return;
    case DetailsOutcome::Unreadable:
      MsgBox(LoadResString(55011).arg(error), vbmsg::vbOKOnly + vbmsg::vbExclamation);
      return;
    case DetailsOutcome::Shown:
      break;
  }
  dlg->ShowDetails(details);
  dlg->Show(Form::Modal, owner);
}

void cmdHHHSIDStd_Click(int Index, const std::function<void()>& unloadForms) {
  TraceProc(QStringLiteral("frmMain1:cmdHHHSIDStd_Click"));
  if (HHEntry(hhstatus::State().HHSentMark, Index).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) return;
  // An empty std::function throws when called, hence the test. Unloading comes before the open, so
  // the new editor is not among the windows unloaded.
  if (unloadForms) unloadForms();
  forms::Open(kLinksEditor, forms::RequestFor(forms::Table::Links, Index));
}

}  // namespace basCommon
