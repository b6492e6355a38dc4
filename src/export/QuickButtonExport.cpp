/*
 * Puts one State through the shared export engine in three steps: template read, order grids
 * opened, export run. ExportFailed is only raised here, so the caller clears it before the next
 * setting.
 */
#include "QuickButtonExport.h"

#include "runtime/ResStrings.h"
#include "storage/Trace.h"

namespace qbexport {

bool OpenTemplate(State& s, const QString& path, bool* firstLine) {
  s.Template.entries.clear();
  return exporttemplate::ReadForQuickButton(path, &s.Template, firstLine);
}

bool DisplayData(State& s, QString* error) { return exportrun::OpenOrderTables(s.Grids, error); }

exportrun::Result ExportOrders(State& s, const exportrun::Settings& settings, const exportrun::Hooks& hooks,
                               QList<exportrun::Notice>* notices) {
  exportrun::Hooks h = hooks;
  // The caller's own hook still runs after the maximum is kept, and may be empty.
  h.progressStart = [&s, hooks](const QString& label, int maximum) {
    s.ProgressMax = maximum;
    if (hooks.progressStart) hooks.progressStart(label, maximum);
  };
  const exportrun::Result r = exportrun::ExportOrders(s.Grids, settings, h);
  if (!r.ok()) {
    s.ExportFailed = true;
    notices->append(exportrun::FailureNotices(r, settings));
    return r;
  }
  // SettingRow 1 picks the second label pair; other values fall back to the first, keeping the
  // index inside both arrays.
  const int k = s.SettingRow == 1 ? 1 : 0;
  s.lblSS[k] = s.lblSST[k];
  s.lblSST[k] = QStringLiteral("%1 %2 %3").arg(r.written).arg(LoadResString(11077)).arg(r.rows);
  notices->append(exportrun::OrphanNotices(r));
  return r;
}

}  // namespace qbexport
