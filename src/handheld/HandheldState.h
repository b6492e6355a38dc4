#pragma once
// What the download, the install and the HotSync user chooser keep between
// calls.
#include <QString>
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

extern QString SelectedHSUser;  // the HotSync user chosen in frmHSID

// Puts every variable above back to its start value.
void ResetHandheldState();

}  // namespace basCommon
