#pragma once
// Clear-PC templates: "<name>.pct" in the ClearPC template folder, a saved
// choice of the fourteen table groups of "Clear Tables on PC". One line per
// group, "<caption>=<box value>" (0 unticked, 1 ticked, 2 grey), CR LF
// each, in Group order; read and written by TableSelectTemplate.
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/TableSelectTemplate.h"

namespace ClearPCTemplate {

// The groups in file order, which is also the order of the lock test and
// of the copies.
enum Group {
  OrderTables,
  AuditTables,
  HandheldTotals,
  BarcodeIndex,
  CompanyInfo,
  Customers,
  Help,
  Items,
  PrintSettings,
  SetupTables,
  SalesTax,
  Payments,
  Links,
  PCTotals,
  GroupCount
};

using Result = TableSelectTemplate::Result;

// The captions of the string table in Group order; they are the keys.
QStringList Captions();
// ".pct": the listing pattern of the string table without its "*".
QString Extension();

// The template names of folder, without the extension, sorted by name.
QStringList List(const QString& folder);
int FindEntry(const QStringList& entries, const QString& name);

// Reads name into values (GroupCount of them). Groups without a line keep
// their values; a value a box cannot hold (3 to 9) ends the reading at that
// line (BadValue), earlier lines staying applied.
Result Read(const QString& folder, const QString& name, QList<int>* values);
// The template's lines as they stand, for the window's line-by-line reading.
Result ReadLines(const QString& folder, const QString& name, QStringList* lines);
// Writes the fourteen lines; a name differing only in case from an existing
// template rewrites its file. An invalid name writes nothing.
Result Save(const QString& folder, const QString& name, const QList<int>& values, QString* error);
// Deletes exactly that template's file.
Result Remove(const QString& folder, const QString& name);

// What the operator is told of a save that failed; empty otherwise.
QString SaveMessage(Result result, const QString& name, const QString& error);

}  // namespace ClearPCTemplate
