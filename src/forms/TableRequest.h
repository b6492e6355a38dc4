#pragma once
// What a table viewer or record editor is opened on: the table (one flag
// true, none for an empty viewer) and the record it opens at. Openers hand
// it over by window name (forms::Open); the window takes it while it loads
// and hands it on to the viewer or editor it opens in its turn.
#include <QString>
#include <QtGlobal>

namespace forms {

struct TableRequest {
  bool TblOrHdr = false;
  bool TblOrLin = false;
  bool TblOrHdrAudt = false;
  bool TblOrLinAudt = false;
  bool TblHHTotals = false;
  bool TblCompany = false;
  bool TblPrinter = false;
  bool TblSetup = false;
  bool TblCust = false;
  bool TblItem = false;
  bool TblBarIn = false;
  bool TblPCTotals = false;
  bool TblStax = false;
  bool TblPayments = false;
  bool TblLinks = false;
  bool TblPRN = false;
  bool TblRestore = false;  // the backup list of the restore
  // The record the window opens at (0 = the first).
  qint32 StartRecord = 0;
  // Who opened the window: the main window's menus and hotspots, the
  // Configurator or a guide page. The windows do not branch on them.
  bool FromMainMenu = false;
  bool FromConfigurator = false;
  // Opened on a quality-check result row: the grid viewer shows only the
  // records QCViewTarget lists ("3, 7"; none: every record) and colours
  // their QCViewField cell by QCViewLevel ("Fatal", "Warn").
  bool FromQCResults = false;
  QString QCViewTarget;
  QString QCViewField;
  QString QCViewLevel;
};

// One table of a request, for tables of windows, buttons and files.
using TableFlag = bool TableRequest::*;

inline TableRequest RequestFor(TableFlag table, qint32 startRecord = 0) {
  TableRequest r;
  if (table) r.*table = true;
  r.StartRecord = startRecord;
  return r;
}

// Every table of a request.
inline constexpr TableFlag kTables[] = {
    &TableRequest::TblOrHdr,    &TableRequest::TblOrLin,     &TableRequest::TblOrHdrAudt, &TableRequest::TblOrLinAudt,
    &TableRequest::TblHHTotals, &TableRequest::TblCompany,   &TableRequest::TblPrinter,   &TableRequest::TblSetup,
    &TableRequest::TblCust,     &TableRequest::TblItem,      &TableRequest::TblBarIn,     &TableRequest::TblPCTotals,
    &TableRequest::TblStax,     &TableRequest::TblPayments,  &TableRequest::TblLinks,     &TableRequest::TblPRN,
    &TableRequest::TblRestore};

}  // namespace forms
