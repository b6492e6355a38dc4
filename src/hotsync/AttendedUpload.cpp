#include "AttendedUpload.h"

#include "hotsync/HotSyncState.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace AttendedUpload {

namespace ts = tableset;

namespace {

constexpr int kResNoPcRecord = 2129;        // %1 the user
constexpr int kResLinksUnreadable = 2102;    // %1 the reason
constexpr int kResNoHandheldRecord = 2107;   // %1 the user
constexpr int kResLinksNotUpdated = 2108;    // %1 the reason
constexpr int kResLinksNotReceived = 2111;
constexpr int kResOtherApplication = 46057;

QString DataFile(const QString& name) { return files::Find(storage::Folders().DBFPath + name); }

}  // namespace

QList<QLatin1String> GroupTables(int group) {
  for (const mergegroups::Merged& m : mergegroups::All())
    if (m.uploadGroup == group) {
      QList<QLatin1String> out;
      for (const mergegroups::Table& t : m.tables) out << t.table;
      return out;
    }
  switch (group) {
    case UploadTemplate::PrintSpooler: return {ts::KEMPRN};
    case UploadTemplate::Customers: return {ts::KEMCUST};
    case UploadTemplate::Items: return {ts::KEMITEM};
    default: return {};
  }
}

Choice Choice::FromBoxes(const QList<int>& boxes) {
  Choice c;
  for (int g = 0; g < kGroups && g < boxes.size(); ++g) c.chosen[g] = boxes[g] == 1;
  return c;
}

bool Choice::Any() const {
  for (bool b : chosen)
    if (b) return true;
  return false;
}

bool Choice::NeedsBackup() const {
  for (int g = 0; g < kGroups; ++g)
    if (chosen[g] && g != UploadTemplate::PrintSpooler) return true;
  return false;
}

bool LockTest(const Choice& choice, QString* table, QString* why) {
  for (int g = 0; g < kGroups; ++g) {
    if (!choice.chosen[g]) continue;
    for (const QLatin1String& t : GroupTables(g)) {
      if (filelock::Test(DataFile(t), why) != filelock::State::Free) {
        *table = t;
        return false;
      }
    }
  }
  return true;
}

const QList<QLatin1String>& CopiedTables() {
  static const QList<QLatin1String> tables{ts::KEMORHDR, ts::KEMORLIN, ts::KEMAUDTH, ts::KEMAUDTL,
                                           ts::KEMAUDHH, ts::KEMPRN,   ts::KEMCUST,  ts::KEMITEM};
  return tables;
}

namespace {

QStringList ChosenTables(const Choice& choice) {
  QStringList chosen;
  for (int g = 0; g < kGroups; ++g)
    if (choice.chosen[g])
      for (const QLatin1String& t : GroupTables(g)) chosen << t;
  return chosen;
}

}  // namespace

Run::Run(SFrmAX40& control, const Choice& choice) : control_(control), choice_(choice) {
  // Its saved copies are taken: a change of a chosen table from now on
  // would be lost under the upload and the merge of the copy.
  road_.Claim(ChosenTables(choice_));
}

void Run::Queue(int group, const QString& path) {
  log_.Queued(group, path, true);
  QString creator = storage::State().CreatorID.isEmpty() ? QString(ts::CreatorID) : storage::State().CreatorID;
  // A request the control refuses never runs and never reports.
  if (!control_.SFUploadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0, hotsync::State().SFXferByte1,
                              hotsync::State().SFXferByte2))
    log_.Reported(false);
}

