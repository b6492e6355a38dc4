#pragma once
#include <QString>
#include <QtGlobal>

class SFrmAX40;

// An attended window's own run of the HotSync command queue, and the wait
// for the HotSync Manager's progress window that follows it.
namespace hotsync {

// Flushes the command queue under the HotSync Manager's wait text, the
// window's control enabled so that it takes the HotSync's events; only
// meanwhile is the flush counted as attended. The control stays enabled;
// the window disables it when it wants no more events. Returns what the
// flush returns (expectedUser as the flush takes it).
qint32 AttendedFlush(SFrmAX40& control, const QString& expectedUser = QString());

// Runs the events until the HotSync Manager's progress window has gone.
void WaitWhileProgressShown();

}  // namespace hotsync
