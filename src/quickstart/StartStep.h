#pragma once
// The start step that the first guide page's load runs at every start of
// the program: an empty links table gets its first record, for the HotSync
// user the operator picks (or "100" on a PC without HotSync users), and
// every handheld's status marks are cleared and HSStatus.dat is rewritten.
#include <QString>
#include <QStringList>

class SFrmAX40;

namespace quickstart {

// The PC's HotSync users as the control gives them, in its order; the list
// ends at an empty name or at a repeat of the name before.
QStringList ListHotSyncUsers(SFrmAX40& control);

// Appends one record to the links table holding user in LK_HOTSYNC. False
// with the reason when the table cannot be opened or written.
bool AddFirstLinksRecord(const QString& linksPath, const QString& user, QString* error);

// Clears both marks of every handheld entry, rewrites HSStatus.dat from the
// links table and rebuilds the status arrays and buttons from it.
void ResetHandheldStatus();

}  // namespace quickstart
