#include "PendingMerge.h"

#include <QFile>
#include <QFileInfo>

#include "hotsync/PreUploadCopy.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace pendingmerge {

namespace {

constexpr char kHeading[] = "KEM pending merge 1";
constexpr int kResWaits = 2116;  // %1 why it cannot be finished now
constexpr char kOwner[] = "PendingMerge";

QString Data(const QString& name) { return files::Join(storage::Folders().DBFPath, name); }
QString RecordPath() { return files::Find(Data(tableset::PendingMergeRecord)); }
// The record's next version, made whole before it takes the record's place
// in a set; the start removes one that no set names.
QString NextRecordPath() { return RecordPath() + QStringLiteral(".new"); }

const char* Word(Action a) {
  switch (a) {
    case Action::Append: return "append";
    case Action::PutBack: return "putback";
    case Action::Upload: return "upload";
  }
  return "";
}

QByteArray Text(const QList<Entry>& entries) {
  QByteArray text = QByteArray(kHeading) + '\n';
  for (const Entry& e : entries) text += QByteArray(Word(e.action)) + '\t' + e.table.toLatin1() + '\n';
  return text;
}

// Writes what waits, or removes the record when nothing does.
bool Write(const QList<Entry>& entries, QString* why) {
  if (!entries.isEmpty()) return saferewrite::WriteWhole(Data(tableset::PendingMergeRecord), Text(entries), why);
  const QString path = RecordPath();
  if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
  *why = QStringLiteral("cannot remove %1").arg(path);
  return false;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The tables the merge windows add back to, with the dump each goes
// through (the names the windows use), by group: a group arrives whole or
// is put back whole.
struct Merged {
  QLatin1String table, dump;
};
const QList<QList<Merged>>& MergeGroupsOf() {
  static const QList<QList<Merged>> groups{
      {{tableset::KEMORHDR, tableset::OLDHDR_TXT}, {tableset::KEMORLIN, tableset::OLDLIN_TXT}},
      {{tableset::KEMAUDTH, tableset::OLDAUDTH_TXT}, {tableset::KEMAUDTL, tableset::OLDAUDTL_TXT}},
      {{tableset::KEMAUDHH, tableset::OLDAUDHH_TXT}}};
  return groups;
}

QString DumpOf(const QString& table) {
  for (const QList<Merged>& group : MergeGroupsOf())
    for (const Merged& m : group)
      if (Same(table, m.table)) return Data(m.dump);
  return QString();
}

// Names only the tables of the data folder's merge: nothing that a
// damaged or foreign record names may be touched.
bool Known(const QString& table) {
  for (const QLatin1String t : {tableset::KEMORHDR, tableset::KEMORLIN, tableset::KEMAUDTH, tableset::KEMAUDTL,
                                tableset::KEMAUDHH, tableset::KEMPRN, tableset::KEMCUST, tableset::KEMITEM})
    if (Same(table, t)) return true;
  return false;
}

// Whether the upload into table replaced it: it no longer holds its
// saved copy's bytes.
bool Arrived(const QString& table) {
  QFile copy(files::Find(Data(PreUploadCopy::CopyName(table))));
  if (!copy.open(QIODevice::ReadOnly)) return false;
  return !saferewrite::HoldsExactly(files::Find(Data(table)), copy.readAll());
}

// Uploads a stopped HotSync left under way, told by what arrived: a group
// that arrived whole is merged; of one that arrived in part, what arrived
// is put back (the handheld keeps those orders: its clearing waits until
// every upload of the HotSync was reported); what did not arrive is as it
// was. Other entries stay as they are.
QList<Entry> Resolved(const QList<Entry>& all) {
  QList<Entry> out;
  for (const Entry& e : all)
    if (e.action != Action::Upload) out << e;
  for (const QList<Merged>& group : MergeGroupsOf()) {
    QStringList queued, arrived;
    for (const Entry& e : all) {
      if (e.action != Action::Upload) continue;
      for (const Merged& m : group)
        if (Same(e.table, m.table)) {
          queued << e.table;
          if (Arrived(e.table)) arrived << e.table;
        }
    }
    const bool whole = !queued.isEmpty() && arrived.size() == group.size();
    for (const QString& t : arrived) out.append({whole ? Action::Append : Action::PutBack, t});
  }
  return out;
}

Outcome Refuse(const QString& why, QString* message) {
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish refused ") + why);
  if (message) *message = LoadResString(kResWaits).arg(why);
  return Outcome::Refused;
}

}  // namespace

bool Pending() { return QFileInfo(RecordPath()).isFile(); }

bool Read(QList<Entry>* entries, QString* why) {
  entries->clear();
  QFile f(RecordPath());
  if (!f.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("cannot read %1").arg(RecordPath());
    return false;
  }
  const QList<QByteArray> lines = f.readAll().split('\n');
  auto bad = [&] {
    entries->clear();
    *why = QStringLiteral("%1 is damaged; the saved copies it names are left as they are").arg(RecordPath());
    return false;
  };
  // Written whole (by rename), ending with a line end.
  if (lines.size() < 2 || lines.first() != kHeading || !lines.last().isEmpty()) return bad();
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    const QList<QByteArray> parts = lines[i].split('\t');
    if (parts.size() != 2 || !Known(QString::fromLatin1(parts[1]))) return bad();
    Entry e;
    if (parts[0] == "append") e.action = Action::Append;
    else if (parts[0] == "putback") e.action = Action::PutBack;
    else if (parts[0] == "upload") e.action = Action::Upload;
    else return bad();
    e.table = QString::fromLatin1(parts[1]);
    // Only the merge windows' tables are appended to or uploaded under way.
    if (e.action != Action::PutBack && DumpOf(e.table).isEmpty()) return bad();
    entries->append(e);
  }
  return true;
}

