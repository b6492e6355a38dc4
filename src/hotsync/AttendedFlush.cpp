#include "hotsync/AttendedFlush.h"

#include <QCoreApplication>

#include "handheldsim/HotSyncManager.h"
#include "handheldsim/SFrmAX40.h"
#include "hotsync/HotSyncState.h"
#include "runtime/ResStrings.h"

namespace hotsync {

qint32 AttendedFlush(SFrmAX40& control, const QString& expectedUser) {
  BeginAttendedFlush();
  control.Enabled = true;
  const qint32 flushed = SF_FlushCommandQueue(LoadResString(113) + QStringLiteral("..."), expectedUser);
  EndAttendedFlush();
  return flushed;
}

void WaitWhileProgressShown() {
  // Asleep until the next event (the Manager's own timer hides its
  // window), not for a fixed time between looks.
  while (handheldsim::ProgressWindow())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace hotsync
