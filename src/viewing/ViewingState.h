#pragma once
// The grid reports' page state, kept between calls.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// The grid reports' page state: the page being printed, the lines counted
// on it and the page length (also kept by the print settings editor).
extern qint16 PrintPageNo;
extern qint32 PrintLineCount;
extern qint16 LinesPerPage;

// Puts every variable above back to its start value.
void ResetViewingState();

}  // namespace basCommon
