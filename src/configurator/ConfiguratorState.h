#pragma once
// What the Configurator, the quality-check gate and the results window keep
// between calls and share with the folders above.
// Flags are -1 true, 0 false and are tested through IsSet (storage/Flag.h).
#include <QString>
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// The window that the quality-check results bring back when they close.
extern QString ReturnForm;

extern QString CompanyName;     // the main window's caption
extern qint16 FormLoading;      // start-up runs another window's load step
extern QString CustSearchBy;    // the setup table's search fields
extern QString ItemSearchBy;

// -1 while a Check All run unseen (the gate, the main window's Quality
// Check) keeps its unseen Configurator: the results window's OK unloads it.
extern qint16 QCOnLoad;
extern qint16 UAFromMain;

// Puts every variable above back to its start value.
void ResetConfiguratorState();

}  // namespace basCommon
