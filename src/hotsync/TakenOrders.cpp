/*
 * Keeps, for each handheld, a text list of the order codes the PC took, and uses such codes to
 * take repeated orders out of a later upload. Write, Carry and MarkSent load a list, change it in
 * memory and write it back whole. Drop scans the uploaded headers and lines for the repeats,
 * builds reduced work copies beside them and commits both as one set; the counts it returns then
 * go to LeaveOut, which subtracts them from a totals file. HeldBefore supplies the set of codes
 * that decides whether Drop compares an order line by line. The state shared between calls is on
 * disk, in the lists and tables.
 */
#include "TakenOrders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "hotsync/SyncUser.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "storage/SetCommit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace takenorders {

namespace {

constexpr char kListName[] = "KEMTAKEN.TXT";
constexpr char kSent[] = "S";
// The table without the repeats, beside it (KEMORHDR.tkn); the start
// removes one a stop left.
constexpr char kWorkExtension[] = "tkn";

QString Data(const QString& name) { return files::Find(storage::Folders().DBFPath + name); }

// A file that cannot be opened reads like one that does not exist: no entries. Trimming drops the
// CR left by the split at LF, so "A100\tS\r" becomes code A100, sent, and "A100\r" becomes A100,
// not sent. Any second field other than "S" also means not sent.
QList<Entry> EntriesAt(const QString& path) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  QList<Entry> out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(line).trimmed().split(QLatin1Char('\t'));
    const QString code = parts.first().trimmed();
    if (code.isEmpty()) continue;
    out.append({code, parts.size() > 1 && parts[1].trimmed() == QLatin1String(kSent)});
  }
  return out;
}

bool WriteAt(const QString& path, const QList<Entry>& entries, QString* why) {
  // An empty list is stored as no file at all, and a file already gone counts as success, so
  // clearing a list twice does no harm.
  if (entries.isEmpty()) {
    if (!QFile::exists(path) || QFile::remove(path)) return true;
    *why = QStringLiteral("cannot remove %1").arg(path);
    return false;
  }
  QByteArray text;
  for (const Entry& e : entries) {
    text += e.code.toLatin1();
    if (e.sent) text += QByteArray("\t") + kSent;
    text += "\r\n";
  }
  return saferewrite::WriteWholeIfChanged(path, text, why);
}

// What identifies a line apart from where it lies: every field's value as
// text, by the fields of the uploaded table.
QString LineKey(DBFEdit& t, const QStringList& fields) {
  QStringList values;
  for (const QString& f : fields) values << t.GetData(f).toString().trimmed();
  // The separator keeps neighbouring values apart: without it "1","23" and "12","3" would give the
  // same key.
  return values.join(QChar(0x1f));
}

QStringList FieldsOf(DBFEdit& t) {
  QStringList out;
  for (int i = 1; i <= t.NoFields(); ++i) out << t.FieldName(i);
  return out;
}

// The PC's lines of codes before the upload, a key each, by code.
QHash<QString, QStringList> HeldLines(const QString& lines, const QSet<QString>& codes, const QStringList& fields) {
  // Each code maps to a list, not a set, because equal lines within one order must be counted. An
  // empty result is not an error: Drop then finds no match for a held order and keeps all its
  // lines.
  QHash<QString, QStringList> out;
  QString copy = files::Find(mergejournal::SavedCopyOf(lines));
  if (!QFileInfo(copy).isFile()) return out;
  DBFEdit t;
  if (!t.FileOpenToRead(copy)) return out;
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    if (!t.Go(r)) break;
    const QString code = t.GetData(QStringLiteral("L_ORDCODE")).toString().trimmed();
    if (codes.contains(code)) out[code] << LineKey(t, fields);
  }
  t.FileClose();
  return out;
}

// The table at live made anew beside it without the records marked by
// drop (record number); nothing is made where none is marked. The work
// copy's path in *work.
bool Without(const QString& live, const QSet<qint32>& drop, QString* work, QString* why) {
  // True with an empty *work means there was nothing to drop, so the caller has no table to
  // replace. The live table is only read here; every change is made to the copy.
  work->clear();
  if (drop.isEmpty()) return true;
  const QString path = tableset::WorkCopyOf(live, QLatin1String(kWorkExtension));
  QFile::remove(path);
  if (!saferewrite::CopyOver(live, path, why)) return false;
  *work = path;
  DBFEdit t;
  bool ok = t.FileOpen(path);
  // The record numbers were gathered from the live table and fit the copy because deleting only
  // flags a record; they would shift after the pack, so that has to come last.
  for (qint32 r : drop) ok = ok && t.Go(r) && t.DeleteRecord();
  // The pack leaves no record flagged deleted: a saved copy of the table
  // made later would bring it back as live.
  ok = ok && t.ReIndex(path);
  // The error text is fetched before the table is closed, and the half-made copy is removed so
  // that a caller never sees its path.
  if (!ok) {
    *why = t.LastError();
    t.FileClose();
    QFile::remove(path);
    work->clear();
  }
  return ok;
}

}  // namespace

