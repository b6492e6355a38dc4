#pragma once
// What an append stopped before its record count followed leaves in a
// table: records beyond the count, for which every reader refuses the
// table (dbf::ReadTable) so that no rewrite drops them. The start settles
// them in the program's tables by the one rule of dbf::JudgeTail: whole
// records are counted, an unfinished rest is dropped however short.
//
// The table is changed in place, as an append changes it: the bytes
// beyond the records kept go first (the end mark after the last), then
// the count, then the file is synced. A stop between the two leaves
// records beyond the count again, which the next start settles the same
// way; no record the count covers is touched.
#include <QString>

namespace tabletail {

enum class Outcome { Untouched, Settled, Failed };

// Settles the table at path. Untouched when at most one byte lies beyond
// its count, when the file is cut before its counted records end, when its
// header cannot be read (the engine refuses such a table), or when
// another program holds it; *what says what was done, or why it failed.
Outcome Settle(const QString& path, QString* what);

}  // namespace tabletail
