/*
 * Path, quoting and version helpers for the storage code, with the start of the HotSync program at
 * the end. Yes/no results are mostly -1 or 0 in a qint16, so callers test them as flags. File
 * look-ups pass through files::Resolve or files::Find, which may settle on a name in other letter
 * case than the one given. Version readers fill elements 2 and 3 of a FixedInfo, two 16-bit parts
 * in each, and GetFileVersionText prints those four parts. The HotSync functions share one process
 * id, set when a program is started and read to avoid starting it twice.
 */
#include "Utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "Flag.h"
#include "Messages.h"
#include "Trace.h"
#include "modRegistry.h"
#include "runtime/Ansi.h"
#include "runtime/Blanks.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "handheldsim/HotSyncManager.h"

namespace basCommon {

namespace {

using blanks::TrimBlanks;

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

}  // namespace

void AddBackslash(QString& path) {
  while (path.endsWith(QLatin1Char(' '))) path.chop(1);
  if (path.isEmpty() || !IsSeparator(path.back())) path += QLatin1Char('/');
}

// The file is really opened, so one that is there but may not be read gives 0, as does an
// ambiguous look-up.
qint16 FileExists(const QString& path) {
  QString p = UnquotePath(path);
  if (!p.isEmpty() && IsSeparator(p.back())) p.chop(1);
  if (p.isEmpty()) return 0;
  const files::Resolved r = files::Resolve(p);
  if (!r.exists || r.ambiguous || !QFileInfo(r.path).isFile()) return 0;
  QFile f(r.path);
  return f.open(QIODevice::ReadOnly) ? -1 : 0;
}

qint16 FolderExists(const QString& path) {
  if (path.isEmpty()) return 0;
  const files::Resolved r = files::Resolve(path);
  return r.exists && !r.ambiguous && QFileInfo(r.path).isDir() ? -1 : 0;
}

// Cuts the caller's own string as well as returning it.
QString StripNull(QString& text) {
  const qsizetype i = text.indexOf(QChar(0));
  if (i >= 0) text.truncate(i);
  return text;
}

// Works from the root down: "/a/b" becomes "/a/b/", so "/a" is tried first and "/a/b" next. The
// result says nothing about success, so a caller that needs the folder must test it with
// FolderExists.
qint16 MakePath(const QString& path) {
  QString p = path;
  AddBackslash(p);
  QString root;
  qsizetype n = GetPathRoot(p, root) ? root.size() : 0;
  if (p.startsWith(QLatin1Char('/'))) n = 1;
  // Each folder is created inside its parent's real (case-matched) name;
  // failures are left to show at the next, deeper folder.
  for (qsizetype i = p.indexOf(QLatin1Char('/'), n); i >= 0; i = p.indexOf(QLatin1Char('/'), i + 1)) {
    const QString folder = p.left(i);
    // A folder there under this very name needs no case-blind look-up,
    // which lists its parent.
    if (folder.isEmpty() || QFileInfo(folder).isDir() || FolderExists(folder)) continue;
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
    // "/a" has its cut at 0 and goes into "/"; "a" has no cut and goes into the current folder.
    const QString parent = cut <= 0 ? (cut == 0 ? QStringLiteral("/") : QStringLiteral(".")) : folder.left(cut);
    QDir(files::Find(parent)).mkdir(folder.mid(cut + 1));
  }
  return -1;
}

// The place of the first backslash decides the form: 0 may be a share, 2 a drive with a path, none
// or a later one a bare drive. "C:\Data", "C:" and "C" all give "c:\". On 0 root is left
// untouched.
qint16 GetPathRoot(const QString& path, QString& root) {
  if (path.startsWith(QLatin1Char('/'))) {
    root = QStringLiteral("/");
    return -1;
  }
  const qsizetype first = path.indexOf(QLatin1Char('\\'));
  QString found;
  if (first == 0) {
    // \\server\share[\...]
    if (path.size() < 2 || path[1] != QLatin1Char('\\')) return 0;
    const qsizetype serverEnd = path.indexOf(QLatin1Char('\\'), 2);
    // Refuses a missing or empty server name and a server with nothing after it. "\\srv\data"
    // passes with serverEnd 5 and, having no further backslash, gets one added.
    if (serverEnd < 3 || serverEnd >= path.size() - 1) return 0;
    const qsizetype shareEnd = path.indexOf(QLatin1Char('\\'), serverEnd + 1);
    if (shareEnd == serverEnd + 1) return 0;
    found = shareEnd < 0 ? path + QLatin1Char('\\') : path.left(shareEnd + 1);
  } else if (first == 1) {
    return 0;
  } else if (first == 2) {
    if (path[1] != QLatin1Char(':')) return 0;
    found = path.left(3);
  } else {
    if (path.isEmpty()) return 0;
    if (path.size() == 1) {
      found = path + QStringLiteral(":\\");
    } else {
      if (path[1] != QLatin1Char(':')) return 0;
      found = path.left(2) + QLatin1Char('\\');
    }
  }
  root = found.toLower();
  return -1;
}

QString GetWindowsFolder() {
  // No system folder of the old kind here: the folder for temporary files.
  QString p = QDir::tempPath();
  StripNull(p);
  AddBackslash(p);
  return p;
}

QString GetFileExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  const QString rest = name.mid(dot + 1);
  // The last dot belonged to a folder: "/a.d/file" has no extension.
  if (rest.contains(QLatin1Char('\\')) || rest.contains(QLatin1Char('/'))) return QString();
  return rest;
}

