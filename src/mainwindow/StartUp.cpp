#include "mainwindow/StartUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "dbf/DbfFile.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfStructure.h"
#include "hotsync/MergeFirst.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/StoppedUpload.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/WorkFolder.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/ReplaceSet.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/TableTail.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace startup {

namespace {

int& LockFd() {
  static int fd = -1;
  return fd;
}

// Plain files of a folder whose extension is ext (no dot), case ignored;
// every plain file when ext is empty.
QStringList FilesWithExtension(const QString& folder, const QString& ext) {
  QStringList out;
  QDir dir(files::Find(folder));
  if (!dir.exists()) return out;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
    if (ext.isEmpty() || fi.fileName().endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) out << fi.fileName();
  out.removeDuplicates();
  return out;
}

void TraceMove(const QString& what, const QString& from, const QString& to) {
  basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load %1 %2 > %3").arg(what, from, to));
}

constexpr int kResNamesTwice = 2145;  // %1 the files, a line each

// The names the start found twice, in names that differ only in case: the
// files of each, as the message lists them.
QStringList& NamesTwice() {
  static QStringList names;
  return names;
}

void NoteTwice(const QStringList& entries) {
  QStringList names;
  for (const QString& e : entries) names << QFileInfo(e).fileName();
  names.sort();
  const QString line = QStringLiteral("%1 in %2").arg(names.join(QStringLiteral(" and ")),
                                                      basCommon::FolderShown(QFileInfo(entries.first()).path()));
  if (!NamesTwice().contains(line)) NamesTwice() << line;
  basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load twice ") + line);
}

// The loose files to be taken in, apart from those whose name stands there
// twice in names that differ only in case: which of the two is meant
// cannot be told, and taking one would drop or replace the other, so both
// stay where they are and the start names them.
QStringList TakeableOnce(const QString& folder, const QStringList& loose) {
  QHash<QString, QStringList> byName;
  for (const QString& name : loose) byName[name.toCaseFolded()] << name;
  QStringList out;
  for (const QString& name : loose) {
    const QStringList& same = byName[name.toCaseFolded()];
    if (same.size() == 1) {
      out << name;
    } else if (same.first() == name) {
      QStringList entries;
      for (const QString& n : same) entries << files::Join(folder, n);
      NoteTwice(entries);
    }
  }
  return out;
}

// Whether the start is to put a file at target: no file of its name is
// there. A name there twice is no missing file: each of the two may hold
// the operator's work, so neither is replaced, and the start names them.
bool Missing(const QString& target) {
  const QStringList there = files::Entries(target);
  if (there.size() > 1) NoteTwice(there);
  return there.isEmpty();
}

}  // namespace

bool AcquireProgramLock(const QString& appPath) {
  if (LockFd() >= 0) return true;
  const QByteArray path = QFile::encodeName(files::Join(appPath, QStringLiteral("KEMPlovix.lock")));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // a read-only folder cannot hold a lock; the later steps report it
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  LockFd() = fd;
  return true;
}

namespace {
// Copies a file or a folder tree; on failure nothing of the copy is left.
bool CopyItem(const QString& from, const QString& to) {
  const QFileInfo fi(from);
  if (!fi.isDir()) return QFile::copy(from, to);
  if (!QDir().mkpath(to)) return false;
  const QDir dir(from);
  for (const QFileInfo& e : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (!CopyItem(e.absoluteFilePath(), to + QLatin1Char('/') + e.fileName())) {
      QDir(to).removeRecursively();
      return false;
    }
  }
  return true;
}
}  // namespace

