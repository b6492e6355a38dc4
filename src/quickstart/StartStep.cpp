#include "quickstart/StartStep.h"

#include "platform/hotsync/SFrmAX40.h"
#include "shell/HHButtons.h"
#include "shell/HHStatus.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"

namespace quickstart {

QStringList ListHotSyncUsers(SFrmAX40& control) {
  QStringList users;
  qint32 id = 0, extra = 0;
  QString name, folder;
  control.SFFirstUser(id, name, folder, extra);
  while (!name.isEmpty() && (users.isEmpty() || name != users.last())) {
    users << name;
    name.clear();
    control.SFNextUser(id, name, folder, extra);
  }
  return users;
}

bool AddFirstLinksRecord(const QString& linksPath, const QString& user, QString* error) {
  DBFEdit table;
  bool ok = table.FileOpen(linksPath) && table.Go(-5) && table.Go(-1) &&
            table.WriteData(QStringLiteral("LK_HOTSYNC"), user) && table.UpDate();
  if (!ok && error) *error = table.LastError();
  table.FileClose();
  return ok;
}

void ResetHandheldStatus() {
  using namespace basCommon;
  ClearHHLetters();
  MakeHHStatusFile();
  GetHHBricksStd();
}

}  // namespace quickstart
