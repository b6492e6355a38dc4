/*
 * Sends chosen tables to a handheld in one HotSync, either the PC's data or empty copies that
 * clear what the handheld holds. Choosing and testing the tables are free functions that need no
 * HotSync, and the tests stop at the first table that fails. Run then follows the status events: 1
 * checks the application and the user and queues the transfers, 3 reports one transfer, and 2 ends
 * the HotSync and decides whether the handheld is marked. Problems turns the outcome into text for
 * the operator.
 */
#include "HandheldDownload.h"

#include <QDateTime>

#include "hotsync/HotSyncState.h"
#include "hotsync/SyncUser.h"
#include "hotsync/TakenOrders.h"
#include "dbf/DbfFile.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/PalmDb.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace HandheldDownload {

namespace ts = tableset;

namespace {
constexpr int kResOtherApplication = 28156;
constexpr int kResUnknownUser = 28157;   // %1 the user
constexpr int kResNotAllSent = 28158;    // %1 the user
constexpr int kResLinksUnreadable = 28159;  // %1 the reason
constexpr int kResNoFields = 28170;      // %1 the table
constexpr int kResUnreadable = 28171;    // %1 the table, %2 the reason
constexpr int kResNoDatabase = 28172;    // %1 the table, %2 the handheld reader's reason

// Where a table is sent from: the data folder, or DBFEmpty for a clear.
QString SentPath(Kind kind, const QString& table) {
  return files::Find((kind == Kind::Download ? storage::Folders().DBFPath : storage::Folders().DBFEmptyPath) + table);
}
}  // namespace

// Both kinds use the same group numbers for different tables, so a number means nothing without
// its kind. An unknown number gives an empty list.
QStringList GroupTables(Kind kind, int group) {
  if (kind == Kind::Download) {
    switch (group) {
      case 0: return {ts::KEMCUST};
      case 1: return {ts::KEMITEM, ts::KEMBARIN};
      case 2: return {ts::KEMSETUP, ts::KEMCOMP, ts::KEMHELP, ts::KEMPRINT, ts::KEMSTAX, ts::KEMPAY, ts::KEMLINK};
      default: return {};
    }
  }
  switch (group) {
    case 0: return {ts::KEMORHDR, ts::KEMORLIN};
    case 1: return {ts::KEMAUDTH, ts::KEMAUDTL};
    case 2: return {ts::KEMAUDHH};
    default: return {};
  }
}

QStringList ChosenTables(Kind kind, const QList<int>& values) {
  // A download sends the setup tables first; a clear goes in box order.
  const QList<int> order = kind == Kind::Download ? QList<int>{2, 0, 1} : QList<int>{0, 1, 2};
  QStringList out;
  // value() gives 0 for a group the list lacks, so a short list leaves that group out. A download
  // with the values 1, 0, 1 gives the seven setup tables and then KEMCUST.
  for (int g : order)
    if (values.value(g) == 1) out << GroupTables(kind, g);
  return out;
}

bool LockTest(const QStringList& tables, QString* table, QString* why, filelock::State* state) {
  for (const QString& t : tables) {
    const filelock::State s = filelock::Test(files::Find(storage::Folders().DBFPath + t), why);
    if (s != filelock::State::Free) {
      *table = t;
      if (state) *state = s;
      return false;
    }
  }
  return true;
}

bool SendableTest(Kind kind, const QStringList& tables, QString* why) {
  for (const QString& t : tables) {
    DBFEdit db;
    if (!db.FileOpen(SentPath(kind, t))) {
      *why = LoadResString(kResUnreadable).arg(t, db.LastError());
      return false;
    }
    const bool fields = db.NoFields() > 0;
    db.FileClose();
    if (!fields) {
      *why = LoadResString(kResNoFields).arg(t);
      return false;
    }
    // The database the transfer would make, read back as the handheld
    // reads it: one it refuses is not sent.
    QByteArray bytes, pdb;
    palmdb::Table sent;
    QString reason;
    if (!dbf::ReadFile(SentPath(kind, t), &bytes, &reason)) {
      *why = LoadResString(kResUnreadable).arg(t, SentPath(kind, t) + QStringLiteral(": ") + reason);
      return false;
    }
    // The database and the table read back are dropped after the test: only whether they can be
    // made matters here.
    if (!palmdb::DatabaseFromDbf(bytes, t, QByteArrayLiteral("KEM2"), QDateTime::currentDateTime(), &pdb, &sent,
                                 &reason)) {
      *why = LoadResString(kResNoDatabase).arg(t, reason);
      return false;
    }
  }
  return true;
}