QString ListOf(const QString& user) {
  const QString folder = SyncUser::Folder(user);
  return folder.isEmpty() ? QString() : files::Find(folder + QLatin1String(kListName));
}

QList<Entry> Entries(const QString& user) { return EntriesAt(ListOf(user)); }

QStringList Read(const QString& user) {
  QStringList out;
  for (const Entry& e : Entries(user)) out << e.code;
  return out;
}

// The given codes replace the list, in their order, without blanks or duplicates; only the sent
// marks come from the old file. If the old list has A1 sent and B2 not, the codes B2, A1, A1 give
// B2 not sent and A1 sent. A user without a folder has nowhere to keep a list, which counts as
// success.
bool Write(const QString& user, const QStringList& codes, QString* why) {
  const QString path = ListOf(user);
  if (path.isEmpty()) return true;
  QSet<QString> sent;
  if (!codes.isEmpty())
    for (const Entry& e : EntriesAt(path))
      if (e.sent) sent.insert(e.code);
  QList<Entry> entries;
  QSet<QString> seen;
  for (const QString& c : codes)
    if (!c.isEmpty() && !seen.contains(c)) {
      seen.insert(c);
      entries.append({c, sent.contains(c)});
    }
  return WriteAt(path, entries, why);
}

bool Forget(const QString& user, QString* why) { return Write(user, {}, why); }

bool Carry(const QString& from, const QString& to, QString* why) {
  const QString source = ListOf(from), target = ListOf(to);
  // The test for equal paths matters: with one file as both source and target, the last step below
  // would delete the list just written.
  if (source.isEmpty() || target.isEmpty() || source == target || !QFile::exists(source)) return true;
  QList<Entry> joined = EntriesAt(target);
  QHash<QString, qsizetype> at;
  for (qsizetype i = 0; i < joined.size(); ++i) at.insert(joined[i].code, i);
  for (const Entry& e : EntriesAt(source)) {
    if (const auto same = at.constFind(e.code); same != at.constEnd()) {
      // A code in both lists stays one entry, and counts as sent when either list says so.
      joined[*same].sent = joined[*same].sent || e.sent;
      continue;
    }
    at.insert(e.code, joined.size());
    joined.append(e);
  }
  if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
    *why = QStringLiteral("cannot make the folder of %1").arg(target);
    return false;
  }
  // Written in its new place before it leaves the old one: a stop between
  // the two leaves it twice, never nowhere.
  return WriteAt(target, joined, why) && WriteAt(source, {}, why);
}

// Goes through every folder under HHTotalsPath, since the codes alone do not tell whose list names
// them. A list that cannot be written does not stop the others; the result is then false.
bool MarkSent(const QStringList& codes, QString* why) {
  if (codes.isEmpty()) return true;
  const QSet<QString> set(codes.begin(), codes.end());
  const QDir root(storage::Folders().HHTotalsPath);
  bool ok = true;
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString path = files::Find(files::Join(root.filePath(folder), QLatin1String(kListName)));
    if (!QFileInfo(path).isFile()) continue;
    QList<Entry> entries = EntriesAt(path);
    bool changed = false;
    // Only a mark that really changes causes a write, so marking the same codes again leaves the
    // files alone.
    for (Entry& e : entries)
      if (!e.sent && set.contains(e.code)) e.sent = changed = true;
    if (changed && !WriteAt(path, entries, why)) ok = false;
  }
  return ok;
}

bool AnyUnsent() {
  const QDir root(storage::Folders().HHTotalsPath);
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString path = files::Find(files::Join(root.filePath(folder), QLatin1String(kListName)));
    if (!QFileInfo(path).isFile()) continue;
    for (const Entry& e : EntriesAt(path))
      if (!e.sent) return true;
  }
  return false;
}

// Blank and repeated codes are kept, one entry per record read; callers filter them as they need.
QStringList CodesOf(const QString& table, const char* field) {
  DBFEdit t;
  QStringList out;
  if (!t.FileOpenToRead(files::Find(table))) return out;
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    if (!t.Go(r)) break;
    out << t.GetData(QString::fromLatin1(field)).toString().trimmed();
  }
  t.FileClose();
  return out;
}

// During an upload the live tables already carry the handheld's records, so the saved copies are
// asked first. A code found in either table counts as held, even an order with lines but no
// header.
QSet<QString> HeldBefore() {
  QSet<QString> held;
  const auto add = [&](const QString& table, const char* field) {
    const QString copy = files::Find(mergejournal::SavedCopyOf(Data(table)));
    for (const QString& c : CodesOf(QFileInfo(copy).isFile() ? copy : Data(table), field))
      if (!c.isEmpty()) held.insert(c);
  };
  add(tableset::KEMORHDR, "H_ORDCODE");
  add(tableset::KEMORLIN, "L_ORDCODE");
  return held;
}