bool MoveOldDataSet(const QString& oldFolder, const QString& appPath, bool* moved, QString* error) {
  *moved = false;
  const QString from = QDir(oldFolder).absolutePath() + QLatin1Char('/');
  const QString to = QDir(appPath).absolutePath() + QLatin1Char('/');
  if (from == to || !QFileInfo(from + QStringLiteral("DBFFiles")).isDir() ||
      QFileInfo(to + QStringLiteral("DBFFiles")).exists())
    return true;
  if (!QDir().mkpath(to)) {
    *error = to;
    return false;
  }
  // What the operator owns; the empty copies and the help file are made again.
  const QList<QPair<QString, QString>> items = {
      {QStringLiteral("DBFFiles"), QStringLiteral("DBFFiles")},
      {QStringLiteral("DataIn"), QStringLiteral("DataIn")},
      {QStringLiteral("DataOut"), QStringLiteral("DataOut")},
      {QStringLiteral("Backup"), QStringLiteral("Backup")},
      {QStringLiteral("Templates"), QStringLiteral("Templates")},
      {QStringLiteral("Updates"), QStringLiteral("Updates")},
      {QStringLiteral("DBFNew"), QStringLiteral("DBFNew")},
      {QStringLiteral("KEMPlovix.ini"), QStringLiteral("KEMPlovix.ini")},
      {QStringLiteral("Events.log"), QStringLiteral("Events.log")},
      {QStringLiteral("Install/HSStatus.dat"), QStringLiteral("HSStatus.dat")}};
  for (const auto& [name, target] : items) {
    const QString src = from + name, dst = to + target;
    if (!QFileInfo::exists(src) || QFileInfo::exists(dst)) continue;
    if (QFile::rename(src, dst) || QDir().rename(src, dst)) {
      *moved = true;
      continue;
    }
    if (!CopyItem(src, dst)) {
      *error = src;
      return false;
    }
    const bool removed = QFileInfo(src).isDir() ? QDir(src).removeRecursively() : QFile::remove(src);
    if (!removed) {
      *error = src;
      return false;
    }
    *moved = true;
  }
  return true;
}

void ReleaseProgramLock() {
  if (LockFd() < 0) return;
  ::flock(LockFd(), LOCK_UN);
  ::close(LockFd());
  LockFd() = -1;
}

const QStringList& EmptyTableTemplates() {
  static const QStringList names = {
      "KEMORHDR.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMAUDHH.DBF", "KEMBARIN.DBF", "KEMCOMP.DBF",
      "KEMCUST.DBF",  "KEMHELP.DBF",  "KEMITEM.DBF",  "KEMORLIN.DBF", "KEMPRINT.DBF", "KEMSETUP.DBF",
      "KEMTCUST.DBF", "KEMTITEM.DBF", "KEMTOTALPC.DBF", "KEMSTAX.DBF", "KEMTORLI.DBF", "KEMTORHD.DBF",
      "KEMAUDBH.DBF", "KEMAUDBL.DBF", "KEMPAY.DBF",   "KEMLINK.DBF",  "KEMTPMNT.DBF", "KEMVER.DBF"};
  return names;
}

bool CopyReplacing(const QString& from, const QString& to) {
  return saferewrite::CopyOver(files::Find(from), files::Find(to));
}

