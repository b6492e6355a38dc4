#pragma once
// The start step of every start of the program, which the first guide
// page's load runs as well: an empty links table gets its first record, for
// the HotSync user the operator picks (or "100" on a PC without HotSync
// users), and every handheld's status marks are cleared and HSStatus.dat is
// rewritten.
#include <QString>
#include <QStringList>
#include <functional>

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

// The whole step: SelectedHSUser cleared; an empty links table gets its
// first record, for the user picked in the chooser (shown modal over the
// main window) or "100" without HotSync users; then the status reset.
// stillThere, when given, is asked after the chooser closes: false ends
// the step there with nothing written (the window running it is gone).
// A links table there twice (names differing only in case) is left as it
// is, with the status reset. False when the links table cannot be opened
// or written.
bool RunStartStep(SFrmAX40& control, const std::function<bool()>& stillThere = {});

}  // namespace quickstart
