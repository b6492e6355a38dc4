#pragma once
// What a table viewer or record editor is opened on: the table (none for an
// empty viewer) and the record it opens at. Openers hand it over by window
// (forms::Open); the window takes it while it loads and hands it on to the
// viewer or editor it opens in its turn.
#include <QString>
#include <QtGlobal>

namespace forms {

// The tables a viewer or editor opens on, in the order the viewers look
// for a table's lists, captions and help.
enum class Table {
  None,
  OrHdr,
  OrLin,
  OrHdrAudt,
  OrLinAudt,
  HHTotals,
  Company,
  Printer,
  Setup,
  Cust,
  Item,
  BarIn,
  PCTotals,
  Stax,
  Payments,
  Links,
  PRN,
  Restore,  // the backup list of the restore
};

struct TableRequest {
  Table table = Table::None;
  bool Is(Table t) const { return table == t; }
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

inline TableRequest RequestFor(Table table, qint32 startRecord = 0) {
  TableRequest r;
  r.table = table;
  r.StartRecord = startRecord;
  return r;
}

}  // namespace forms
