#include "PendingMerge.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "dbf/DbfFile.h"
#include "forms/frmProgress.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/StoppedUpload.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "storage/PCTotals.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace pendingmerge {

namespace {

namespace ts = tableset;
using mergejournal::Count;
using mergejournal::Record;

constexpr int kResHeld = 2116;      // %1 the holder
constexpr int kResFailed = 2119;    // %1 the reason
constexpr int kResDamaged = 2120;   // %1 the record, %2 what is wrong, %3 the copies, %4 the tables, %5 the folder
constexpr int kResBroken = 2121;    // %1 the tables, %2 what is wrong, %3 the record, %4 the folder
constexpr int kResChanged = 2122;   // %1 the values
// A put-back is told as one: what arrived of an upload is dropped and the
// PC's tables put back, where the ones above add records back.
constexpr int kResHeldPutBack = 2150;    // %1 the tables, %2 the holder
constexpr int kResFailedPutBack = 2151;  // %1 the tables, %2 the reason
constexpr int kResBrokenPutBack = 2153;  // as kResBroken
constexpr int kResNoRoom = 2152;         // %1 the data folder
constexpr int kResTwice = 2140;     // %1 the folder, %2 and %3 the two names, %4 the copies, %5 the tables
constexpr int kResCountHeld = 2135;  // %1 the HotSync users, %2 the holder
constexpr int kResUnderWay = 2170;   // %1 the HotSync user, %2 its tables
constexpr int kResUploadWaits = 2171;  // %1 its tables: its HotSync has not started yet
constexpr char kOwner[] = "PendingMerge";

QString Folder() { return files::Find(storage::Folders().DBFPath); }
QString Data(const QString& name) { return files::Join(storage::Folders().DBFPath, name); }
QString RecordPath() { return mergejournal::RecordIn(Folder()); }
// The record's next version, made whole before it takes the record's place
// in a set; the start removes one that no set names.
QString NextRecordPath() { return files::Join(Folder(), ts::PendingMergeRecord + QStringLiteral(".new")); }
QString CopyPath(const QString& table) { return files::Find(Data(PreUploadCopy::CopyName(table))); }

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether table is one whose uploads this program's running HotSync began:
// its end step settles what the record names of it (UploadRoad.h).
bool OwnUpload(const QString& table) { return hotsync::State().OwnUploads.contains(table, Qt::CaseInsensitive); }

// Why those of tables that are the running HotSync's own are not changed
// now, or an empty text when none is.
QString UnderWay(const QStringList& tables) {
  const hotsync::HotSyncState& s = hotsync::State();
  for (const QString& t : tables)
    if (OwnUpload(QFileInfo(t).fileName()))
      return s.OwnUploadsUser.isEmpty()
                 ? LoadResString(kResUploadWaits).arg(s.OwnUploads.join(QStringLiteral(", ")))
                 : LoadResString(kResUnderWay).arg(s.OwnUploadsUser, s.OwnUploads.join(QStringLiteral(", ")));
  return QString();
}

// The tables an upload may replace and a merge put back: the merged
// groups' and those replaced whole (the print spooler, customers, items),
// as the record's door lists them.
bool PutBackTable(const QString& table) { return !mergejournal::TogetherWith(table).isEmpty(); }
constexpr bool Alone(QLatin1String table) {
  return mergejournal::IsTableGroup(std::array{std::string_view(table.data(), std::size_t(table.size()))});
}
static_assert(Alone(ts::KEMPRN) && Alone(ts::KEMCUST) && Alone(ts::KEMITEM),
              "the record's door lets the tables an upload replaces whole go alone");

// Writes what waits, or removes the record when nothing does.
bool Write(const Record& record, QString* why) {
  // What a HotSync took says nothing once no upload of it waits.
  if (!record.entries.isEmpty() || !record.counts.isEmpty())
    // Under the name it stands under, so that no second name is made.
    return saferewrite::WriteWhole(RecordPath(), mergejournal::Text(record), why);
  const QString path = RecordPath();
  if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
  *why = QStringLiteral("cannot remove %1").arg(path);
  return false;
}

// The record as it stands; an unreadable one is no record to add to.
bool ReadWhole(Record* record, QString* why) {
  const mergejournal::Read read = mergejournal::ReadRecord(Folder(), record, why);
  if (read == mergejournal::Read::Damaged) {
    *why = QStringLiteral("%1 is damaged (%2); the saved copies it names are left as they are").arg(RecordPath(), *why);
    return false;
  }
  return true;
}

using stoppedupload::Arrived;

// The entries of one piece of work that goes whole or not at all: a
// merged group, or one table put back that belongs to none.
struct Unit {
  const mergegroups::Merged* group = nullptr;
  QList<mergejournal::Entry> entries;
  QStringList Tables() const {
    QStringList out;
    for (const mergejournal::Entry& e : entries) out << e.table;
    return out;
  }
};

QList<Unit> UnitsOf(const Record& record) {
  QList<Unit> units;
  for (const mergegroups::Merged& g : mergegroups::All()) {
    Unit u{&g, {}};
    for (const mergejournal::Entry& e : record.entries)
      if (mergegroups::GroupOf(e.table) == &g) u.entries << e;
    if (!u.entries.isEmpty()) units << u;
  }
  for (const mergejournal::Entry& e : record.entries)
    if (!mergegroups::GroupOf(e.table)) units << Unit{nullptr, {e}};
  return units;
}

// What breaks a unit, or an empty text: a group appended to in part or
// both appended to and put back, a table the merge never replaces, a
// saved copy missing, replaced since the record named it, or no table.
QString Broken(const Unit& u) {
  for (const mergejournal::Entry& e : u.entries)
    if (!PutBackTable(e.table) || (!u.group && e.step != Action::PutBack))
      return QStringLiteral("the record names %1, which no upload adds to").arg(e.table);
  if (u.group) {
    bool append = false, putBack = false;
    for (const mergejournal::Entry& e : u.entries) (e.step == Action::Append ? append : putBack) = true;
    if (append && putBack)
      return QStringLiteral("the record names %1 to be added to and put back at once").arg(u.Tables().join(QStringLiteral(", ")));
    if (append && u.entries.size() != u.group->tables.size()) {
      QStringList missing;
      for (const mergegroups::Table& t : u.group->tables) {
        bool named = false;
        for (const mergejournal::Entry& e : u.entries) named = named || Same(e.table, t.table);
        if (!named) missing << t.table;
      }
      return QStringLiteral("the record names %1 without %2").arg(u.Tables().join(QStringLiteral(", ")),
                                                                 missing.join(QStringLiteral(", ")));
    }
  }
  for (const mergejournal::Entry& e : u.entries) {
    const QString copy = CopyPath(e.table);
    if (!QFileInfo(copy).isFile()) return QStringLiteral("its saved copy %1 is missing").arg(copy);
    if (e.copy.Known() && mergejournal::IdOf(copy) != e.copy)
      return QStringLiteral("its saved copy %1 was replaced after the upload").arg(copy);
    QByteArray head;
    dbf::Header h;
    qint64 size = 0;
    QString why;
    if (!dbf::ReadTableStart(copy, &head, &h, &size, &why)) return why;
  }
  return QString();
}

// What stops a unit while a saved copy of its tables (of its whole group)
// stands twice in names that differ only in case, or an empty text: it
// cannot be told which of them holds the PC's records, so neither is
// merged from, put back or dropped, and the way on is to move one of them
// (not the record: that would leave the PC's records in the copy).
QString CopyTwice(const Unit& u) {
  QStringList tables = u.Tables();
  if (u.group)
    for (const mergegroups::Table& t : u.group->tables)
      if (!tables.contains(t.table, Qt::CaseInsensitive)) tables << t.table;
  for (const QString& t : tables) {
    const QStringList twins = files::Entries(Data(PreUploadCopy::CopyName(t)));
    if (twins.size() < 2) continue;
    QStringList names;
    for (const QString& p : twins) names << QFileInfo(p).fileName();
    return QStringLiteral("the saved copy %1 stands twice in the folder %2, as %3, in names that differ only in case, "
                          "and it cannot be told which of them holds the PC's records. Keep the one that does under "
                          "the name %1 and move the other out of the folder")
        .arg(PreUploadCopy::CopyName(t), basCommon::FolderShown(Folder()), names.join(QStringLiteral(" and ")));
  }
  return QString();
}

// What breaks a group named in part at the upload or put-back stage, or
// an empty text: a table of it the record does not name has its saved
// copy beside it, and the table no longer holds the copy's bytes (the
// upload wrote it). Putting back the named tables alone would leave the
// headers without their lines, and that copy beside its table unnamed.
// *tables: the group's tables so held.
QString HalfGroup(const Unit& u, QStringList* tables) {
  if (!u.group) return QString();
  for (const mergejournal::Entry& e : u.entries)
    if (e.step == Action::Append) return QString();  // the append stage's own check (Broken)
  QStringList unnamed, copies;
  for (const mergegroups::Table& t : u.group->tables) {
    bool named = false;
    for (const mergejournal::Entry& e : u.entries) named = named || Same(e.table, t.table);
    if (named || !QFileInfo(CopyPath(t.table)).isFile() || !Arrived(t.table)) continue;
    unnamed << t.table;
    copies << QFileInfo(CopyPath(t.table)).fileName();
  }
  if (unnamed.isEmpty()) return QString();
  *tables = u.Tables() + unnamed;
  const bool upload = u.entries.first().step == Action::Upload;
  return QStringLiteral("the record names %1 %2 without %3, though the saved copy %4 lies beside it and holds other "
                        "records than it does")
      .arg(u.Tables().join(QStringLiteral(", ")),
           upload ? QStringLiteral("as an upload under way") : QStringLiteral("to be put back"),
           unnamed.join(QStringLiteral(", ")), copies.join(QStringLiteral(", ")));
}

QString Held(const QStringList& paths) {
  for (const QString& p : paths) {
    QString why;
    if (filelock::Test(p, &why) == filelock::State::Locked) return why;
  }
  return QString();
}

// Puts one unit in place as one set, the record losing its entries in it.
bool Settle(const Unit& u, QStringList* notes, QString* why) {
  QStringList own;
  for (const mergejournal::Entry& e : u.entries) own << Data(e.table) << CopyPath(e.table);
  if (u.group)
    for (const mergegroups::Table& t : u.group->tables) own << Data(t.dump);
  const mergejournal::OwnWork ownWork(own);
  if (!u.group || u.entries.first().step == Action::PutBack) {
    AppendMerge::Along along;
    for (const mergejournal::Entry& e : u.entries) {
      const QString live = files::Find(Data(e.table));
      const QString work = tableset::RestoreWorkOf(live);
      QFile::remove(work);
      if (!saferewrite::CopyOver(CopyPath(e.table), work, why)) {
        for (const replaceset::Step& s : along.steps) QFile::remove(s.work);
        return false;
      }
      along.steps.append({work, live, {}});
    }
    QStringList done = u.Tables();
    QList<AppendMerge::PendingAppend> none;
    const bool ok = AlongWith(done, &along, why) && AppendMerge::Commit(&none, why, along);
    if (!ok && !replaceset::Pending(setcommit::RecordBeside(Data(ts::KEMORHDR))))
      for (const replaceset::Step& s : along.steps) QFile::remove(s.work);
    return ok;
  }
  DBFEdit table;
  QList<Source> sources;
  for (const mergegroups::Table& t : u.group->tables)
    sources.append({CopyPath(t.table), Data(t.dump), files::Find(Data(t.table)), {}});
  return Dump(QLatin1String(kOwner), table, &sources, why) &&
         Merge(QLatin1String(kOwner), table, sources, {}, notes, why);
}

QString Listed(const QStringList& names) { return names.join(QStringLiteral(", ")); }

// A reason set in a message that ends it with its own full stop.
QString Reason(const QString& why) {
  QString r = why.trimmed();
  while (r.endsWith(QLatin1Char('.'))) r.chop(1);
  return r;
}

// Whether every entry is a put-back: a unit both added to and put back is
// broken, and is told as an add-back.
bool PutsBack(const QList<mergejournal::Entry>& entries) {
  for (const mergejournal::Entry& e : entries)
    if (e.step != Action::PutBack) return false;
  return !entries.isEmpty();
}

// Why the tables (file names) could not be settled now, told as what waits.
QString FailedMessage(const QList<mergejournal::Entry>& entries, const QStringList& tables, const QString& why) {
  const QString said = PutsBack(entries) ? LoadResString(kResFailedPutBack).arg(Listed(tables), Reason(why))
                                         : LoadResString(kResFailed).arg(Reason(why));
  const QString advice = DiskAdvice(why);
  return advice.isEmpty() ? said : said + QStringLiteral("\r\n") + advice;
}

QStringList TablesOf(const QList<mergejournal::Entry>& entries) {
  QStringList out;
  for (const mergejournal::Entry& e : entries) out << e.table;
  return out;
}

QString DamagedMessage(const QString& why) {
  QStringList copies, tables;
  const QStringList held = mergejournal::Held(Folder());
  for (qsizetype i = 0; i + 1 < held.size(); i += 2) {
    tables << held[i];
    // A table held with its group may have no copy beside it.
    if (QFileInfo(files::Find(Data(held[i + 1]))).isFile()) copies << held[i + 1];
  }
  const QString copiesNamed = copies.isEmpty() ? QStringLiteral("none") : Listed(copies);
  const QString tablesNamed = tables.isEmpty() ? QStringLiteral("none") : Listed(tables);
  // There twice: neither is merged from, and the way on is to move one of
  // them, not the record.
  if (const QString second = mergejournal::SecondRecordIn(Folder()); !second.isEmpty())
    return LoadResString(kResTwice).arg(basCommon::FolderShown(Folder()), QFileInfo(RecordPath()).fileName(),
                                        QFileInfo(second).fileName(), copiesNamed, tablesNamed);
  return LoadResString(kResDamaged).arg(RecordPath(), why, copiesNamed, tablesNamed, basCommon::FolderShown(Folder()));
}

// Whether the PC totals' newest record is this count's already (a finish
// stopped between the two writes). Read without opening for writing: where
// another program holds the table, that open asks the system's lock list
// after its lease, twice a HotSync, for a record only read (with 2 000
// locks in the list, an unattended HotSync with the table held took
// 737 ms that way and takes 682 ms; idle, the same).
bool AlreadyCounted(const Count& c) {
  DBFEdit t;
  if (!t.FileOpenToRead(Data(ts::KEMTOTALPC)) || t.NoRecords < 1 || !t.Go(1)) return false;
  auto text = [&](const char* field) { return vb::CStr(t.GetData(QLatin1String(field))).trimmed(); };
  const QDateTime when = QDateTime::fromString(c.backupTime, Qt::ISODate);
  const QString stamp = vb::GeneralDate(when.isValid() ? when : QDateTime(vb::ZeroDate(), QTime(0, 0)));
  const bool same = Same(text("TP_EVENT"), QStringLiteral("UPLOAD-ADD")) && Same(text("TP_HOTSYNC"), c.user) &&
                    text("TP_LSTONUM") == c.lastOrder && text("TP_DATETIM") == stamp;
  t.FileClose();
  return same;
}

}  // namespace

