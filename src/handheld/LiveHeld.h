#pragma once
// What the live install asks of the handheld before it sends anything: the
// live tables give the handheld empty order and audit tables, so whatever
// it holds there that the PC has not taken would be gone from the
// handheld, the PC and every export. The PC learns what a handheld holds
// only in a HotSync, so the install's own HotSync first takes those tables
// into a folder of the run's own (never over the PC's tables), and where
// they hold anything the PC has not taken the install sends nothing: the
// operator runs a HotSync first, which takes them by the upload's road,
// and installs again.
//
// An order the PC has taken is one whose code the PC's list of what it
// took of that handheld names (hotsync/TakenOrders.h): its upload arrived
// whole and only its clear did not run. Of the audits the PC keeps no such
// list, so every audit record counts as not taken.
#include <QString>
#include <QStringList>

namespace liveheld {

// The handheld's tables asked for, file names in order: the order and the
// audit groups.
QStringList Tables();

struct Held {
  int orders = 0;        // orders the PC has not taken (headers or lines)
  int audits = 0;        // audit records
  QStringList unread;    // tables that did not arrive or cannot be read
  bool Any() const { return orders > 0 || audits > 0; }
  bool Known() const { return unread.isEmpty(); }
};

// What the tables of Tables(), as the handheld of user sent them into
// folder, hold that the PC has not taken; a table not arrived, as named in
// notArrived, is unread.
Held Count(const QString& folder, const QString& user, const QStringList& notArrived = {});

// For the operator where an install sends nothing for what held says:
// what the handheld of user holds, or what could not be learnt, and the
// way on (a HotSync first).
QString RefusalMessage(const Held& held, const QString& user);

}  // namespace liveheld
