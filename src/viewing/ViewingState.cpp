#include "viewing/ViewingState.h"

#include "storage/StorageState.h"

namespace basCommon {

qint16 PrintPageNo = 0;
qint32 PrintLineCount = 0;
qint16 LinesPerPage = 0;

void ResetViewingState() {
  PrintPageNo = 0;
  PrintLineCount = 0;
  LinesPerPage = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetViewingState);
}  // namespace

}  // namespace basCommon