bool Pending() { return QFileInfo(RecordPath()).isFile(); }

QString DiskAdvice(const QString& why) {
  // The system's own words, as the writers pass them on: a full disk or a
  // quota reached; no other reason is mended by room.
  for (int error : {ENOSPC, EDQUOT})
    if (why.contains(QString::fromLocal8Bit(std::strerror(error))))
      return LoadResString(kResNoRoom).arg(basCommon::FolderShown(Folder()));
  return QString();
}

QList<Entry> ToMerge(const AppendGroups& groups) {
  QList<Entry> out;
  for (const QLatin1String& t : mergegroups::TablesOf(groups)) out.append({Action::Append, t});
  return out;
}

namespace {

// The record's entries with those of more added, each table once: one
// the record names already keeps its entry (and its copy's id). A new
// entry takes its copy as it is now.
bool Adding(const QList<Entry>& more, bool dropUploads, Record* all, QString* why, const QString& user = {}) {
  *all = {};
  // A damaged record is not written over: it is told as damaged, with the
  // way on.
  QString damage;
  if (Pending() && mergejournal::ReadRecord(Folder(), all, &damage) == mergejournal::Read::Damaged) {
    *why = DamagedMessage(damage);
    return false;
  }
  if (dropUploads) {
    all->entries.removeIf([](const mergejournal::Entry& e) { return e.step == Action::Upload; });
    all->taken.clear();
  }
  for (const Entry& e : more) {
    bool named = false;
    for (const mergejournal::Entry& a : all->entries) named = named || Same(a.table, e.table);
    if (!named)
      all->entries.append({e.action, QFileInfo(e.table).fileName(), mergejournal::IdOf(CopyPath(e.table)), user});
  }
  return true;
}

}  // namespace

