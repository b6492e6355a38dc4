#include "Trace.h"

#include <QFile>
#include <QSaveFile>

#include "ModuleVars.h"
#include "platform/Ansi.h"

namespace basCommon {

std::array<QString, kTraceSize> TraceRing;

namespace {
QString LogPath() { return AppPath + QStringLiteral("Events.log"); }
}  // namespace

void TraceProc(const QString& name) {
  for (int i = kTraceSize - 1; i >= 1; --i) TraceRing[i] = std::move(TraceRing[i - 1]);
  TraceRing[0] = name;
  if (AppPath.isEmpty()) return;  // no program folder yet: memory only
  QByteArray out;
  out.reserve(kTraceSize * 24);
  for (const QString& e : TraceRing) {
    out += ansi::Encode(e);
    out += "\r\n";
  }
  // Written whole each time so the file is complete between any two calls.
  QFile f(LogPath());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(out);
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
