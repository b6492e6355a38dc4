#pragma once
// What the main window keeps between calls: the HotSync progress window's
// placement, the temporary setup copy, the update read-me's answer.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// Placement of the "Hotsync Progress" window, in pixels.
extern qint16 HSWindowPlaced;
extern qint32 HSWinLeft;
extern qint32 HSWinTop;
extern qint32 HSWinRight;
extern qint32 HSWinBottom;
extern qint32 HSWinMinX;
extern qint32 HSWinMinY;
extern qint32 HSWinMaxX;
extern qint32 HSWinMaxY;

// The Quick Start guide's demonstration install waits for the HotSync button.
extern qint16 QSInstallWaiting;

extern qint16 TempSetupCopy;    // a temporary setup folder waits for removal

// -1 after the update read-me was cancelled or could not be shown.
extern qint16 UpdateMsgCancel;

// Puts every variable above back to its start value.
void ResetMainWindowState();

}  // namespace basCommon