bool TakesUploads(QString* refusal) {
  if (!Pending()) return true;
  Record all;
  QString damage;
  if (mergejournal::ReadRecord(Folder(), &all, &damage) != mergejournal::Read::Damaged) return true;
  if (refusal) *refusal = DamagedMessage(damage);
  return false;
}

bool BeginUploads(const QStringList& tables, QString* why, const QString& user) {
  QList<Entry> more;
  for (const QString& t : tables) more.append({Action::Upload, QFileInfo(t).fileName()});
  Record all;
  if (!Adding(more, false, &all, why, user)) return false;
  return all.entries.isEmpty() || Write(all, why);
}

bool NoteTaken(const mergejournal::Taken& taken, QString* why) {
  Record all;
  if (!Adding({}, false, &all, why)) return false;
  all.taken.removeIf([&](const mergejournal::Taken& t) { return Same(t.user, taken.user); });
  all.taken.append(taken);
  // The upload's count as its end would take it, but the last order, which
  // the end reads from the handheld's links table: a stop before the end
  // leaves what is kept to be counted with it.
  if (!all.taken.last().count) {
    Count c = CountOfThisUpload(false);
    c.user = taken.user;
    c.lastOrder.clear();
    all.taken.last().count = c;
  }
  return Write(all, why);
}

