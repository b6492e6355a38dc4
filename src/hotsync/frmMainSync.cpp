#include "frmMainSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "hotsync/MainSyncDisplay.h"
#include "hotsync/MergeFirst.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/SyncNotices.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "hotsync/AfterUpload.h"
#include "hotsync/UploadRoad.h"
#include "hotsync/frmRemoteSync.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "forms/FormUtils.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "hotsync/HotSyncState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "forms/frmProgress.h"

using UnattendedQueue::Transfer;
using syncnotices::Box;
using syncnotices::Tell;

namespace {

const QLatin1String kDriver("SDDI_PalmDB.dll");

bool IsUploadGroup(int g) { return g >= UnattendedQueue::Orders && g <= UnattendedQueue::UserTotals; }

// Whether every table of paths is free of any holder (another program's
// lock, a table of ours open on it); why names the first that is not.
bool AllFree(const QStringList& paths, QString* why) {
  for (const QString& p : paths)
    if (filelock::Test(files::Find(p), why) == filelock::State::Locked) return false;
  return true;
}

}  // namespace

frmMainSync::frmMainSync() : Form(QString::fromLatin1(kName)) {
  SFMain = new SFrmAX40(this);
  SFMain->setObjectName(QStringLiteral("SFMain"));
  connect(SFMain, &SFrmAX40::HotSyncStatus, this, &frmMainSync::SFMain_HotSyncStatus);
}

frmMainSync::~frmMainSync() = default;

void frmMainSync::SwitchOff() {
  // The mode ends as the stop button ends it, so that the operator gets the
  // menus and hotspots back.
  hotsync::EndRemoteSync();
  MainSyncDisplay::ModeEnded();
}

void frmMainSync::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Load"));
  basCommon::KeepOnScreen(this);
  SyncState = QStringLiteral("Begin");
  SFMain->Enabled = true;
  forms::NoteMainSyncLoaded(true);
}

void frmMainSync::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Unload"));
  forms::NoteMainSyncLoaded(false);
  SFMain->Enabled = false;
}

void frmMainSync::SFMain_HotSyncStatus(int status, int arg) {
  basCommon::TraceProc(QStringLiteral("frmMainSync:SFMain_HotSyncStatus"));
  // The end step's merge windows keep the event loop running; an event
  // arriving meanwhile waits until the step is over, so that the values of
  // the HotSync being ended are never replaced under it.
  if (busy_) {
    deferred_.append({status, arg});
    return;
  }
  busy_ = true;
  FormHold hold(this);
  Handle(status, arg);
  while (hold.Alive() && !deferred_.isEmpty()) {
    const QPair<int, int> next = deferred_.takeFirst();
    Handle(next.first, next.second);
  }
  if (hold.Alive()) busy_ = false;
}

void frmMainSync::Handle(int status, int arg) {
  // A HotSync once accepted is served to its end, even when the operator
  // stops the mode meanwhile: its earlier orders must not stay only in the
  // saved copies.
  const bool serving = UnattendedMode::Started();
  if (!serving && !run_.inHotSync) return;
  if (SFMain->SFCreatorID() != handheldsim::kCreatorKEM2) return;
  if (!serving && status == 1) {
    run_ = Run();  // the earlier HotSync is over, and no new one is served
    return;
  }
  // A handheld's HotSync may come while the operator types in another
  // program: what it shows comes up without taking the keyboard.
  const forms::QuietShowing quiet;
  switch (status) {
    case 1: HSStart(); break;
    case 3: TransferDone(arg); break;
    case 2: HSEnd(); break;
    default: break;
  }
}

void frmMainSync::Queue(const Transfer& t) {
  // Start-up sets CreatorID; until then the application's own id.
  const QString creator =
      storage::State().CreatorID.isEmpty() ? QString(tableset::CreatorID) : storage::State().CreatorID;
  const bool queued = t.upload ? SFMain->SFUploadTable(t.path, creator, kDriver, 0, 0, 0)
                               : SFMain->SFDownloadTable(t.path, creator, kDriver, 0, 0, 0);
  // A request the control refuses raises no status 3: it is not counted.
  if (!queued) {
    basCommon::TraceProc(QStringLiteral("frmMainSync:Queue refused ") + t.path);
    return;
  }
  queued_.append(t);
  run_.log.Queued(t.group, t.path, t.upload);
  ++PendingTransfers;
}

