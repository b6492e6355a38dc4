/*
 * Loads the shared handheld statuses, gathers each id's pair into new lists, and replaces the
 * shared arrays only when all matching is done.
 */
#include "editing/LinksStatus.h"

#include <QList>

#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"

using namespace basCommon;

namespace editing {

void RealignHHStatus(const QStringList& ids) {
  GetHHStatus();
  QList<bool> used(hhstatus::State().HHCount, false);
  QStringList id, check, sent;
  for (const QString& want : ids) {
    // An id that matches no entry keeps both empty but still takes its place in the lists.
    QString c, s;
    for (int i = 1; i <= hhstatus::State().HHCount; ++i) {
      if (used[i - 1] || HHEntry(hhstatus::State().HHID, i).trimmed().compare(want, Qt::CaseInsensitive) != 0) continue;
      used[i - 1] = true;
      c = HHEntry(hhstatus::State().HHUploadCheck, i);
      s = HHEntry(hhstatus::State().HHSentMark, i);
      break;
    }
    id << want;
    check << c;
    sent << s;
  }
  hhstatus::ReplaceHHStatus(id, check, sent);
  UpdateHHStatus();
}

}  // namespace editing
