#pragma once
// The run of a Clear PC activity, one saved clear-PC setting (.pct) at a
// time, without the window: the Clear PC QuickButton window (frmQBClearPC)
// calls ClearSetting for row 0 and row 1 and shows the result pictures.
//
// A setting is carried out by the run of the Clear Tables on PC screen
// (frmTableSelectPC::RunPCTemplate), with its own warning and messages. The
// row counts as done only when that run reports that the tables were
// really emptied.
#include <QString>
#include <functional>

namespace qbclearpc {

enum class RowOutcome {
  Skipped,     // the row reads "None"
  NotOpened,   // the saved setting's file is missing or unreadable (51016)
  Cleared,     // the screen emptied the tables
  NotCleared,  // the screen refused (No) or failed, or reported nothing
};

RowOutcome ClearSetting(const QString& value);

// The clear of one saved setting (its file name): true when the tables were
// emptied. Tests put a stand-in in the screen's place; an empty one puts
// the screen's run back.
using ClearRun = std::function<bool(const QString& fileName)>;
void SetClearRun(ClearRun run);

bool IsNone(const QString& text);

}  // namespace qbclearpc
