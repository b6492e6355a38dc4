#pragma once
// The one road an upload of the merged tables takes, whichever HotSync runs
// it (the unattended engine frmMainSync, the attended upload of
// frmUploadSelect and AttendedUpload): the stages the record of a waiting
// merge (KEMMERGE.PND, hotsync/PendingMerge.h) names for the upload, and
// the one answer to whether a handheld may be cleared of its order tables.
//
// The rule it keeps: a handheld keeps its records only where the PC does
// not hold them, told for each merged group by itself. Once what the
// handheld sent stands in the PC's tables, clearing it loses nothing, also
// while a merge waits to add the PC's earlier records after them (an
// append). The clear is withheld only where
// this HotSync's upload did not arrive whole, where what arrived of an
// upload waits to be put back (the PC will not keep it), or where the
// record cannot tell which; the handheld's next upload then brings those
// records once. The clear changes no PC table, so nothing else stops it.
//
// Group membership is asked of hotsync/MergeGroups.h alone.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "hotsync/AppendGroups.h"
#include "hotsync/TakenOrders.h"
#include "runtime/MergeJournal.h"

class TransferLog;

namespace uploadroad {

struct ClearAnswer {
  bool may = true;
  // Withheld: why, for the operator (empty where the HotSync's own
  // message about its upload tells it).
  QString why;
  // Withheld for what a waiting merge holds (rather than for this
  // HotSync's own upload).
  bool forTheMerge = false;
};

// What the HotSync asking has done with its own upload.
enum class ThisUpload {
  None,      // it uploads nothing (or no HotSync runs: the attended clear)
  NotMade,   // it was to upload and did not
  NotWhole,  // not every upload queued was reported done
  // Not every upload queued was reported done, and each one that was not
  // was reported failed with its PC file free: the handheld did not send
  // it (it has no such table, or could not read it), so that it cannot
  // be said to keep it.
  NotSent,
  Arrived,   // every upload queued arrived
};

// Which HotSync's upload ends, where the two take it differently.
enum class Kind { Unattended, Attended };

class Road {
 public:
  // user: the HotSync user of the handheld this road serves, where known
  // before its uploads begin (a clear without upload asks for it).
  explicit Road(const QString& user = {}) : user_(user) {}
  // One road a HotSync: what it has begun is ended once, by the road that
  // holds it last.
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;
  Road(Road&& other) noexcept;
  Road& operator=(Road&& other) noexcept;
  // A road dropped before Over (its window gone mid-HotSync, a new
  // HotSync's start) is over then.
  ~Road();

  // The HotSync's saved copies are taken (its start), and it is to upload
  // tables (file names or paths): from now until Begin names what it
  // uploads, those of them that belong to a merged group are its own, as
  // Begin's are. A writer's change of one meanwhile would be lost: the
  // upload replaces the table, and the merge adds the copy taken before it.
  void Claim(const QStringList& tables);

  // Before the uploads are queued: each of tables (file names or paths)
  // that belongs to a merged group is named as an upload under way, so
  // that the PC's earlier records stay kept in its saved copy whatever
  // stops the HotSync; the record names them as the road's user's (the
  // HotSync user, where none was given). From then until Over, those
  // tables (and no other Claim named) are this HotSync's own
  // (hotsync::State().OwnUploads): a finish run meanwhile (a writer, a
  // viewer) leaves what the record names of them to it, and a writer of
  // them is refused. False (and *why) when the record cannot be written:
  // nothing may be queued then.
  bool Begin(const QStringList& tables, QString* why);

  // May the handheld be cleared of tables (file names, KEMORHDR.DBF ...)
  // now? This road's own uploads under way count as what arrived when
  // upload is Arrived.
  ClearAnswer MayClear(const QStringList& tables, ThisUpload upload) const;

  // The clear of tables decided for each merged group by itself (a table
  // of none alone): a group whose upload arrived whole is in the PC and is
  // cleared; one whose upload did not is kept, and its next HotSync brings
  // it once. uploadOf tells what this HotSync did with the upload of a
  // table's group.
  struct ClearPlan {
    QStringList clear;  // the tables that may be cleared, in order
    QStringList kept;   // those kept
    QStringList why;    // for the operator, one line a reason
    bool forTheMerge = false;  // a table kept for what a waiting merge holds
  };
  ClearPlan PlanClear(const QStringList& tables, const std::function<ThisUpload(const QString&)>& uploadOf) const;

