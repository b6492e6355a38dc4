#pragma once
// The attended download and clearing of a handheld without their windows:
// the tables of each group, the lock test, and one HotSync of the window's
// own sync control that sends the chosen tables.
//
// Download groups (box values in template order Customers, Items, Setup
// Tables) send tables of the data folder; clear groups (Order Tables, Audit
// Tables, Handheld Totals) send the empty copies of DBFEmpty over the
// handheld's tables.
#include <QList>
#include <QString>
#include <QStringList>

#include "handheld/HandheldTemplate.h"
#include "hotsync/TransferLog.h"
#include "runtime/FileLock.h"

class SFrmAX40;

namespace HandheldDownload {

using HandheldTemplate::Kind;

// The tables of group g (template order) of a kind, in sending order.
QStringList GroupTables(Kind kind, int group);

// The chosen tables (box value 1 only) in the order they are tested and
// sent: Setup Tables, Customers, Items for a download; Order Tables, Audit
// Tables, Handheld Totals for a clear.
QStringList ChosenTables(Kind kind, const QList<int>& values);

// Every table must exist in the data folder and be held by no one. False at
// the first that is not: table names it, why says what stands in the way
// and state (where given) whether it is held or missing.
bool LockTest(const QStringList& tables, QString* table, QString* why, filelock::State* state = nullptr);

// Every table goes to the handheld as a database of its fields, which the
// handheld reads only when there is at least one and it can take every
// one. False at the first table that cannot be read, has no field, or
// makes a database the handheld's reader refuses (the database is made
// and read back here, as the transfer makes it): *why says so for the
// operator and that nothing has been sent.
bool SendableTest(Kind kind, const QStringList& tables, QString* why);

// One HotSync of the window's control. Events count only while
// HSQueueRunning is set. At the start the HotSync is checked: the KEM Plovix
// application of a HotSync user that has a links record; otherwise nothing
// is sent. The handheld is marked sent ("S") only once the HotSync has ended
// and every queued transfer was reported done.
class Run {
 public:
  Run(SFrmAX40& control, Kind kind, const QStringList& tables);

  void HotSyncStatus(int status, int arg);

  // "" -> "A>B" (status 1) -> "B>C" -> "C>D" (transfers queued) -> "end".
  QString DownloadStep;

  enum class Refusal { None, OtherApplication, UnknownUser, LinksUnreadable };
  Refusal refusal() const { return refusal_; }
  bool Started() const { return started_; }
  bool MarkedSent() const { return marked_; }
  // The full paths queued, in order.
  QStringList Queued() const { return queued_; }
  // For the operator: why nothing or not everything was sent; empty when
  // everything arrived or no HotSync took place.
  QStringList Problems() const;

 private:
  void Start();
  SFrmAX40& control_;
  Kind kind_;
  QStringList tables_;
  QStringList queued_;
  TransferLog log_;
  Refusal refusal_ = Refusal::None;
  QString user_;
  QString linksError_;
  bool started_ = false;
  bool ended_ = false;
  bool marked_ = false;
};

}  // namespace HandheldDownload