QList<Entry> ToMerge(const AppendGroups& groups) {
  const bool chosen[] = {groups.orders, groups.audits, groups.handheldTotals};
  QList<Entry> out;
  for (qsizetype g = 0; g < MergeGroupsOf().size(); ++g)
    if (chosen[g])
      for (const Merged& m : MergeGroupsOf()[g]) out.append({Action::Append, m.table});
  return out;
}

namespace {

// The record's entries with those of more added, each table once: one
// the record names already keeps its entry.
bool Adding(const QList<Entry>& more, bool dropUploads, QList<Entry>* all, QString* why) {
  all->clear();
  if (Pending() && !Read(all, why)) return false;
  if (dropUploads)
    all->removeIf([](const Entry& e) { return e.action == Action::Upload; });
  for (const Entry& e : more) {
    bool named = false;
    for (const Entry& a : *all) named = named || Same(a.table, e.table);
    if (!named) all->append(e);
  }
  return true;
}

}  // namespace

bool BeginUploads(const QStringList& tables, QString* why) {
  QList<Entry> more, all;
  for (const QString& t : tables) more.append({Action::Upload, QFileInfo(t).fileName()});
  if (!Adding(more, false, &all, why)) return false;
  return all.isEmpty() || Write(all, why);
}

bool Begin(const QList<Entry>& entries, QString* why) {
  QList<Entry> all;
  if (!Adding(entries, true, &all, why)) return false;
  if (all.isEmpty() && !Pending()) return true;
  return Write(all, why);
}

bool AlongWith(const QStringList& done, AppendMerge::Along* along, QString* why) {
  if (!Pending()) return true;
  QList<Entry> all;
  if (!Read(&all, why)) return false;
  QList<Entry> left;
  QStringList copies;
  for (const Entry& e : all) {
    bool isDone = false;
    for (const QString& d : done) isDone = isDone || Same(QFileInfo(d).fileName(), e.table);
    if (isDone)
      copies << files::Find(Data(PreUploadCopy::CopyName(e.table)));
    else
      left << e;
  }
  if (left.size() == all.size()) return true;  // none of these is named
  if (left.isEmpty()) {
    along->drops << RecordPath();
  } else {
    if (!setcommit::WriteSynced(NextRecordPath(), Text(left), why)) return false;
    along->steps.append({NextRecordPath(), RecordPath(), {}});
  }
  along->drops << copies;
  return true;
}

