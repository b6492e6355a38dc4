#pragma once
// The settlement of uploads a stopped program left under way (the record
// of a waiting merge names them as uploads, runtime/MergeJournal.h): the
// finish (PendingMerge.h) asks it before it merges anything, and whatever
// runs the finish (the start, a writer, the next HotSync) settles a
// stopped HotSync as that HotSync's end would have.
//
// What it promises:
// - Each merged group is told by itself by what arrived and by where the
//   handheld's clear stood: arrived whole with its clear queued, it is kept
//   (the handheld may hold it no more) and its order codes go to the
//   handheld's list of what the PC took; arrived whole without, or in part,
//   what arrived is put back for the handheld to bring once; not arrived,
//   the table is as it was.
// - What is kept of a HotSync whose record noted its count is counted as
//   its end would have counted it: the count waits in the record for the
//   finish to write once the orders are in, with the handheld's last order
//   from its own links table, which the PC's links record takes too. A
//   record of the last release noted none: nothing is counted for it.
// - The event log names each handheld and what was kept, put back or
//   found as it was.
// - The start drops the saved copies and work folders that no record
//   names, and only those.
#include <QString>
#include <QStringList>

#include "runtime/MergeJournal.h"

namespace stoppedupload {

// Whether the upload into table (file name in the data folder) replaced
// it: it no longer holds its saved copy's bytes.
bool Arrived(const QString& table);

// What all says once its uploads under way are settled, but those of the
// tables of kept (left as the record names them, with what their HotSync
// noted): in *out, the tables kept to be appended to, those to be put
// back, and the counts that wait. *untouched: the tables whose upload did
// not arrive, whose copies may go. False (and *why) where a handheld's
// list cannot be written: the record then stays as it is.
bool Resolve(const mergejournal::Record& all, const QStringList& kept, mergejournal::Record* out,
             QStringList* untouched, QString* why);

// The start's sweep of what stopped HotSyncs left aside, once the waiting
// merge is finished or refused: every saved copy (.DAP) of a table a
// HotSync copies aside that no record of a waiting merge names, and each
// HotSync user's links table still to be sent (its ToHandheld folder, where
// it holds nothing else). A copy the record holds (with its group), every
// copy beside a record that cannot be read, and a copy there twice in names
// that differ only in case stay. Returns the paths removed, each traced.
QStringList RemoveLeftAside();

}  // namespace stoppedupload