namespace {

using Matcher = bool (*)(const QDir& dir, const QString& name);

// Whether dir holds the table base + ".DBF" (case ignored).
bool TableBeside(const QDir& dir, const QString& base) {
  return files::Exists(files::Join(dir.absolutePath(), base + QStringLiteral(".DBF")));
}

// A work file marked as ours: the safe rewrite's (KEMCUST.DBF.AbCdEf.kemnew),
// a copy Qt makes in the target's folder where the file system cannot
// hold a nameless one (qt_temp.AbCdEf), a start-up copy of an earlier
// version (.kemcopy). No operator names a file so. A name that only ends
// in six letters or digits (KEMCUST.DBF.backup, Notes.dat.240105) may be
// the operator's own and stays, whatever wrote such names before.
bool MarkedWorkFile(const QDir&, const QString& name) {
  static const QRegularExpression marked(QStringLiteral("^(qt_temp\\.[A-Za-z0-9]{6}|.+\\.kemcopy)$"));
  return saferewrite::IsWorkFileName(name) || marked.match(name).hasMatch();
}

// The fixed names the engine gives the work copies of a table, ours only
// beside that table: a pack or sort (KEMCUST.idx), a merge (.mrg), an
// emptying (.emp), a restore (.rst), an upload's repeats taken out (.tkn),
// the import's copy (KEMCUST.DBF.imp) with its pack (KEMCUST.DBF.idx).
bool TableWorkFile(const QDir& dir, const QString& name) {
  static const QRegularExpression beside(QStringLiteral("^(.+)\\.(idx|mrg|emp|rst|tkn)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression after(QStringLiteral("^(.+)\\.DBF\\.(imp|idx)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = after.match(name);
  if (m.hasMatch()) return TableBeside(dir, m.captured(1));
  m = beside.match(name);
  return m.hasMatch() && TableBeside(dir, m.captured(1));
}

// A dump of the merge windows (OLDHDR.TXT): it lives from the window's load
// to its merge, so one found at the start is left by a merge that was
// killed or refused. It is looked at only once no set is pending.
bool MergeDump(const QString& name) {
  for (const mergegroups::Merged& g : mergegroups::All())
    for (const mergegroups::Table& t : g.tables)
      if (name.compare(t.dump, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The work files of the data folder, DBFFiles: the set commit record's
// (KEMMERGE.REC.new), the next version of a pending merge's record that no
// set took (KEMMERGE.PND.new), the signature viewer's copy of an earlier version,
// the merge's dumps, the marked ones and the tables' own.
bool DataFolderWorkFile(const QDir& dir, const QString& name) {
  static const QRegularExpression fixed(QStringLiteral("^(KEMMERGE\\.REC\\.new|KEMMERGE\\.PND\\.new|SIGN\\.DBF\\.tmp)$"));
  return fixed.match(name).hasMatch() || MergeDump(name) || MarkedWorkFile(dir, name) || TableWorkFile(dir, name);
}

// The work files of the program folder: the marked ones, and the fixed
// names an earlier version gave the trace's and the handheld status
// file's.
bool ProgramFolderWorkFile(const QDir& dir, const QString& name) {
  static const QRegularExpression fixed(QStringLiteral("^(Events\\.log\\.tmp|HSStatus\\.dat\\.new)$"));
  return fixed.match(name).hasMatch() || MarkedWorkFile(dir, name);
}

// The empty copies' folder: the marked ones and the pack that empties a
// copy.
bool EmptyFolderWorkFile(const QDir& dir, const QString& name) {
  return MarkedWorkFile(dir, name) || TableWorkFile(dir, name);
}

void RemoveWorkFiles(const QString& folder, Matcher ours) {
  QDir dir(files::Find(folder));
  if (!dir.exists()) return;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
    if (ours(dir, name) && dir.remove(name))
      basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load removed ") + dir.absoluteFilePath(name));
}

// A backup folder a crash cut short: a work folder (its stamp and ".part"),
// or a stamp folder without Backup.txt that holds nothing but copies of
// the backed-up tables (made so by earlier versions). A complete backup,
// and any folder holding something else, stays.
bool HalfMadeBackup(const QDir& root, const QString& name) {
  static const QRegularExpression work(QStringLiteral("^\\d{11}") +
                                       QRegularExpression::escape(tableset::BackupWorkSuffix) + QLatin1Char('$'));
  static const QRegularExpression stamp(QStringLiteral("^\\d{11}$"));
  if (work.match(name).hasMatch()) return true;
  if (!stamp.match(name).hasMatch()) return false;
  const QDir dir(root.filePath(name));
  if (!dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) return false;
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    bool table = MarkedWorkFile(dir, f);
    for (const auto& t : tableset::BackupTables) table = table || f.compare(t, Qt::CaseInsensitive) == 0;
    if (!table) return false;  // Backup.txt, or something not ours
  }
  return true;
}

void RemoveHalfMadeBackups(const QString& folder) {
  QDir root(files::Find(folder));
  if (!root.exists()) return;
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (HalfMadeBackup(root, name) && QDir(root.filePath(name)).removeRecursively())
      basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load removed ") + root.filePath(name));
}

}  // namespace

bool RecoverInterruptedWork() {
  using namespace basCommon;
  const QString folder = files::Find(storage::Folders().DBFPath);
  QString why;
  const bool merged = replaceset::Finish(files::Join(folder, tableset::MergeRecord), &why);
  if (!merged) TraceProc(QStringLiteral("frmMain1:Form_Load ") + why);
  // While a set waits to be completed, its work copies beside the tables
  // are the only copies of what they hold.
  if (merged) RemoveWorkFiles(folder, DataFolderWorkFile);
  // An append stopped before its count followed: settled once the set is.
  if (merged)
    for (const QString& table : EmptyTableTemplates()) {
      QString what;
      if (tabletail::Settle(files::Find(files::Join(folder, table)), &what) != tabletail::Outcome::Untouched)
        TraceProc(QStringLiteral("frmMain1:Form_Load ") + what);
    }
  RemoveWorkFiles(storage::Folders().AppPath, ProgramFolderWorkFile);
  RemoveWorkFiles(storage::Folders().AppPath + QStringLiteral("DBFEmpty"), EmptyFolderWorkFile);
  const QDir templates(files::Find(storage::Folders().AppPath + QStringLiteral("Templates")));
  if (templates.exists()) {
    RemoveWorkFiles(templates.absolutePath(), MarkedWorkFile);
    for (const QFileInfo& sub : templates.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      RemoveWorkFiles(sub.absoluteFilePath(), MarkedWorkFile);
      for (const QFileInfo& demo : QDir(sub.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        RemoveWorkFiles(demo.absoluteFilePath(), MarkedWorkFile);
    }
  }
  // The export file, the data files and the signature pictures taken in
  // go through the safe rewrite.
  RemoveWorkFiles(storage::Folders().AppPath + QStringLiteral("DataOut"), MarkedWorkFile);
  RemoveWorkFiles(storage::Folders().AppPath + QStringLiteral("DataIn"), MarkedWorkFile);
  RemoveWorkFiles(files::Join(folder, QStringLiteral("Images")), MarkedWorkFile);
  RemoveHalfMadeBackups(storage::Folders().AppPath + QStringLiteral("Backup"));
  for (const QString& left : workfolder::RemoveLeft(storage::Folders().AppPath))
    TraceProc(QStringLiteral("frmMain1:Form_Load removed ") + left);
  return merged;
}

bool CopyMissingFile(const QString& from, const QString& to) {
  return !Missing(to) || CopyReplacing(from, to);
}

QString TakeNamesTwiceMessage() {
  if (NamesTwice().isEmpty()) return {};
  const QString text = LoadResString(kResNamesTwice).arg(NamesTwice().join(QStringLiteral("\r\n")));
  NamesTwice().clear();
  return text;
}

void FinishPendingMerge() {
  const pendingmerge::Result r = pendingmerge::Finish();
  // What no record names any more is no HotSync's: a stopped one's copies
  // and links to send would otherwise stay until the next HotSync.
  stoppedupload::RemoveLeftAside();
  if (r.outcome == pendingmerge::Outcome::Refused) basCommon::ShowMessage(r.message, basCommon::MsgIcon::Exclamation);
  mergefirst::ShowOutcome(r);
}

bool CopyMissingLiveTables() {
  bool ok = true;
  // DBFFiles is listed once; a table is missing when no entry has its
  // name, case ignored. Two that differ only in case make the name
  // ambiguous, as for every look-up, but not missing: the supplied empty
  // table once went over one of them, and the company's records with it.
  QHash<QString, QStringList> there;
  const QDir data(files::Find(storage::Folders().DBFPath));
  for (const QString& e : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    there[e.toCaseFolded()] << data.absoluteFilePath(e);
  for (const QString& name : FilesWithExtension(storage::Folders().InstallPath, QStringLiteral("dbf"))) {
    const QString table = name.toUpper();
    const QStringList entries = there.value(table.toCaseFolded());
    if (entries.size() > 1) NoteTwice(entries);
    if (!entries.isEmpty()) continue;
    if (CopyReplacing(storage::Folders().InstallPath + name, storage::Folders().DBFPath + table)) {
      there[table.toCaseFolded()] << data.absoluteFilePath(table);
      TraceMove(QStringLiteral("copied"), QStringLiteral("Install/") + name, QStringLiteral("DBFFiles"));
    } else {
      ok = false;
    }
  }
  return ok;
}

void CopyMissingHelpFiles() {
  for (const char* name : {"Plovix_Help.chm", "Plovix_Help.txt"}) {
    const QString file = QLatin1String(name);
    if (!Missing(storage::Folders().AppPath + file) || !files::Exists(storage::Folders().InstallPath + file)) continue;
    if (CopyReplacing(storage::Folders().InstallPath + file, storage::Folders().AppPath + file))
      TraceMove(QStringLiteral("copied"), QStringLiteral("Install/") + file, QStringLiteral("the program folder"));
  }
}

bool EmptyTable(DBFEdit& table, const QString& path) {
  if (!table.FileOpen(path)) return false;
  table.Go(-1);
  const qint32 n = table.NoRecords;
  for (qint32 i = 0; i < n; ++i) {
    table.DeleteRecord();
    table.Go(-4);
  }
  const bool ok = table.LastError().isEmpty();
  const bool packed = table.ReIndex(path);
  table.FileClose();
  return ok && packed;
}

namespace {

// The name as given first: the case-blind look-up lists the folder.
QByteArray ReadWhole(const QString& path) {
  QByteArray bytes;
  QString why;
  if (dbf::ReadFile(path, &bytes, &why) || dbf::ReadFile(files::Find(path), &bytes, &why)) return bytes;
  return {};
}

// The bytes emptying a copy of the table installed leaves: its header as
// it stands up to record 1, a count of 0 and the end mark. Empty when the
// installed table cannot be read as one.
QByteArray EmptiedBytes(const QByteArray& installed) {
  dbf::Header h;
  QString why;
  if (!dbf::ReadForEngine(installed.constData(), installed.size(), installed.size(), &h, &why)) return {};
  return EmptyCopy(installed, h, true);
}

// Whether the copy at path holds exactly want: the size first, then the bytes.
bool HoldsExactly(const QString& path, const QByteArray& want) {
  if (want.isEmpty() || QFileInfo(path).size() != want.size()) return false;
  return ReadWhole(path) == want;
}

}  // namespace

bool RebuildEmptyTables(DBFEdit& table) {
  const QStringList& templates = EmptyTableTemplates();
  // Any other table there goes; ours stay to be checked.
  for (const QString& name : FilesWithExtension(storage::Folders().DBFEmptyPath, QStringLiteral("dbf")))
    if (!templates.contains(name) && !QFile::remove(storage::Folders().DBFEmptyPath + name)) return false;
  for (const QString& name : templates) {
    const QString target = storage::Folders().DBFEmptyPath + name;
    const QByteArray want = EmptiedBytes(ReadWhole(storage::Folders().InstallPath + name));
    // A copy that is already what emptying the installed table gives is
    // left as it is: no write, no sync.
    if (HoldsExactly(target, want)) continue;
    if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
    if (!want.isEmpty()) {
      // Written in one piece without a disk sync: every start checks the
      // copies and makes a lost one again before anything reads it.
      if (!saferewrite::WriteWhole(target, want, nullptr, saferewrite::Sync::AtomicOnly)) return false;
      continue;
    }
    // An installed table that cannot be read as one fails here with the
    // table engine's reason.
    if (!CopyReplacing(storage::Folders().InstallPath + name, target)) return false;
    if (!EmptyTable(table, target)) return false;
  }
  return true;
}

bool MoveLooseCsvFiles() {
  const QString app = storage::Folders().AppPath;
  for (const QString& name : TakeableOnce(app, FilesWithExtension(app, QStringLiteral("csv")))) {
    // Where DataIn holds the name twice, neither is replaced: the loose
    // file waits beside the program until one of them is moved.
    const QStringList there = files::Entries(storage::Folders().DataInPath + name);
    if (there.size() > 1) {
      NoteTwice(there);
      continue;
    }
    if (!CopyReplacing(storage::Folders().AppPath + name, storage::Folders().DataInPath + name)) return false;
    if (!QFile::remove(storage::Folders().AppPath + name)) return false;
    TraceMove(QStringLiteral("moved"), name, QStringLiteral("DataIn"));
  }
  return true;
}

QList<TemplateKind> TemplateKinds() {
  using F = storage::FolderPaths;
  return {
      {{"xah", "xal", "xhh", "xic", "xiq", "xor"}, &F::ExportTemplatePath},
      {{"dst"}, &F::DownloadTemplatePath},
      {{"ust"}, &F::UploadTemplatePath},
      {{"dct"}, &F::DownloadTemplatePath},
      {{"cst", "itm", "orh", "orl", "stx"}, &F::ImportTemplatePath},
      {{"pct"}, &F::ClearPCTemplatePath},
      {{"xpm", "ipm", "dlm", "ulm"}, &F::QuickButtonsPath},
      {{"uhs"}, &F::UnattendedHotsyncPath},
      {{"ctm"}, &F::QuickButtonsPath},
  };
}

bool SetUpTemplateFolders(void (*checkDownload)()) {
  using namespace basCommon;
  using F = storage::FolderPaths;
  const QString root = storage::Folders().TemplatesPath;
  const bool demo = storage::State().UpdateDemoTemplates;
  const struct {
    QString F::*path;
    const char* name;
  } kinds[] = {{&F::ImportTemplatePath, "Import"},     {&F::ExportTemplatePath, "Export"},
               {&F::DownloadTemplatePath, "Download"}, {&F::UploadTemplatePath, "Upload"},
               {&F::ClearPCTemplatePath, "ClearPC"},   {&F::QuickButtonsPath, "QuickButtons"},
               {&F::UnattendedHotsyncPath, "UnattendedHotsync"}};
  for (int pass = demo ? 0 : 1; pass <= 1; ++pass) {
    const bool final = pass == 1;
    // The final pass fills the program's own template folders; the
    // demonstration pass the same folders under Templates/Demo/.
    F at = storage::Folders();
    if (!final) {
      at.TemplatesPath = root + QStringLiteral("Demo/");
      for (const auto& k : kinds) at.*k.path = at.TemplatesPath + QLatin1String(k.name) + QLatin1Char('/');
    }
    MakePath(at.TemplatesPath);
    for (const auto& k : kinds) MakePath(at.*k.path);
    if (final && checkDownload) checkDownload();
    // One listing serves every kind: each file has one extension, and
    // taking one in touches no other.
    const QStringList loose = TakeableOnce(root, FilesWithExtension(root, QString()));
    for (const TemplateKind& kind : TemplateKinds()) {
      const QString& folder = at.*kind.folder;
      const QString shown = QDir(at.AppPath).relativeFilePath(folder);
      for (const QString& ext : kind.extensions) {
        const QString suffix = QLatin1Char('.') + ext;
        for (const QString& name : loose) {
          if (!name.endsWith(suffix, Qt::CaseInsensitive)) continue;
          const QString source = root + name;
          const QString target = folder + name;
          if (!final) {
            // A name there twice keeps both: the refresh would replace one.
            if (files::Entries(target).size() > 1) {
              NoteTwice(files::Entries(target));
              continue;
            }
            if (!CopyReplacing(source, target)) return false;
            TraceMove(QStringLiteral("copied"), QStringLiteral("Templates/") + name, shown);
            continue;
          }
          if (Missing(target)) {
            if (!CopyReplacing(source, target)) return false;
            TraceMove(QStringLiteral("moved"), QStringLiteral("Templates/") + name, shown);
          } else {
            TraceMove(QStringLiteral("dropped"), QStringLiteral("Templates/") + name, shown);
          }
          if (!QFile::remove(files::Find(source))) return false;
        }
      }
    }
  }
  return true;
}

bool TakeInNewSignatures() {
  using namespace basCommon;
  const QString inbox = storage::Folders().DBFNewPath;
  for (const QString& name : TakeableOnce(inbox, FilesWithExtension(inbox, QStringLiteral("bmp")))) {
    const QString target = storage::Folders().ImagesPath + name;
    const bool there = !Missing(target);
    if (!there && !CopyReplacing(storage::Folders().DBFNewPath + name, target)) return false;
    if (!QFile::remove(files::Find(storage::Folders().DBFNewPath + name))) return false;
    TraceMove(there ? QStringLiteral("dropped") : QStringLiteral("moved"), QStringLiteral("DBFNew/") + name,
              QStringLiteral("DBFFiles/Images"));
  }
  return true;
}

}  // namespace startup
