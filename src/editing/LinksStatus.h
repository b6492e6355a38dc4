#pragma once
// Keeps the per-handheld statuses with their handhelds when the links
// table loses a record: HSStatus.dat is rebuilt with one line per links
// record in table order, each keeping the letters it had under the same
// HotSync id (case ignored; the first entry not yet used), so a status
// follows its id, never its position.
#include <QStringList>

namespace editing {

// ids: the trimmed HotSync ids of the links table, in record order.
// Loads HSStatus.dat, realigns the status arrays and writes the file.
void RealignHHStatus(const QStringList& ids);

}  // namespace editing
