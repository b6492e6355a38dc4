#pragma once
// The small progress window, and where the PC totals are recorded
// (RecordPCTotals). Requesters that only show progress set lblProgress's
// text and move the bar through SetMaximum, SetValue and Step
// (ProgressFormShow).
#include "Forms.h"
#include "storage/PCTotals.h"

class QLabel;
class QProgressBar;

class frmProgress : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmProgress";
  frmProgress();

  QLabel* lblProgress = nullptr;

  // The bar runs from 0 to its maximum (2 when the window loads); a value
  // outside that range is ignored, and Step stops at the maximum.
  void SetMaximum(int maximum);
  void SetValue(int value);
  void Step();
  int Maximum() const;
  int Value() const;

  // Records the totals of event with this window's bar as the progress;
  // a failure is told, unless error is given to take it. False when they
  // could not be recorded. From and into figures when given
  // (basCommon::CalcPCTotals).
  bool RecordTotals(basCommon::PCTotalsEvent event, QString* error = nullptr,
                    basCommon::TotalsFigures* figures = nullptr);
  // Why the last totals could not be recorded; empty when they were.
  static QString LastTotalsError();

 protected:
  void Form_Load() override;

 private:
  QProgressBar* pgbProgress = nullptr;
};

namespace basCommon {
// ProgressFormShow's opening: the wait cursor, the window shown without
// blocking with text in lblProgress, and 0.2 seconds for it to paint. The
// caller moves the bar and ends with EndProgressForm.
frmProgress* BeginProgressForm(const QString& text);
void EndProgressForm();
// Records one PC totals event in the progress window, shown in passing when
// shown, and unloads the window. With error given, a failure is not told
// but put there (and false returned). From and into figures when given.
bool RecordPCTotals(PCTotalsEvent event, bool shown = true, QString* error = nullptr,
                    TotalsFigures* figures = nullptr);
}  // namespace basCommon
