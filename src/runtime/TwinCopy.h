#pragma once
// A copy that takes no second room where an equal copy already lies: when
// a file that no one ever writes in place (a HotSync's saved copy of a
// table, a backup's table) holds exactly the bytes to be copied, the new
// copy becomes a second name of that file (a hard link put in place by
// rename) instead of a second file. The plain twin is
// saferewrite::CopyOver, whose result it gives byte for byte.
//
// Only a file that is replaced whole, read or deleted, never written in
// place, may be a twin, and the copy made here then belongs to that kind
// too: a write into either would reach both. A live table, which the
// table engine writes in place, is never one.
//
// What it gains: the backup of the HotSync benchmark's office at 15 000
// orders (28 MB of order tables) takes 13 ms instead of 75 ms to 95 ms,
// its bytes compared with the HotSync's saved copies instead of written
// and synced to the disk once more (bench/DayHotSyncBench).
#include <QString>
#include <QStringList>

namespace twincopy {

enum class Made {
  Copied,  // a file of its own, as CopyOver makes it
  Linked,  // a second name of a twin
  Kept,    // the target is a twin that held those bytes already
};

// target gets the bytes of from, as saferewrite::CopyOver gives them, or
// becomes a second name of the first of twins (files no one writes in
// place; the target itself may be one) that holds exactly those bytes.
// Where no twin matches, or a link cannot be made (another file system, a
// file system without links), it is copied. error and made as CopyOver's.
bool CopyOver(const QString& from, const QString& target, const QStringList& twins, QString* error = nullptr,
              Made* made = nullptr);

// Whether the files at a and b hold the same bytes (both there).
bool SameBytes(const QString& a, const QString& b);

}  // namespace twincopy
