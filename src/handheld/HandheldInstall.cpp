#include "HandheldInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "dbf/DbfFile.h"
#include "dbf/DbfStructure.h"
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "handheld/InstallFiles.h"
#include "handheld/InstallFolder.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"
#include "hhstatus/InstallStatus.h"
#include "hotsync/AttendedFlush.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/TakenOrders.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/Clock.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace handheldinstall {

namespace {

// The window the runs belong to: their traces and HotSync Manager's wait
// carry its name.
constexpr char kWindow[] = "frmHHInstall";
constexpr const char* kMainSync = forms::kMainSyncWindow.name;
constexpr int kResUserGone = 26050;       // %1 the user
constexpr int kResWrongHotSync = 26051;   // %1 the user
constexpr int kResQueueFailed = 26052;    // %1 the files
constexpr int kResNotAllSent = 26053;
constexpr int kResNoVersion = 26054;
constexpr int kResOtherUsersHotSync = 26081;  // %1 the chosen user, %2 the one whose HotSync ran
constexpr int kResNoEmptyTable = 26083;       // %1 the folder, %2 why
constexpr int kResUnreadTable = 26095;        // %1 the table, %2 why
// The live HotSync's work folder lies in the program folder, where the start
// removes one a killed run left (workfolder::RemoveLeft).
constexpr char kLiveWork[] = "LiveInstall";
constexpr char kAskedFolder[] = "Handheld";

QString Proc(const char* name) { return QLatin1String(kWindow) + QLatin1Char(':') + QLatin1String(name); }

void LoadMainSyncWhenGone() {
  if (!forms::State().MainSyncLoaded && forms::IsRegistered(QLatin1String(kMainSync)))
    forms::Load(forms::kMainSyncWindow);
}

QString Creator() {
  return storage::State().CreatorID.isEmpty() ? QString(tableset::CreatorID) : storage::State().CreatorID;
}

void Yield() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QThread::msleep(5);
}

}  // namespace

QStringList OfferedUsers(SFrmAX40& control, QString* previous) {
  QStringList links;
  DBFEdit table;
  if (table.FileOpen(storage::Folders().DBFPath + tableset::KEMLINK)) {
    for (qint32 r = 1; r <= table.NoRecords; ++r) {
      table.Go(r);
      links << table.GetData(1).toString().trimmed();
    }
    table.FileClose();
  }
  QStringList users;
  qint32 id = 0, extra = 0;
  QString name, folder;
  control.SFFirstUser(id, name, folder, extra);
  *previous = name;
  auto offer = [&](const QString& n) {
    for (const QString& l : links)
      if (l.compare(n, Qt::CaseInsensitive) == 0) {
        if (!users.contains(n, Qt::CaseInsensitive)) users << n;
        return;
      }
  };
  if (!name.isEmpty()) offer(name);
  while (!name.isEmpty()) {
    control.SFNextUser(id, name, folder, extra);
    if (name.isEmpty() || name.compare(*previous, Qt::CaseInsensitive) == 0) break;
    offer(name);
    *previous = name;
  }
  return users;
}

User FindUser(SFrmAX40& control, const QString& chosen, QString* previous) {
  User u;
  u.chosen = chosen;
  qint32 extra = 0;
  control.SFFirstUser(u.id, u.name, u.folder, extra);
  *previous = u.name;
  if (u.name.compare(chosen, Qt::CaseInsensitive) == 0) return u;
  while (!u.name.isEmpty()) {
    control.SFNextUser(u.id, u.name, u.folder, extra);
    if (u.name.compare(*previous, Qt::CaseInsensitive) == 0 || u.name.compare(chosen, Qt::CaseInsensitive) == 0)
      return u;
    *previous = u.name;
  }
  return u;
}

QList<Installation> RecentInstallations() {
  using namespace basCommon;
  GetHHStatusInst();
  QList<Installation> rows;
  for (int i = 1; i <= hhstatus::State().HHInstCount; ++i) {
    const QString date = HHEntry(hhstatus::State().HHInstDate, i), kind = HHEntry(hhstatus::State().HHInstKind, i);
    if (!date.isEmpty() && !kind.isEmpty()) rows << Installation{HHEntry(hhstatus::State().HHInstID, i), date, kind};
  }
  // Newest first; dates that cannot be read are ordered by their text.
  bool allDates = true;
  for (const Installation& r : rows) allDates = allDates && vb::IsDate(r.date);
  std::stable_sort(rows.begin(), rows.end(), [allDates](const Installation& a, const Installation& b) {
    return allDates ? vb::CDate(a.date) > vb::CDate(b.date) : a.date > b.date;
  });
  return rows;
}

