// The links check (cmdLinks2_Click): KEMLINK.DBF, only read, against the
// PC's HotSync users; records that share a HotSync id are Fatal.
#include <QHash>

#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "tableprep/TextOrder.h"

namespace quality {

void LinksCheck(CheckHost& host) {
  CheckRun run(host, QStringLiteral("cmdLinks2_Click"));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50042);
  const QString path = storage::Folders().DBFPath + tableset::KEMLINK;
  const QString field = QStringLiteral("LK_HOTSYNC");

  DBFEdit& t = *host.TableObject;
  QList<QPair<QString, QString>> records;  // record number, trimmed id
  bool anyId = false;
  if (t.FileOpen(path)) {
    t.Go(-1);
    for (qint32 i = 1; i <= t.NoRecords && t.LastError().isEmpty(); ++i) {
      const QString id = tableprep::TrimBlanks(t.GetData(field).toString());
      anyId = anyId || !id.isEmpty();
      records.append({QString::number(t.RecordNumber()), id});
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

  if (!anyId) {
    // No record names a handheld: nothing could take a HotSync.
    AddResultRow(host, Fatal(), group, Res(50113), Words({50042, 50077, 50081, 50112}) + QLatin1Char('.'), Res(50114),
                 path, QString(), field);
    run.End();
    return;
  }
  // Records that share an id (case ignored) with another: a HotSync serves
  // only the first of them.
  QHash<QString, int> sharing;
  for (const auto& rec : records)
    if (!rec.second.isEmpty()) ++sharing[rec.second.toCaseFolded()];
  QString twins;
  for (const auto& [number, id] : records)
    if (sharing.value(id.toCaseFolded()) > 1) twins += number + QStringLiteral(", ");
  if (!twins.isEmpty()) {
    twins.chop(2);
    AddResultRow(host, Fatal(), group, Res(50131), Res(50132) + QLatin1Char('\n') + Res(50019) + twins, Res(50133),
                 path, twins, field);
  }

  QStringList users;
  QString error;
  if (!host.HotSyncUsers(&users, &error)) {
    host.Results().Unload();
    run.Tell(error);
    return;
  }
  QString list;
  for (const auto& [number, id] : records) {
    bool known = false;
    for (const QString& u : users) known = known || (!id.isEmpty() && tableprep::CompareText(id, u.trimmed()) == 0);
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
