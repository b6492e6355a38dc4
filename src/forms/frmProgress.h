#pragma once
// The small progress window, and where the PC totals are recorded: a load
// serves the first request flag set (PCTotalsRequest) before the window is
// painted. Requesters that only show progress set lblProgress's text and
// raise pgbProgress themselves (ProgressFormShow).
#include "Forms.h"

class QLabel;
class QProgressBar;

class frmProgress : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmProgress";
  frmProgress();

  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;

  // Why the last request could not be recorded; empty when it was.
  static QString LastTotalsError();

 protected:
  void Form_Load() override;
};

namespace basCommon {
// ProgressFormShow's opening: the wait cursor, the window shown without
// blocking with text in lblProgress, and 0.2 seconds for it to paint. The
// caller raises pgbProgress and ends with EndProgressForm.
frmProgress* BeginProgressForm(const QString& text);
void EndProgressForm();
// Records one PC totals event: its request flag (PCTotalsExport, ...) is
// -1 while the window loads and records it, then 0 again. The window is
// unloaded, not hidden: one left loaded would serve no later request.
void RecordPCTotalsEvent(qint16& request);
}  // namespace basCommon
