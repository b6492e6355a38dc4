/*
 * Keeps the install status per handheld in step between three places: the links table, the
 * per-user store and the install arrays. GetHHStatusInst reads the store, matches it to the links
 * table by id, writes it back if that changed anything and loads the arrays. MarkInstalled then
 * changes the arrays and saves them through UpdateHHStatusInst. Both ways of writing end in
 * WriteStore, which replaces the whole numbered list, so the arrays must be loaded before they are
 * saved.
 */
#include "InstallStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "HHStatus.h"
#include "runtime/Files.h"
#include "runtime/UserStore.h"
#include "runtime/VB.h"
#include "hhstatus/HHStatusState.h"
#include "storage/Clock.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace basCommon {

namespace {

const QString kSyncId = QStringLiteral("HHSyncID");
const QString kStatus = QStringLiteral("HHStatusInst");
const QString kDate = QStringLiteral("HHStatusDT");
const QString kKind = QStringLiteral("HHStatusType");

QString Section(int n) { return QStringLiteral("HH%1/").arg(n); }

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}


// Reading and writing both pass this check before using any value, so a damaged store is never
// overwritten.
bool Readable(QSettings& s, QString* error) {
  if (s.status() == QSettings::NoError && userstore::WellFormed(s.fileName())) return true;
  return Fail(error, QStringLiteral("The install status store %1 cannot be read; it was left as it is.")
                         .arg(QDir::toNativeSeparators(s.fileName())));
}

