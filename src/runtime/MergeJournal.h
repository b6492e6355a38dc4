#pragma once
// The record of a merge that waits (KEMMERGE.PND beside the tables) and the
// door every change of a file passes, as a database reads its journal
// before it touches a table.
//
// From the moment an upload is queued until its merge is in place, the
// PC's earlier records of an uploaded table are only in the table's saved
// copy (KEMORHDR.DAP beside KEMORHDR.DBF). The record names each such
// table with the step that waits for it (hotsync/PendingMerge.h writes it
// and finishes the merge). What the door promises:
// - A change of a table the record names, or of its saved copy, is refused
//   (Ask gives the reason as a value), unless it is the merge's own work on
//   its own files (OwnWork) or, for a table whose upload is under way, the
//   HotSync's transfer into it (Change::Upload). A table that is not
//   there may be made: nothing of it can be lost, and the merge then adds
//   to it.
// - A group of tables is held whole: where the record names one table of
//   a group (kTableGroups), the others and their copies are held with it.
// - A record that cannot be read holds every table whose saved copy lies
//   beside it, with its group, and those copies: it cannot be told which
//   of them it needs.
// - The safe rewrite, the set commit and the table engine ask it before
//   they change a file, so that no writer, present or added later, passes
//   a waiting merge by. Asking costs a look at the record's place (one
//   stat of the file, and of the folder when it is not there); the record
//   itself is read again only when it has changed.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace mergejournal {

// The record's file name, beside the tables.
inline constexpr char kRecordName[] = "KEMMERGE.PND";

enum class Step {
  Append,   // the copy's records go after the table's (the uploaded) ones
  PutBack,  // the copy replaces the table (an upload that did not arrive whole)
  // An upload into the table was queued and its HotSync has not ended: a
  // program stopped meanwhile leaves it to the next finish, which looks at
  // what arrived.
  Upload,
};

// What the saved copy was when the record named it, so that a copy
// replaced since is told from it (a record of the first version has none):
// its size and a digest of its first and last 64 KB, which hold the
// table's header and its newest records. A copy of the whole folder keeps
// it; another table put in its place does not.
struct CopyId {
  qint64 size = -1;
  quint64 sample = 0;
  bool Known() const { return size >= 0; }
  bool operator==(const CopyId&) const = default;
};

struct Entry {
  Step step = Step::Append;
  QString table;  // file name beside the record, "KEMORHDR.DBF"
  CopyId copy;
  // The HotSync user whose upload it is; empty where the record does not
  // say (a record of an earlier release).
  QString user;
};

// The order tables' totals at one moment.
struct OrderTotals {
  qint32 headers = 0, lines = 0;
  double total = 0;
  bool operator==(const OrderTotals&) const = default;
};

// An upload's order totals before it, counted once its orders are in
// (the "UPLOAD-ADD" record of the PC totals and what follows it).
struct Count {
  qint32 headers = 0, lines = 0;
  double total = 0;
  QString user, lastOrder;
  QString backupTime;     // the backup made before the upload, ISO 8601; empty for none
  bool attended = false;  // an attended upload also shows its summary
  // The totals once its orders were in, kept where its count had to wait
  // after that: a later upload's orders must not be taken for its own.
  // None while its orders are still to come in.
  std::optional<OrderTotals> after;
  bool operator==(const Count&) const = default;
};

// What a HotSync under way took of a handheld's orders once they arrived
// whole, and which of its tables it queued to clear: a program stopped
// before the HotSync's end leaves the next finish to tell from it whether
// the handheld may still hold what arrived (its clear not queued: what
// arrived is put back and the handheld brings it again) or may not (it is
// kept, and the order codes go to the handheld's own list of what the PC
// took, so that a repeat of them is taken once).
//
// Its line carries the number of its codes, so that a line cut short is
// told from a whole one (a record of the last release has none, and is
// read as it meant), and the upload's count as the HotSync noted it, so
// that what is kept is counted as its end would have counted it (none in
// a record of the last release: nothing is counted for it then).
struct Taken {
  QString user;
  QStringList cleared;  // file names of the tables whose clear was queued
  QStringList codes;    // the order codes the handheld sent
  // The totals before the upload, its backup and its user; no last order
  // yet (the HotSync's end reads it) and no totals after.
  std::optional<Count> count{};
  bool operator==(const Taken&) const = default;
};

struct Record {
  QList<Entry> entries;  // each table once
  QList<Count> counts;   // each waiting upload once, the oldest first
  QList<Taken> taken;    // at most one a HotSync under way
};

