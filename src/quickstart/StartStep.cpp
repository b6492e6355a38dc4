#include "quickstart/StartStep.h"


#include "handheld/HandheldState.h"
#include "handheld/frmHSID.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "runtime/Files.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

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

bool RunStartStep(SFrmAX40& control, const std::function<bool()>& stillThere) {
  using namespace basCommon;
  handheld::ForgetHSUser();
  const QString links = storage::Folders().DBFPath + QStringLiteral("KEMLINK.DBF");
  qint32 records = 0;
  // A links table there twice, in names that differ only in case, is
  // neither written nor taken for empty: which of the two holds the
  // handhelds cannot be told (the start names the pair), and the step goes
  // on with the status reset.
  if (files::Entries(links).size() > 1) {
    ResetHandheldStatus();
    return true;
  }
  {
    DBFEdit table;
    if (!table.FileOpen(links)) return false;
    records = table.NoRecords;
    table.FileClose();
  }
  if (records == 0) {
    frmHSID* chooser = forms::Load<frmHSID>();
    const QStringList users = ListHotSyncUsers(control);
    if (users.isEmpty() || !chooser) {
      handheld::ChooseHSUser(QStringLiteral("100"));
      forms::Unload(QString::fromLatin1(frmHSID::kName));
    } else {
      chooser->ChooseFromUsers(users, forms::Find(forms::kMainWindow.Name()));
      if (stillThere && !stillThere()) return true;
    }
    // Closing the chooser without a choice writes no record: the operator
    // is asked again at the next start.
    if (!handheld::State().SelectedHSUser.isEmpty()) {
      QString error;
      if (!AddFirstLinksRecord(links, handheld::State().SelectedHSUser, &error)) return false;
    }
  }
  ResetHandheldStatus();
  return true;
}

}  // namespace quickstart