bool Begin(const QList<Entry>& entries, QString* why, const std::optional<Count>& count, const QString& user) {
  Record all;
  if (!Adding(entries, true, &all, why, user)) return false;
  // An earlier upload's count still waiting stays, its own: this one's
  // comes after it.
  if (count && !all.counts.contains(*count)) all.counts.append(*count);
  if (all.entries.isEmpty() && all.counts.isEmpty() && !Pending()) return true;
  return Write(all, why);
}

Count CountOfThisUpload(bool attended) {
  const storage::StorageState& s = storage::State();
  Count c;
  c.headers = s.PrevHdrCount;
  c.lines = s.PrevLinCount;
  c.total = s.PrevLinTotal;
  c.user = s.LastHSUser;
  c.lastOrder = s.SyncLastOrder;
  c.backupTime = s.BackupTime.isValid() ? s.BackupTime.toString(Qt::ISODateWithMs) : QString();
  c.attended = attended;
  return c;
}

bool AlongWith(const QStringList& done, AppendMerge::Along* along, QString* why) {
  if (!Pending()) return true;
  Record all;
  if (!ReadWhole(&all, why)) return false;
  Record left{{}, all.counts, all.taken};
  QStringList copies;
  for (const mergejournal::Entry& e : all.entries) {
    bool isDone = false;
    for (const QString& d : done) isDone = isDone || Same(QFileInfo(d).fileName(), e.table);
    if (isDone)
      copies << CopyPath(e.table);
    else
      left.entries << e;
  }
  if (left.entries.size() == all.entries.size()) return true;  // none of these is named
  if (left.entries.isEmpty() && left.counts.isEmpty()) {
    along->drops << RecordPath();
  } else {
    if (!setcommit::WriteSynced(NextRecordPath(), mergejournal::Text(left), why)) return false;
    along->steps.append({NextRecordPath(), RecordPath(), {}});
  }
  along->drops << copies;
  return true;
}

