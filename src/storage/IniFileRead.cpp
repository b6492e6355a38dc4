// The reading of the settings file, from its bytes: kept apart from the
// writing (which needs the main window) so that it can be driven on its own.
#include <QByteArray>
#include <functional>

#include "Backup.h"
#include "Clock.h"
#include "IniFile.h"
#include "StorageState.h"
#include "runtime/Ansi.h"
#include "runtime/VB.h"

namespace basCommon {

namespace {

bool IsZeroDate(const QDateTime& d) {
  return !d.isValid() || d == QDateTime(vb::ZeroDate(), QTime(0, 0));
}

// Conversions of the reading; false leaves the variable as it was. A flag
// is "True" or "False" in the file, or a number (not 0 for true).
bool ToFlag(const QString& text, bool* out) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
    *out = true;
    return true;
  }
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
    *out = false;
    return true;
  }
  if (!vb::IsNumeric(t)) return false;
  *out = vb::Val(t) != 0;
  return true;
}

bool ToWhole(const QString& text, double lo, double hi, double* out) {
  if (!vb::IsNumeric(text)) return false;
  const double v = vb::Round(vb::Val(text), 0);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ToInt16(const QString& text, qint16* out) {
  double v;
  if (!ToWhole(text, -32768, 32767, &v)) return false;
  *out = qint16(v);
  return true;
}

bool ToInt32(const QString& text, qint32* out) {
  double v;
  if (!ToWhole(text, -2147483648.0, 2147483647.0, &v)) return false;
  *out = qint32(v);
  return true;
}

// One line: the first key whose text and "=" begin it, letter case ignored.
void ReadLine(const QString& line) {
  struct Key {
    const char* name;
    std::function<void(const QString&)> store;
  };
  static const Key keys[] = {
      {"PurgeBackup", [](const QString& v) { ToFlag(v, &storage::State().PurgeBackup); }},
      {"PurgeDays", [](const QString& v) { ToInt16(v, &storage::State().PurgeDays); }},
      {"RemoteSyncSettings", [](const QString& v) { storage::State().RemoteSyncSettings = v; }},
      {"RemoteSelect", [](const QString& v) { ToFlag(v, &storage::State().RemoteSelect); }},
      {"RemoteSelSettings", [](const QString& v) { storage::State().RemoteSelSettings = v; }},
      {"RemoteClearSelect", [](const QString& v) { ToFlag(v, &storage::State().RemoteClearSelect); }},
      {"RemoteClearSettings", [](const QString& v) { storage::State().RemoteClearSettings = v; }},
      {"UploadSelect", [](const QString& v) { ToFlag(v, &storage::State().UploadSelect); }},
      {"UploadSelSettings", [](const QString& v) { storage::State().UploadSelSettings = v; }},
      {"UpdateDemoTemplates", [](const QString& v) { ToFlag(v, &storage::State().UpdateDemoTemplates); }},
      {"WindowState", [](const QString& v) { ToInt16(v, &storage::State().WindowState); }},
      {"MainTop", [](const QString& v) { ToInt32(v, &storage::State().MainTop); }},
      {"MainLeft", [](const QString& v) { ToInt32(v, &storage::State().MainLeft); }},
      {"MainHeight", [](const QString& v) { ToInt32(v, &storage::State().MainHeight); }},
      {"MainWidth", [](const QString& v) { ToInt32(v, &storage::State().MainWidth); }},
      {"LastReset",
       [](const QString& v) {
         if (vb::IsDate(v)) storage::State().LastReset = vb::CDate(v);
       }},
  };
  for (const Key& k : keys) {
    const QString prefix = QLatin1String(k.name) + QLatin1Char('=');
    if (line.startsWith(prefix, Qt::CaseInsensitive)) {
      k.store(line.mid(prefix.size()));
      return;
    }
  }
}

}  // namespace

void ReadIniBytes(const QByteArray& all) {
  // A line ends at CR LF or at a lone CR; a lone line feed stays in the line.
  qsizetype start = 0;
  const qsizetype n = all.size();
  while (start < n) {
    qsizetype i = all.indexOf('\r', start);
    if (i < 0) i = n;
    ReadLine(ansi::Decode(all.constData() + start, int(i - start)));
    if (IsZeroDate(storage::State().LastReset)) storage::State().LastReset = Now();
    start = i + 1;
    if (i < n && start < n && all[start] == '\n') ++start;
  }
  storage::State().PurgeDays = UsablePurgeDays(storage::State().PurgeDays);
}

}  // namespace basCommon
