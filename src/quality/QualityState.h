#pragma once
// The hand-shake of the quality checks, shared with the folders above.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// The hand-shake of the quality checks (-1 = true). QCOnLoad, UAFromMain and
// ReturnForm, which the checks share with the Configurator, are in
// configurator/ConfiguratorState.h.
// -1 while a series runs several checks into one result list.
extern qint16 QCCheckAll;

// -1 while a requester of the quality-check gate waits for the series.
extern qint16 QCWaiting;

// -1 once a "Fatal" row was written; cleared at the start of every series.
extern qint16 QCFatalFound;

// Puts every variable above back to its start value.
void ResetQualityState();

}  // namespace basCommon