void frmMainSync::HSStart() {
  hotsync::State().SyncUserName = SFMain->SFUserName();
  // An ID no links record can hold is a handheld the links table cannot
  // know: refused as an unknown one, and told why.
  if (const QString tooLong = SyncUser::IdTooLong(hotsync::State().SyncUserName); !tooLong.isEmpty()) {
    run_ = Run();
    Box(LoadResString(131) + QStringLiteral("\r\n\r\n") + tooLong, basCommon::MsgIcon::Exclamation);
    SwitchOff();
    return;
  }
  DBFEdit links;
  qint32 record = 0;
  QString error;
  const SyncUser::Lookup found = SyncUser::FindLinksRecord(links, storage::Folders().DBFPath + tableset::KEMLINK,
                                                           hotsync::State().SyncUserName, &record, &error);
  links.FileClose();
  run_ = Run();
  if (found == SyncUser::Lookup::NotFound) {
    Box(LoadResString(131), basCommon::MsgIcon::Exclamation);
    SwitchOff();
    return;
  }
  if (found == SyncUser::Lookup::Unreadable) {
    // Refused, tables untouched; the mode waits for the next handheld.
    Tell(LoadResString(2102).arg(error), basCommon::MsgIcon::Exclamation);
    return;
  }
  run_.inHotSync = true;
  run_.road = uploadroad::Road(hotsync::State().SyncUserName);
  queued_.clear();
  hotsync::State().SyncUserPath = SyncUser::Folder(hotsync::State().SyncUserName);
  MainSyncDisplay::ShowSynchronizing(hotsync::State().SyncUserName);
  PendingTransfers = 0;
  if (hotsync::State().InstallWaiting) return;

  // A merge an earlier HotSync (or upload) left pending is finished before
  // anything is copied: an upload would replace its tables again. While it
  // holds a table, a HotSync that uploads is refused and the handheld keeps
  // its orders; one that does not upload goes on, its saved copies kept. A
  // count alone that waits (the PC totals held) holds no table: the upload
  // goes on, as the attended one does, and its count waits beside it.
  // A record that cannot be read takes no upload: that too is refused here,
  // before anything is copied aside, and told as the damage it is.
  const pendingmerge::Result earlier = pendingmerge::Finish();
  mergefirst::ShowOutcome(earlier, MainSyncDisplay::MainWindow(), &run_.problems);
  if (earlier.outcome == pendingmerge::Outcome::Refused) {
    if (storage::State().UploadSelect &&
        (pendingmerge::Holds(pendingmerge::AnyTable()) || !pendingmerge::TakesUploads(nullptr))) {
      run_.inHotSync = false;
      Tell(earlier.message + QStringLiteral("\r\n\r\n") + LoadResString(2130), basCommon::MsgIcon::Exclamation);
      return;
    }
    // Told with the clear where what the merge holds withholds it.
    run_.mergeWaits = earlier.message;
  }

  QStringList failed;
  if (!PreUploadCopy::Make(PreUploadCopy::UnattendedTables(), &failed))
    basCommon::TraceProc(QStringLiteral("frmMainSync:PreUploadCopy ") + failed.join(QStringLiteral(", ")));
  if (storage::State().UploadSelect) run_.road.Claim(pendingmerge::AnyTable());
  storage::ClearOrderTotals();
  CalcOldPCTotals();
  if (!hotsync::State().SyncUserPath.isEmpty())
    Queue(Transfer{true, hotsync::State().SyncUserPath + tableset::KEMLINK, UnattendedQueue::Links});
  run_.accepted = true;
  SyncState = QStringLiteral("A>B");
}

