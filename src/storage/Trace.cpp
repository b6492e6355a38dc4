#include "Trace.h"

#include <QFile>

#include "StorageState.h"
#include "runtime/Ansi.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"

namespace basCommon {

std::array<QString, kTraceSize> TraceRing;

namespace {
// The log's real name under AppPath, looked up once per program folder (a
// trace runs on every procedure entry).
QString LogPath() {
  static QString forApp, path;
  if (forApp != storage::Folders().AppPath || path.isEmpty()) {
    forApp = storage::Folders().AppPath;
    path = files::Find(storage::Folders().AppPath + QStringLiteral("Events.log"));
  }
  return path;
}
}  // namespace

void TraceProc(const QString& name) {
  for (int i = kTraceSize - 1; i >= 1; --i) TraceRing[i] = std::move(TraceRing[i - 1]);
  TraceRing[0] = name;
  // A line break inside an entry (a path passed to FileOpen) would shift
  // every later line of the file.
  TraceRing[0].replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (storage::Folders().AppPath.isEmpty()) return;  // no program folder yet: memory only
  // Encoded straight into one buffer: a piece per entry would cost 301
  // allocations on every procedure entry.
  qsizetype size = 0;
  for (const QString& e : TraceRing) size += e.size() + 2;
  QByteArray out(size, Qt::Uninitialized);
  char* p = out.data();
  for (const QString& e : TraceRing) {
    for (const QChar c : e) *p++ = ansi::EncodeChar(c);
    *p++ = '\r';
    *p++ = '\n';
  }
  // Written whole each time so the file is complete between any two calls;
  // the new file replaces the old one only once it is written, so a full
  // disk leaves the previous log. No disk sync: this runs on every
  // procedure entry, and a power cut costing the last entries costs
  // nothing. Every failure is swallowed: the trace never stops the work it
  // records. The log is the program's alone: a program holding it (a
  // viewer) keeps the copy it has, and the trace is not lost for it.
  saferewrite::WriteWhole(LogPath(), out, nullptr, saferewrite::Sync::AtomicOnly, saferewrite::Holders::Ignore);
}

void TraceProc(QAnyStringView object, QAnyStringView procedure) {
  TraceProc(object.toString() + QLatin1Char(':') + procedure.toString());
}

void LoadTrace() {
  ResetTrace();
  QFile f(LogPath());
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray all = f.readAll();
  int n = 0;
  qsizetype start = 0;
  const qsizetype size = all.size();
  while (n < kTraceSize && start < size) {
    qsizetype i = start;
    while (i < size && all[i] != '\r' && all[i] != '\n') ++i;
    TraceRing[n++] = ansi::Decode(all.constData() + start, int(i - start));
    if (i < size && all[i] == '\r' && i + 1 < size && all[i + 1] == '\n') i += 2;
    else if (i < size) ++i;
    start = i;
  }
}

void ResetTrace() {
  for (QString& e : TraceRing) e.clear();
}

}  // namespace basCommon
