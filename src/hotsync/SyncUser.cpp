/*
 * Carries a handheld's identification between links tables and the shared HotSync state.
 * FindLinksRecord opens a table and stands on the user's record; ReadIdentity and WriteIdentityAt
 * then work on that open table and close it. WriteIdentity aims this at the PC's own table,
 * MakeLinksToSend at a fresh copy of it. A lookup result other than Found passes up unchanged, so
 * callers can tell an absent user from a table that failed.
 */
#include "SyncUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "hotsync/HotSyncState.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "handheldsim/HotSyncUsers.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Utilities.h"

namespace SyncUser {

namespace {

QString Text(DBFEdit& t, const char* field) { return vb::CStr(t.GetData(QString::fromLatin1(field))).trimmed(); }

// Also closes the table, so callers return at once; the path stands in as error text where the
// table gives none.
Lookup Unreadable(DBFEdit& t, const QString& path, QString* error) {
  if (error) *error = t.LastError().isEmpty() ? path : t.LastError();
  t.FileClose();
  return Lookup::Unreadable;
}

}  // namespace

// Creates the folder as well as naming it. The closing backslash lets callers append a table name
// directly, as ReadIdentity does.
QString Folder(const QString& userName) {
  if (userName.trimmed().isEmpty()) return QString();
  QString path = storage::Folders().HHTotalsPath + handheldsim::EncodeFolderName(userName);
  basCommon::MakePath(path);
  basCommon::AddBackslash(path);
  return path;
}

int IdWidth() {
  constexpr int kInstalled = 30;  // LK_HOTSYNC C 30
  DBFEdit t;
  if (!t.FileOpen(files::Find(storage::Folders().DBFPath + tableset::KEMLINK))) return kInstalled;
  int width = kInstalled;
  for (int k = 1; k <= t.NoFields(); ++k)
    if (t.FieldName(k).trimmed().compare(QLatin1String("LK_HOTSYNC"), Qt::CaseInsensitive) == 0) {
      width = t.FieldWidth(k);
      break;
    }
  t.FileClose();
  return width;
}

QString IdTooLong(const QString& user) {
  constexpr int kResTooLong = 2191;  // %1 the user, %2 its length, %3 the width
  const QString name = user.trimmed();
  const int width = IdWidth();
  // With a width of 30, a trimmed name of 30 characters passes and one of 31 gets the message.
  if (name.size() <= width) return QString();
  return LoadResString(kResTooLong).arg(name, QString::number(name.size()), QString::number(width));
}

// On Found the table is left open at the record and the caller must close it; otherwise it is
// closed here. A blank user skips the loop, so it cannot match a record whose ID is empty.
Lookup FindLinksRecord(DBFEdit& table, const QString& path, const QString& user, qint32* record,
                       QString* error) {
  *record = 0;
  if (!table.FileOpen(files::Find(path))) return Unreadable(table, path, error);
  const QString wanted = user.trimmed();
  Lookup result = Lookup::NotFound;
  table.Go(-1);
  for (qint32 r = 1; r <= table.NoRecords && !wanted.isEmpty(); ++r) {
    if (Text(table, "LK_HOTSYNC").compare(wanted, Qt::CaseInsensitive) == 0) {
      *record = table.RecordNumber();
      result = Lookup::Found;
      break;
    }
    table.Go(-4);
  }
  // Checked even after a match, since a failed read makes the result unreliable.
  if (!table.LastError().isEmpty()) return Unreadable(table, path, error);
  if (result != Lookup::Found) table.FileClose();
  return result;
}

Lookup ReadIdentity(const QString& userFolder, const QString& user, Identity* out, QString* error) {
  *out = Identity();
  DBFEdit t;
  qint32 record = 0;
  const Lookup found = FindLinksRecord(t, userFolder + tableset::KEMLINK, user, &record, error);
  if (found != Lookup::Found) return found;
  out->machineId = Text(t, "LK_MACH_ID");
  out->lastOrderNumber = Text(t, "LK_LSTONUM");
  out->serial = Text(t, "LK_SERIAL");
  out->sfUser = Text(t, "LK_SFUSER");
  const bool ok = t.LastError().isEmpty();
  if (!ok) return Unreadable(t, userFolder + tableset::KEMLINK, error);
  t.FileClose();
  return Lookup::Found;
}

Lookup WriteIdentity(const QString& user, const Identity& id, QString* error) {
  return WriteIdentityAt(storage::Folders().DBFPath + tableset::KEMLINK, user, id, error);
}

Lookup WriteIdentityAt(const QString& path, const QString& user, const Identity& id, QString* error) {
  DBFEdit t;
  qint32 record = 0;
  const Lookup found = FindLinksRecord(t, path, user, &record, error);
  if (found != Lookup::Found) return found;
  t.WriteData(QStringLiteral("LK_MACH_ID"), id.machineId);
  const QString lastOrder = id.LastOrder();
  // The field takes the number without the leading machine ID: with ID 07 and last order 071234,
  // right(6 - 2) stores 1234. Where either is empty the field keeps its value.
  if (!lastOrder.isEmpty() && !id.machineId.isEmpty())
    t.WriteData(QStringLiteral("LK_LSTONUM"), lastOrder.right(lastOrder.size() - id.machineId.size()));
  t.WriteData(QStringLiteral("LK_SERIAL"), id.serial);
  t.WriteData(QStringLiteral("LK_SFUSER"), id.sfUser);
  t.UpDate();
  if (!t.LastError().isEmpty()) return Unreadable(t, path, error);
  t.FileClose();
  return Lookup::Found;
}

Lookup MakeLinksToSend(const QString& target, const QString& user, const Identity& id, QString* error) {
  const QString from = files::Find(storage::Folders().DBFPath + tableset::KEMLINK);
  if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !saferewrite::CopyOver(from, target, error)) {
    if (error && error->isEmpty()) *error = target;
    QFile::remove(target);
    return Lookup::Unreadable;
  }
  const Lookup written = WriteIdentityAt(target, user, id, error);
  // Only a failed lookup or write deletes the copy; with NotFound it stays at target, just as
  // copied from the PC's table.
  if (written == Lookup::Unreadable) QFile::remove(target);
  return written;
}

void SetIdentityVariables(const Identity& id) {
  hotsync::State().SyncMachineID = id.machineId;
  storage::NoteLastOrder(id.LastOrder());
  hotsync::State().SyncSerial = id.serial;
  hotsync::State().SyncSFUser = id.sfUser;
}

void ClearIdentityVariables() { SetIdentityVariables(Identity()); }

}  // namespace SyncUser
