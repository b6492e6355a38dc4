/*
 * Holds the handheld and install status lists in one shared instance and changes them a whole step
 * at a time. Entries are 1-based, and a list may keep elements beyond its count, so the count
 * decides what is valid.
 */
#include "hhstatus/HHStatusState.h"

#include "hhstatus/HHStatus.h"
#include "storage/StorageState.h"

namespace hhstatus {

HHStatusState& State() {
  static HHStatusState state;
  return state;
}

void ReplaceHHStatus(const QStringList& ids, const QStringList& uploadChecks,
                     const QStringList& sentMarks) {
  HHStatusState& s = State();
  s.HHID = ids;
  s.HHUploadCheck = uploadChecks;
  s.HHSentMark = sentMarks;
  // The ids alone set the count; a shorter letter list would read as empty through HHEntry.
  s.HHCount = int(ids.size());
}

void ClearInstallStatus() {
  HHStatusState& s = State();
  for (int i = 1; i <= s.HHInstCount; ++i) {
    basCommon::SetHHEntry(s.HHInstStatus, i, QString());
    basCommon::SetHHEntry(s.HHInstDate, i, QString());
    basCommon::SetHHEntry(s.HHInstKind, i, QString());
  }
}

void AddInstalledEntry(const QString& id, const QString& date, const QString& kind) {
  HHStatusState& s = State();
  const int n = s.HHInstCount + 1;
  s.HHInstCount = n;
  basCommon::SetHHEntry(s.HHInstID, n, id);
  basCommon::SetHHEntry(s.HHInstStatus, n, QStringLiteral("S"));
  basCommon::SetHHEntry(s.HHInstDate, n, date);
  basCommon::SetHHEntry(s.HHInstKind, n, kind);
}

namespace {
// Registered during static initialisation; State() builds its instance on first use.
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace hhstatus
