#include "PendingMerge.h"

#include <QFile>
#include <QFileInfo>

#include "hotsync/PreUploadCopy.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/SafeRewrite.h"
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

QByteArray Text(const QList<Entry>& entries) {
  QByteArray text = QByteArray(kHeading) + '\n';
  for (const Entry& e : entries)
    text += (e.action == Action::Append ? QByteArray("append") : QByteArray("putback")) + '\t' + e.table.toLatin1() +
            '\n';
  return text;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The dump file of a table: the names the merge windows use.
QString DumpOf(const QString& table) {
  static const QList<std::pair<QLatin1String, QLatin1String>> dumps{
      {tableset::KEMORHDR, tableset::OLDHDR_TXT},   {tableset::KEMORLIN, tableset::OLDLIN_TXT},
      {tableset::KEMAUDTH, tableset::OLDAUDTH_TXT}, {tableset::KEMAUDTL, tableset::OLDAUDTL_TXT},
      {tableset::KEMAUDHH, tableset::OLDAUDHH_TXT}};
  for (const auto& [t, d] : dumps)
    if (Same(table, t)) return Data(d);
  return Data(QFileInfo(table).completeBaseName() + QStringLiteral(".TXT"));
}

// Names only the tables of the data folder's merge: nothing that a
// damaged or foreign record names may be touched.
bool Known(const QString& table) {
  for (const QLatin1String t : {tableset::KEMORHDR, tableset::KEMORLIN, tableset::KEMAUDTH, tableset::KEMAUDTL,
                                tableset::KEMAUDHH, tableset::KEMPRN, tableset::KEMCUST, tableset::KEMITEM})
    if (Same(table, t)) return true;
  return false;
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
    else return bad();
    e.table = QString::fromLatin1(parts[1]);
    entries->append(e);
  }
  return true;
}

QList<Entry> ToMerge(const AppendGroups& groups) {
  QList<Entry> out;
  auto add = [&](QLatin1String t) { out.append({Action::Append, t}); };
  if (groups.orders) {
    add(tableset::KEMORHDR);
    add(tableset::KEMORLIN);
  }
  if (groups.audits) {
    add(tableset::KEMAUDTH);
    add(tableset::KEMAUDTL);
  }
  if (groups.handheldTotals) add(tableset::KEMAUDHH);
  return out;
}

bool Begin(const QList<Entry>& entries, QString* why) {
  QList<Entry> all;
  if (Pending() && !Read(&all, why)) return false;
  for (const Entry& e : entries) {
    bool named = false;
    for (const Entry& a : all) named = named || Same(a.table, e.table);
    if (!named) all.append(e);
  }
  if (all.isEmpty()) return true;
  return saferewrite::WriteWhole(Data(tableset::PendingMergeRecord), Text(all), why);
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
