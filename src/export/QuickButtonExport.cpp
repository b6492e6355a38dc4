#include "QuickButtonExport.h"

#include "platform/ResStrings.h"
#include "storage/Trace.h"

namespace qbexport {

bool OpenTemplate(State& s, const QString& path, bool* firstLine) {
  exporttemplate::QuickButtonSettings q;
  q.fileName = s.FileName;
  q.csvQuotes = s.CsvQuotes;
  q.csvDelimited = s.CsvDelimited;
  q.tabDelimited = s.TabDelimited;
  q.addHeadings = s.AddHeadings;
  q.addBlankLine = s.AddBlankLine;
  q.sortOrders = s.SortOrders;
  q.qualityCheck = s.QualityCheck;
  q.filterName = s.FilterName;
  const bool ok = exporttemplate::ReadForQuickButton(path, &q, firstLine);
  s.FileName = q.fileName;
  s.CsvQuotes = q.csvQuotes;
  s.CsvDelimited = q.csvDelimited;
  s.TabDelimited = q.tabDelimited;
  s.AddHeadings = q.addHeadings;
  s.AddBlankLine = q.addBlankLine;
  s.SortOrders = q.sortOrders;
  s.QualityCheck = q.qualityCheck;
  s.FilterName = q.filterName;
  s.lstSelected = q.entries;
  return ok;
}

bool DisplayData(State& s, QString* error) { return exportrun::OpenOrderTables(s.Grids, error); }

exportrun::Result ExportOrders(State& s, const exportrun::Hooks& hooks, QList<exportrun::Notice>* notices) {
  exportrun::Settings settings;
  settings.entries = s.lstSelected;
  settings.delimiter = s.CsvQuotes      ? exportrun::Delimiter::CsvQuotes
                       : s.CsvDelimited ? exportrun::Delimiter::Csv
                                        : exportrun::Delimiter::Tab;
  settings.heading = s.AddHeadings;
  settings.sort = s.SortOrders;
  settings.qualityCheck = s.QualityCheck;
  settings.blankLines = s.AddBlankLine;
  settings.filePath = s.ExportFilePath;
  settings.filterName = s.FilterName;
  exportrun::Hooks h = hooks;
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
  const int k = s.SettingRow == 1 ? 1 : 0;
  s.lblSS[k] = s.lblSST[k];
  s.lblSST[k] = QStringLiteral("%1 %2 %3").arg(r.written).arg(LoadResString(11077)).arg(r.rows);
  notices->append(exportrun::OrphanNotices(r));
  return r;
}

}  // namespace qbexport
