#pragma once
// A merge that has not been finished yet. After an upload has replaced the
// PC's order or audit tables, the PC's earlier records are only in the saved
// copies (.DAP) until the merge has added them back after the uploaded ones.
// A merge that is refused (another program holds a table) or cut short
// stays pending: the record KEMMERGE.PND beside the tables names what waits,
// the copies it names are never overwritten or deleted, and the next upload,
// HotSync, export, clear, restore or start of the program finishes it first
// (or refuses with a message saying so). The record loses a table in the
// same set commit that puts that table's merged records in place, so that a
// kill at any moment leaves either the merge to be done or the merge done.
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/AppendGroups.h"
#include "hotsync/AppendMerge.h"

namespace pendingmerge {

enum class Action {
  Append,   // the copy's records go after the table's (the uploaded) ones
  PutBack,  // the copy replaces the table (an upload that did not arrive whole)
  // An upload into the table was queued and its HotSync has not ended: a
  // program stopped meanwhile leaves it to the next finish, which looks at
  // what arrived (a table that is no longer its copy was replaced).
  Upload,
};

struct Entry {
  Action action = Action::Append;
  QString table;  // file name in the data folder, "KEMORHDR.DBF"
};

// Whether a merge waits in the data folder.
bool Pending();

// What waits; false (and *why) when the record cannot be read.
bool Read(QList<Entry>* entries, QString* why);

// The tables the merge windows add back to for groups: the headers and
// lines, the two audit tables, the handheld totals.
QList<Entry> ToMerge(const AppendGroups& groups);

// Before the uploads into tables are queued: each is named as an upload
// under way (Action::Upload), so that the PC's earlier records stay kept
// in its copy whatever stops the HotSync. False (and *why) when the record
// cannot be written; nothing may be queued then.
bool BeginUploads(const QStringList& tables, QString* why);

// Once the HotSync has ended: what waits now is entries, in place of every
// upload under way (a table neither merged nor put back is as it should
// be). An entry whose table the record names for an earlier merge keeps
// that one (its copy holds the older records). The record goes when
// nothing waits; false (and *why) when it cannot be written.
bool Begin(const QList<Entry>& entries, QString* why);

// What a set commit that puts the tables done (file names) in place takes
// along: the record rewritten without them, or dropped with the last, and
// their saved copies dropped. Nothing for a table the record does not name.
bool AlongWith(const QStringList& done, AppendMerge::Along* along, QString* why);

// Whether the saved copy of table (a file name, "KEMORHDR.DBF") is one a
// pending merge still needs: it must not be overwritten or removed.
bool Holds(const QString& table);

enum class Outcome {
  Nothing,   // no merge waited
  Finished,  // what waited is in the tables; the record and copies are gone
  Refused,   // it waits still; *message says why and what the operator can do
};

// Finishes what waits, without a window: every copy to be appended is
// added after its table's records, every copy to be put back replaces its
// table, all in one set. Refused, with every file as it was, when a table
// is held or a step fails.
Outcome Finish(QString* message);

}  // namespace pendingmerge