Run::Run(SFrmAX40& control, Display& display) : control_(control), display_(display) {}

bool Run::Cancel() {
  InstallCancelled = true;
  if (!hotsync::State().InstallWaiting) return false;
  hotsync::EndInstallWait();
  // The version check waits in HotSync Manager's flush: that wait ends
  // too. The waiting run withdraws its files and closes the window.
  if (versionCheckWaits_) handheldsim::Manager::Instance().CancelWait();
  return true;
}

bool Run::UserStillKnown(const User& user) {
  handheldsim::HotSyncUser u;
  QString error;
  const QString palm = handheldsim::PalmFolder();
  if (!user.name.isEmpty() && !palm.isEmpty() && handheldsim::FindUserById(palm, user.id, &u, &error) &&
      u.name.compare(user.chosen, Qt::CaseInsensitive) == 0)
    return true;
  basCommon::ShowMessage(LoadResString(kResUserGone).arg(user.chosen), basCommon::MsgIcon::Exclamation);
  return false;
}

bool Run::MayInstall(const char* procedure, const User& user) {
  using namespace basCommon;
  TraceProc(Proc(procedure));
  return HotSyncActiveOrTold() && UserStillKnown(user);
}

void Run::Begin(const User& user) {
  user_ = user;
  ++running_;
  placed_.clear();
}

bool Run::QueueFiles(const QStringList& list) {
  using namespace basCommon;
  const QString dir = HSInstallDir(user_.folder);
  const QStringList before = dir.isEmpty() ? QStringList() : QDir(dir).entryList(QDir::Files);
  QStringList failed;
  for (const QString& f : list) {
    if (!control_.SFInstallFile(files::Find(storage::Folders().InstallPath + f), user_.id)) {
      failed << f;
      continue;
    }
    bool had = false;
    for (const QString& b : before) had = had || b.compare(f, Qt::CaseInsensitive) == 0;
    if (!had) placed_ << f;
  }
  if (failed.isEmpty()) return true;
  Withdraw();
  ShowMessage(LoadResString(kResQueueFailed).arg(failed.join(QStringLiteral(", "))), MsgIcon::Critical);
  return false;
}

void Run::Withdraw() {
  // Only what this run put there: files the operator queued otherwise stay.
  basCommon::WithdrawInstallFiles(user_.folder, placed_);
  placed_.clear();
}

qint32 Run::FlushQueue() {
  const qint32 flushed = hotsync::AttendedFlush(control_, user_.name);
  control_.Enabled = false;
  return flushed;
}

bool Run::WaitForHotSyncStart() {
  // A HotSync that came and went between two looks counts as well.
  handheldsim::Manager& m = handheldsim::Manager::Instance();
  const int before = m.SessionsStarted();
  // HotSync Manager shows the wait as it shows a flush's: to the front,
  // with the chosen user's HotSync button ready.
  m.BeginWait(QLatin1String(kWindow), LoadResString(113) + QStringLiteral("..."), user_.name);
  while (!handheldsim::ProgressWindow() && m.SessionsStarted() == before && !InstallCancelled) Yield();
  m.EndWait(QLatin1String(kWindow));
  return !InstallCancelled;
}

void Run::WaitForHotSyncEnd() {
  while (handheldsim::ProgressWindow()) Yield();
}

// The install's HotSync has started: shown running until it ends.
void Run::ShowSyncToItsEnd() {
  display_.HideRecentInstallations();
  display_.SetActiveSync();
  WaitForHotSyncEnd();
}

void Run::RecordInstall(const QString& kind) {
  using namespace basCommon;
  if (MarkInstalled(user_.name, kind) == 0) {
    // A handheld without an install entry gets one.
    hhstatus::AddInstalledEntry(user_.name, vb::GeneralDate(Now()), kind);
    UpdateHHStatusInst();
  }
}

void Run::InstallDemo(const User& user) {
  if (!MayInstall("InstallDemo", user)) return;
  Begin(user);
  if (!QueueFiles(InstallFiles::DemoInstallFiles())) {
    --running_;
    return;
  }
  display_.SetActive();
  if (!WaitForHotSyncStart()) {
    AbandonInstall();
    return;
  }
  FinishInstall(QStringLiteral("Demo Company"));
}