void frmMainSync::TransferDone(int arg) {
  --PendingTransfers;
  run_.log.Reported(arg == 0);
  if (hotsync::State().InstallWaiting) return;
  if (PendingTransfers > 0) return;
  if (SyncState.compare(QLatin1String("A>B"), Qt::CaseInsensitive) == 0) {
    hotsync::State().SyncUserName = SFMain->SFUserName();
    SyncState = QStringLiteral("B>C");
  }
  if (SyncState.compare(QLatin1String("B>C"), Qt::CaseInsensitive) != 0) return;
  if (!run_.uploadStage) {
    if (storage::State().UploadSelect && !QueueUploadPhase()) return;
    run_.uploadStage = true;
    // The clearing must not run before the uploads it would wipe out have
    // arrived: the rest is queued when they are reported.
    const bool more = storage::State().RemoteClearSelect || storage::State().RemoteSelect;
    if (PendingTransfers > 0 && more) return;
  }
  QueueClearAndDownload();
  SyncState = QStringLiteral("C>D");
}

bool frmMainSync::QueueUploadPhase() {
  using namespace UnattendedQueue;
  MainSyncDisplay::SetMark(MainSyncDisplay::Upload, MainSyncDisplay::Cross, false);
  UploadPlan plan;
  const QString file = UploadTemplateFile();
  if (PlanUpload(file, &plan) == Result::NoTemplate) {
    run_.problems.append(LoadResString(2106).arg(storage::State().UploadSelSettings));
    return true;  // the phase is left out; the rest goes on
  }
  // The uploads replace their PC tables by rename: a table another program
  // holds now (it may have taken its lock since the mode started) would go
  // with whatever that program writes into it. Nothing is queued, so the
  // handheld keeps every order for its next HotSync.
  QStringList targets;
  for (const Transfer& t : plan.transfers) targets << t.path;
  QString why;
  if (!AllFree(targets, &why)) {
    Tell(LoadResString(143) + QStringLiteral("\r\n") + LoadResString(144) + QStringLiteral("\r\n") + why,
         basCommon::MsgIcon::Critical);
    return false;
  }
  bool copies = true;  // every table to be merged has its saved copy
  for (const Transfer& t : plan.transfers)
    if (mergegroups::GroupOf(QFileInfo(t.path).fileName()))
      copies = copies && PreUploadCopy::Exists(QFileInfo(t.path).fileName());
  // A table to be merged without its saved copy could lose the PC's
  // earlier records: that stops the upload as a failed backup does.
  bool backedUp = copies;
  if (backedUp && plan.backupNeeded) backedUp = basCommon::MakeBackup(QStringLiteral("UPLOAD-ADD")) == -1;
  if (!backedUp) {
    // A missing saved copy is no failure of the backup: no reason of its
    // own. Either way a notice: the next handheld is not held up by it.
    Tell(copies ? basCommon::BackupRefusedMessage() : LoadResString(143) + QStringLiteral("\r\n") + LoadResString(144),
         basCommon::MsgIcon::Critical);
    return false;
  }
  // Until the end step has recorded the merge, the PC's earlier records are
  // only in the saved copies: kept so whatever stops the program meanwhile.
  if (!run_.road.Begin(targets, &why)) {
    // No table is held: the record could not be written, and says why.
    const QString advice = pendingmerge::DiskAdvice(why);
    Tell(why + (advice.isEmpty() ? QString() : QStringLiteral("\r\n") + advice) + QStringLiteral("\r\n\r\n") +
             LoadResString(2113),
         basCommon::MsgIcon::Critical);
    return false;
  }
  for (const Transfer& t : plan.transfers) Queue(t);
  uploaded_ = {plan.label1, plan.label2, plan.label3};
  hotsync::State().SyncUserName = SFMain->SFUserName();
  hotsync::State().SyncUserPath = SyncUser::Folder(hotsync::State().SyncUserName);
  if (!hotsync::State().SyncUserPath.isEmpty())
    Queue(Transfer{true, hotsync::State().SyncUserPath + tableset::KEMAUDHH, UserTotals});
  run_.uploadQueued = true;
  MainSyncDisplay::SetMark(MainSyncDisplay::Upload, MainSyncDisplay::Tick, true);
  return true;
}