QList<Source> SourcesOf(const AppendGroups& groups) {
  QList<Source> out;
  for (const mergegroups::Merged& g : mergegroups::All())
    if (groups.*g.chosen)
      for (const mergegroups::Table& t : g.tables)
        out.append({Data(t.copy), Data(t.dump), Data(t.table), {}});
  return out;
}

bool Dump(const QString& owner, DBFEdit& table, QList<Source>* sources, QString* why) {
  for (Source& s : *sources)
    if (!AppendMerge::DBFtoText(owner, table, files::Find(s.copy), files::Find(s.dump), &s.text, why)) {
      for (const Source& d : *sources) QFile::remove(files::Find(d.dump));
      return false;
    }
  return true;
}

bool Merge(const QString& owner, DBFEdit& table, const QList<Source>& sources, const AppendMerge::Progress& progress,
           QStringList* notes, QString* why) {
  QStringList own;
  for (const Source& s : sources) own << s.live << s.copy << s.dump;
  const mergejournal::OwnWork ownWork(own);
  QList<AppendMerge::PendingAppend> pending;
  QStringList merged;
  auto fail = [&] {
    AppendMerge::Discard(&pending);
    QFile::remove(NextRecordPath());
    // A set still to be finished drops its dumps itself once it is in place.
    if (!replaceset::Pending(setcommit::RecordBeside(Data(ts::KEMORHDR))))
      for (const Source& s : sources) QFile::remove(files::Find(s.dump));
    return false;
  };
  for (const Source& s : sources) {
    AppendMerge::PendingAppend p;
    if (!AppendMerge::TextToDBF(owner, table, s.live, s.dump, s.text, progress, &p, why)) return fail();
    // A dump that took no line stays as the merge windows leave theirs.
    pending.append(p);
    merged << QFileInfo(s.live).fileName();
    for (const QString& c : p.changed) *notes << QFileInfo(s.copy).fileName() + QStringLiteral(" ") + c;
  }
  // The tables are replaced only once every one was merged; the pending
  // merge loses them in the same set.
  AppendMerge::Along along;
  if (!AlongWith(merged, &along, why)) return fail();
  if (!AppendMerge::Commit(&pending, why, along)) {
    // Cut short after the first rename: the set record names the work
    // files, and the next finish completes it before anything else.
    if (replaceset::Pending(setcommit::RecordBeside(Data(ts::KEMORHDR)))) return false;
    return fail();
  }
  return true;
}