QString GetFileName(const QString& path) {
  qsizetype i = path.lastIndexOf(QLatin1Char('\\'));
  if (i < 0) i = path.lastIndexOf(QLatin1Char('/'));
  // A bare name without any separator gives an empty text, not the name.
  return i < 0 ? QString() : path.mid(i + 1);
}

QString QuotePath(const QString& text, qint16 force, qint16 trim) {
  const QString t = trim ? TrimBlanks(text) : text;
  const QChar q = QLatin1Char('"');
  // With force, text already in quotes gets a second pair.
  if (force || !(t.startsWith(q) && t.endsWith(q))) return q + t + q;
  return t;
}

QString UnquotePath(const QString& text) {
  const QString t = TrimBlanks(text);
  // The size test keeps a lone quote mark, which both starts and ends the text, as it is.
  if (t.size() > 1 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.mid(1, t.size() - 2);
  return t;
}

bool ReplaceFile(const QString& from, const QString& to) { return saferewrite::Replace(from, to); }

// Handlers run inside this call, so the caller's state may change meanwhile, and a slow handler
// lengthens the wait. Zero or less returns at once without handling events.
void Pause(double seconds) {
  QElapsedTimer timer;
  timer.start();
  const qint64 ms = qint64(seconds * 1000);
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, int(ms - timer.elapsed()));
    // processEvents returns as soon as nothing is pending; the short sleep keeps the loop from
    // using a whole processor.
    if (timer.elapsed() < ms) QThread::msleep(5);
  }
}

// "4.2.10" gives record[2] = 0x00040002 and record[3] = 0x000A0000: missing parts are 0.
void ParseVersion(const QString& text, fileversion::FixedInfo& record) {
  const QStringList parts = text.split(QLatin1Char('.'));
  qint32 v[4] = {0, 0, 0, 0};
  bool inRange = true;
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    const double d = vb::Round(vb::Val(parts[i]), 0);
    // Tested before the conversion, which is undefined for a double beyond qint32. One part out of
    // range zeroes all four: "1.40000" becomes 0.0.0.0.
    if (d < -32768 || d > 32767) inRange = false;
    else v[i] = qint32(d);
  }
  if (!inRange) v[0] = v[1] = v[2] = v[3] = 0;
  // The cast to quint16 keeps a negative low part from spreading its sign bits over the high half.
  record[2] = (quint32(quint16(v[0])) << 16) | quint16(v[1]);
  record[3] = (quint32(quint16(v[2])) << 16) | quint16(v[3]);
}