void frmMainSync::QueueClearAndDownload() {
  using namespace UnattendedQueue;
  if (storage::State().RemoteClearSelect) {
    MainSyncDisplay::SetMark(MainSyncDisplay::Clear, MainSyncDisplay::Cross, false);
    QList<Transfer> clear;
    if (PlanClear(ClearTemplateFile(), &clear) == Result::NoTemplate) {
      run_.problems.append(LoadResString(2106).arg(storage::State().RemoteClearSettings));
    } else {
      // The handheld keeps only what the PC does not hold, told for each
      // group by itself: what arrived whole is in the PC's tables, also
      // where another program now holds one and the merge of the PC's
      // earlier records has to wait; a group that did not arrive whole is
      // kept, whatever the others did.
      QStringList tables;
      for (const Transfer& t : clear) tables << QFileInfo(t.path).fileName();
      uploadroad::Road::ClearPlan plan = run_.road.PlanClear(tables, [this](const QString& t) { return UploadOf(t); });
      if (!TakeOrders(plan.clear)) {
        plan.kept += plan.clear;
        plan.clear.clear();
      }
      if (!plan.kept.isEmpty()) {
        run_.clearWithheld = true;
        if (!plan.why.isEmpty())
          run_.problems.append(plan.forTheMerge && !run_.mergeWaits.isEmpty()
                                   ? plan.why.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + run_.mergeWaits
                                   : plan.why.join(QStringLiteral("\r\n")));
      }
      for (const Transfer& t : clear)
        if (plan.clear.contains(QFileInfo(t.path).fileName())) Queue(t);
      if (plan.kept.isEmpty()) MainSyncDisplay::SetMark(MainSyncDisplay::Clear, MainSyncDisplay::Tick, true);
    }
  }
  if (storage::State().RemoteSelect) {
    MainSyncDisplay::SetMark(MainSyncDisplay::Download, MainSyncDisplay::Cross, false);
    QList<Transfer> download;
    if (PlanDownload(DownloadTemplateFile(), &download) == Result::NoTemplate) {
      run_.problems.append(LoadResString(2106).arg(storage::State().RemoteSelSettings));
    } else {
      for (Transfer t : download)
        if (LinksToSend(&t)) Queue(t);
      MainSyncDisplay::SetMark(MainSyncDisplay::Download, MainSyncDisplay::Tick, true);
    }
  }
}

uploadroad::ThisUpload frmMainSync::UploadOf(const QString& table) const {
  using uploadroad::ThisUpload;
  if (!storage::State().UploadSelect) return ThisUpload::None;
  if (!run_.uploadQueued) return ThisUpload::NotMade;
  // A group this HotSync did not upload is asked of the record alone.
  const mergegroups::Merged* g = mergegroups::GroupOf(table);
  if (!g || !run_.log.GroupQueued(UnattendedQueue::QueueGroupOf(g->group))) return ThisUpload::Arrived;
  const UnattendedQueue::Group q = UnattendedQueue::QueueGroupOf(g->group);
  if (run_.log.GroupComplete(q)) return ThisUpload::Arrived;
  const TransferLog::Missing missing = run_.log.WhyMissing(q);
  return missing.held.isEmpty() && missing.lost.isEmpty() ? ThisUpload::NotSent : ThisUpload::NotWhole;
}

bool frmMainSync::TakeOrders(const QStringList& cleared) {
  const bool whole = run_.uploadQueued && run_.log.GroupComplete(UnattendedQueue::Orders);
  return run_.road.Took(whole, cleared, &run_.problems);
}

