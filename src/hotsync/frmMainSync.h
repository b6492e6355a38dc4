#pragma once
// The HotSync engine window of the unattended mode: never shown, loaded at
// start-up and whenever no attended HotSync form needs the one live sync
// control. Each handheld put in its cradle while the mode is on is served
// from the control's events alone:
//   1  the handheld is accepted by its application and its user in the
//      links table; the PC's tables are copied aside (.DAP), the PC totals
//      before the upload counted, and the handheld's links table queued;
//   3  once the links table has arrived: the backup, the chosen uploads
//      (with the handheld totals into the user's folder), then, when every
//      upload has arrived, the clearing of the handheld's order tables and
//      the master-table downloads (a links table sent goes as a copy
//      that already carries the handheld's identification of this
//      HotSync); every other 3 is counted;
//   2  the end step: identification into the links record, the merge of
//      the PC's earlier records after the uploaded ones, the PC totals, the
//      status letter and the waiting display.
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/AppendGroups.h"
#include "hotsync/TransferLog.h"
#include "hotsync/UnattendedQueue.h"
#include "hotsync/UploadRoad.h"
#include "forms/Forms.h"

class SFrmAX40;

class frmMainSync : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmMainSync";
  frmMainSync();
  ~frmMainSync() override;

  SFrmAX40* SFMain = nullptr;
  // The groups of order tables this HotSync uploaded whole, which the merge
  // windows add the PC's earlier records back to; none between HotSyncs.
  AppendGroups UploadedGroups() const { return uploaded_; }

  // "Begin", "A>B" links queued, "B>C" links arrived, "C>D" all queued,
  // "End".
  QString SyncState;
  qint16 PendingTransfers = 0;

  void SFMain_HotSyncStatus(int status, int arg);
  void CalcOldPCTotals();
  void GetSyncStatus();

  // The transfers queued during the running (or last) HotSync, in order.
  QList<UnattendedQueue::Transfer> QueuedTransfers() const { return queued_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // What one HotSync has done so far.
  struct Run {
    bool inHotSync = false;     // accepted at status 1: served to its end
    bool accepted = false;      // copies made and the links upload queued
    bool uploadStage = false;   // the upload phase has been dealt with
    bool uploadQueued = false;  // the upload phase queued its transfers
    bool clearWithheld = false;
    // A merge an earlier HotSync left that this one could not finish: why.
    QString mergeWaits;
    uploadroad::Road road;  // the stages of this HotSync's uploads
    QString linksSent;  // the copy of the links table sent in its place
    TransferLog log;
    QStringList problems;  // told to the operator at the end
  };

  void Handle(int status, int arg);
  void HSStart();
  void TransferDone(int arg);
  void HSEnd();
  // False when the upload phase stopped the step (a table to be replaced
  // is held, or the backup failed).
  bool QueueUploadPhase();
  // What this HotSync did with the upload of table's group.
  uploadroad::ThisUpload UploadOf(const QString& table) const;
  // Notes what the PC took of the handheld's orders once they arrived
  // whole, with the tables whose clear is queued (once a HotSync); false
  // where it could not, and nothing may be cleared.
  bool TakeOrders(const QStringList& cleared);
  void QueueClearAndDownload();
  void Queue(const UnattendedQueue::Transfer& t);
  // A download of the PC's links table goes from a copy that carries the
  // handheld's identification of this HotSync (t's path then names it).
  // False when that copy cannot be made: the table is not sent.
  bool LinksToSend(UnattendedQueue::Transfer* t);
  // unrestored: the tables of groups that did not arrive whole that could
  // not be put back (they wait in the pending merge).
  void MergeUploadedGroups(bool* merged, QStringList* unrestored);
  void WriteIdentification();
  void SwitchOff();

  AppendGroups uploaded_;
  QList<UnattendedQueue::Transfer> queued_;
  Run run_;
  bool busy_ = false;
  QList<QPair<int, int>> deferred_;
};

// Registers frmMainSync and frmRemoteSync with the form registry.
void RegisterUnattendedWindows();
