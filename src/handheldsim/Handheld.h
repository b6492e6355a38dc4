#pragma once
// The simulated handheld of one HotSync user: its databases
// EKEM20000_<TABLE>.pdb in the user's Handheld/ folder, and what the
// handheld application itself would do to them.
#include <QString>

#include "HotSyncUsers.h"
#include "PalmDb.h"

namespace handheldsim {

// "KEMORHDR" for ".../kemorhdr.dbf": the table a file stands for.
QString TableNameOf(const QString& path);
// A table name of letters, digits and "_" only (it becomes a file name).
bool IsTableName(const QString& table);
// The database file of a table on the handheld (existing name, any case).
QString HandheldDbPath(const QString& handheldDir, const QString& table);

bool ReadHandheldTable(const QString& handheldDir, const QString& table, palmdb::Table* out, QString* error);
bool WriteHandheldTable(const QString& handheldDir, const QString& table, const palmdb::Table& t, QString* error);

// The field list of one of the program's tables, as the program supplies
// its empty tables; empty when the table is unknown.
QList<DbfFieldDef> SuppliedFields(const QString& table);

// A new handheld's machine id: "9" and the user's id in five digits
// ("900002"). Every such id has the same width and none begins with 0, so
// no order code of one new handheld equals a code of another, as text or as
// a number (an import that reads the column as numbers keeps them apart).
// The leading 9 also keeps them apart from the codes of handhelds made
// before, whose ids were the bare user number ("2") or the user's id in six
// digits with leading zeros ("000002"), while user ids stay below 900. The
// order codes have 9 digits left for the order number (an order code holds
// 15 characters). False for an id outside 1 to kMaxMachineUser.
constexpr int kMachineIdWidth = 6;
constexpr qint32 kMaxMachineUser = 99999;
bool MachineIdOf(const HotSyncUser& user, QString* machine, QString* error);

// A handheld with the application's own tables: its links record (the
// user's HotSync name, its machine id, last order number 0), empty
// order, audit and print tables and a handheld totals record of zeros.
// Its version table KEMVER holds version in V_MAJOR. The machine id and
// last order number are also kept in Simulator.ini beside the databases,
// the simulator's own file ("MachineId=", "LastOrderNumber=" lines), which
// no table download overwrites and the installed list leaves out.
bool InitHandheld(const QString& handheldDir, const HotSyncUser& user, QString* error,
                  const QString& version = QStringLiteral("307"));

// What is installed on a handheld: one entry per database or application
// file, in name order (case ignored).
struct InstalledEntry {
  QString file;     // as it lies on the handheld
  QString name;     // the database name in its header
  QString type;     // "appl" for an application, "DATA" for a database
  QString creator;  // four characters
};
bool ListInstalled(const QString& handheldDir, QList<InstalledEntry>* out, QString* error);

struct OrdersAdded {
  QString firstCode, lastCode;
  int headers = 0, lines = 0;  // added
  double total = 0;             // sum of the added lines' totals
};
// Takes count sample orders of linesPerOrder (at least 2) lines each, as
// the handheld application would: order codes are the machine id followed
// by the next order numbers, counted on from Simulator.ini (a handheld
// without it goes by its links record), so a download of the PC's links
// table never makes a code come again. A handheld whose machine id already
// has six digits keeps it (those made with leading zeros included); one
// that still has a bare user number takes the user's new one. The orders
// are for the customers and items the handheld holds (sample ones when it
// holds none). The links record gets the machine id and last order number
// for the upload, and the handheld totals record is brought up to date with
// every order on the handheld.
bool AddSampleOrders(const QString& handheldDir, const HotSyncUser& user, int count, int linesPerOrder, OrdersAdded* added,
                     QString* error);

// What the handheld application does as a HotSync begins: its links
// record gets back the machine id and the last order number the handheld
// keeps itself (Simulator.ini; the higher of that and the record's number,
// as orders count on), whatever a download of the PC's links table left
// there, so that the upload always carries the handheld's own. A handheld
// without that file, or whose links table has no record for the user, is
// left as it is; a record that holds them already is not rewritten.
bool KeepIdentity(const QString& handheldDir, const HotSyncUser& user, QString* error);

// The table as CSV: a heading line of field names, then one line a record;
// values without their padding.
QString TableCsv(const palmdb::Table& t);

}  // namespace handheldsim
