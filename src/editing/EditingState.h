#pragma once
// What the record editors keep between calls.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

extern qint16 SetupLoadSilent;  // the setup editor loads unseen

// Puts every variable above back to its start value.
void ResetEditingState();

}  // namespace basCommon
