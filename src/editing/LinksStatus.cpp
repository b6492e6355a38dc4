#include "editing/LinksStatus.h"

#include <QList>

#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"

using namespace basCommon;

namespace editing {

void RealignHHStatus(const QStringList& ids) {
  GetHHStatus();
  QList<bool> used(HHCount, false);
  QStringList id, check, sent;
  for (const QString& want : ids) {
    QString c, s;
    for (int i = 1; i <= HHCount; ++i) {
      if (used[i - 1] || HHEntry(HHID, i).trimmed().compare(want, Qt::CaseInsensitive) != 0) continue;
      used[i - 1] = true;
      c = HHEntry(HHUploadCheck, i);
      s = HHEntry(HHSentMark, i);
      break;
    }
    id << want;
    check << c;
    sent << s;
  }
  HHID = id;
  HHUploadCheck = check;
  HHSentMark = sent;
  HHCount = int(ids.size());
  UpdateHHStatus();
}

}  // namespace editing
