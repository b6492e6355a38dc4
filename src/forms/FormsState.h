#pragma once
// What the shared windows (message box, progress, wait cursor, child
// windows) keep between calls.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

extern qint32 ErrorCount;

// -1 while an opener waits for a child window.
extern qint16 ChildFormOpen;

// Nesting depth of the wait cursor.
extern qint16 HourglassDepth;

// The answer of the question box: -1 yes or ok, 0 no or cancel.
extern qint16 MsgAnswerYes;

extern qint16 MainSyncLoaded;   // the HotSync engine window is loaded

// Puts every variable above back to its start value.
void ResetFormsState();

}  // namespace basCommon