bool frmMainSync::LinksToSend(Transfer* t) {
  const QString pcLinks = storage::Folders().DBFPath + tableset::KEMLINK;
  if (t->upload || QFileInfo(t->path).absoluteFilePath().compare(QFileInfo(pcLinks).absoluteFilePath(),
                                                                 Qt::CaseInsensitive) != 0)
    return true;
  // The PC's record takes the handheld's identification only at the end
  // step; sent as it stands, it would give the handheld back the numbers of
  // its HotSync before (last order number 0 for a new one), and its next
  // HotSync would bring those to the PC. Without an identification of this
  // HotSync there is nothing fresher than the PC's.
  if (!run_.log.GroupComplete(UnattendedQueue::Links)) return true;
  SyncUser::Identity id;
  QString error;
  if (SyncUser::ReadIdentity(hotsync::State().SyncUserPath, hotsync::State().SyncUserName, &id, &error) !=
      SyncUser::Lookup::Found)
    return true;
  const QString copy =
      hotsync::State().SyncUserPath + QLatin1String(SyncUser::kToHandheld) + QLatin1Char('/') + tableset::KEMLINK;
  if (SyncUser::MakeLinksToSend(copy, hotsync::State().SyncUserName, id, &error) == SyncUser::Lookup::Unreadable) {
    // Better not sent than sent with the older numbers.
    run_.problems.append(LoadResString(2114).arg(error));
    return false;
  }
  run_.linksSent = copy;
  t->path = copy;
  return true;
}

void frmMainSync::CalcOldPCTotals() { PreUploadCopy::CalcOldPCTotals(QStringLiteral("frmMainSync:CalcOldPCTotals")); }

void frmMainSync::WriteIdentification() {
  SyncUser::ClearIdentityVariables();
  if (!run_.log.GroupComplete(UnattendedQueue::Links)) {
    run_.problems.append(LoadResString(2111));
    return;
  }
  SyncUser::Identity id;
  QString error;
  const SyncUser::Lookup read =
      SyncUser::ReadIdentity(hotsync::State().SyncUserPath, hotsync::State().SyncUserName, &id, &error);
  if (read == SyncUser::Lookup::NotFound) {
    run_.problems.append(LoadResString(2107).arg(hotsync::State().SyncUserName));
    return;
  }
  if (read == SyncUser::Lookup::Unreadable) {
    run_.problems.append(LoadResString(2108).arg(error));
    return;
  }
  SyncUser::SetIdentityVariables(id);
  // A PC record removed during the HotSync is simply not written.
  if (SyncUser::WriteIdentity(hotsync::State().SyncUserName, id, &error) == SyncUser::Lookup::Unreadable)
    run_.problems.append(LoadResString(2108).arg(error));
}

void frmMainSync::MergeUploadedGroups(bool* merged, QStringList* unrestored) {
  *merged = false;
  // A group that did not arrive whole is not merged: its tables go back to
  // what the PC held, so that nothing half uploaded stays and nothing is
  // added twice.
  // An upload whose repeats could not be taken out goes back the same way,
  // every group of it: merged, the repeats would stand twice, and the
  // handheld, not cleared, sends it all again.
  const bool refused = run_.road.DropFailed();
  QStringList replaced;
  for (const mergegroups::Merged& g : mergegroups::All()) {
    const UnattendedQueue::Group q = UnattendedQueue::QueueGroupOf(g.group);
    if (!run_.log.GroupQueued(q) || (run_.log.GroupComplete(q) && !refused)) continue;
    uploaded_.*g.chosen = false;
    // A table the HotSync did not replace is as it was.
    for (const mergegroups::Table& t : g.tables)
      if (run_.log.Replaced(q, storage::Folders().DBFPath + t.table)) replaced << t.table;
  }
  *unrestored = uploadroad::PutBack(replaced, &run_.problems);
  bool keepCopies = !unrestored->isEmpty();
  // Until the merge windows have put them back, the PC's earlier records
  // are only in the saved copies: the pending merge keeps them so, however
  // the merge ends, and the next HotSync or start finishes it. The upload
  // is counted once its orders are in, whoever puts them in.
  run_.road.EndUpload(uploadroad::Kind::Unattended, uploaded_, *unrestored, true, &run_.problems);
  FormHold hold(this);
  const afterupload::Merging m = afterupload::MergeAndCount(MainSyncDisplay::MainWindow(), uploaded_,
                                                          uploadroad::Kind::Unattended, true,
                                                          [&] { return hold.Alive(); }, &run_.problems);
  if (m.stopped) return;
  uploaded_ = {};
  *merged = m.counted && m.done && !keepCopies;
}

