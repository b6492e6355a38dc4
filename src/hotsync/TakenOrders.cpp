#include "TakenOrders.h"

#include <QFile>
#include <QSet>

#include "hotsync/SyncUser.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace takenorders {

namespace {

constexpr char kListName[] = "KEMTAKEN.TXT";

QString Data(const QString& name) { return files::Find(storage::Folders().DBFPath + name); }

// Marks the records of table whose field holds one of codes deleted and
// packs it; nothing is written where none is there.
bool DropFrom(const QString& table, const char* field, const QSet<QString>& codes, QString* why) {
  DBFEdit t;
  if (!t.FileOpen(table)) {
    *why = t.LastError();
    return false;
  }
  bool any = false;
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    if (!t.Go(r)) break;
    if (!codes.contains(t.GetData(QString::fromLatin1(field)).toString().trimmed())) continue;
    if (!t.DeleteRecord()) {
      *why = t.LastError();
      t.FileClose();
      return false;
    }
    any = true;
  }
  if (!any) {
    t.FileClose();
    return true;
  }
  if (!t.ReIndex(table)) {
    *why = t.LastError();
    return false;
  }
  return true;
}

}  // namespace

QString ListOf(const QString& user) {
  const QString folder = SyncUser::Folder(user);
  return folder.isEmpty() ? QString() : files::Find(folder + QLatin1String(kListName));
}

QStringList Read(const QString& user) {
  const QString path = ListOf(user);
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (const QString code = QString::fromLatin1(line).trimmed(); !code.isEmpty()) out << code;
  return out;
}

bool Write(const QString& user, const QStringList& codes, QString* why) {
  const QString path = ListOf(user);
  if (path.isEmpty()) return true;
  if (codes.isEmpty()) {
    if (!QFile::exists(path) || QFile::remove(path)) return true;
    *why = QStringLiteral("cannot remove %1").arg(path);
    return false;
  }
  QByteArray text;
  for (const QString& c : codes) text += c.toLatin1() + "\r\n";
  return saferewrite::WriteWhole(path, text, why);
}

QStringList CodesOf(const QString& headers) {
  DBFEdit t;
  QStringList out;
  if (!t.FileOpen(files::Find(headers))) return out;
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    if (!t.Go(r)) break;
    out << t.GetData(QStringLiteral("H_ORDCODE")).toString().trimmed();
  }
  t.FileClose();
  return out;
}

bool Drop(const QStringList& codes, QString* why) {
  if (codes.isEmpty()) return true;
  const QSet<QString> set(codes.begin(), codes.end());
  const QString headers = Data(tableset::KEMORHDR), lines = Data(tableset::KEMORLIN);
  const mergejournal::OwnWork own({headers, lines, tableset::WorkFileOf(headers), tableset::WorkFileOf(lines)});
  // A stop between the two leaves the record naming the uploads without
  // what was taken: both are put back, and the handheld brings them again.
  return DropFrom(lines, "L_ORDCODE", set, why) && DropFrom(headers, "H_ORDCODE", set, why);
}

}  // namespace takenorders
