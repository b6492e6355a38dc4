#pragma once
// Each handheld's status and install state, shared by the status services
// and the folders above: one struct, read through hhstatus::State().
// Another folder changes it only through the functions below, which say
// what the change means.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "storage/Flag.h"

namespace hhstatus {

struct HHStatusState {
  // Handheld status. Entry i (1 to HHCount) of each list is element i - 1
  // and belongs, by position only, to record i of KEMLINK.DBF and to line i
  // of HSStatus.dat. The lists may hold more elements than HHCount.
  qint32 HHCount = 0;
  QStringList HHID;
  QStringList HHUploadCheck;  // "G", "B" or empty
  QStringList HHSentMark;     // "S" or empty

  // Install status per handheld, with a list and count of its own so that
  // loading it never changes what HSStatus.dat is written from.
  qint32 HHInstCount = 0;
  QStringList HHInstID;
  QStringList HHInstStatus;  // "S" or empty
  QStringList HHInstDate;    // general date text or empty
  QStringList HHInstKind;    // "Live Data", "Demo Company", "Program Only" or empty
};

// The one instance; tests put it back with State() = {}.
HHStatusState& State();

// The links table was reordered or changed: the status entries become these,
// one per handheld in the new order (the lists are of equal length).
void ReplaceHHStatus(const QStringList& ids, const QStringList& uploadChecks,
                     const QStringList& sentMarks);

// Every install entry forgets its status, date and kind (ids stay).
void ClearInstallStatus();

// A handheld without an install entry was installed: it gets an entry of its
// own, marked sent, at the given date text, of the given kind.
void AddInstalledEntry(const QString& id, const QString& date, const QString& kind);

}  // namespace hhstatus