// The install's HotSync has started: the window shows it running, waits
// for its end and records what was installed.
void Run::FinishInstall(const QString& kind) {
  using namespace basCommon;
  for (;;) {
    ShowSyncToItsEnd();
    const QString user = handheldsim::Manager::Instance().SessionUser();
    if (user.compare(user_.name, Qt::CaseInsensitive) == 0) break;
    // Another user's HotSync installed nothing of this run: its files wait
    // on for the chosen user's.
    if (display_.Alive())
      ShowMessage(LoadResString(kResOtherUsersHotSync).arg(user_.name, user), MsgIcon::Exclamation);
    if (!display_.Alive()) {
      AbandonInstall();
      return;
    }
    display_.WaitAgain();
    if (!WaitForHotSyncStart()) {
      AbandonInstall();
      return;
    }
  }
  --running_;
  placed_.clear();
  RecordInstall(kind);
  if (display_.Alive()) display_.SetInactive();
}

// No HotSync came: this run's files are taken back and the window closes.
void Run::AbandonInstall() {
  Withdraw();
  --running_;
  if (display_.Alive()) display_.Close();
}

void Run::InstallProgram(const User& user) {
  using namespace basCommon;
  if (!MayInstall("InstallProgram", user)) return;
  Begin(user);
  PendingTransfers = 0;
  InstallStep.clear();
  versionOk_ = false;
  refused_ = false;
  display_.SetActive();
  versionCheckWaits_ = true;
  const qint32 flushed = FlushQueue();
  versionCheckWaits_ = false;
  // Without a matching version nothing was queued: nothing to wait for.
  if (flushed != 0 || !versionOk_ || refused_ || InstallCancelled) {
    if (refused_ && !InstallCancelled && display_.Alive())
      ShowMessage(LoadResString(kResWrongHotSync).arg(user_.name), MsgIcon::Exclamation);
    Withdraw();
    --running_;
    if (display_.Alive()) {
      if (InstallCancelled) display_.Close();
      else display_.SetInactive();
    }
    return;
  }
  // The next HotSync installs the program files; it may come at once.
  const int sessions = handheldsim::Manager::Instance().SessionsStarted();
  display_.ShowSecondHotSync();
  WaitForHotSyncEnd();
  if (handheldsim::Manager::Instance().SessionsStarted() == sessions && !WaitForHotSyncStart()) {
    AbandonInstall();
    return;
  }
  FinishInstall(QStringLiteral("Program Only"));
}

bool MakeLiveWorkFolder(workfolder::Folder& work, QString* why) {
  const QString parent = files::Find(storage::Folders().AppPath);
  QString error;
  const auto cannot = [&] {
    *why = LoadResString(kResNoEmptyTable).arg(QDir::toNativeSeparators(parent), error);
    work.Remove();
    return false;
  };
  if (!work.Make(parent, QLatin1String(kLiveWork), &error)) return cannot();
  if (!QDir().mkdir(work.FilePath(QLatin1String(kAskedFolder)))) {
    error = QStringLiteral("%1: the folder cannot be created")
                .arg(QDir::toNativeSeparators(work.FilePath(QLatin1String(kAskedFolder))));
    return cannot();
  }
  for (const mergegroups::Merged& group : mergegroups::All())
    for (const mergegroups::Table& t : group.tables) {
      QByteArray head;
      dbf::Header h;
      qint64 size = 0;
      const QString table = files::Find(storage::Folders().DBFPath + QString(t.table));
      if (!dbf::ReadTableStart(table, &head, &h, &size, &error)) {
        *why = LoadResString(kResUnreadTable).arg(QDir::toNativeSeparators(table), error);
        work.Remove();
        return false;
      }
      // A work file the run makes afresh: no disk sync is waited for.
      const QString empty = work.FilePath(QString(t.table));
      if (!saferewrite::WriteWhole(empty, EmptyCopy(head, h, true), &error, saferewrite::Sync::AtomicOnly)) {
        if (!error.contains(QString(t.table))) error = QDir::toNativeSeparators(empty) + QStringLiteral(": ") + error;
        return cannot();
      }
    }
  return true;
}

bool Run::MakeEmptyUploadedTables(QString* why) {
  work_ = std::make_unique<workfolder::Folder>();
  if (MakeLiveWorkFolder(*work_, why)) return true;
  work_.reset();
  return false;
}

