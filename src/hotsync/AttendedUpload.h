#pragma once
// The attended upload's work that needs no window: the tables of each upload
// group, the lock test, the tables copied before the HotSync, and one HotSync
// of the upload form's control with what it received.
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "hotsync/TransferLog.h"
#include "hotsync/UploadRoad.h"
#include "hotsync/UploadTemplate.h"

class SFrmAX40;

namespace AttendedUpload {

constexpr int kGroups = UploadTemplate::GroupCount;

// The tables of a group (UploadTemplate::Group), in upload order.
QList<QLatin1String> GroupTables(int group);

// The groups whose box holds 1; 2 (grayed) and 0 do not choose.
struct Choice {
  std::array<bool, kGroups> chosen{};
  static Choice FromBoxes(const QList<int>& boxes);
  bool Any() const;
  // Anything but the print spooler changes what the backup keeps.
  bool NeedsBackup() const;
};

// Every table of every chosen group in the data folder, in group order,
// must exist and be free of any holder (a table of ours open on it, or
// another program's lock). False at the first that is not; table names it
// and why says what stands in the way.
bool LockTest(const Choice& choice, QString* table, QString* why);

// The eight tables copied (.DAP) before the HotSync, whatever is chosen.
const QList<QLatin1String>& CopiedTables();

// One attended HotSync: the handler of the upload form's control, and what
// the HotSync brought. Events count only while HSQueueRunning is set.
class Run {
 public:
  // Made once the HotSync's saved copies are taken: the chosen tables are
  // the HotSync's own from then until Road().Over().
  Run(SFrmAX40& control, const Choice& choice);

  // The control's HotSyncStatus(status, arg): 1 started, 3 one transfer
  // done (arg 1: it failed), 2 ended (arg 1: transfers were left undone).
  void HotSyncStatus(int status, int arg);

  // "A>B" links upload queued, "B>C" links step done, "C>D" uploads queued,
  // "end" HotSync ended.
  QString SyncState;
  qint16 PendingTransfers = 0;
  bool LinkStepDone = false;
  bool UploadsQueued = false;

  enum class Refusal {
    None,
    OtherApplication,  // another creator id: nothing transferred
    LinksUnreadable,   // the PC's links table could not be read
    Locked,            // a chosen table is held since OK tested it
    NotRecorded,       // the uploads could not be recorded as under way
    IdTooLong,         // the HotSync user's name is longer than a links record holds
  };
  Refusal refusal() const { return refusal_; }
  // For Refusal::Locked: the table and what holds it; for NotRecorded and
  // IdTooLong, why.
  QString LockedWhy() const { return lockedWhy_; }

  bool Started() const { return started_; }
  bool Ended() const { return ended_; }
  // A chosen group every upload of which was reported done in this HotSync.
  bool Received(int group) const;
  // Chosen groups that did not arrive whole.
  QList<int> NotReceived() const;

  // Puts the tables of every group that did not arrive whole back from
  // their copies (those the HotSync replaced; a table never replaced is
  // as it was), so that no half-received group stays, and the handheld's
  // status mark back to what it was. False when a table could not be put
  // back: unrestored names each such table, problem the first and why.
  bool RestoreNotReceived(QStringList* unrestored, QString* problem) const;

  // Once what did not arrive is put back: the orders the PC took of this
  // handheld before leave its arrived orders, as on every road
  // (uploadroad::Road::Took). Where they cannot be taken out, every group
  // that arrived goes back as one that did not (Received is then false for
  // each, and a table that could not be put back joins unrestored); the
  // reason is among problems either way.
  void TakeRepeats(QStringList* unrestored, QStringList* problems);
  // For the operator: what went wrong in this HotSync, one sentence each
  // (empty when everything chosen arrived). unrestored: the tables
  // RestoreNotReceived could not put back, which the sentences of their
  // groups then tell as waiting.
  QStringList Problems(const QStringList& unrestored = {}) const;

  // The stages of this HotSync's uploads: begun when they are queued, ended
  // by the upload form once it knows what arrived.
  uploadroad::Road& Road() { return road_; }

 private:
  void Start();
  // The lock test of OK, made again while the HotSync runs and before the
  // handheld sends a chosen table: another program may have taken a table
  // since, and an upload would replace it with whatever that program
  // writes into it. False (the HotSync refused) when a table is held.
  bool StillFree();
  void LinksStep(bool arrived);
  void QueueUploads();
  void Queue(int group, const QString& path);

  SFrmAX40& control_;
  Choice choice_;
  uploadroad::Road road_;
  TransferLog log_;
  bool started_ = false;
  bool ended_ = false;
  bool endedEarly_ = false;  // the HotSync said transfers were left undone
  Refusal refusal_ = Refusal::None;
  QStringList problems_;     // found during the HotSync
  QString linksError_;
  QString lockedWhy_;
  QString markBefore_;       // the handheld's status letter before this upload
  bool marked_ = false;
  bool refusedWhole_ = false;  // the upload's repeats could not be taken out
};

}  // namespace AttendedUpload