bool Holds(const QString& table) {
  if (!Pending()) return false;
  QList<Entry> all;
  QString why;
  // A record that cannot be read holds every copy: none may go.
  if (!Read(&all, &why)) return true;
  for (const Entry& e : all)
    if (Same(e.table, QFileInfo(table).fileName())) return true;
  return false;
}

Outcome Finish(QString* message) {
  if (!Pending()) return Outcome::Nothing;
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish"));
  QString why;
  // A set commit cut short first: it may be the one that ends the merge.
  if (!setcommit::FinishPending(Data(tableset::KEMORHDR), &why)) return Refuse(why, message);
  if (!Pending()) return Outcome::Finished;
  QList<Entry> all;
  if (!Read(&all, &why)) return Refuse(why, message);
  // Settled once, before anything else: what a stopped HotSync brought.
  QStringList untouched;  // uploads that did not arrive: their copies go
  for (const Entry& e : all)
    if (e.action == Action::Upload) untouched << e.table;
  if (!untouched.isEmpty()) {
    all = Resolved(all);
    for (const Entry& e : all) untouched.removeIf([&](const QString& t) { return Same(t, e.table); });
    if (!Write(all, &why)) return Refuse(why, message);
    for (const QString& t : untouched) QFile::remove(files::Find(Data(PreUploadCopy::CopyName(t))));
  }
  if (all.isEmpty()) return Write(all, &why) ? Outcome::Finished : Refuse(why, message);

  QList<Entry> todo;
  QStringList gone;
  for (const Entry& e : all) {
    // A copy the operator removed holds nothing to add back.
    if (!PreUploadCopy::Exists(e.table)) {
      gone << e.table;
      basCommon::TraceProc(QStringLiteral("PendingMerge:Finish no saved copy of ") + e.table);
      continue;
    }
    const QString live = files::Find(Data(e.table));
    if (filelock::Test(live, &why) != filelock::State::Free) return Refuse(why, message);
    todo << e;
  }

  DBFEdit table;
  QList<AppendMerge::PendingAppend> appends;
  AppendMerge::Along along;
  QStringList done = gone;
  auto fail = [&](const QString& text) {
    AppendMerge::Discard(&appends);
    for (const replaceset::Step& s : along.steps) QFile::remove(s.work);
    QFile::remove(NextRecordPath());
    return Refuse(text, message);
  };
  for (const Entry& e : todo) {
    const QString copy = files::Find(Data(PreUploadCopy::CopyName(e.table)));
    const QString live = files::Find(Data(e.table));
    if (e.action == Action::PutBack) {
      const QString work = tableset::RestoreWorkOf(live);
      QFile::remove(work);
      if (!saferewrite::CopyOver(copy, work, &why)) return fail(why);
      along.steps.append({work, live, {}});
    } else {
      AppendMerge::TextDump dump;
      AppendMerge::PendingAppend p;
      if (!AppendMerge::DBFtoText(QLatin1String(kOwner), table, copy, DumpOf(e.table), &dump, &why)) return fail(why);
      const bool appended =
          AppendMerge::TextToDBF(QLatin1String(kOwner), table, live, DumpOf(e.table), dump, {}, &p, &why);
      // A dump that took no line stays as the merge windows leave theirs;
      // it goes with the set all the same.
      if (p.workFile.isEmpty()) along.drops << p.dumpFile;
      if (!appended) return fail(why);
      appends.append(p);
    }
    done << e.table;
  }
  if (!AlongWith(done, &along, &why)) return fail(why);
  if (!AppendMerge::Commit(&appends, &why, along)) {
    // Cut short after the first rename: the set record names the work
    // files, and the next finish completes it before anything else.
    if (replaceset::Pending(setcommit::RecordBeside(Data(tableset::KEMORHDR)))) return Refuse(why, message);
    return fail(why);
  }
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish done"));
  return Outcome::Finished;
}

}  // namespace pendingmerge