// Where the live HotSync sends a table from; empty when an uploaded table
// has no empty copy (it is then not sent, and the run says so).
QString Run::SentPath(const QString& table) const {
  if (!mergegroups::GroupOf(table)) return files::Find(storage::Folders().DBFPath + table);
  if (!work_ || !work_->Made()) return QString();
  const QString path = work_->FilePath(table.toUpper());
  return QFileInfo::exists(path) ? path : QString();
}

// Where the handheld's own table arrives when asked for.
QString Run::AskedPath(const QString& table) const {
  const QString folder = work_ ? work_->FilePath(QLatin1String(kAskedFolder)) : QString();
  return table.isEmpty() ? folder : files::Join(folder, table);
}

void Run::InstallLive(const User& user) {
  using namespace basCommon;
  if (!MayInstall("InstallLive", user)) return;
  ShowMessage(LoadResString(26025), MsgIcon::Information);
  forms::Unload(QLatin1String(kMainSync));
  Begin(user);
  PendingTransfers = 0;
  InstallStep.clear();
  refused_ = false;
  liveQueued_.clear();
  liveSent_.clear();
  liveStep_ = LiveStep::None;
  auto fail = [&](const QString& text) {
    if (!text.isEmpty()) ShowMessage(text, MsgIcon::Critical);
    Withdraw();
    work_.reset();
    --running_;
    if (display_.Alive()) display_.SetInactive();
    LoadMainSyncWhenGone();
  };
  // Asked again now that no HotSync of the engine window can begin one:
  // the handheld gets the PC's tables, never what half an upload left.
  if (!display_.FinishMergeFirst(InstallFiles::LiveTables())) {
    fail(QString());
    return;
  }
  for (const QString& t : InstallFiles::LiveTables()) {
    QString why;
    if (filelock::Test(files::Find(storage::Folders().DBFPath + t), &why) != filelock::State::Free) {
      fail(LoadResString(6008) + QStringLiteral("\r\n") + LoadResString(6009));
      return;
    }
  }
  if (!QueueFiles(InstallFiles::LiveInstallFiles())) {
    fail(QString());
    return;
  }
  display_.SetActive();
  if (!WaitForHotSyncStart()) {
    Withdraw();
    --running_;
    LoadMainSyncWhenGone();
    if (display_.Alive()) display_.Close();
    return;
  }
  ShowSyncToItsEnd();
  placed_.clear();  // installed by now
  if (QString why; !MakeEmptyUploadedTables(&why)) {
    fail(why);
    return;
  }
  FlushQueue();
  WaitForHotSyncEnd();
  const LiveStep step = liveStep_;
  liveStep_ = LiveStep::None;
  work_.reset();
  if (refused_) {
    fail(LoadResString(kResWrongHotSync).arg(user_.name));
    return;
  }
  ForgetTakenOrdersWhenSent();
  // Nothing was sent: what the handheld holds, or that it could not be
  // learnt, is the operator's to hear, with the HotSync that comes first.
  if (step == LiveStep::Asking || step == LiveStep::Refused) {
    if (step == LiveStep::Asking) {
      held_ = {};
      held_.unread = liveNotArrived_ + liveAsked_;
    }
    fail(liveheld::RefusalMessage(held_, user_.name));
    return;
  }
  if (liveQueued_.size() != InstallFiles::LiveTables().size() || liveSent_.size() != liveQueued_.size()) {
    fail(LoadResString(kResNotAllSent));
    return;
  }
  --running_;
  RecordInstall(QStringLiteral("Live Data"));
  if (display_.Alive()) display_.SetInactive();
  LoadMainSyncWhenGone();
}

// The live HotSync's start: the handheld's order and audit tables come
// first, into the work folder; the live tables follow only once they hold
// nothing the PC lacks.
void Run::AskTheHandheld(const QString& creator) {
  liveStep_ = LiveStep::Asking;
  liveAsked_.clear();
  liveNotArrived_.clear();
  held_ = {};
  for (const QString& t : liveheld::Tables()) {
    if (work_ && work_->Made() && control_.SFUploadTable(AskedPath(t), creator, QStringLiteral("SDDI_PalmDB.dll"), 0,
                                                         hotsync::State().SFXferByte1, hotsync::State().SFXferByte2))
      liveAsked_ << t;
    else
      liveNotArrived_ << t;
  }
  if (!liveAsked_.isEmpty()) return;
  held_.unread = liveNotArrived_;
  liveStep_ = LiveStep::Refused;
}

