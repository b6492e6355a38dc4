#pragma once
// The one road an upload of the merged tables takes, whichever HotSync runs
// it (the unattended engine frmMainSync, the attended upload of
// frmUploadSelect and AttendedUpload): the stages the record of a waiting
// merge (KEMMERGE.PND, hotsync/PendingMerge.h) names for the upload, and
// the one answer to whether a handheld may be cleared of its order tables.
//
// The rule it keeps: a handheld keeps its records only where the PC does
// not hold them. Once what the handheld sent stands in the PC's tables,
// clearing it loses nothing, also while a merge waits to add the PC's
// earlier records after them (an append). The clear is withheld only where
// this HotSync's upload did not arrive whole, where what arrived of an
// upload waits to be put back (the PC will not keep it), or where the
// record cannot tell which; the handheld's next upload then brings those
// records once. The clear changes no PC table, so nothing else stops it.
//
// Group membership is asked of hotsync/MergeGroups.h alone.
#include <QString>
#include <QStringList>
#include <optional>

#include "hotsync/AppendGroups.h"
#include "runtime/MergeJournal.h"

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
  Arrived,   // every upload queued arrived
};

class Road {
 public:
  Road() = default;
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
  // stops the HotSync. From then until Over, those tables (and no other
  // Claim named) are this HotSync's own (hotsync::State().OwnUploads): a finish run meanwhile
  // (a writer, a viewer) leaves what the record names of them to it, and
  // a writer of them is refused. False (and *why) when the record cannot
  // be written: nothing may be queued then.
  bool Begin(const QStringList& tables, QString* why);

  // May the handheld be cleared of tables (file names, KEMORHDR.DBF ...)
  // now? This road's own uploads under way count as what arrived when
  // upload is Arrived.
  ClearAnswer MayClear(const QStringList& tables, ThisUpload upload) const;

  // Once the HotSync has ended: what waits now, in place of every upload
  // under way (the uploads of a table neither merged nor put back are as
  // they should be): the groups that arrived whole, whose tables get the
  // PC's earlier records after the uploaded ones; the tables of groups
  // that did not arrive whole that could not be put back yet; and the
  // upload's count, written once its orders are in. False (and *why) when
  // the record cannot be written.
  bool End(const AppendGroups& arrived, const QStringList& unrestored, const std::optional<mergejournal::Count>& count,
           QString* why);

  // The HotSync's end step is over, however the HotSync ended (its merge
  // windows and count included, or an aborted session): what the record
  // still names of its tables is now any finish's to settle, as a stopped
  // program's is.
  void Over();

 private:
  QStringList begun_;  // file names named as uploads under way
  QStringList own_;    // the tables this road made this program's own
};

// The answer for a clear outside an upload's HotSync (the attended clear):
// what the record of a waiting merge holds decides alone.
ClearAnswer MayClear(const QStringList& tables);

}  // namespace uploadroad
