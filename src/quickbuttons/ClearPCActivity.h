#pragma once
// The run of a Clear PC activity, one saved clear-PC setting (.pct) at a
// time, without the window: the Clear PC QuickButton window (frmQBClearPC)
// calls ClearSetting for row 0 and row 1 and shows the result pictures.
//
// A setting is carried out by the Clear Tables on PC screen
// (frmTableSelectPC, opened by name): RunPCTemplate names it, SelectClearMode
// and SelectPCMode are -1, and the screen's load runs it at once with its
// own warning and messages. The row counts as done only when the screen
// reports that the tables were really emptied (RunPCCleared -1).
#include <QString>

namespace qbclearpc {

enum class RowOutcome {
  Skipped,     // the row reads "None"
  NotOpened,   // the saved setting's file is missing or unreadable (51016)
  Cleared,     // the screen emptied the tables
  NotCleared,  // the screen refused (No) or failed, or reported nothing
};

RowOutcome ClearSetting(const QString& value);

// "Process completed with no errors!", "... 1 error!", "... n errors!".
QString ResultLine(int failures);

bool IsNone(const QString& text);

}  // namespace qbclearpc