void Run::SendLiveTables(const QString& creator) {
  liveStep_ = LiveStep::Sending;
  for (const QString& t : InstallFiles::LiveTables()) {
    const QString path = SentPath(t);
    if (!path.isEmpty() && control_.SFDownloadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0,
                                                    hotsync::State().SFXferByte1, hotsync::State().SFXferByte2))
      liveQueued_ << path;
  }
}

// One transfer of the live HotSync reported: the handheld's tables in the
// order asked, then the downloads.
void Run::LiveTransferDone(int arg) {
  if (liveStep_ == LiveStep::Sending) {
    if (arg == 0 && liveSent_.size() < liveQueued_.size()) liveSent_ << liveQueued_[liveSent_.size()];
    return;
  }
  if (liveStep_ != LiveStep::Asking || liveAsked_.isEmpty()) return;
  const QString table = liveAsked_.takeFirst();
  if (arg != 0) liveNotArrived_ << table;
  if (!liveAsked_.isEmpty()) return;
  held_ = liveheld::Count(AskedPath(QString()), user_.name, liveNotArrived_);
  if (held_.Any() || !held_.Known()) {
    liveStep_ = LiveStep::Refused;
    basCommon::TraceProc(Proc("SFInstall_HotSyncStatus") + QStringLiteral(" nothing sent: %1 orders, %2 audit records")
                                                              .arg(held_.orders)
                                                              .arg(held_.audits));
    return;
  }
  SendLiveTables(Creator());
}

// A handheld sent every live table holds none of the orders the PC took of
// it before: the PC's list of them goes. Where any download failed the list
// stays, as the handheld may still hold them.
void Run::ForgetTakenOrdersWhenSent() {
  if (liveQueued_.size() != InstallFiles::LiveTables().size() || liveSent_.size() != liveQueued_.size()) return;
  QString why;
  if (!takenorders::Forget(user_.name, &why)) basCommon::TraceProc(Proc("InstallLive") + QLatin1Char(' ') + why);
}

void Run::HotSyncStatus(int status, int arg) {
  using namespace basCommon;
  TraceProc(Proc("SFInstall_HotSyncStatus"));
  if (!hotsync::State().HSQueueRunning) return;
  if (status == 2) return;
  const QString creator = Creator();
  if (status == 1) {
    // Only the chosen user's handheld with our application takes part.
    refused_ = control_.SFCreatorID() != handheldsim::kCreatorKEM2 ||
               control_.SFUserName().compare(user_.name, Qt::CaseInsensitive) != 0;
    if (refused_) return;
    if (ProgramOnlyRun) {
      QFile::remove(files::Find(storage::Folders().AppPath + tableset::KEMVER));
      control_.SFUploadTable(storage::Folders().AppPath + tableset::KEMVER, creator, QStringLiteral("SDDI_PalmDB.dll"),
                             0, hotsync::State().SFXferByte1, hotsync::State().SFXferByte2);
      PendingTransfers = 1;
      InstallStep = QStringLiteral("A>B");
    } else {
      AskTheHandheld(creator);
    }
  }
  if (refused_) return;
  if (status == 3) {
    PendingTransfers = qint16(PendingTransfers - 1);
    if (!ProgramOnlyRun) LiveTransferDone(arg);
  }
  if (!ProgramOnlyRun || PendingTransfers > 0) return;
  if (InstallStep.compare(QLatin1String("A>B"), Qt::CaseInsensitive) == 0) {
    DBFEdit ver;
    if (!ver.FileOpen(files::Find(storage::Folders().AppPath + tableset::KEMVER))) {
      InstallStep.clear();
      ShowMessage(LoadResString(kResNoVersion), MsgIcon::Exclamation);
      return;
    }
    ver.Go(-1);
    const QString v = ver.GetData(QStringLiteral("V_MAJOR")).toString().trimmed();
    ver.FileClose();
    const QString mismatch = InstallFiles::VersionMismatchMessage(v);
    if (!mismatch.isEmpty()) {
      MsgBox(mismatch, vbmsg::vbOKOnly);
      InstallStep.clear();
      return;
    }
    InstallStep = QStringLiteral("B>C");
    QFile::remove(files::Find(storage::Folders().AppPath + tableset::KEMVER));
    QFile::remove(files::Find(storage::Folders().AppPath + QStringLiteral("EKEM20000_KEMVER.PDB")));
    if (QueueFiles(InstallFiles::ProgramInstallFiles())) versionOk_ = true;
    InstallStep.clear();
  }
}

}  // namespace handheldinstall
