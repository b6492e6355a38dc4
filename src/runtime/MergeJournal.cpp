#include "runtime/MergeJournal.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "runtime/ResStrings.h"

namespace mergejournal {

namespace {

constexpr char kHeading1[] = "KEM pending merge 1";
constexpr char kHeading2[] = "KEM pending merge 2";
// The third version's taken lines carry their code count and the upload's
// count; a record without a taken line is written as the second version,
// which the last release reads as well.
constexpr char kHeading3[] = "KEM pending merge 3";
constexpr char kHeadingStem[] = "KEM pending merge ";
constexpr int kResWaits = 2117;    // %1 the file, %2 its saved copy, %3 the record
constexpr int kResWaitsPutBack = 2154;  // %1 the file, %2 the table to be put back, %3 the record
constexpr int kResDamaged = 2118;  // %1 the file, %2 the record, %3 what is wrong, %4 the saved copy

// The files of every OwnWork that lives, as Key gives them.
QStringList& OwnFiles() {
  static QStringList files;
  return files;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const char* Word(Step s) {
  switch (s) {
    case Step::Append: return "append";
    case Step::PutBack: return "putback";
    case Step::Upload: return "upload";
  }
  return "";
}

bool StepOf(const QByteArray& word, Step* step) {
  if (word == "append") *step = Step::Append;
  else if (word == "putback") *step = Step::PutBack;
  else if (word == "upload") *step = Step::Upload;
  else return false;
  return true;
}

QString TextOf(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

QByteArray Encoded(const QString& text) { return QUrl::toPercentEncoding(text); }
QString Decoded(const QByteArray& text) { return QUrl::fromPercentEncoding(text); }

struct Stat {
  bool there = false;
  qint64 size = 0, modified = 0, changed = 0;
  quint64 inode = 0;
  bool operator==(const Stat&) const = default;
};

Stat StatOf(const QString& path) {
  struct stat st {};
  Stat s;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
  s.there = true;
  s.size = st.st_size;
  s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  s.inode = st.st_ino;
  return s;
}

// Folders whose record's place and reading are kept.
constexpr qsizetype kFoldersKept = 64;

// The record's place in a folder: its own name, or an entry of that name
// in another case. The folder is listed again only when it has changed.
struct Place {
  Stat folder;
  QString path;   // empty: none there
  QString other;  // a second entry of the name in another case
};

Place FindRecord(const QString& folder) {
  static QHash<QString, Place> places;
  const QString exact = folder + QLatin1Char('/') + QLatin1String(kRecordName);
  // The record under its own name may have a second name beside it too
  // (a copy from a system that ignores case): the folder is looked through
  // for that as well, and the record's own name is told by its stat alone,
  // whatever a listing made in the same clock tick still says.
  const bool exactThere = QFileInfo(exact).isFile();
  const Stat now = StatOf(folder);
  // Every folder written is asked (each backup its own): a cache, so it
  // starts again rather than grow for as long as the program runs.
  if (places.size() >= kFoldersKept && !places.contains(folder)) places.clear();
  Place& p = places[folder];
  const bool listedExact = p.path == exact || p.other == exact;
  if (p.folder == now && now.there && listedExact == exactThere) return p;
  p.folder = now;
  p.path.clear();
  p.other.clear();
  // The folder's names alone, each looked at no further unless it is the
  // record's: an ask after a change of the folder takes 30 us in a folder
  // of 40 files and 150 us in one of 400, where a listing that looks at
  // every entry (QDir's) took 85 us and 700 us (bench/MergeDoorBench.cpp).
  const QByteArray encoded = QFile::encodeName(folder);
  DIR* d = ::opendir(encoded.constData());
  if (!d) return p;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, kRecordName) != 0) continue;
    const QString path = folder + QLatin1Char('/') + QFile::decodeName(e->d_name);
    if (e->d_type != DT_REG && !QFileInfo(path).isFile()) continue;
    // Two that differ only in case: neither is guessed, and the record
    // counts as damaged (ReadRecord).
    if (!p.path.isEmpty()) {
      p.other = path;
      break;
    }
    p.path = path;
  }
  ::closedir(d);
  if (exactThere && p.path != exact) {
    if (p.other != exact) p.other = p.path;
    p.path = exact;
  }
  return p;
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
QString Clean(const QString& folder) { return QDir(folder).absolutePath(); }

// A file as OwnWork knows it: its folder as written, its name in capitals.
QString Key(const QString& path) {
  const QFileInfo info(path);
  return Clean(info.absolutePath()) + QLatin1Char('/') + info.fileName().toUpper();
}

bool Owned(const QString& path) {
  const QStringList& own = OwnFiles();
  return !own.isEmpty() && own.contains(Key(path));
}

// What the door read of a folder's record, kept while the record stays.
struct Known {
  Stat record;
  QString other;  // the record's second name, which damages it
  Read read = Read::Missing;
  Record content;
  QString why;
};

const Known& KnownOf(const QString& folder) {
  static QHash<QString, Known> known;
  const Place place = FindRecord(folder);
  if (known.size() >= kFoldersKept && !known.contains(folder)) known.clear();
  Known& k = known[folder];
  const Stat now = place.path.isEmpty() ? Stat{} : StatOf(place.path);
  if (now == k.record && now.there && place.other == k.other) return k;
  k.record = now;
  k.other = place.other;
  k.content = {};
  k.why.clear();
  k.read = now.there ? ReadRecord(folder, &k.content, &k.why) : Read::Missing;
  return k;
}

// The table a saved copy's name belongs to among names, or an empty text.
QString TableOfCopy(const QString& copyName, const QStringList& tables) {
  for (const QString& t : tables)
    if (Same(SavedCopyOf(t), copyName)) return t;
  return QString();
}

// Adds table to tables unless it is there in any case.
void AddOnce(QStringList* tables, const QString& table) {
  for (const QString& t : *tables)
    if (Same(t, table)) return;
  *tables << table;
}

// The tables beside the record whose saved copies lie there too, each
// with the tables of its group.
QStringList TablesWithCopies(const QString& folder) {
  QStringList out;
  const QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& n : names) {
    if (!n.endsWith(QLatin1String(".DAP"), Qt::CaseInsensitive)) continue;
    const QString table = n.left(n.size() - 4) + QStringLiteral(".DBF");
    for (const QString& m : names) {
      if (!Same(m, table)) continue;
      AddOnce(&out, m);
      for (const QString& t : TogetherWith(m)) AddOnce(&out, t);
    }
  }
  return out;
}

// What a whole record holds of a file name: the entry that names it or
// its copy, else the entry naming a table of its group; nullptr for none.
struct Holding {
  const Entry* entry = nullptr;
  QString table;      // the table the name is or is the copy of
  bool copy = false;  // the name is that table's saved copy
  bool named = false; // the record names that table itself
};

Holding HoldingOf(const Record& record, const QString& name) {
  Holding out;
  for (const Entry& e : record.entries)
    for (const QString& t : TogetherWith(e.table)) {
      const bool copy = Same(SavedCopyOf(t), name);
      if (!copy && !Same(t, name)) continue;
      const bool named = Same(t, e.table);
      if (out.entry && (out.named || !named)) continue;
      out = {&e, named ? e.table : t, copy, named};
    }
  return out;
}

// The names of a list field, each decoded; empty names are none.
QStringList ListOf(const QByteArray& field) {
  QStringList out;
  for (const QByteArray& n : field.split(','))
    if (!n.isEmpty()) out << Decoded(n);
  return out;
}

QByteArray Joined(const QStringList& list) {
  QByteArray out;
  for (const QString& s : list) out += (out.isEmpty() ? "" : ",") + Encoded(s);
  return out;
}

// A taken line: of the last release, the user, the cleared tables and the
// codes; of the third version ten fields, the upload's count (empty where
// none was noted) and, last, the number of codes, so that a line cut
// anywhere is no whole line: it lacks fields, or its last number is not
// the count of what is left. Nothing is guessed from a line that fails.
bool ReadTaken(const QList<QByteArray>& parts, bool third, Taken* t) {
  if (parts.size() != (third ? 10 : 4)) return false;
  t->user = Decoded(parts[1]);
  t->cleared = ListOf(parts[2]);
  t->codes = ListOf(parts[3]);
  if (!third) return true;
  bool ok = false;
  const qsizetype codes = parts[9].toLongLong(&ok);
  if (!ok || parts[9] != QByteArray::number(codes) || codes != t->codes.size()) return false;
  if (parts[4].isEmpty() && parts[5].isEmpty() && parts[6].isEmpty() && parts[7].isEmpty() && parts[8].isEmpty())
    return true;
  Count c;
  bool read[3] = {};
  c.headers = parts[4].toInt(&read[0]);
  c.lines = parts[5].toInt(&read[1]);
  c.total = parts[6].toDouble(&read[2]);
  if (!read[0] || !read[1] || !read[2]) return false;
  c.user = t->user;
  c.lastOrder = Decoded(parts[7]);
  c.backupTime = Decoded(parts[8]);
  t->count = c;
  return true;
}

QByteArray TakenLine(const Taken& t) {
  QByteArray line = "taken\t" + Encoded(t.user) + '\t' + Joined(t.cleared) + '\t' + Joined(t.codes);
  if (t.count)
    line += '\t' + QByteArray::number(t.count->headers) + '\t' + QByteArray::number(t.count->lines) + '\t' +
            QByteArray::number(t.count->total, 'g', 17) + '\t' + Encoded(t.count->lastOrder) + '\t' +
            Encoded(t.count->backupTime);
  else
    line += "\t\t\t\t\t";
  qsizetype codes = 0;
  for (const QString& c : t.codes) codes += c.isEmpty() ? 0 : 1;
  return line + '\t' + QByteArray::number(codes) + '\n';
}

}  // namespace

