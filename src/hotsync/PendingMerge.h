#pragma once
// A merge that has not been finished yet. After an upload has replaced the
// PC's order or audit tables, the PC's earlier records are only in the saved
// copies (.DAP) until the merge has added them back after the uploaded ones.
// A merge that is refused (another program holds a table, the disk is
// full) or cut short stays pending: the record KEMMERGE.PND beside the
// tables names what waits (runtime/MergeJournal.h, whose door refuses any
// other change of those tables and copies), and the next upload, HotSync,
// change of one of those tables or start of the program finishes it first
// (or says why it cannot, and what the operator can do). The record loses
// a group's tables in the same set commit that puts that group's merged
// records in place, so that a kill at any moment leaves either the merge
// to be done or the merge done.
//
// What it promises besides:
// - A group (MergeGroups.h) is merged whole or not at all: a record or a
//   set of saved copies that would break one (a table named without the
//   other of its pair, at the upload or put-back stage where the other's
//   copy lies beside it holding other records than it does, a copy
//   missing, replaced since the record named it or no usable table, two
//   steps for one table) is refused with a message naming the files, and
//   nothing of that group is merged; the record keeps it, and the
//   upload's count waits in it too.
// - A value never stops a merge: the PC's own records go back as they
//   stood where the uploaded table has the same field, and otherwise by
//   the table engine's fit rules in the field's form (its decimals, a day
//   there is); a value that changed on the way is named in the finish's
//   notes (the backup holds it as it was).
// - The upload that added orders is counted (the "UPLOAD-ADD" record of the
//   PC totals) once its orders are in, whoever puts them in, exactly once,
//   with its own figures: a count that waits is never another's.
// - A damaged record is named as damaged; it and the copies stay, and the
//   program goes on with every table the record cannot need.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "hotsync/AppendGroups.h"
#include "hotsync/AppendMerge.h"
#include "runtime/MergeJournal.h"

class DBFEdit;

