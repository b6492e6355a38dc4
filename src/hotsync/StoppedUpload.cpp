#include "StoppedUpload.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include "hotsync/AttendedUpload.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/SyncUser.h"
#include "hotsync/TakenOrders.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace stoppedupload {

namespace {

using mergejournal::Step;

QString Data(const QString& name) { return files::Join(storage::Folders().DBFPath, name); }
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What the settlement did with one handheld's tables, for the event log.
struct Told {
  QStringList kept, putBack, asWas;
};

void Trace(const QString& user, const Told& t) {
  QStringList said;
  const auto add = [&](const char* what, const QStringList& tables) {
    if (!tables.isEmpty()) said << QLatin1String(what) + QLatin1Char(' ') + tables.join(QStringLiteral(", "));
  };
  add("kept", t.kept);
  add("put back", t.putBack);
  add("as it was (not arrived)", t.asWas);
  const QString whose = user.isEmpty() ? QStringLiteral("an upload of an earlier release") : user;
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish stopped HotSync of %1: %2")
                           .arg(whose, said.join(QStringLiteral("; "))));
}

// The handheld's identification of the stopped HotSync (its links table,
// which arrived first) into the PC's links record, as its end writes it;
// its last order for the count. A handheld that sent no record for its
// user gives nothing, and the PC's record stays; a links table that cannot
// be written is told in the event log, and the settlement goes on, as the
// end step goes on past it.
QString WriteIdentity(const QString& user) {
  SyncUser::Identity id;
  QString error;
  const QString folder = SyncUser::Folder(user);
  if (folder.isEmpty() || SyncUser::ReadIdentity(folder, user, &id, &error) != SyncUser::Lookup::Found) return {};
  if (SyncUser::WriteIdentity(user, id, &error) == SyncUser::Lookup::Unreadable)
    basCommon::TraceProc(QStringLiteral("PendingMerge:Finish links of %1 not written: %2").arg(user, error));
  return id.LastOrder();
}

}  // namespace

bool Arrived(const QString& table) {
  QFile copy(files::Find(Data(PreUploadCopy::CopyName(table))));
  if (!copy.open(QIODevice::ReadOnly)) return false;
  return !saferewrite::HoldsExactly(files::Find(Data(table)), copy.readAll());
}

// A record of an earlier release names no user for its uploads and tells
// nothing of the clear: what arrived whole is merged, as it was then. Of a
// group that arrived in part, what arrived is put back (the handheld keeps
// those orders: its clearing waits until every upload of the HotSync was
// reported).
bool Resolve(const mergejournal::Record& all, const QStringList& kept, mergejournal::Record* out,
             QStringList* untouched, QString* why) {
  *out = mergejournal::Record{{}, all.counts, {}};
  auto resolving = [&](const mergejournal::Entry& e) {
    return e.step == Step::Upload && !kept.contains(e.table, Qt::CaseInsensitive);
  };
  for (const mergejournal::Entry& e : all.entries)
    if (!resolving(e)) out->entries << e;
  // An upload kept as it stands keeps what its HotSync noted of the clear,
  // for the finish that settles it later.
  for (const mergejournal::Taken& t : all.taken)
    for (const mergejournal::Entry& e : out->entries)
      if (e.step == Step::Upload && Same(e.user, t.user)) {
        out->taken << t;
        break;
      }
  const auto cleared = [&](const mergejournal::Entry& e, const mergegroups::Merged& g) -> const mergejournal::Taken* {
    for (const mergejournal::Taken& t : all.taken) {
      if (!Same(t.user, e.user)) continue;
      bool every = true;
      for (const mergegroups::Table& table : g.tables)
        every = every && t.cleared.contains(table.table, Qt::CaseInsensitive);
      if (every) return &t;
    }
    return nullptr;
  };
  QList<const mergejournal::Taken*> taken;
  QMap<QString, Told> told;  // by user, as the record writes it
  for (const mergejournal::Entry& e : all.entries) {
    if (!resolving(e)) continue;
    const mergegroups::Merged* g = mergegroups::GroupOf(e.table);
    bool whole = g != nullptr;
    if (g)
      for (const mergegroups::Table& t : g->tables) {
        bool queued = false;
        for (const mergejournal::Entry& u : all.entries) queued = queued || (u.step == Step::Upload && Same(u.table, t.table));
        whole = whole && queued && Arrived(t.table);
      }
    if (!Arrived(e.table)) {
      *untouched << e.table;
      told[e.user].asWas << e.table;
      continue;
    }
    const mergejournal::Taken* t = whole && !e.user.isEmpty() ? cleared(e, *g) : nullptr;
    if (t && g->group == mergegroups::Group::Orders && !taken.contains(t)) taken << t;
    mergejournal::Entry r = e;
    r.step = whole && (e.user.isEmpty() || t) ? Step::Append : Step::PutBack;
    (r.step == Step::Append ? told[e.user].kept : told[e.user].putBack) << e.table;
    out->entries << r;
  }
  for (const mergejournal::Taken* t : taken)
    if (!takenorders::Write(t->user, t->codes, why)) return false;
  // A HotSync settled now that noted its count ends as its end step would
  // have: the handheld's identification reaches the PC's links record
  // (else its next download would give the handheld back older numbers),
  // and what is kept of its orders is counted once they are in, with its
  // own figures, so that its next HotSync's count is its own.
  for (const mergejournal::Taken& t : all.taken) {
    if (!t.count || out->taken.contains(t)) continue;
    const QString lastOrder = WriteIdentity(t.user);
    if (!taken.contains(&t)) continue;
    mergejournal::Count c = *t.count;
    c.user = t.user;
    c.lastOrder = lastOrder;
    if (!out->counts.contains(c)) out->counts << c;
  }
  for (auto it = told.cbegin(); it != told.cend(); ++it) Trace(it.key(), it.value());
  return true;
}

QStringList RemoveLeftAside() {
  QStringList removed;
  const auto gone = [&](const QString& path) {
    removed << path;
    basCommon::TraceProc(QStringLiteral("PendingMerge:removed ") + path);
  };
  // Beside a record that cannot be read it cannot be told which copy it
  // needs: every one stays.
  if (mergejournal::ReadNow(files::Find(storage::Folders().DBFPath)) != mergejournal::Read::Damaged) {
    QStringList tables;
    for (const QLatin1String& t : PreUploadCopy::UnattendedTables() + AttendedUpload::CopiedTables())
      if (!tables.contains(t)) tables << t;
    for (const QString& t : tables) {
      const QStringList copies = files::Entries(Data(PreUploadCopy::CopyName(t)));
      // There twice: which holds the PC's records cannot be told (CopyTwice).
      if (copies.size() != 1 || mergejournal::Ask(copies.first())) continue;
      if (QFile::remove(copies.first())) gone(copies.first());
    }
  }
  const QDir users(files::Find(storage::Folders().HHTotalsPath));
  for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    QDir work(users.filePath(user));
    if (!work.cd(QLatin1String(SyncUser::kToHandheld))) continue;
    const QStringList there = work.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (there.size() > 1 || (there.size() == 1 && !Same(there.first(), tableset::KEMLINK))) continue;
    if (!there.isEmpty() && !work.remove(there.first())) continue;
    if (QDir().rmdir(work.absolutePath())) gone(work.absolutePath());
  }
  return removed;
}

}  // namespace stoppedupload
