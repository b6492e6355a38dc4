#pragma once
// Each handheld's status and install state, shared by the status services
// and the folders above.
#include <QStringList>
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// Handheld status. Entry i (1 to HHCount) of each array is element i - 1
// and belongs, by position only, to record i of KEMLINK.DBF and to line i of
// HSStatus.dat. The arrays may hold more elements than HHCount.
extern qint32 HHCount;
extern QStringList HHID;
extern QStringList HHUploadCheck;  // "G", "B" or empty
extern QStringList HHSentMark;     // "S" or empty

// Install status per handheld, with a list and count of its own so that
// loading it never changes what HSStatus.dat is written from.
extern qint32 HHInstCount;
extern QStringList HHInstID;
extern QStringList HHInstStatus;  // "S" or empty
extern QStringList HHInstDate;    // general date text or empty
extern QStringList HHInstKind;    // "Live Data", "Demo Company", "Program Only" or empty

// Puts every variable above back to its start value.
void ResetHHStatusState();

}  // namespace basCommon
