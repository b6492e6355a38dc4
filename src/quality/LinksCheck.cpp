// The links check (cmdLinks2_Click): KEMLINK.DBF, only read, against the
// PC's HotSync users.
#include "handheldsim/SFrmAX40.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "tableprep/TextOrder.h"

namespace quality {
namespace {

// Appends the control's names to the list, the first one even when empty;
// an empty name is appended and ends the list, a name equal to the one
// before ends it unappended.
void GatherUsers(SFrmAX40& control, QStringList& list) {
  qint32 id = 0, extra = 0;
  QString name, second;
  control.SFFirstUser(id, name, second, extra);
  list.append(name);
  QString previous = name;
  while (!name.isEmpty()) {
    control.SFNextUser(id, name, second, extra);
    if (tableprep::CompareText(name, previous) == 0) break;
    list.append(name);
    previous = name;
  }
}

}  // namespace

void LinksCheck(CheckHost& host) {
  CheckRun run(host, QStringLiteral("cmdLinks2_Click"));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50042);
  const QString path = storage::Folders().DBFPath + tableset::KEMLINK;
  const QString field = QStringLiteral("LK_HOTSYNC");

  DBFEdit& t = *host.TableObject;
  QList<QPair<QString, QString>> records;  // record number, trimmed id
  if (t.FileOpen(path)) {
    t.Go(-1);
    for (qint32 i = 1; i <= t.NoRecords && t.LastError().isEmpty(); ++i) {
      records.append({QString::number(t.RecordNumber()), tableprep::TrimBlanks(t.GetData(field).toString())});
      t.Go(-4);
    }
  }
  const QString why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    AddUnreadableRow(host, group, path, why);
    run.End();
    return;
  }

  // Only a lone record is judged by its blank id; blank ids of a longer
  // table go through the comparison with the users.
  if (records.isEmpty() || (records.size() == 1 && records[0].second.isEmpty())) {
    AddResultRow(host, Fatal(), group, Res(50113), Words({50042, 50077, 50081, 50112}) + QLatin1Char('.'), Res(50114),
                 path, QString(), field);
    run.End();
    return;
  }

  QStringList& users = host.KnownUsers;
  GatherUsers(host.SyncControl(), users);
  QString list;
  for (const auto& [number, id] : records) {
    bool known = false;
    for (int u = 0; u < users.size() && !known; ++u) known = tableprep::CompareText(id, users[u]) == 0;
    if (!known) list += number + QStringLiteral(", ");
  }
  if (!list.isEmpty()) {
    list.chop(2);
    AddResultRow(host, Warn(), group, Res(50115), Res(50116) + QLatin1Char('\n') + Res(50019) + list, Res(50117), path,
                 list, field);
  }
  run.End();
}

}  // namespace quality
