#include "Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "Clock.h"
#include "ColumnSum.h"
#include "DBFEdit.h"
#include "StorageState.h"
#include "TableSet.h"
#include "TextFile.h"
#include "Trace.h"
#include "Utilities.h"
#include "Messages.h"
#include "dbf/DiskRefusal.h"
#include "runtime/Ansi.h"
#include "runtime/FileLock.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/TwinCopy.h"
#include "runtime/VB.h"

namespace basCommon {

namespace {

QString Two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A number as the old runtime printed it to a file: a blank where a minus
// sign would stand, the number, a blank.
QString Printed(double v) { return (v < 0 ? QString() : QStringLiteral(" ")) + vb::CStr(v) + QLatin1Char(' '); }

// The lock test: the table opens for reading and no other program holds a
// lock on it, so that the copy is not taken while someone writes it. *why
// names the table (and, where the system tells it, what holds it) when not.
bool Readable(const QString& path, QString* why) {
  QFile f(files::Find(path));
  if (!QFileInfo(f.fileName()).isFile()) {
    *why = QStringLiteral("%1 does not exist").arg(f.fileName());
    return false;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("%1 cannot be opened for reading: %2").arg(f.fileName(), f.errorString());
    return false;
  }
  f.close();
  return filelock::TestForCopy(f.fileName(), why) == filelock::State::Free;
}

// The machine id of LastHSUser's links record; empty when none matches.
bool MachineId(QString* id) {
  DBFEdit links;
  if (!links.FileOpen(storage::Folders().DBFPath + tableset::KEMLINK)) return false;
  id->clear();
  links.Go(-1);
  for (qint32 r = 1; r <= links.NoRecords; ++r) {
    if (vb::CStr(links.GetData(QStringLiteral("LK_HOTSYNC")))
            .trimmed()
            .compare(storage::State().LastHSUser, Qt::CaseInsensitive) == 0) {
      *id = vb::CStr(links.GetData(QStringLiteral("LK_MACH_ID"))).trimmed();
      break;
    }
    links.Go(-4);
  }
  const bool ok = links.LastError().isEmpty();
  links.FileClose();
  return ok;
}

// The date a backup folder stands for, from its Backup.txt when that names
// the same stamp, else from the stamp in the latest decade not after now.
QDateTime BackupDate(const QString& folder, const QString& stamp, const QDateTime& now) {
  QFile txt(files::Find(folder + QStringLiteral("/Backup.txt")));
  if (txt.open(QIODevice::ReadOnly)) {
    const QStringList lines = ansi::Decode(txt.read(4096)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1) {
      const QDateTime t = vb::CDate(lines[1]);
      if (t.isValid() && BackupStamp(t) == stamp) return t;
    }
  }
  const int digit = stamp.left(1).toInt();
  const QDate date0(1, stamp.mid(1, 2).toInt(), stamp.mid(3, 2).toInt());
  const QTime time(stamp.mid(5, 2).toInt(), stamp.mid(7, 2).toInt(), stamp.mid(9, 2).toInt());
  if (!time.isValid()) return {};
  int year = now.date().year() - ((now.date().year() % 10) - digit + 10) % 10;
  for (int tries = 0; tries < 3; ++tries, year -= 10) {
    const QDate d(year, date0.month(), date0.day());
    if (!d.isValid()) continue;  // 29 February of a year without one
    const QDateTime t(d, time);
    if (t <= now) return t;
  }
  return {};
}

// The backups a merge that waits names as the way back, by their stamps:
// the backup made before each upload, which its count names. While a
// record names none (no count, or a count without a backup) or cannot be
// read, its messages still send the operator to "the backup made before
// it", and which one that is cannot be told: every backup is then kept
// (*all). Nothing is kept when no merge waits.
QStringList NamedByWaitingMerge(bool* all) {
  *all = false;
  mergejournal::Record record;
  QString why;
  switch (mergejournal::ReadRecord(files::Find(storage::Folders().DBFPath), &record, &why)) {
    case mergejournal::Read::Missing:
      return {};
    case mergejournal::Read::Damaged:
      *all = true;
      return {};
    case mergejournal::Read::Whole:
      break;
  }
  // Each upload that waits to be counted names the backup made before it.
  if (record.counts.isEmpty()) {
    *all = true;
    return {};
  }
  QStringList stamps;
  for (const mergejournal::Count& c : record.counts) {
    const QDateTime made = QDateTime::fromString(c.backupTime, Qt::ISODate);
    if (!made.isValid()) {
      *all = true;
      return {};
    }
    stamps << BackupStamp(made);
  }
  return stamps;
}

}  // namespace

QString BackupStamp(const QDateTime& t) {
  const QDate d = t.date();
  const QTime tm = t.time();
  return QString::number(d.year() % 10) + Two(d.month()) + Two(d.day()) + Two(tm.hour()) + Two(tm.minute()) +
         Two(tm.second());
}

QString BackupTimeText(const QDateTime& t) { return vb::ShortDate(t.date()) + QLatin1Char(' ') + vb::LongTime(t.time()); }

namespace {
QString gBackupFailure;  // why the last backup made nothing, in the system's words
bool gBackupHeld = false;  // because a table was held or missing
constexpr int kResBackupFailed = 2192;
constexpr int kResBackupDiskFull = 2185;  // %1 the backup folder
constexpr qint64 kFolderRoom = 4096;      // a new folder takes a block of the disk

// Where a disk that refuses room is set (dbf/DiskRefusal.h, for tests), a
// backup meets it as a full disk meets it: at the folder it makes, at each
// table it copies whole and at its summary. Empty when the room is there.
QString Refused(qint64 bytes, const QString& what) {
  const int error = diskrefusal::RefusesRoom(bytes);
  return error == 0 ? QString() : QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}
}  // namespace

QString BackupFailure() { return gBackupFailure; }

bool BackupTableHeld() { return gBackupHeld; }

QString LastBackupFolder() {
  // The stamp's folder was free when the backup chose it: there now, it
  // is that backup's.
  const QDateTime t = storage::State().BackupTime;
  if (!t.isValid()) return QString();
  const QString folder = files::Find(storage::Folders().BackupPath + BackupStamp(t));
  return QFileInfo(folder).isDir() ? folder + QLatin1Char('/') : QString();
}

QString BackupRefusedMessage() {
  // A disk out of room holds no table: it is told as the full disk it is,
  // with where to make room, and a table held or missing as a lock (as is
  // a refusal without a reason: a caller's own lock test found a table
  // held before any backup was tried).
  const QString said = gBackupHeld || gBackupFailure.isEmpty() ? LoadResString(144)
                       : IsDiskFull(gBackupFailure)
                           ? LoadResString(kResBackupDiskFull).arg(FolderShown(storage::Folders().BackupPath))
                           : LoadResString(kResBackupFailed);
  QString text = LoadResString(143) + QStringLiteral("\r\n") + said;
  if (!gBackupFailure.isEmpty()) text += QStringLiteral("\r\n") + ReasonLine(gBackupFailure);
  return text;
}

qint16 MakeBackup(const QString& kind) {
  TraceProc(QStringLiteral("basCommon:MakeBackup"));
  storage::StorageState& state = storage::State();
  gBackupFailure.clear();
  gBackupHeld = false;
  auto failed = [](const QString& why) -> qint16 {
    gBackupFailure = why;
    TraceProc(QStringLiteral("basCommon:MakeBackup ") + why);
    return 0;
  };
  // A table held or missing is named, as the lock tests before it name
  // theirs: the operator is to know which one to free.
  for (const auto& table : tableset::BackupTables)
    if (QString why; !Readable(storage::Folders().DBFPath + table, &why)) {
      gBackupHeld = true;
      return failed(why);
    }

  const QString previous = LastBackupFolder();
  // A second backup within the same second moves on to the next free
  // second, so that neither overwrites the other and the folder name still
  // matches the time on line 2.
  QDateTime t = Now();
  QString folder = storage::Folders().BackupPath + BackupStamp(t);
  while (files::Exists(folder) || files::Exists(folder + tableset::BackupWorkSuffix)) {
    t = t.addSecs(1);
    folder = storage::Folders().BackupPath + BackupStamp(t);
  }
  state.BackupTime = t;
  // The backup is made in a work folder that takes its name only when
  // complete, so that a backup folder always holds its tables and
  // Backup.txt; a work folder a crash leaves goes at the next start.
  const QString stamp = BackupStamp(t);
  folder += tableset::BackupWorkSuffix;
  if (const QString full = Refused(kFolderRoom, folder); !full.isEmpty()) return failed(full);
  MakePath(folder);
  AddBackslash(folder);
  folder = files::Find(folder);
  if (!FolderExists(folder)) {
    // Asked once more for the system's reason: a full disk refuses a
    // folder too, and is to be told as such.
    if (::mkdir(QFile::encodeName(QDir::cleanPath(folder)).constData(), 0777) != 0)
      return failed(QStringLiteral("%1 cannot be made: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!FolderExists(folder)) return failed(QStringLiteral("%1 cannot be made").arg(folder));
  }
  AddBackslash(folder);
  struct WorkFolder {
    QString path;
    ~WorkFolder() {
      if (!path.isEmpty()) QDir(path).removeRecursively();
    }
  } work{folder};

  // Copied as a disk that refuses room tells it, so that the reason can
  // be shown; a table its saved copy or the backup before holds as it is
  // now takes no room.
  for (const auto& table : tableset::BackupTables) {
    QString why;
    QStringList twins{files::Find(storage::Folders().DBFPath + mergejournal::SavedCopyOf(table))};
    if (!previous.isEmpty()) twins << files::Find(previous + table);
    twincopy::Made made = twincopy::Made::Copied;
    if (!twincopy::CopyOver(files::Find(storage::Folders().DBFPath + table), folder + table, twins, &why, &made))
      return failed(why);
    if (made == twincopy::Made::Copied)
      if (const QString full = Refused(QFileInfo(folder + table).size(), folder + table); !full.isEmpty())
        return failed(full);
  }

  // The summary describes the copies, which nothing else writes.
  DBFEdit t1;
  if (!t1.FileOpen(folder + tableset::KEMORHDR)) return failed(t1.LastError());
  state.CurHdrCount = t1.NoRecords;
  t1.FileClose();
  columnsum::Totals counted;
  QString linesError;
  if (!columnsum::Sum(folder + tableset::KEMORLIN, QStringLiteral("L_TOTPRICE"), &counted, &linesError))
    return failed(linesError);
  state.CurLinCount = counted.records;
  state.CurLinTotal = counted.sum;

  QString machine;
  if (kind.compare(QLatin1String("EXPORT"), Qt::CaseInsensitive) != 0 && !MachineId(&machine)) return 0;

  const QStringList lines = {kind,
                             BackupTimeText(state.BackupTime),
                             Printed(state.CurHdrCount),
                             Printed(state.CurLinCount),
                             Printed(vb::Round(state.CurLinTotal, 4)),
                             state.LastHSUser,
                             machine,
                             state.SyncLastOrder};
  QByteArray txt;
  for (const QString& l : lines) txt += ansi::Encode(l) + "\r\n";
  QString why = Refused(txt.size(), folder + QStringLiteral("Backup.txt"));
  if (!why.isEmpty() || !saferewrite::WriteWhole(folder + QStringLiteral("Backup.txt"), txt, &why)) return failed(why);
  const QString made = work.path.chopped(1);
  const QString named = QFileInfo(made).absolutePath() + QLatin1Char('/') + stamp;
  if (::rename(QFile::encodeName(made).constData(), QFile::encodeName(named).constData()) != 0)
    return failed(QStringLiteral("%1 cannot be renamed: %2").arg(made, QString::fromLocal8Bit(std::strerror(errno))));
  work.path.clear();

  state.CurHdrCount = 0;
  state.CurLinCount = 0;
  state.CurLinTotal = 0;
  return -1;
}

QString PurgeRefusedMessage() { return LoadResString(48028); }

namespace {
constexpr int kResKeptNamed = 48029;  // %1 the backups a waiting merge names
constexpr int kResKeptAll = 48030;    // %1 every backup, the record naming none
constexpr int kResKeptBetween = 48031;  // %1 how many more, between those named

// A backup as the restore list shows it: its time and kind from Backup.txt,
// and its folder.
QString BackupShown(const QString& folder, const QString& name, const QDateTime& made) {
  QStringList lines;
  textfile::ReadLines(files::Find(folder + QStringLiteral("/Backup.txt")), &lines);
  const QString kind = lines.value(0).trimmed();
  QString shown = BackupTimeText(made);
  if (!kind.isEmpty()) shown += QStringLiteral(" (%1)").arg(kind);
  return shown + QStringLiteral(", Backup/") + name;
}
}  // namespace

QString PurgeKeptMessage(const BackupPurge& purge) {
  if (purge.keptForMerge.isEmpty()) return {};
  // An office keeps a backup an upload; a record that names none may keep
  // hundreds, and the box must still fit its screen: the first ones and
  // the last are named, with how many lie between.
  constexpr qsizetype kFirst = 6;
  QStringList shown = purge.keptForMerge;
  if (shown.size() > kFirst + 2) {
    const qsizetype between = shown.size() - kFirst - 1;
    shown = shown.mid(0, kFirst) << LoadResString(kResKeptBetween).arg(between) << purge.keptForMerge.last();
  }
  return LoadResString(purge.keptAll ? kResKeptAll : kResKeptNamed).arg(shown.join(QStringLiteral("\r\n")));
}

BackupPurge PurgeBackupTables(const QDateTime& limit, bool removeSummaries) {
  static const QRegularExpression stampName(QStringLiteral("^\\d{11}$"));
  const QDateTime now = Now();
  const QString backup = files::Find(storage::Folders().BackupPath);
  BackupPurge done;
  // The way back of a merge that waits stays while it waits.
  const QStringList kept = NamedByWaitingMerge(&done.keptAll);
  QStringList folders = QDir(backup).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : folders) {
    if (!stampName.match(name).hasMatch()) continue;
    const QString folder = files::Join(backup, name);
    const QDateTime made = BackupDate(folder, name, now);
    if (!made.isValid() || made >= limit) continue;
    if (done.keptAll || kept.contains(name)) {
      TraceProc(QStringLiteral("basCommon:PurgeBackupTables kept %1: %2")
                    .arg(name, done.keptAll ? QStringLiteral("a merge waits") : QStringLiteral("a waiting merge names it")));
      done.keptForMerge << BackupShown(folder, name, made);
      continue;
    }
    QDir dir(folder);
    bool allGone = true;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (!f.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) continue;
      if (dir.remove(f)) {
        ++done.deleted;
      } else {
        allGone = false;
        ++done.undeleted;
      }
    }
    if (removeSummaries && allGone) dir.remove(files::Find(folder + QStringLiteral("/Backup.txt")));
    // Unless its summary went too, Backup.txt keeps the folder (and the
    // restore list) as it was.
    QDir(backup).rmdir(name);
  }
  return done;
}


BackupPurge DeleteBackupTables() {
  TraceProc(QStringLiteral("frmMain1:DeleteBackupTables"));
  return PurgeBackupTables(Now().addDays(-UsablePurgeDays(storage::State().PurgeDays)));
}

}  // namespace basCommon