void Run::HotSyncStatus(int status, int arg) {
  using namespace basCommon;
  TraceProc(QStringLiteral("frmUploadSelect:SFUpload_HotSyncStatus"));
  if (!hotsync::State().HSQueueRunning) return;
  if (status == 2) {
    SyncState = QStringLiteral("end");
    ended_ = true;
    endedEarly_ = arg != 0;
    return;
  }
  // A HotSync refused at its start takes part in nothing more.
  if (refusal_ != Refusal::None) return;
  if (status == 1) {
    Start();
    return;
  }
  if (status != 3) return;
  log_.Reported(arg == 0);
  PendingTransfers = qint16(PendingTransfers - 1);
  if (PendingTransfers > 0) return;
  // Group -1 is the handheld's links table.
  if (SyncState == QLatin1String("A>B")) {
    if (!StillFree()) return;
    LinksStep(log_.GroupComplete(-1));
  }
  if (SyncState == QLatin1String("B>C")) QueueUploads();
  if (SyncState == QLatin1String("C>D")) {
    if (!marked_) {
      markBefore_ = HHEntry(hhstatus::State().HHUploadCheck, FindHHEntry(hotsync::State().SyncUserName));
      marked_ = true;
    }
    SyncStatus::SetUploadCheck(hotsync::State().SyncUserName, QStringLiteral("G"));
    LinkStepDone = false;
    UploadsQueued = true;
  }
}

void Run::Start() {
  using namespace basCommon;
  started_ = true;
  // Only the handheld application's own HotSync carries its tables.
  if (control_.SFCreatorID() != handheldsim::kCreatorKEM2) {
    refusal_ = Refusal::OtherApplication;
    return;
  }
  if (!StillFree()) return;
  // A name no links record holds would have this upload counted under the
  // name cut short, another handheld's maybe: refused before anything is
  // transferred, counted or noted as the last HotSync user.
  if (const QString tooLong = SyncUser::IdTooLong(control_.SFUserName()); !tooLong.isEmpty()) {
    refusal_ = Refusal::IdTooLong;
    lockedWhy_ = tooLong;
    return;
  }
  hotsync::State().SyncUserName = control_.SFUserName();
  storage::NoteHotSyncUser(hotsync::State().SyncUserName);
  {
    DBFEdit db;
    qint32 record = 0;
    switch (SyncUser::FindLinksRecord(db, storage::Folders().DBFPath + ts::KEMLINK, hotsync::State().SyncUserName,
                                      &record, &linksError_)) {
      // A user the PC's links table does not know still uploads: the
      // operator runs this HotSync and watches it, where the unattended
      // engine refuses such a user. Only the links record is not written
      // (the links step says so).
      case SyncUser::Lookup::Found:
      case SyncUser::Lookup::NotFound: db.FileClose(); break;
      case SyncUser::Lookup::Unreadable: refusal_ = Refusal::LinksUnreadable; return;
    }
  }
  hotsync::State().SyncUserPath = SyncUser::Folder(hotsync::State().SyncUserName);
  road_.Claim(ChosenTables(choice_));  // now its user's
  Queue(-1, files::Find(hotsync::State().SyncUserPath + ts::KEMLINK));
  PendingTransfers = 1;
  SyncState = QStringLiteral("A>B");
}

bool Run::StillFree() {
  QString table;
  if (LockTest(choice_, &table, &lockedWhy_)) return true;
  refusal_ = Refusal::Locked;
  return false;
}

void Run::LinksStep(bool arrived) {
  using namespace basCommon;
  hotsync::State().SyncUserName = control_.SFUserName();
  storage::NoteHotSyncUser(hotsync::State().SyncUserName);
  // Nothing of an earlier handheld may pass for this one's.
  SyncUser::ClearIdentityVariables();
  LinkStepDone = true;
  SyncState = QStringLiteral("B>C");
  if (!arrived) {
    // What lies in the user's folder is an earlier HotSync's table.
    problems_ << LoadResString(kResLinksNotReceived);
    return;
  }
  SyncUser::Identity id;
  QString error;
  switch (SyncUser::ReadIdentity(hotsync::State().SyncUserPath, hotsync::State().SyncUserName, &id, &error)) {
    case SyncUser::Lookup::Found: break;
    case SyncUser::Lookup::NotFound:
      problems_ << LoadResString(kResNoHandheldRecord).arg(hotsync::State().SyncUserName);
      return;
    case SyncUser::Lookup::Unreadable: problems_ << LoadResString(kResLinksNotReceived) + QLatin1Char(' ') + error; return;
  }
  SyncUser::SetIdentityVariables(id);
  // The PC's record takes the number of the handheld's last order, not its
  // text.
  SyncUser::Identity pc = id;
  pc.lastOrderNumber = vb::CStr(vb::Val(id.lastOrderNumber));
  switch (SyncUser::WriteIdentity(hotsync::State().SyncUserName, pc, &error)) {
    case SyncUser::Lookup::Found: break;
    case SyncUser::Lookup::NotFound: problems_ << LoadResString(kResNoPcRecord).arg(hotsync::State().SyncUserName); break;
    case SyncUser::Lookup::Unreadable: problems_ << LoadResString(kResLinksNotUpdated).arg(error); break;
  }
}