// Where the record of the folder lies (the folder's own entry of that
// name, case ignored, or the name as written when there is none).
QString RecordIn(const QString& folder);

// The record's second entry in folder where it stands there twice, in
// names that differ only in case (ReadRecord then reads it as damaged);
// an empty text otherwise.
QString SecondRecordIn(const QString& folder);

// The saved copy of a table: KEMORHDR.DAP for KEMORHDR.DBF, the table's
// name with kCopyExtension for its own. The one rule for a copy's name;
// IsSavedCopyName holds the names fixed when the program is built to it.
inline constexpr char kCopyExtension[] = ".DAP";
QString SavedCopyOf(const QString& table);
constexpr bool IsSavedCopyName(std::string_view copy, std::string_view table) {
  const std::string_view stem = table.substr(0, table.rfind('.'));
  return copy.size() == stem.size() + std::string_view(kCopyExtension).size() && copy.starts_with(stem) &&
         copy.ends_with(kCopyExtension);
}

// The tables a record may name, each with those that go with it: a merged
// group (the orders, the audits, the handheld totals) is merged whole or
// not at all, so the door holds it whole wherever the record names part
// of it; a table an upload replaces whole (the print spooler, customers,
// items) goes alone. hotsync/MergeGroups.h holds its groups to this list
// when the program is built. A second name is empty.
using TableGroup = std::array<std::string_view, 2>;
inline constexpr TableGroup kTableGroups[] = {
    {"KEMORHDR.DBF", "KEMORLIN.DBF"}, {"KEMAUDTH.DBF", "KEMAUDTL.DBF"}, {"KEMAUDHH.DBF", ""},
    {"KEMPRN.DBF", ""},               {"KEMCUST.DBF", ""},               {"KEMITEM.DBF", ""},
};
// Whether tables (as written, in order) are one group of the list, whole.
template <std::size_t n>
constexpr bool IsTableGroup(const std::array<std::string_view, n>& tables) {
  for (const TableGroup& g : kTableGroups) {
    std::size_t size = 0;
    while (size < g.size() && !g[size].empty()) ++size;
    if (size != n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n; ++i) same = same && g[i] == tables[i];
    if (same) return true;
  }
  return false;
}

// The tables that go with table (file name, case ignored), itself first,
// as the list writes them; empty for a table no record may name.
QStringList TogetherWith(const QString& table);

// What the file at path is now (an unknown id when it is not there or
// cannot be read).
CopyId IdOf(const QString& path);

enum class Read { Missing, Whole, Damaged };

// Reads the record of folder. Damaged (what is wrong in *why, the record
// left as it is) when it is there twice in names that differ only in case
// (neither of them its own), empty, cut short, of another version, names a
// step it may not or a table that is not on the list above, names one
// table with two steps, or holds a line that is not whole (a taken line
// whose codes are fewer than it counts); a line
// that repeats another is taken once, and lines may end with CR LF as an
// editor leaves them.
Read ReadRecord(const QString& folder, Record* record, QString* why);

// How the door reads the record of folder now (read again only when it
// has changed).
Read ReadNow(const QString& folder);

// The record's bytes.
QByteArray Text(const Record& record);

// ---- The door ----

enum class Change {
  Ours,    // any writer of the program
  Upload,  // the HotSync's transfer of an uploaded table into its place
};

enum class Reason { None, Waits, Damaged };

// What the door answers. The writers that ask it (the safe rewrite, the
// set commit, the table engine) fail with text as their error, which the
// window that speaks shows: it names the file, the merge and the way on.
// reason is for a caller of Ask itself: no writer carries it on, since
// nothing above them acts on the kind.
struct Refusal {
  Reason reason = Reason::None;
  QString text;
  explicit operator bool() const { return reason != Reason::None; }
};

// Whether a change of the file at path may go now.
Refusal Ask(const QString& path, Change change = Change::Ours);

// The tables of folder a waiting merge holds now (file names), each
// followed by its copy; empty when none waits.
QStringList Held(const QString& folder);

// The merge's own work on its own files (paths: the tables, copies and
// dumps of what it finishes, or the table an upload under way arrives in):
// while one lives, the door lets every change of those files by, and of
// those alone; any other file a record names stays refused. A file is
// known by its folder and its name in any case.
class OwnWork {
 public:
  explicit OwnWork(const QStringList& paths);
  ~OwnWork();
  OwnWork(const OwnWork&) = delete;
  OwnWork& operator=(const OwnWork&) = delete;

 private:
  QStringList keys_;
};

}  // namespace mergejournal