namespace {
// The first line that begins with VERSION= decides; without one the record stays as it was.
bool ReadDep(const QString& path, fileversion::FixedInfo& record) {
  QFile f(files::Find(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString all = ansi::Decode(f.readAll());
  static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
  for (const QString& line : all.split(eol)) {
    if (line.left(8).compare(QLatin1String("VERSION="), Qt::CaseInsensitive) == 0) {
      ParseVersion(line.mid(8), record);
      return true;
    }
  }
  return false;
}
}  // namespace

qint16 ReadDepVersion(const QString& path, fileversion::FixedInfo& record) {
  return ReadDep(path, record) ? -1 : 0;
}

qint16 ReadDepVersionSwap(const QString& path, fileversion::FixedInfo& record) {
  if (!ReadDep(path, record)) return 0;
  // a.b.c reads as a.b.0.c
  record[3] = record[3] >> 16;
  return -1;
}

// With readDependency the file is read as dependency text only, with no fallback. Otherwise the
// version resource comes first, and a DEP file without one is read unswapped.
qint16 GetFileVersionInfo(const QString& path, fileversion::FixedInfo& record, qint16 readDependency) {
  if (readDependency) return ReadDepVersionSwap(path, record);
  if (fileversion::ReadFixedInfo(path, &record)) return -1;
  if (GetFileExtension(path).compare(QLatin1String("DEP"), Qt::CaseInsensitive) == 0)
    return ReadDepVersion(path, record);
  return 0;
}

QString GetFileVersionText(const QString& path, qint16 readDependency) {
  fileversion::FixedInfo r{};
  if (GetFileVersionInfo(path, r, readDependency) != -1) return QString();
  return QStringLiteral("%1.%2.%3.%4").arg(r[2] >> 16).arg(r[2] & 0xFFFF).arg(r[3] >> 16).arg(r[3] & 0xFFFF);
}

namespace {

qint64& StartedPid() {
  static qint64 pid = 0;
  return pid;
}

// A process still running (not ended, not a zombie).
bool Running(qint64 pid) {
  if (pid <= 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray s = stat.readAll();
  // The state letter follows the program name in parentheses, as in "812 (hot sync) S 1". The name
  // may itself hold blanks or a ")", so the last one is sought.
  const qsizetype close = s.lastIndexOf(')');
  return close >= 0 && close + 2 < s.size() && s[close + 2] != 'Z' && s[close + 2] != 'X';
}

// Any running process whose program is this file.
bool ProgramRunning(const QString& program) {
  // Links are resolved on both sides, so a program started through a link still matches.
  const QString target = QFileInfo(program).canonicalFilePath();
  if (Running(StartedPid())) return true;
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    bool ok = false;
    pid.toLongLong(&ok);
    // /proc also holds folders that are not processes; only numeric names are.
    if (!ok) continue;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    // The link of another user's process may be unreadable and give an empty path, which must not
    // equal an empty target.
    if (!exe.isEmpty() && exe == target) return true;
  }
  return false;
}

void StartHotSyncProgram(const QString& path) {
  // A registry value is outside input: only an executable named by an
  // absolute path is started, directly and without arguments.
  const QFileInfo program(files::Find(path));
  if (QFileInfo(path).isAbsolute() && program.isFile() && program.isExecutable()) {
    if (ProgramRunning(program.filePath())) return;
    qint64 pid = 0;
    // The id is stored only after a successful start, so a failed one keeps the earlier id.
    if (QProcess::startDetached(program.filePath(), {}, program.absolutePath(), &pid)) StartedPid() = pid;
    return;
  }
  // Otherwise the path names the HotSync Manager of this process, which
  // runs already: starting it shows its window.
  handheldsim::Manager::Instance().Start();
}

}  // namespace

qint64 HotSyncProcessId() { return StartedPid(); }

// The result tells whether a path is set, not whether the start succeeded.
qint16 IsHotSyncActive() {
  TraceProc(QStringLiteral("basCommon:IsHotSyncActive"));
  const QString path = modRegistry::GetRegString(registry::kPalmDesktopKey, registry::kHotSyncPath, QString());
  if (path.isEmpty()) return 0;
  StartHotSyncProgram(path);
  return -1;
}

bool HotSyncActiveOrTold() {
  if (IsSet(IsHotSyncActive())) return true;
  ShowMessage(LoadResString(127), MsgIcon::Information);
  return false;
}

}  // namespace basCommon