QString RecordIn(const QString& folder) {
  const QString f = Clean(folder);
  const QString found = FindRecord(f).path;
  return found.isEmpty() ? f + QLatin1Char('/') + QLatin1String(kRecordName) : found;
}

QString SecondRecordIn(const QString& folder) { return FindRecord(Clean(folder)).other; }

QStringList TogetherWith(const QString& table) {
  for (const TableGroup& g : kTableGroups) {
    bool in = false;
    for (std::string_view t : g) in = in || (!t.empty() && Same(TextOf(t), table));
    if (!in) continue;
    QStringList out{table};
    for (std::string_view t : g)
      if (!t.empty() && !Same(TextOf(t), table)) out << TextOf(t);
    return out;
  }
  return {};
}

QString SavedCopyOf(const QString& table) {
  const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? table : table.left(dot)) + QLatin1String(kCopyExtension);
}

CopyId IdOf(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  constexpr qint64 kSample = qint64(64) << 10;
  const qint64 size = f.size();
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(f.read(kSample));
  if (size > kSample) {
    f.seek(std::max(kSample, size - kSample));
    hash.addData(f.read(kSample));
  }
  if (f.error() != QFileDevice::NoError) return {};
  const QByteArray d = hash.result();
  quint64 sample = 0;
  for (int i = 0; i < 8; ++i) sample = (sample << 8) | quint8(d[i]);
  return {size, sample};
}