  // Once this HotSync's uploads have come in and before the clear of
  // cleared is queued, once a HotSync (nothing is noted where the orders
  // did not arrive whole and nothing is cleared): the orders the PC already took of this handheld at an earlier
  // upload (takenorders) leave the uploaded tables, and the record says
  // what the PC took now and what it clears, so that a stop before the
  // HotSync's end is told where the clear stood. False (a failure's words
  // in *problems) when that cannot be done: the handheld is not cleared.
  // A repeat is an order of the list (takenorders) that the PC still holds
  // or has sent since; one that came with lines the PC lacks keeps those
  // in the upload, told among problems. Where the repeats cannot be taken
  // out, false, and DropFailed: the orders of the upload are to go back.
  // The unattended HotSync brings the handheld's own totals into its
  // folder: what left the upload leaves those too (takenorders::LeaveOut).
  bool Took(bool ordersWhole, const QStringList& cleared, QStringList* problems, Kind kind = Kind::Unattended);
  // The repeats could not be taken out of this upload: its orders are not
  // merged but put back, and the handheld is not cleared.
  bool DropFailed() const { return dropFailed_; }
  // What Took took out of the upload as repeats.
  const takenorders::Dropped& Dropped() const { return dropped_; }

  // Once the HotSync has ended with its clear reported done, before End:
  // where the clear was of the orders, what the PC took of the handheld
  // will not come again.
  void ClearDone();
  // Where problems were told of a HotSync whose clear of cleared was
  // reported done: the handheld's name and what it no longer holds.
  void TellCleared(const QStringList& cleared, QStringList* problems) const;

  // Once the HotSync has ended: what waits now, in place of every upload
  // under way (the uploads of a table neither merged nor put back are as
  // they should be): the groups that arrived whole, whose tables get the
  // PC's earlier records after the uploaded ones; the tables of groups
  // that did not arrive whole that could not be put back yet; and the
  // upload's count, written once its orders are in. False (and *why) when
  // the record cannot be written.
  bool End(const AppendGroups& arrived, const QStringList& unrestored, const std::optional<mergejournal::Count>& count,
           QString* why);
  // End with this upload's count as each HotSync takes it, a failure told
  // among problems: the unattended HotSync's upload is counted whatever
  // arrived, the attended one's only where its orders were chosen
  // (ordersChosen) and arrived.
  void EndUpload(Kind kind, const AppendGroups& arrived, const QStringList& unrestored, bool ordersChosen,
                 QStringList* problems);

  // The HotSync's end step is over, however the HotSync ended (its merge
  // windows and count included, or an aborted session): what the record
  // still names of its tables is now any finish's to settle, as a stopped
  // program's is.
  void Over();

 private:
  QStringList begun_;  // file names named as uploads under way
  QString user_;       // whose they are
  std::optional<mergejournal::Taken> taken_;  // what Took noted
  bool clearDone_ = false;
  QStringList clearing_;  // the tables this HotSync queued to clear
  QStringList own_;    // the tables this road made this program's own
  QStringList came_;   // the order codes this upload brought, for the list
  takenorders::Dropped dropped_;
  bool dropFailed_ = false;
};

// The put-back of what came in part, as both HotSyncs make it once theirs
// has ended: each of tables (file names; the tables of a group whose
// upload did not arrive whole that the HotSync replaced) goes back to what
// the PC held before, from its saved copy, so that nothing half uploaded
// stays and nothing is added twice. Returns those that could not be put
// back, with one line a table in *failures.
QStringList PutBack(const QStringList& tables, QStringList* failures);

// What the attended upload tells of its groups that did not arrive
// (missing, their ids in log; tablesOf a group's tables): those the
// handheld refused to send (it has none) apart from those lost on the way,
// each with what its tables are now: as before the upload, or, where a
// table could not be put back (unrestored), what arrived of it, with the
// merge that waits to put it back. The unattended HotSync tells its own
// in the one line it begins its message with (2105, 2128).
QStringList NotArrived(const TransferLog& log, const QList<int>& missing,
                       const std::function<QList<QLatin1String>(int)>& tablesOf, const QStringList& unrestored);

// The answer for a clear outside an upload's HotSync (the attended clear):
// what the record of a waiting merge holds decides alone.
ClearAnswer MayClear(const QStringList& tables);

}  // namespace uploadroad