// The HotSync ids of the links records, up to the first empty one.
bool ReadLinkIds(QStringList* ids, QString* error) {
  ids->clear();
  const QString path = files::Find(storage::Folders().DBFPath + tableset::KEMLINK);
  DBFEdit links;
  if (!links.FileOpen(path))
    return Fail(error, QStringLiteral("The links table %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(path), links.LastError()));
  links.Go(-1);
  for (qint32 i = 1; i <= links.NoRecords && ids->size() < kMaxInstallSections; ++i) {
    const QString id = links.GetData(1).toString().trimmed();
    // The store's list ends at its first section without an id, so a blank id written in the
    // middle would hide the handhelds behind it.
    if (id.isEmpty()) break;
    *ids << id;
    links.Go(-4);
  }
  // Taken before the table is closed. It also tells a failed read, which may look like a blank id,
  // from a real end of the list.
  const QString why = links.LastError();
  links.FileClose();
  if (!why.isEmpty())
    return Fail(error, QStringLiteral("The links table %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(path), why));
  return true;
}

// Replaces the store's sections by entries, dropping every other HH section.
bool WriteStore(const QList<InstallEntry>& entries, bool trimmed, QString* error) {
  QSettings s(InstallStoreFile(), QSettings::IniFormat);
  if (!Readable(s, error)) return false;
  if (QFileInfo::exists(s.fileName()) && !QFileInfo(s.fileName()).isWritable())
    return Fail(error, QStringLiteral("The install status store %1 cannot be written.")
                           .arg(QDir::toNativeSeparators(s.fileName())));
  // With three entries, HH4 and hh12 are removed, while HH3 stays to be overwritten below. A group
  // such as HHx has no number after its prefix and is left alone.
  for (const QString& g : s.childGroups()) {
    bool number = false;
    const int n = g.mid(2).toInt(&number);
    if (g.startsWith(QLatin1String("HH"), Qt::CaseInsensitive) && number && n > int(entries.size()))
      s.remove(g);
  }
  for (int i = 0; i < entries.size(); ++i) {
    const InstallEntry& e = entries[i];
    const QString sec = Section(i + 1);
    auto put = [&](const QString& key, const QString& v) { s.setValue(sec + key, trimmed ? v.trimmed() : v); };
    put(kSyncId, e.syncId);
    put(kStatus, e.status);
    put(kDate, e.date);
    put(kKind, e.kind);
  }
  // Writes now, so that a failure shows in status(); left to the destructor it would go
  // unreported.
  s.sync();
  if (s.status() != QSettings::NoError)
    return Fail(error, QStringLiteral("The install status store %1 could not be written.")
                           .arg(QDir::toNativeSeparators(s.fileName())));
  return true;
}

// The lists are not shortened: after five entries, loading three leaves two old elements behind,
// out of reach because HHInstCount is 3.
void LoadArrays(const QList<InstallEntry>& entries) {
  hhstatus::State().HHInstCount = 0;
  for (const InstallEntry& e : entries) {
    ++hhstatus::State().HHInstCount;
    SetHHEntry(hhstatus::State().HHInstID, hhstatus::State().HHInstCount, e.syncId);
    SetHHEntry(hhstatus::State().HHInstStatus, hhstatus::State().HHInstCount, e.status);
    SetHHEntry(hhstatus::State().HHInstDate, hhstatus::State().HHInstCount, e.date);
    SetHHEntry(hhstatus::State().HHInstKind, hhstatus::State().HHInstCount, e.kind);
  }
}

// Compares exactly, case included, so an id that differs only in case from its links record causes
// a write.
bool SameEntries(const QList<InstallEntry>& a, const QList<InstallEntry>& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].syncId != b[i].syncId || a[i].status != b[i].status || a[i].date != b[i].date ||
        a[i].kind != b[i].kind)
      return false;
  return true;
}

}  // namespace

QString InstallStoreFile() { return userstore::File(QStringLiteral("KEM Plovix PC HHStatus")); }

bool ReadInstallStore(QList<InstallEntry>* entries, QString* error) {
  entries->clear();
  QSettings s(InstallStoreFile(), QSettings::IniFormat);
  if (!Readable(s, error)) return false;
  for (int n = 1; n <= kMaxInstallSections; ++n) {
    const QString sec = Section(n);
    InstallEntry e;
    e.syncId = s.value(sec + kSyncId).toString().trimmed();
    if (e.syncId.isEmpty()) break;
    e.status = s.value(sec + kStatus).toString().trimmed();
    e.date = s.value(sec + kDate).toString().trimmed();
    e.kind = s.value(sec + kKind).toString().trimmed();
    *entries << e;
  }
  return true;
}

// The links are read first, so a table that fails leaves the store as it was. The install arrays
// are not touched.
bool MakeHHStatus(QString* error) {
  TraceProc(QStringLiteral("basCommon:MakeHHStatus"));
  QStringList ids;
  if (!ReadLinkIds(&ids, error)) return false;
  QList<InstallEntry> entries;
  for (const QString& id : ids) entries << InstallEntry{id, {}, {}, {}};
  return WriteStore(entries, true, error);
}

bool GetHHStatusInst(QString* error) {
  TraceProc(QStringLiteral("basCommon:GetHHStatusInst"));
  QList<InstallEntry> stored;
  if (!ReadInstallStore(&stored, error)) return false;
  QStringList ids;
  // Without the links there is nothing to align to: the arrays take the stored entries and the
  // store is not written.
  if (!ReadLinkIds(&ids, error)) {
    LoadArrays(stored);
    return false;
  }
  // By id rather than by position: the links editor sorts its table, so a
  // handheld added later moves the others.
  QList<InstallEntry> aligned;
  QList<bool> used(stored.size(), false);
  // Stored A, B and links A, N, B give A and B with their own status and N blank between them. By
  // position, N would have taken B's status.
  for (const QString& id : ids) {
    InstallEntry e{id, {}, {}, {}};
    for (int k = 0; k < stored.size(); ++k) {
      // A stored section serves one record only: two links records with the same id take two
      // sections in turn, and the second stays blank if only one is stored.
      if (!used[k] && stored[k].syncId.compare(id, Qt::CaseInsensitive) == 0) {
        used[k] = true;
        e.status = stored[k].status;
        e.date = stored[k].date;
        e.kind = stored[k].kind;
        break;
      }
    }
    aligned << e;
  }
  const bool written = SameEntries(aligned, stored) || WriteStore(aligned, true, error);
  // Loaded even when the write failed, so the arrays follow the links table while the result still
  // reports the failure.
  LoadArrays(aligned);
  return written;
}

// Needs the arrays loaded first: sections numbered above HHInstCount are dropped, so a count of 0
// would remove every numbered one.
bool UpdateHHStatusInst(QString* error) {
  TraceProc(QStringLiteral("basCommon:UpdateHHStatusInst"));
  QList<InstallEntry> entries;
  for (int i = 1; i <= hhstatus::State().HHInstCount; ++i)
    entries << InstallEntry{HHEntry(hhstatus::State().HHInstID, i), HHEntry(hhstatus::State().HHInstStatus, i), HHEntry(hhstatus::State().HHInstDate, i),
                            HHEntry(hhstatus::State().HHInstKind, i)};
  return WriteStore(entries, false, error);
}

int MarkInstalled(const QString& user, const QString& kind, QString* error) {
  // Read once, so that all entries marked by this install carry the same time.
  const QString when = vb::GeneralDate(Now());
  int marked = 0;
  for (int i = 1; i <= hhstatus::State().HHInstCount; ++i) {
    if (HHEntry(hhstatus::State().HHInstID, i).compare(user, Qt::CaseInsensitive) != 0) continue;
    SetHHEntry(hhstatus::State().HHInstStatus, i, QStringLiteral("S"));
    SetHHEntry(hhstatus::State().HHInstDate, i, when);
    SetHHEntry(hhstatus::State().HHInstKind, i, kind);
    ++marked;
  }
  // Runs even when no entry matched. The result counts the entries marked in the arrays, so a
  // failed write shows only in error.
  UpdateHHStatusInst(error);
  return marked;
}

}  // namespace basCommon