// Use *dropped only after true: on a later failure its differed and amount may already be filled
// although no table was changed.
bool Drop(const QStringList& repeats, const QSet<QString>& held, Dropped* dropped, QString* why) {
  *dropped = {};
  if (repeats.isEmpty()) return true;
  const QSet<QString> set(repeats.begin(), repeats.end());
  const QString headers = Data(tableset::KEMORHDR), lines = Data(tableset::KEMORLIN);
  const QString headersWork = tableset::WorkCopyOf(headers, QLatin1String(kWorkExtension));
  const QString linesWork = tableset::WorkCopyOf(lines, QLatin1String(kWorkExtension));
  const mergejournal::OwnWork own({headers, lines, headersWork, linesWork, tableset::WorkFileOf(headersWork),
                                   tableset::WorkFileOf(linesWork)});
  // Has to run before the scans: the record numbers collected below would be wrong if an
  // unfinished set replaced the tables afterwards.
  if (!setcommit::FinishPending(headers, why)) return false;

  QSet<qint32> headerDrops, lineDrops;
  {
    DBFEdit t;
    if (!t.FileOpenToRead(headers)) {
      *why = t.LastError();
      return false;
    }
    // Headers are not compared: the header of each repeat goes, even when some of its lines stay.
    for (qint32 r = 1; r <= t.NoRecords; ++r)
      if (t.Go(r) && set.contains(t.GetData(QStringLiteral("H_ORDCODE")).toString().trimmed())) headerDrops.insert(r);
    t.FileClose();
  }
  {
    DBFEdit t;
    if (!t.FileOpenToRead(lines)) {
      *why = t.LastError();
      return false;
    }
    const QStringList fields = FieldsOf(t);
    // The uploaded table's field list is used for both sides so that the keys agree. Each match
    // below uses up one held line: if the PC has an item once and the upload has it twice, the
    // first is dropped, the second stays and the order is listed in differed.
    QHash<QString, QStringList> heldLines = HeldLines(lines, set, fields);
    for (qint32 r = 1; r <= t.NoRecords; ++r) {
      if (!t.Go(r)) break;
      const QString code = t.GetData(QStringLiteral("L_ORDCODE")).toString().trimmed();
      if (!set.contains(code)) continue;
      // An order the PC still holds is compared line by line: a line it
      // lacks (another item, another quantity) would be lost with the rest.
      // One it sent and no longer holds cannot be compared, and goes whole.
      if (held.contains(code) && !heldLines[code].removeOne(LineKey(t, fields))) {
        if (!dropped->differed.contains(code)) dropped->differed << code;
        continue;
      }
      lineDrops.insert(r);
      dropped->amount += vb::Val(t.GetData(QStringLiteral("L_TOTPRICE")));
    }
    t.FileClose();
  }
  QString headersNew, linesNew;
  if (!Without(headers, headerDrops, &headersNew, why)) return false;
  if (!Without(lines, lineDrops, &linesNew, why)) {
    // Neither live table has been touched yet, so removing the finished headers copy undoes
    // everything.
    if (!headersNew.isEmpty()) QFile::remove(headersNew);
    return false;
  }
  QList<setcommit::Step> steps;
  if (!headersNew.isEmpty()) steps.append({headersNew, headers});
  if (!linesNew.isEmpty()) steps.append({linesNew, lines});
  if (!setcommit::Commit(steps, why)) return false;
  // Names every repeat asked for, once each, whether or not a record was found for it; sorted
  // because a set has no order of its own.
  dropped->orders = QStringList(set.begin(), set.end());
  dropped->orders.sort();
  dropped->headers = headerDrops.size();
  dropped->lines = lineDrops.size();
  return true;
}

// Subtracts from what the file now says, so it must run once per Drop: totals of 12 headers, 30
// lines and 450.00 less 2, 5 and 80.50 become 10, 25 and 369.50, and a second call would subtract
// again.
bool LeaveOut(const QString& totals, const Dropped& dropped, QString* why) {
  const QString path = files::Find(totals);
  if ((dropped.headers == 0 && dropped.lines == 0) || !QFileInfo(path).isFile()) return true;
  const QString work = tableset::WorkCopyOf(path, QLatin1String(kWorkExtension));
  QFile::remove(work);
  if (!saferewrite::CopyOver(path, work, why)) return false;
  DBFEdit t;
  // The totals are in the first record; an empty table fails here, perhaps without an error text,
  // which is why a general message stands ready below.
  bool ok = t.FileOpen(work) && t.NoRecords >= 1 && t.Go(1);
  const auto less = [&](int field, double by) {
    if (!ok) return;
    const QString name = t.FieldName(field);
    ok = t.WriteData(name, vb::Val(t.GetData(name)) - by);
  };
  less(tableset::HHTotalsHeadersField, dropped.headers);
  less(tableset::HHTotalsLinesField, dropped.lines);
  less(tableset::HHTotalsAmountField, dropped.amount);
  ok = ok && t.UpDate();
  if (!ok) *why = t.LastError().isEmpty() ? QStringLiteral("cannot write %1").arg(work) : t.LastError();
  t.FileClose();
  // An error can also first show when the table is closed, so it is checked again before the copy
  // may replace the file.
  if (ok && !t.LastError().isEmpty()) {
    ok = false;
    *why = t.LastError();
  }
  ok = ok && saferewrite::Replace(work, path, why);
  if (!ok) QFile::remove(work);
  return ok;
}

}  // namespace takenorders