Read ReadRecord(const QString& folder, Record* record, QString* why) {
  *record = {};
  const QString path = RecordIn(folder);
  QFile f(path);
  if (!QFileInfo(path).isFile()) return Read::Missing;
  if (const QString other = FindRecord(Clean(folder)).other; !other.isEmpty()) {
    *why = QStringLiteral("it is there twice, as %1 and %2, and it cannot be told which is the record")
               .arg(QFileInfo(path).fileName(), QFileInfo(other).fileName());
    return Read::Damaged;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("it cannot be read: %1").arg(f.errorString());
    return Read::Damaged;
  }
  const QByteArray bytes = f.readAll();
  auto bad = [&](const QString& text) {
    *record = {};
    *why = text;
    return Read::Damaged;
  };
  if (bytes.isEmpty()) return bad(QStringLiteral("it is empty"));
  // Written whole (by rename), ending with a line end; an editor's save may
  // have made each line end CR LF.
  if (!bytes.endsWith('\n')) return bad(QStringLiteral("it is cut short"));
  QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  const QByteArray heading = lines.takeFirst();
  const bool first = heading == kHeading1;
  const bool third = heading == kHeading3;
  if (!first && !third && heading != kHeading2) {
    if (heading.startsWith(kHeadingStem))
      return bad(QStringLiteral("it was written by another version of the program (\"%1\")")
                     .arg(QString::fromLatin1(heading)));
    return bad(QStringLiteral("its first line is not the record's"));
  }
  // Each table once: a line that says again what one before it said is
  // the same step, and the look for it stays one hash a line.
  QHash<QString, qsizetype> at;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QList<QByteArray> parts = lines[i].split('\t');
    const QString lineNo = QString::number(i + 2);
    if (parts.value(0) == "count" && !first) {
      // Eight fields, and three more for the totals once its orders were
      // in (a record of an earlier release has none).
      bool ok[6] = {true, true, true, true, true, true};
      Count c;
      if (parts.size() != 8 && parts.size() != 11) return bad(QStringLiteral("line %1 is not a count").arg(lineNo));
      c.headers = parts[1].toInt(&ok[0]);
      c.lines = parts[2].toInt(&ok[1]);
      c.total = parts[3].toDouble(&ok[2]);
      if (parts.size() == 11) {
        OrderTotals after;
        after.headers = parts[8].toInt(&ok[3]);
        after.lines = parts[9].toInt(&ok[4]);
        after.total = parts[10].toDouble(&ok[5]);
        c.after = after;
      }
      if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || (parts[4] != "0" && parts[4] != "1"))
        return bad(QStringLiteral("line %1 is not a count").arg(lineNo));
      c.attended = parts[4] == "1";
      c.user = Decoded(parts[5]);
      c.lastOrder = Decoded(parts[6]);
      c.backupTime = Decoded(parts[7]);
      // A line that repeats another is the same upload.
      if (!record->counts.contains(c)) record->counts.append(c);
      continue;
    }
    if (parts.value(0) == "taken" && !first) {
      Taken t;
      if (!ReadTaken(parts, third, &t))
        return bad(QStringLiteral("line %1 is not what a Hotsync took, or not all of it").arg(lineNo));
      if (!record->taken.contains(t)) record->taken.append(t);
      continue;
    }
    Entry e;
    if (!StepOf(parts.value(0), &e.step))
      return bad(QStringLiteral("line %1 names a step it cannot hold (\"%2\")")
                     .arg(lineNo, QString::fromLatin1(parts.value(0).left(40))));
    // The user of the upload is a fifth field (none in earlier releases).
    if (first ? parts.size() != 2 : parts.size() != 4 && parts.size() != 5)
      return bad(QStringLiteral("line %1 is not a step").arg(lineNo));
    if (parts.size() == 5) e.user = Decoded(parts[4]);
    e.table = QString::fromUtf8(parts[1]);
    // A name that is none of the tables an upload replaces is not read as
    // some other table: what it was meant to name could not be told.
    if (TogetherWith(e.table).isEmpty())
      return bad(QStringLiteral("line %1 names a file that is no table an upload replaces (\"%2\")")
                     .arg(lineNo, e.table.left(60)));
    if (!first) {
      bool ok[2] = {};
      e.copy.size = parts[2].toLongLong(&ok[0]);
      e.copy.sample = parts[3].toULongLong(&ok[1], 16);
      if (!ok[0] || !ok[1]) return bad(QStringLiteral("line %1 is not a step").arg(lineNo));
    }
    const QString key = e.table.toUpper();
    if (const auto it = at.constFind(key); it != at.constEnd()) {
      const Entry& before = record->entries[*it];
      if (before.step != e.step)
        return bad(QStringLiteral("it names %1 twice, to be %2 and to be %3")
                       .arg(e.table, QLatin1String(Word(before.step)), QLatin1String(Word(e.step))));
      continue;
    }
    at.insert(key, record->entries.size());
    record->entries.append(e);
  }
  return Read::Whole;
}

