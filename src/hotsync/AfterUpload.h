#pragma once
// The after-HotSync run of an upload, once the upload road has written the
// record's end (uploadroad::Road::EndUpload): the merge windows on the
// groups that arrived, the unattended HotSync's saved copies, and the
// upload's count with its Summary of Totals. Both HotSyncs run it; where
// they take it differently, the road's Kind says so. It stands above the
// road (it asks the merge windows and the door's window side, mergefirst),
// so that the road's decisions need no window.
#include <QString>
#include <QStringList>
#include <functional>

#include "hotsync/AppendGroups.h"
#include "hotsync/UploadRoad.h"

class QWidget;

namespace afterupload {

using uploadroad::Kind;

// What the merge windows did with what arrived.
struct Merging {
  bool done = true;      // every window merged what it was to
  bool stopped = false;  // the caller went while a window was shown
  QStringList notes;     // values that could not go back as they were
  QString failure;       // the first failure, for the unattended message
  bool counted = false;  // the upload was counted and its grid shown (CountDue)
};

// The merge windows on the groups that arrived, in their order. The
// unattended HotSync shows the three (orders, audits, bar-code index)
// quietly: what they meet is told in its one message at the end. The
// attended upload shows the orders' window where the orders were chosen
// and arrived, and the audits' where those orders, the audits or the
// handheld totals arrived (an upload of audits alone would otherwise leave
// the earlier audit records in the backup only); each tells for itself.
// alive tells after each modal window whether the caller still stands.
Merging MergeArrived(QWidget* owner, const AppendGroups& arrived, Kind kind, bool ordersChosen,
                     const std::function<bool()>& alive);

// The upload's count once the merge windows are done, by the one writer of
// it (pendingmerge::RecordDueCount, which shows the rows counted in the
// recent uploads and gives each earlier unattended upload counted its
// letter), a refusal told among problems. The unattended HotSync gives its
// own upload's letter at its end, and tells a grid that could not be
// shown among problems; the attended upload shows at once the summary of
// what was counted (mergefirst). True when the upload was counted and its
// grid shown.
bool CountDue(Kind kind, QStringList* problems);

// The after-HotSync half once the record's end is written: the merge
// windows on what arrived (MergeArrived), then the count (CountDue). The
// unattended HotSync tells among problems what its quiet windows met (the
// values that could not go back, a merge that waits for its next HotSync
// or start, with the way out of a full disk) and drops its saved copies
// before the count; the attended upload's windows tell for themselves, and
// its copies go once its road is over. Nothing after the windows where the
// caller went meanwhile (alive).
Merging MergeAndCount(QWidget* owner, const AppendGroups& arrived, Kind kind, bool ordersChosen,
                      const std::function<bool()>& alive, QStringList* problems);

}  // namespace afterupload