namespace {

// The figures a count is recorded with: its own, whoever synchronized
// since; the totals its orders left once known.
basCommon::TotalsFigures FiguresOf(const Count& c) {
  basCommon::TotalsFigures f;
  f.prevHeaders = c.headers;
  f.prevLines = c.lines;
  f.prevTotal = c.total;
  if (c.after) {
    f.curHeaders = c.after->headers;
    f.curLines = c.after->lines;
    f.curTotal = c.after->total;
  }
  f.user = c.user;
  f.lastOrder = c.lastOrder;
  f.backupTime = QDateTime::fromString(c.backupTime, Qt::ISODate);
  return f;
}

mergejournal::OrderTotals AfterOf(const basCommon::TotalsFigures& f) {
  return {f.curHeaders, f.curLines, f.curTotal};
}

// Why the counts could not be recorded: the table held by another
// program, named with its holder and the uploads that wait, or what failed.
QString CountRefused(const QList<Count>& waiting, const QString& failed) {
  QString holder;
  if (filelock::TestOthers(files::Find(Data(ts::KEMTOTALPC)), &holder) != filelock::State::Locked)
    return LoadResString(kResFailed).arg(failed);
  QStringList users;
  for (const Count& c : waiting)
    if (!users.contains(c.user, Qt::CaseInsensitive)) users << c.user;
  return LoadResString(kResCountHeld).arg(users.join(QStringLiteral(", ")), holder);
}

}  // namespace

namespace {

// The status letter of each unattended upload counted now, but except's
// (the HotSync under way, which sets its own): "G" when its own figures
// match what its handheld reported, else "B", as its HotSync would have
// set it had its count not waited.
void MarkUploadChecks(const QList<Count>& counted, const QString& except) {
  // At the start the handheld status is not read yet: setting a letter
  // then would write the status file from no handhelds at all.
  if (hhstatus::State().HHCount == 0) basCommon::GetHHStatus();
  for (const Count& c : counted) {
    // An attended upload's letter is its own outcome, set when it ran.
    if (c.attended || !c.after || c.user.trimmed().isEmpty() || c.user.compare(except, Qt::CaseInsensitive) == 0)
      continue;
    SyncStatus::Totals handheld;
    const SyncStatus::Totals pc{c.after->headers - c.headers, c.after->lines - c.lines, c.after->total - c.total};
    const bool read = SyncStatus::ReadHandheldTotals(SyncUser::Folder(c.user) + ts::KEMAUDHH, &handheld);
    SyncStatus::SetUploadCheck(c.user, read ? SyncStatus::Letter(handheld, pc) : QStringLiteral("B"));
  }
}

Result RecordCounts(bool shown);

}  // namespace

Result RecordDueCount(bool shown, const QString& except) {
  Result out = RecordCounts(shown);
  if (out.counted.isEmpty()) return out;
  // The rows counted now in the recent uploads, and their letters.
  basCommon::GetPCTotals(&out.unlisted);
  MarkUploadChecks(out.counted, except);
  return out;
}