QByteArray Text(const Record& record) {
  QByteArray text = QByteArray(record.taken.isEmpty() ? kHeading2 : kHeading3) + '\n';
  for (const Entry& e : record.entries) {
    text += QByteArray(Word(e.step)) + '\t' + e.table.toUtf8() + '\t' + QByteArray::number(e.copy.size) + '\t' +
            QByteArray::number(e.copy.sample, 16);
    if (!e.user.isEmpty()) text += '\t' + Encoded(e.user);
    text += '\n';
  }
  for (const Count& c : record.counts) {
    text += "count\t" + QByteArray::number(c.headers) + '\t' + QByteArray::number(c.lines) + '\t' +
            QByteArray::number(c.total, 'g', 17) + '\t' + (c.attended ? "1" : "0") + '\t' + Encoded(c.user) +
            '\t' + Encoded(c.lastOrder) + '\t' + Encoded(c.backupTime);
    if (c.after)
      text += '\t' + QByteArray::number(c.after->headers) + '\t' + QByteArray::number(c.after->lines) + '\t' +
              QByteArray::number(c.after->total, 'g', 17);
    text += '\n';
  }
  for (const Taken& t : record.taken) text += TakenLine(t);
  return text;
}

Refusal Ask(const QString& path, Change change) {
  if (Owned(path)) return {};
  const QFileInfo info(path);
  const QString folder = FolderOf(path);
  const Known& k = KnownOf(folder);
  if (k.read == Read::Missing) return {};
  const QString name = info.fileName();
  const QString record = RecordIn(folder);
  if (k.read == Read::Damaged) {
    const QStringList tables = TablesWithCopies(folder);
    QString table = TableOfCopy(name, tables);
    const bool copy = !table.isEmpty();
    if (!copy)
      for (const QString& t : tables)
        if (Same(t, name)) table = t;
    if (table.isEmpty() || (!copy && !info.exists())) return {};
    return {Reason::Damaged, LoadResString(kResDamaged).arg(path, record, k.why, SavedCopyOf(table))};
  }
  // Said as what waits: an add-back (or an upload under way, which most
  // often ends in one) or a put-back.
  const auto waits = [&](const Entry& e, const QString& copy) {
    if (e.step == Step::PutBack)
      return Refusal{Reason::Waits, LoadResString(kResWaitsPutBack).arg(path, e.table, record)};
    return Refusal{Reason::Waits, LoadResString(kResWaits).arg(path, copy, record)};
  };
  const Holding h = HoldingOf(k.content, name);
  if (!h.entry) return {};
  // A table of a group the record names in part is told by the entry
  // that holds it: its copy is the one that waits.
  if (h.copy) return waits(*h.entry, h.named ? name : SavedCopyOf(h.entry->table));
  // A table that is not there holds nothing to lose; the upload under way
  // is the one change its step waits for.
  if (!info.exists()) return {};
  if (h.named && change == Change::Upload && h.entry->step == Step::Upload) return {};
  return waits(*h.entry, SavedCopyOf(h.entry->table));
}

Read ReadNow(const QString& folder) { return KnownOf(Clean(folder)).read; }

QStringList Held(const QString& folder) {
  const QString f = Clean(folder);
  const Known& k = KnownOf(f);
  QStringList out;
  if (k.read == Read::Damaged) {
    for (const QString& t : TablesWithCopies(f)) out << t << SavedCopyOf(t);
    return out;
  }
  QStringList tables;
  for (const Entry& e : k.content.entries)
    for (const QString& t : TogetherWith(e.table)) AddOnce(&tables, t);
  for (const QString& t : tables) out << t << SavedCopyOf(t);
  return out;
}

OwnWork::OwnWork(const QStringList& paths) {
  for (const QString& p : paths) {
    keys_ << Key(p);
    // A link is changed where it leads, and asked there.
    if (const QString real = QFileInfo(p).canonicalFilePath(); !real.isEmpty() && Key(real) != keys_.last())
      keys_ << Key(real);
  }
  OwnFiles() << keys_;
}

OwnWork::~OwnWork() {
  for (const QString& k : keys_) OwnFiles().removeOne(k);
}

}  // namespace mergejournal
