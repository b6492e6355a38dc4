/*
 * Runs one saved clear-PC setting and reduces what happened to a RowOutcome. ClearSetting passes
 * over a "None" row, proves the file readable, then hands the name to the function set through
 * SetClearRun or, when that is empty, to frmTableSelectPC.
 */
#include "ClearPCActivity.h"

#include <QFileInfo>
#include <QStringList>
#include <utility>

#include "maintenance/frmTableSelectPC.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace qbclearpc {

namespace {
ClearRun& Run() {
  static ClearRun run;
  return run;
}
}  // namespace

void SetClearRun(ClearRun run) { Run() = std::move(run); }

bool IsNone(const QString& text) { return text.trimmed().compare(LoadResString(51009), Qt::CaseInsensitive) == 0; }

RowOutcome ClearSetting(const QString& value) {
  using namespace basCommon;
  if (IsNone(value)) return RowOutcome::Skipped;
  // A name from the activity file stays inside the clear-PC folder.
  const QString path =
      files::IsValidTypedName(value) ? files::Find(storage::Folders().ClearPCTemplatePath + value) : QString();
  // The lines are read only to prove that the file opens; the run is given the name, not this
  // text.
  QStringList lines;
  if (path.isEmpty() || !QFileInfo(path).isFile() || !textfile::ReadLines(path, &lines)) {
    ShowMessage(LoadResString(51016) + QLatin1Char(' ') + value + QStringLiteral(". ") + LoadResString(51017),
                MsgIcon::None);
    return RowOutcome::NotOpened;
  }
  // Only true, or Cleared from the screen, counts as emptied; every other result becomes
  // NotCleared.
  const bool cleared =
      Run() ? Run()(value) : frmTableSelectPC::RunPCTemplate(value) == frmTableSelectPC::Outcome::Cleared;
  return cleared ? RowOutcome::Cleared : RowOutcome::NotCleared;
}

}  // namespace qbclearpc