namespace {

Result RecordCounts(bool shown) {
  Result out;
  if (!Pending()) return out;
  Record all;
  QString why;
  if (mergejournal::ReadRecord(Folder(), &all, &why) != mergejournal::Read::Whole || all.counts.isEmpty()) return out;
  bool ordersWait = false;
  for (const mergejournal::Entry& e : all.entries)
    ordersWait = ordersWait || (mergegroups::GroupOf(e.table) &&
                                mergegroups::GroupOf(e.table)->group == mergegroups::Group::Orders);
  const mergejournal::OwnWork own({Data(ts::KEMTOTALPC)});
  auto refuse = [&](const QString& message) {
    out.outcome = Outcome::Refused;
    out.message = message;
    return out;
  };
  // Each upload in its turn, the oldest first, each with its own figures.
  while (!all.counts.isEmpty()) {
    Count c = all.counts.first();
    if (!c.after && ordersWait) break;  // its orders wait still
    if (!AlreadyCounted(c)) {
      // The count's own figures go to the writer as they are: the module
      // values stay those of whoever synchronized last.
      basCommon::TotalsFigures figures = FiguresOf(c);
      QString kind = basCommon::PCTotalsKind(basCommon::PCTotalsEvent::UploadAdd), failed;
      bool recorded;
      if (c.after) {
        recorded = basCommon::RecordCountedTotals(kind, &failed, &figures);
      } else {
        // In the progress window where an end step shows its merge
        // windows; without a window otherwise.
        recorded = shown ? basCommon::RecordPCTotals(basCommon::PCTotalsEvent::UploadAdd, true, &failed, &figures)
                         : basCommon::CalcPCTotals(kind, {}, &failed, &figures);
      }
      if (!recorded) {
        // The orders of every count still to be recorded are in: the
        // totals they left are kept with it, so that another upload's
        // orders added meanwhile are never taken for its own.
        bool unsettled = false;
        for (const Count& k : all.counts) unsettled = unsettled || !k.after;
        basCommon::TotalsFigures now;
        if (unsettled && !ordersWait && basCommon::CountOrderTables({}, nullptr, &now)) {
          for (Count& k : all.counts)
            if (!k.after) k.after = AfterOf(now);
          // A record that cannot take them keeps the counts as they were:
          // they are counted from the tables as those are then.
          QString unwritten;
          Write(all, &unwritten);
        }
        return refuse(CountRefused(all.counts, failed));
      }
      c.after = AfterOf(figures);
      out.counted << c;
    }
    all.counts.removeFirst();
    if (!Write(all, &why)) return refuse(LoadResString(kResFailed).arg(why));
    out.outcome = Outcome::Finished;
  }
  return out;
}

Watcher*& Watching() {
  static Watcher* watcher = nullptr;
  return watcher;
}

Result FinishWaiting() {
  Result out;
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish"));
  auto refuse = [&](const QString& text) {
    basCommon::TraceProc(QStringLiteral("PendingMerge:Finish refused ") + text);
    out.outcome = Outcome::Refused;
    out.message = text;
    return out;
  };
  QString why;
  // A set commit cut short first: it may be the one that ends the merge.
  if (!setcommit::FinishPending(Data(ts::KEMORHDR), &why)) return refuse(FailedMessage({}, {}, why));
  if (!Pending()) {
    out.outcome = Outcome::Finished;
    return out;
  }
  Record all;
  QString damage;
  if (mergejournal::ReadRecord(Folder(), &all, &damage) == mergejournal::Read::Damaged)
    return refuse(DamagedMessage(damage));
  QStringList refusals, notes;
  // What this program's own HotSync under way has named is left to it: taken
  // for a stopped HotSync's, its uploads would be merged or put back under
  // it and their copies dropped, and its end would then name copies that
  // are gone. Nor is any count recorded meanwhile: its end records them in
  // turn, its own among them.
  QStringList half, own;
  for (const mergejournal::Entry& e : all.entries)
    if (OwnUpload(e.table)) own << e.table;
  if (!own.isEmpty()) refusals << UnderWay(own);
  half << own;
  // A unit whose saved copy stands twice, or a group named in part at the
  // upload or put-back stage, is refused and kept as the record names it,
  // before anything is settled.
  for (const Unit& u : UnitsOf(all)) {
    if (own.contains(u.entries.first().table, Qt::CaseInsensitive)) continue;
    QStringList tables;
    if (const QString twice = CopyTwice(u); !twice.isEmpty()) {
      refusals << FailedMessage(u.entries, u.Tables(), twice);
      half << u.Tables();
    } else if (const QString broken = HalfGroup(u, &tables); !broken.isEmpty()) {
      refusals << LoadResString(PutsBack(u.entries) ? kResBrokenPutBack : kResBroken)
                      .arg(Listed(tables), broken, RecordPath(), basCommon::FolderShown(Folder()));
      half << u.Tables();
    }
  }
  // Settled once, before anything else: what a stopped HotSync brought.
  bool uploads = false;
  for (const mergejournal::Entry& e : all.entries)
    uploads = uploads || (e.step == Action::Upload && !half.contains(e.table, Qt::CaseInsensitive));
  if (uploads) {
    QStringList untouched;
    Record resolved;
    if (!stoppedupload::Resolve(all, half, &resolved, &untouched, &why)) return refuse(FailedMessage(all.entries, TablesOf(all.entries), why));
    all = resolved;
    if (!Write(all, &why)) return refuse(FailedMessage(all.entries, TablesOf(all.entries), why));
    for (const QString& t : untouched) QFile::remove(CopyPath(t));
  }

  // A record 2121 says is kept as it is keeps its count too.
  bool broken = !half.isEmpty() || !hotsync::State().OwnUploads.isEmpty();
  for (const Unit& u : UnitsOf(all)) {
    if (half.contains(u.entries.first().table, Qt::CaseInsensitive)) continue;
    QStringList lives;
    for (const mergejournal::Entry& e : u.entries) lives << files::Find(Data(e.table));
    const bool putBack = PutsBack(u.entries);
    if (const QString what = Broken(u); !what.isEmpty()) {
      refusals << LoadResString(putBack ? kResBrokenPutBack : kResBroken)
                      .arg(Listed(u.Tables()), what, RecordPath(), basCommon::FolderShown(Folder()));
      broken = true;
      continue;
    }
    if (const QString held = Held(lives); !held.isEmpty()) {
      refusals << (putBack ? LoadResString(kResHeldPutBack).arg(Listed(u.Tables()), Reason(held))
                           : LoadResString(kResHeld).arg(Reason(held)));
      continue;
    }
    if (!Settle(u, &notes, &why)) refusals << FailedMessage(u.entries, u.Tables(), why);
  }
  if (!broken) {
    const Result counted = RecordDueCount(false);
    if (counted.outcome == Outcome::Refused) refusals << counted.message;
    out.counted = counted.counted;
    out.unlisted = counted.unlisted;
  }
  if (!notes.isEmpty()) out.message = LoadResString(kResChanged).arg(notes.join(QStringLiteral("\r\n")));
  if (!refusals.isEmpty()) {
    refuse(refusals.join(QStringLiteral("\r\n\r\n")) + (out.message.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + out.message));
    return out;
  }
  basCommon::TraceProc(QStringLiteral("PendingMerge:Finish done"));
  out.outcome = Outcome::Finished;
  return out;
}

}  // namespace