Run::Run(SFrmAX40& control, Kind kind, const QStringList& tables) : control_(control), kind_(kind), tables_(tables) {}

void Run::HotSyncStatus(int status, int arg) {
  using namespace basCommon;
  TraceProc(kind_ == Kind::Download ? QStringLiteral("frmTableSelectDL:SFDownload_HotSyncStatus")
                                    : QStringLiteral("frmTableSelectCL:SFDownload_HotSyncStatus"));
  if (!hotsync::State().HSQueueRunning) return;
  if (status == 2) {
    DownloadStep = QStringLiteral("end");
    // An end without a start, or a second end, changes nothing, so the handheld is marked at most
    // once for each start.
    if (!started_ || ended_) return;
    ended_ = true;
    // Only a HotSync that sent everything marks the handheld.
    if (refusal_ == Refusal::None && arg == 0 && !queued_.isEmpty() && log_.AllDone() && log_.Outstanding() == 0) {
      // The queue must not be empty to get here: a HotSync that queued nothing has sent nothing,
      // however well it ended.
      MarkSent(user_);
      marked_ = true;
      // A handheld cleared of its orders holds none the PC took of it: its
      // next orders, whatever their numbers, are new.
      QString why;
      // Both order tables must be among those cleared; after a clear of audit tables or totals
      // alone the taken orders stay remembered. A failure to forget is only traced and leaves the
      // mark in place.
      if (kind_ == Kind::Clear && tables_.contains(QString(ts::KEMORHDR), Qt::CaseInsensitive) &&
          tables_.contains(QString(ts::KEMORLIN), Qt::CaseInsensitive) && !takenorders::Forget(user_, &why))
        TraceProc(QStringLiteral("frmTableSelectCL:") + why);
    }
    return;
  }
  if (status == 1) {
    DownloadStep = QStringLiteral("A>B");
    Start();
    return;
  }
  // A refused HotSync queued nothing, so its reports are not counted.
  if (status == 3 && refusal_ == Refusal::None && started_) log_.Reported(arg == 0);
}

void Run::Start() {
  using namespace basCommon;
  // The flags, queue and log of an earlier HotSync are reset, so its results cannot count towards
  // this one.
  started_ = true;
  ended_ = false;
  marked_ = false;
  queued_.clear();
  log_.Clear();
  refusal_ = Refusal::None;
  if (control_.SFCreatorID() != handheldsim::kCreatorKEM2) {
    refusal_ = Refusal::OtherApplication;
    return;
  }
  const QString user = control_.SFUserName();
  {
    // KEMLINK is itself one of the setup tables, so the lookup closes it before a download queues
    // it.
    DBFEdit db;
    qint32 record = 0;
    switch (SyncUser::FindLinksRecord(db, storage::Folders().DBFPath + ts::KEMLINK, user, &record, &linksError_)) {
      case SyncUser::Lookup::Found: db.FileClose(); break;
      // The user is stored on this path too, since Problems names him in its message.
      case SyncUser::Lookup::NotFound: user_ = user; refusal_ = Refusal::UnknownUser; return;
      case SyncUser::Lookup::Unreadable: refusal_ = Refusal::LinksUnreadable; return;
    }
  }
  user_ = user;
  storage::NoteHotSyncUser(user);
  DownloadStep = QStringLiteral("B>C");
  const QString creator = storage::State().CreatorID.isEmpty() ? QString(ts::CreatorID) : storage::State().CreatorID;
  for (const QString& t : tables_) {
    const QString path = SentPath(kind_, t);
    // The path is noted before the request is made, so a refused request still counts as queued
    // and keeps the handheld from being marked.
    queued_ << path;
    log_.Queued(0, path);
    // A request the control refuses never runs and never reports.
    if (!control_.SFDownloadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0, hotsync::State().SFXferByte1,
                                  hotsync::State().SFXferByte2))
      log_.Reported(false);
  }
  DownloadStep = QStringLiteral("C>D");
}

QStringList Run::Problems() const {
  switch (refusal_) {
    case Refusal::OtherApplication: return {LoadResString(kResOtherApplication)};
    case Refusal::UnknownUser: return {LoadResString(kResUnknownUser).arg(user_)};
    case Refusal::LinksUnreadable: return {LoadResString(kResLinksUnreadable).arg(linksError_)};
    case Refusal::None: break;
  }
  // The mark is set only at the end of a HotSync, so asking earlier, with transfers still running,
  // gives the message that not everything was sent.
  if (!started_ || queued_.isEmpty() || marked_) return {};
  return {LoadResString(kResNotAllSent).arg(user_)};
}

}  // namespace HandheldDownload