void Run::QueueUploads() {
  // Until the HotSync has ended and the merge is recorded, the PC's earlier
  // order and audit records are only in the saved copies: kept so whatever
  // stops the program meanwhile (UploadRoad.h).
  if (!road_.Begin(ChosenTables(choice_), &lockedWhy_)) {
    refusal_ = Refusal::NotRecorded;
    return;
  }
  for (int g = 0; g < kGroups; ++g) {
    if (!choice_.chosen[g]) continue;
    for (const QLatin1String& t : GroupTables(g)) Queue(g, DataFile(t));
  }
  SyncState = QStringLiteral("C>D");
}

bool Run::Received(int group) const {
  if (group < 0 || group >= kGroups || !choice_.chosen[group]) return false;
  if (refusal_ != Refusal::None || !ended_) return false;
  // A report that never came makes every later report uncertain, unless the
  // HotSync itself said it stopped early: then the reports are those of the
  // first transfers and the rest never ran.
  if (log_.Outstanding() > 0 && !endedEarly_) return false;
  if (refusedWhole_) return false;
  return log_.GroupComplete(group);
}

void Run::TakeRepeats(QStringList* unrestored, QStringList* problems) {
  if (!Received(UploadTemplate::Orders) || road_.Took(true, {}, problems, uploadroad::Kind::Attended)) return;
  // Nothing of this upload is merged: the handheld sends it all again.
  QStringList replaced;
  for (int g = 0; g < kGroups; ++g) {
    if (!Received(g)) continue;
    for (const QLatin1String& t : GroupTables(g))
      if (log_.Replaced(g, DataFile(t))) replaced << t;
  }
  refusedWhole_ = true;
  *unrestored += uploadroad::PutBack(replaced, problems);
  if (marked_) SyncStatus::SetUploadCheck(hotsync::State().SyncUserName, markBefore_);
}

QList<int> Run::NotReceived() const {
  QList<int> out;
  for (int g = 0; g < kGroups; ++g)
    if (choice_.chosen[g] && !Received(g)) out << g;
  return out;
}

bool Run::RestoreNotReceived(QStringList* unrestored, QString* problem) const {
  const QList<int> missing = NotReceived();
  QStringList replaced;
  for (int g : missing) {
    if (!log_.GroupQueued(g)) continue;  // never asked for: untouched
    for (const QLatin1String& t : GroupTables(g))
      if (log_.Replaced(g, DataFile(t))) replaced << t;
  }
  QStringList failures;
  *unrestored = uploadroad::PutBack(replaced, &failures);
  // The first says why; the sentence of what did not arrive names the rest.
  if (!failures.isEmpty()) *problem = failures.first();
  if (marked_ && !missing.isEmpty()) SyncStatus::SetUploadCheck(hotsync::State().SyncUserName, markBefore_);
  return unrestored->isEmpty();
}

QStringList Run::Problems(const QStringList& unrestored) const {
  switch (refusal_) {
    case Refusal::OtherApplication: return {LoadResString(kResOtherApplication)};
    case Refusal::LinksUnreadable: return {LoadResString(kResLinksUnreadable).arg(linksError_)};
    case Refusal::Locked:
    case Refusal::NotRecorded:
    case Refusal::IdTooLong: return {lockedWhy_};
    case Refusal::None: break;
  }
  if (!started_) return {};  // no HotSync took place
  return problems_ + uploadroad::NotArrived(log_, NotReceived(), GroupTables, unrestored);
}

}  // namespace AttendedUpload
