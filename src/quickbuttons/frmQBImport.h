#pragma once
// "Quick Button Import": the operator picks an import activity and presses
// Ok; each of its two saved import templates (.cst customers, .itm items)
// is read and its data file in DataIn replaces the customer or item table
// through the import engine. Each row then shows "n of m" lines imported
// with a check mark, or "None" / "0 of m" with a cross when its template or
// data file is missing or the engine refused; a summary line counts the
// failed rows and Cancel becomes Done.
//
// Opened by the main window's Import hotspot, without hand-over variables.
// Setup opens the PC setup window on its QuickButtons tab and waits for it.
#include "quickbuttons/QBRunFrame.h"

class frmQBImport : public QBRunFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBImport";
  frmQBImport();

  // The frame's values of this window (the other run windows start from
  // their own).
  static QBFrameLayout FrameLayout();

  // The run of the chosen activity.
  void cmdOK_Click() override;

  // The counts of the last row run (tests and the summary).
  int FailedRows() const { return failedRows_; }

 private:
  // Runs one row; false when it failed.
  bool RunRow(int row);
  int failedRows_ = 0;
};
