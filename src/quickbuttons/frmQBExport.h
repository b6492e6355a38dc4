#pragma once
// "Quick Button Export": the operator picks an export activity (.xpm) and
// confirms; each of its two saved export settings (.xor) is exported in
// turn into DataOut by the QuickButton export engine, each from its own
// template alone. After each export the window offers to delete the
// exported order tables (a backup first, then the empty copies over them).
// Each row ends with "n of m" and a check mark, or a cross; the run records
// the PC totals of kind "EXPORT", refreshes the main window and ends with
// a line counting the errors, Cancel then reading Done.
//
// Opened by the main window's Export QuickButton without hand-over
// variables; Setup opens the PC setup window on its QuickButtons tab.
#include "export/QuickButtonExport.h"
#include "quickbuttons/QBRunFrame.h"

class frmQBExport : public QBRunFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBExport";
  frmQBExport();

  static QBFrameLayout FrameLayout();

  // The run of the chosen activity.
  void cmdOK_Click() override;

  // The errors of the last run.
  int Errors() const { return errors_; }

 private:
  // The template and engine state of the saved setting being run.
  qbexport::State state_;
  int errors_ = 0;
};