void Watch(Watcher* watcher) { Watching() = watcher; }

void Unwatch(Watcher* watcher) {
  if (Watching() == watcher) Watching() = nullptr;
}

Result Finish() {
  if (!Pending()) return {};
  const Result out = FinishWaiting();
  // Told here, where every finish passes, rather than by each caller: the
  // main window's System Summary would otherwise go on saying that a merge
  // waits after a writer that shows no counts finished it.
  if (Watcher* w = Watching()) w->Finished(out);
  return out;
}

bool Holds(const QStringList& tables) {
  const QStringList held = mergejournal::Held(Folder());
  for (const QString& t : tables)
    for (const QString& h : held)
      if (Same(QFileInfo(t).fileName(), h)) return true;
  return false;
}

const QStringList& AnyTable() {
  static const QStringList tables = [] {
    QStringList out;
    for (const mergegroups::Merged& g : mergegroups::All())
      for (const mergegroups::Table& t : g.tables) out << t.table;
    out << ts::KEMPRN << ts::KEMCUST << ts::KEMITEM;
    return out;
  }();
  return tables;
}

bool FinishFirst(const QStringList& tables, const Tell& tell, QString* refusal) {
  const QStringList& asked = tables.isEmpty() ? AnyTable() : tables;
  QString why;
  if (Pending()) {
    const Result r = Finish();
    if (tell) tell(r);
    if (r.outcome == Outcome::Refused && Holds(asked)) why = r.message;
  }
  // From the running HotSync's saved copies until its end step is over its
  // tables are its own, also before its uploads are queued (a change would
  // be lost under them) and once its merge is in (its count, still to be
  // recorded, is taken from them).
  if (why.isEmpty()) why = UnderWay(asked);
  if (why.isEmpty()) return true;
  if (refusal) *refusal = why;
  return false;
}

}  // namespace pendingmerge
