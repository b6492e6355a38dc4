#include "UploadRoad.h"

#include <QFileInfo>
#include <utility>

#include "hotsync/HotSyncState.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/SyncUser.h"
#include "hotsync/TakenOrders.h"
#include "hotsync/TransferLog.h"
#include "hotsync/UploadTemplate.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/Trace.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

#include <algorithm>

namespace uploadroad {

namespace {

constexpr int kResNotMade = 2113;
constexpr int kResPutBack = 2123;
constexpr int kResUntold = 2131;  // %1 the record
constexpr int kResKeptNotWhole = 2168;  // %1 the tables kept
constexpr int kResNotSent = 2190;       // %1 the tables not cleared
constexpr int kResRestoreFailed = 2110;  // %1 the table, %2 the reason
constexpr int kResCleared = 2169;        // %1 the HotSync user, %2 the tables
constexpr int kResNotDropped = 2193;     // %1 the HotSync user, %2 the reason
constexpr int kResDiffered = 2194;       // %1 the order, %2 the HotSync user

QString Folder() { return files::Find(storage::Folders().DBFPath); }
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether a and b (file names) are one table or of one merged group: what
// a clear of a would lose with b.
bool Together(const QString& a, const QString& b) {
  if (Same(a, b)) return true;
  const mergegroups::Merged* g = mergegroups::GroupOf(a);
  return g && g == mergegroups::GroupOf(b);
}

ClearAnswer Withheld(const QString& why) { return ClearAnswer{false, why, true}; }

}  // namespace

Road::Road(Road&& other) noexcept
    : begun_(std::exchange(other.begun_, {})),
      user_(std::exchange(other.user_, {})),
      taken_(std::exchange(other.taken_, {})),
      clearDone_(std::exchange(other.clearDone_, false)),
      clearing_(std::exchange(other.clearing_, {})),
      own_(std::exchange(other.own_, {})),
      came_(std::exchange(other.came_, {})),
      dropped_(std::exchange(other.dropped_, {})),
      dropFailed_(std::exchange(other.dropFailed_, false)) {}

Road& Road::operator=(Road&& other) noexcept {
  if (this != &other) {
    Over();
    begun_ = std::exchange(other.begun_, {});
    user_ = std::exchange(other.user_, {});
    taken_ = std::exchange(other.taken_, {});
    clearDone_ = std::exchange(other.clearDone_, false);
    clearing_ = std::exchange(other.clearing_, {});
    own_ = std::exchange(other.own_, {});
    came_ = std::exchange(other.came_, {});
    dropped_ = std::exchange(other.dropped_, {});
    dropFailed_ = std::exchange(other.dropFailed_, false);
  }
  return *this;
}

Road::~Road() { Over(); }

namespace {

// The file names of tables (names or paths) that belong to a merged group.
QStringList Merged(const QStringList& tables) {
  QStringList merged;
  for (const QString& t : tables) {
    const QString name = QFileInfo(t).fileName();
    if (mergegroups::GroupOf(name)) merged << name;
  }
  return merged;
}

}  // namespace

void Road::Claim(const QStringList& tables) {
  const QStringList merged = Merged(tables);
  if (merged.isEmpty()) return;
  hotsync::BeginOwnUploads(merged, hotsync::State().SyncUserName);
  own_ += merged;
}

bool Road::Begin(const QStringList& tables, QString* why) {
  const QStringList merged = Merged(tables);
  if (user_.isEmpty()) user_ = hotsync::State().SyncUserName;
  if (!pendingmerge::BeginUploads(merged, why, user_)) return false;
  begun_ += merged;
  // What it claimed and does not upload is not replaced: free again.
  Over();
  Claim(merged);
  return true;
}

void Road::Over() {
  if (!own_.isEmpty()) hotsync::EndOwnUploads(own_);
  own_.clear();
}

ClearAnswer Road::MayClear(const QStringList& tables, ThisUpload upload) const {
  switch (upload) {
    case ThisUpload::NotMade: return ClearAnswer{false, LoadResString(kResNotMade), false};
    // Whatever did not reach the PC is not cleared on the handheld; the
    // HotSync's message about what did not arrive says so.
    case ThisUpload::NotWhole:
    case ThisUpload::NotSent: return ClearAnswer{false, QString(), false};
    case ThisUpload::None:
    case ThisUpload::Arrived: break;
  }
  if (tables.isEmpty() || !pendingmerge::Pending()) return {};
  mergejournal::Record record;
  QString damage;
  const mergejournal::Read read = mergejournal::ReadRecord(Folder(), &record, &damage);
  if (read == mergejournal::Read::Missing) return {};
  const QString recordPath = mergejournal::RecordIn(Folder());
  if (read == mergejournal::Read::Damaged) {
    // It cannot be told what the tables it may need hold.
    const QStringList held = mergejournal::Held(Folder());
    for (const QString& t : tables)
      for (const QString& h : held)
        if (Together(QFileInfo(t).fileName(), h)) return Withheld(LoadResString(kResUntold).arg(recordPath));
    return {};
  }
  for (const QString& path : tables) {
    const QString t = QFileInfo(path).fileName();
    for (const mergejournal::Entry& e : record.entries) {
      if (!Together(t, e.table)) continue;
      switch (e.step) {
        // What the handheld sent stands in the table: the merge only adds
        // the PC's earlier records after it.
        case mergejournal::Step::Append: break;
        // What arrived goes when the PC's records are put back.
        // What arrived goes when the PC's records are put back: the
        // handheld whose upload it was keeps those orders; another's
        // clear loses nothing of it.
        case mergejournal::Step::PutBack:
          if (!e.user.isEmpty() && !user_.isEmpty() && !Same(e.user, user_)) break;
          return Withheld(LoadResString(kResPutBack));
        case mergejournal::Step::Upload:
          // This HotSync's own upload, reported whole, is in the table; one
          // of another HotSync that no finish has looked at yet may not be.
          if (upload == ThisUpload::Arrived && begun_.contains(e.table, Qt::CaseInsensitive)) break;
          return Withheld(LoadResString(kResUntold).arg(recordPath));
      }
    }
  }
  return {};
}

Road::ClearPlan Road::PlanClear(const QStringList& tables,
                                const std::function<ThisUpload(const QString&)>& uploadOf) const {
  ClearPlan plan;
  QList<QStringList> units;
  for (const QString& t : tables) {
    const QString name = QFileInfo(t).fileName();
    const mergegroups::Merged* g = mergegroups::GroupOf(name);
    auto unit = std::find_if(units.begin(), units.end(), [&](const QStringList& u) {
      return g && mergegroups::GroupOf(QFileInfo(u.first()).fileName()) == g;
    });
    if (unit == units.end())
      units.append({t});
    else
      unit->append(t);
  }
  QStringList notWhole, notSent;
  for (const QStringList& unit : units) {
    const ThisUpload upload = uploadOf(QFileInfo(unit.first()).fileName());
    const ClearAnswer a = MayClear(unit, upload);
    if (a.may) {
      plan.clear += unit;
      continue;
    }
    plan.kept += unit;
    if (upload == ThisUpload::NotWhole || upload == ThisUpload::NotSent) {
      for (const QString& t : unit) (upload == ThisUpload::NotSent ? notSent : notWhole) << QFileInfo(t).fileName();
    } else if (!a.why.isEmpty() && !plan.why.contains(a.why)) {
      plan.why << a.why;
    }
    plan.forTheMerge = plan.forTheMerge || a.forTheMerge;
  }
  // A table the handheld did not send may be one it has not: it is not
  // said to keep it.
  if (!notSent.isEmpty()) plan.why.prepend(LoadResString(kResNotSent).arg(notSent.join(QStringLiteral(", "))));
  if (!notWhole.isEmpty()) plan.why.prepend(LoadResString(kResKeptNotWhole).arg(notWhole.join(QStringLiteral(", "))));
  return plan;
}

bool Road::Took(bool ordersWhole, const QStringList& cleared, QStringList* problems, Kind kind) {
  for (const QString& t : cleared)
    if (!clearing_.contains(QFileInfo(t).fileName(), Qt::CaseInsensitive)) clearing_ << QFileInfo(t).fileName();
  // A drop that could not be made is not tried again: the orders go back.
  if (dropFailed_) return false;
  // Where only other groups arrived whole and are cleared, the record still
  // says so: a stop before the end would otherwise put them back though
  // the handheld no longer holds them.
  if (taken_ || begun_.isEmpty() || (!ordersWhole && cleared.isEmpty())) return true;
  const QString headers = Folder() + QLatin1Char('/') + tableset::KEMORHDR;
  const QString lines = Folder() + QLatin1Char('/') + tableset::KEMORLIN;
  mergejournal::Taken taken{user_, {}, ordersWhole ? takenorders::CodesOf(headers) : QStringList()};
  for (const QString& t : cleared) taken.cleared << QFileInfo(t).fileName();
  // The list names what came, lines without their header too: a handheld
  // cleared of its headers and not of its lines sends those lines again.
  QStringList came;
  QSet<QString> cameSet;
  if (ordersWhole)
    for (const QString& c : taken.codes + takenorders::CodesOf(lines, "L_ORDCODE"))
      if (!c.isEmpty() && !cameSet.contains(c)) {
        cameSet.insert(c);
        came << c;
      }
  // Taken once: a repeat is what the PC took of this handheld and still
  // holds, or has sent since. What a restore or a clear of the PC took out
  // comes in again; nothing else leaves the upload.
  QStringList repeats;
  const QList<takenorders::Entry> listed = ordersWhole ? takenorders::Entries(user_) : QList<takenorders::Entry>();
  const QSet<QString> held = listed.isEmpty() ? QSet<QString>() : takenorders::HeldBefore();
  for (const takenorders::Entry& e : listed)
    if (cameSet.remove(e.code) && (e.sent || held.contains(e.code))) repeats << e.code;
  QString why;
  if (!takenorders::Drop(repeats, held, &dropped_, &why)) {
    // Merged with them, the repeats would stand twice: the orders of this
    // upload go back, and the handheld, not cleared, brings them again.
    dropFailed_ = true;
    problems->append(LoadResString(kResNotDropped).arg(user_, why));
    return false;
  }
  if (!pendingmerge::NoteTaken(taken, &why)) {
    problems->append(why);
    return false;
  }
  taken_ = taken;
  came_ = came;
  const QString totals = SyncUser::Folder(user_) + tableset::KEMAUDHH;
  if (kind == Kind::Unattended && !takenorders::LeaveOut(totals, dropped_, &why))
    basCommon::TraceProc(QStringLiteral("UploadRoad:") + why);
  for (const QString& c : dropped_.differed) problems->append(LoadResString(kResDiffered).arg(c, user_));
  if (!repeats.isEmpty()) basCommon::TraceProc(QStringLiteral("UploadRoad:taken before ") + repeats.join(QStringLiteral(", ")));
  return true;
}

void Road::ClearDone() {
  // Only a handheld cleared of its orders holds none of what the PC took.
  for (const mergegroups::Table& t : mergegroups::Of(mergegroups::Group::Orders).tables)
    if (!clearing_.contains(QString(t.table), Qt::CaseInsensitive)) return;
  clearDone_ = true;
  QString why;
  if (!takenorders::Forget(user_, &why)) basCommon::TraceProc(QStringLiteral("UploadRoad:") + why);
}

void Road::TellCleared(const QStringList& cleared, QStringList* problems) const {
  if (problems->isEmpty() || cleared.isEmpty()) return;
  QStringList names;
  for (const QString& t : cleared) names << QFileInfo(t).fileName();
  problems->append(LoadResString(kResCleared).arg(user_, names.join(QStringLiteral(", "))));
}

bool Road::End(const AppendGroups& arrived, const QStringList& unrestored,
               const std::optional<mergejournal::Count>& count, QString* why) {
  QList<pendingmerge::Entry> waits;
  for (const QString& t : unrestored) waits.append({pendingmerge::Action::PutBack, QFileInfo(t).fileName()});
  waits += pendingmerge::ToMerge(arrived);
  // The orders in the PC now are what a repeat of them is told by, before
  // the record forgets what this HotSync took.
  // A handheld cleared holds none of them.
  if (taken_ && arrived.orders && !clearDone_ && !takenorders::Write(user_, came_, why)) return false;
  const bool written = pendingmerge::Begin(waits, why, count, user_);
  if (written) {
    begun_.clear();
    taken_.reset();
    came_.clear();
  }
  return written;
}

void Road::EndUpload(Kind kind, const AppendGroups& arrived, const QStringList& unrestored, bool ordersChosen,
                     QStringList* problems) {
  std::optional<mergejournal::Count> count;
  if (kind == Kind::Unattended)
    count = pendingmerge::CountOfThisUpload(false);
  else if (ordersChosen && arrived.orders)
    count = pendingmerge::CountOfThisUpload(true);
  QString why;
  if (!End(arrived, unrestored, count, &why)) problems->append(why);
}

QStringList PutBack(const QStringList& tables, QStringList* failures) {
  QStringList unrestored;
  for (const QString& t : tables) {
    QString why;
    if (PreUploadCopy::Restore(t, &why)) continue;
    failures->append(LoadResString(kResRestoreFailed).arg(t, why));
    unrestored << t;
  }
  return unrestored;
}

QStringList NotArrived(const TransferLog& log, const QList<int>& missing,
                       const std::function<QList<QLatin1String>(int)>& tablesOf, const QStringList& unrestored) {
  constexpr int kResNotReceived = 46058;    // %1 the groups
  constexpr int kResNotOnHandheld = 46059;  // %1 the groups
  // What the tables of those groups are now (%2 of the two above).
  constexpr int kResAsBefore = 2125;
  constexpr int kResAsBeforeOrBackup = 2126;  // the orders among them
  constexpr int kResWaitsPutBack = 2127;      // %1 the tables not put back
  if (missing.isEmpty()) return {};
  // A table the handheld refused to send (it has none) is no interrupted
  // HotSync: the two are told apart.
  const QStringList captions = UploadTemplate::Captions();
  QList<int> refused, lost;
  for (int g : missing) (log.GroupFailed(g) ? refused : lost) << g;
  const auto said = [&](int id, const QList<int>& groups) {
    QStringList names, waiting;
    bool orders = false;
    for (int g : groups) {
      names << captions.value(g);
      orders = orders || g == UploadTemplate::Orders;
      for (const QLatin1String& t : tablesOf(g))
        if (unrestored.contains(t, Qt::CaseInsensitive)) waiting << t;
    }
    const QString state = !waiting.isEmpty()
                              ? LoadResString(kResWaitsPutBack).arg(waiting.join(QStringLiteral(", ")))
                              : LoadResString(orders ? kResAsBeforeOrBackup : kResAsBefore);
    return LoadResString(id).arg(names.join(QStringLiteral(", ")), state);
  };
  QStringList out;
  if (!refused.isEmpty()) out << said(kResNotOnHandheld, refused);
  if (!lost.isEmpty()) out << said(kResNotReceived, lost);
  return out;
}

ClearAnswer MayClear(const QStringList& tables) { return Road().MayClear(tables, ThisUpload::None); }

}  // namespace uploadroad
