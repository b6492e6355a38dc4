#pragma once
// "Quick Button Clear PC Tables": the operator picks a Clear PC activity
// (.ctm) and confirms; each of its two saved clear-PC settings (.pct) is
// carried out in turn by the run of the Clear Tables on PC screen
// (frmTableSelectPC::RunPCTemplate), which asks its own warning and
// empties the chosen PC tables. A row gets a check mark only when the
// run reports that its tables were emptied; a missing setting, a
// refused or failed clear gets a cross and counts as an error. The run
// ends with a line counting the errors, Cancel then reading Done.
//
// Opened by the main window's Clear PC hotspot without waiting; Setup opens
// the PC setup window on its QuickButtons tab with the PC clear mode set.
#include "quickbuttons/QBRunFrame.h"

class frmQBClearPC : public QBRunFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBClearPC";
  frmQBClearPC();

  static QBFrameLayout FrameLayout();

  void cmdOK_Click() override;

  int Failures() const { return failures_; }

 protected:
  // The frame's Setup opens the PC setup window in the PC clear mode
  // (SelectClearMode and SelectPCMode).
  void BeforeSetup(forms::OptionsRequest& request) override;

 private:
  int failures_ = 0;
};