void frmMainSync::HSEnd() {
  SyncState = QStringLiteral("End");
  hotsync::EndInstallWait();
  const bool served = run_.accepted;
  const bool cleared =
      served && run_.log.GroupQueued(UnattendedQueue::Clear) && run_.log.GroupComplete(UnattendedQueue::Clear);
  if (cleared) run_.road.ClearDone();
  bool merged = false;
  if (served) {
    WriteIdentification();
    storage::NoteHotSyncUser(hotsync::State().SyncUserName);
    if (storage::State().UploadSelect) {
      const QStringList unfinished = run_.log.Unfinished(IsUploadGroup);
      QStringList unrestored;
      if (run_.uploadQueued) {
        TakeOrders({});
        FormHold hold(this);
        MergeUploadedGroups(&merged, &unrestored);
        if (!hold.Alive()) return;
        merged = merged && unfinished.isEmpty();
      } else {
        // Nothing replaced the PC's tables: their copies are not needed.
        uploaded_ = {};
        PreUploadCopy::Remove(PreUploadCopy::UnattendedTables());
      }
      // First of all: what did not arrive, why as far as the PC can tell,
      // whether its tables are as before the HotSync or what arrived of
      // them waits to be put back, and what did arrive and is in the PC.
      // What the clear withheld for it follows.
      const QStringList told = syncnotices::NotArrived(run_.log, unrestored);
      for (qsizetype i = 0; i < told.size(); ++i) run_.problems.insert(i, told[i]);
    }
  }
  PendingTransfers = 0;
  if (!run_.linksSent.isEmpty()) {
    // Sent by now, or never to be.
    QFile::remove(run_.linksSent);
    QDir().rmdir(QFileInfo(run_.linksSent).absolutePath());
  }
  hotsync::EndInstallWait();
  storage::ClearOrderTotals();
  if (hotsync::State().RemoteSyncActive)
    MainSyncDisplay::ShowWaiting();
  else
    MainSyncDisplay::EndSynchronizing();
  basCommon::ShowSystemSummary();
  if (served) {
    if (!storage::State().UploadSelect)
      SyncStatus::SetUploadCheck(hotsync::State().SyncUserName, QStringLiteral("G"));
    else if (merged)
      GetSyncStatus();
    else
      SyncStatus::SetUploadCheck(hotsync::State().SyncUserName, QStringLiteral("B"));
  }
  if (cleared) run_.road.TellCleared(run_.log.Paths(UnattendedQueue::Clear), &run_.problems);
  const QStringList problems = run_.problems;
  run_ = Run();
  if (!problems.isEmpty())
    Tell(LoadResString(2103).arg(hotsync::State().SyncUserName, problems.join(QStringLiteral("\r\n"))),
         basCommon::MsgIcon::Exclamation);
}

void frmMainSync::GetSyncStatus() {
  basCommon::TraceProc(QStringLiteral("frmMainSync:GetSyncStatus"));
  // Without the handheld's totals or an upload event to compare them with,
  // the upload cannot be called good.
  SyncStatus::Totals handheld, pc;
  const bool compared = SyncStatus::ReadHandheldTotals(hotsync::State().SyncUserPath + tableset::KEMAUDHH, &handheld) &&
                        SyncStatus::LatestUpload(&pc);
  SyncStatus::SetUploadCheck(hotsync::State().SyncUserName,
                             compared ? SyncStatus::Letter(handheld, pc) : QStringLiteral("B"));
}

void RegisterUnattendedWindows() {
  forms::Register<frmMainSync>();
  forms::Register<frmRemoteSync>();
}