namespace pendingmerge {

using Action = mergejournal::Step;

struct Entry {
  Action action = Action::Append;
  QString table;  // file name in the data folder, "KEMORHDR.DBF"
};

// Whether a merge waits in the data folder.
bool Pending();

// For a reason that is a full disk (or a quota reached), the advice to
// make room on the data folder's disk; empty for any other reason.
QString DiskAdvice(const QString& why);

// The tables the merge windows add back to for groups: the headers and
// lines, the two audit tables, the handheld totals.
QList<Entry> ToMerge(const AppendGroups& groups);

// Whether an upload may name its tables in the record now: false (and
// *refusal: what is wrong with it and the way on) where the record cannot
// be read, since nothing can be added to it. Asked before a HotSync copies
// anything aside for its upload, so that no copy is left for the damaged
// record to hold.
bool TakesUploads(QString* refusal);

// Before the uploads into tables are queued: each is named as an upload
// under way (Action::Upload), so that the PC's earlier records stay kept
// in its copy whatever stops the HotSync. False (and *why) when the record
// cannot be written (a damaged one told as such); nothing may be queued
// then.
// user: the HotSync user whose upload it is.
bool BeginUploads(const QStringList& tables, QString* why, const QString& user = {});

// Once the orders of a HotSync under way have arrived whole, before its
// clear is queued: what it took of the handheld and which tables it clears
// (mergejournal::Taken), so that a program stopped before the HotSync's
// end leaves the finish to tell whether the handheld may still hold them.
// False (and *why) when the record cannot be written: nothing is cleared.
bool NoteTaken(const mergejournal::Taken& taken, QString* why);

// Once the HotSync has ended: what waits now is entries, in place of every
// upload under way (a table neither merged nor put back is as it should
// be), and the upload's count when its orders are to be added back, after
// any earlier upload's count that waits still. An entry whose table the
// record names for an earlier merge keeps that one (its copy holds the
// older records). The record goes when nothing waits;
// false (and *why) when it cannot be written.
// user: the HotSync user whose upload it is, where known.
bool Begin(const QList<Entry>& entries, QString* why, const std::optional<mergejournal::Count>& count = {},
           const QString& user = {});

// This upload's count, from the order totals before it (PrevHdrCount and
// the others), the HotSync user, the last order and the backup time.
mergejournal::Count CountOfThisUpload(bool attended);

// What a set commit that puts the tables done (file names) in place takes
// along: the record rewritten without them, or dropped with the last, and
// their saved copies dropped. Nothing for a table the record does not name.
bool AlongWith(const QStringList& done, AppendMerge::Along* along, QString* why);

// ---- The merge itself, as the merge windows and the finish run it ----

struct Source {
  QString copy, dump, live;  // paths: the saved copy, its dump, the live table
  AppendMerge::TextDump text;
};

// The sources of the chosen groups, in the merge windows' order.
QList<Source> SourcesOf(const AppendGroups& groups);

// Writes each source's copy to its dump (the load of a merge window).
bool Dump(const QString& owner, DBFEdit& table, QList<Source>* sources, QString* why);

// Adds each dumped source back after its live table and puts them in place
// as one set, the record losing their tables in it. *notes names the
// values that could not go back as they were. False (and *why, every table
// as it was, the dumps removed) on any failure.
bool Merge(const QString& owner, DBFEdit& table, const QList<Source>& sources, const AppendMerge::Progress& progress,
           QStringList* notes, QString* why);

// ---- Finishing what waits ----

enum class Outcome {
  Nothing,   // no merge waited
  Finished,  // what waited is in the tables; the record and copies are gone
  Refused,   // something waits still; message says why and what to do
};

struct Result {
  Outcome outcome = Outcome::Nothing;
  // Refused: why, and what the operator can do. Otherwise what the operator
  // should know (values that changed on the way back), or nothing.
  QString message;
  // The uploads counted now, once their orders were in, the oldest
  // first, each with the totals its orders left (Count::after). The
  // finish has shown them in the recent uploads and set the status letter
  // of each unattended one.
  QList<mergejournal::Count> counted;
  // Why the recent uploads could not be shown again once counted; empty
  // when they were.
  QString unlisted;
};

// Finishes what waits, without a window: each group whole, in one set
// commit of its own; every copy to be put back replaces its table. A group
// that cannot be finished (held, broken, a failing step) is left as it is
// and the others go on. Then the upload's count, when its orders are in.
// What the record names of the tables this program's running HotSync has
// made its own (hotsync::State().OwnUploads, UploadRoad.h) is that
// HotSync's to end: it is left as it is and told as under way, and no
// count is recorded until that HotSync's end step is over. Only uploads
// a stopped program left (another process, this one before a restart)
// are settled by what arrived.
Result Finish();

// Whether the merge still holds any of these tables (file names).
bool Holds(const QStringList& tables);

// Told at the end of every Finish that found a merge waiting, whatever came
// of it and whoever ran it (a window, the start, a HotSync): the tables and
// what waits may have changed, so what a window shows of them is out of
// date. The main window registers one while it exists; Unwatch(watcher)
// ends that if it still watches.
class Watcher {
 public:
  virtual ~Watcher() = default;
  virtual void Finished(const Result& result) = 0;
};
void Watch(Watcher* watcher);
void Unwatch(Watcher* watcher);

// ---- Before a writer changes tables ----

// Where a writer hands what the finish it asked for left (the notes, the
// upload counted now): the window or QuickButton that started the writer
// shows it (hotsync/MergeFirst.h), at once, before the writer goes on and
// changes what the summary of an upload counts. Empty: nobody is told (a
// test, a benchmark).
using Tell = std::function<void(const Result&)>;

// The tables a merge may hold: the merged groups', the print spooler, the
// customers and the items.
const QStringList& AnyTable();

// What a writer asks before it changes tables (file names; none: any table
// a merge may hold), without a window: what waits is finished and its
// result handed to tell. False when the merge still holds one of the
// tables, or one of them is the running HotSync's own (from its saved
// copies to its end step's end, whether or not a merge waits): *refusal
// says why and what the operator can do, and the writer changes nothing.
bool FinishFirst(const QStringList& tables, const Tell& tell, QString* refusal);

// Records the uploads' counts once their orders are in and nothing of
// them waits (the end of a HotSync after its merge windows): a PC totals
// record each, the oldest first, with its own figures, shown in the
// progress window when shown. Nothing when no count waits or the orders
// still do. A count refused stays, with the totals its orders left. Each
// count reaches the totals writer with its own figures
// (basCommon::TotalsFigures): the last HotSync user, the last order and
// the totals stay those of whoever synchronized last. Once any is
// counted, the recent uploads are read again and each unattended upload's
// status letter is set, but except's (the HotSync under way, which sets
// its own).
Result RecordDueCount(bool shown, const QString& except = {});

}  // namespace pendingmerge
