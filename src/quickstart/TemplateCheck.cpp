// The guide's check of the saved download and clear-handheld templates.
#include <QDir>

#include "hotsync/TableSelectTemplate.h"
#include "platform/ResStrings.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "quickstart/GuidePages.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"

namespace quickstart {

namespace {

// The file names of the templates of that extension none of whose table
// lines carries the value 1, in name order. A template that cannot be read
// chooses nothing either.
QStringList TemplatesChoosingNothing(const QString& extension, std::initializer_list<int> captions) {
  // A folder that does not exist gives an empty file list, so it counts as no problem at all.
  QDir dir(basCommon::DownloadTemplatePath);
  QStringList out;
  const QStringList files =
      dir.entryList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : files) {
    QStringList lines;
    // One chosen line under one caption is enough to keep a template off the list. With captions
    // 28009, 28010 and 28081, a file choosing only 28010 passes; a failed read leaves the flag
    // false, so that file is listed.
    bool chooses = false;
    if (TableSelectTemplate::ReadLines(dir.filePath(name), &lines))
      for (const QString& line : lines)
        for (int caption : captions)
          if (TableSelectTemplate::IsChosen(TableSelectTemplate::LineValue(line, LoadResString(caption)))) chooses = true;
    if (!chooses) out << name;
  }
  return out;
}

}  // namespace

void CheckDownloadTemplates() {
  using namespace basCommon;
  quality::CheckHost host(QStringLiteral("frmQuickStart5"));
  quality::ResultSink& results = host.Results();
  // With QCCheckAll at 0 the check stands alone, so it loads and resets the results itself and
  // shows them at the end. Otherwise it only adds its row and returns before the display.
  if (QCCheckAll == 0) {
    results.Load();
    host.ProblemsFound = 0;
    host.ProblemCount = 0;
  }
  // Each extension is searched with its own captions. The lists are joined, so a.dct and b.dst
  // give one row with "a.dct, b.dst" and not two rows.
  QStringList blank = TemplatesChoosingNothing(QStringLiteral("dct"), {28009, 28010, 28081});
  blank += TemplatesChoosingNothing(QStringLiteral("dst"), {28016, 28018, 28022});
  if (!blank.isEmpty()) {
    const QString names = blank.join(QStringLiteral(", "));
    quality::AddResultRow(host, LoadResString(50016), LoadResString(50022) + QLatin1Char(' ') + LoadResString(50200),
                          LoadResString(50210),
                          LoadResString(50212) + QLatin1Char('\n') + LoadResString(50208) + QLatin1Char(' ') + names,
                          LoadResString(50213), LoadResString(50200), names, QString());
  }
  if (QCCheckAll != 0) return;
  // ProblemsFound was set to 0 above, so -1 here comes from the added row. The results are already
  // loaded in both cases and have to be unloaded when there is nothing to show.
  if (host.ProblemsFound == -1) {
    quality::FinishGrid(results);
    quality::UpdateFlexGrid(host.Window(), results);
    results.Show();
  } else {
    ShowMessage(LoadResString(50005), MsgIcon::Information);
    results.Unload();
  }
}

}  // namespace quickstart
