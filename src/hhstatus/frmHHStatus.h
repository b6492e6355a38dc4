#pragma once
// "Status Details": a handheld's reported totals beside the PC's and the
// difference of each, in the grid FG1 (6 rows, 4 columns, no header row).
#include "forms/Forms.h"

class QPushButton;
class QTableWidget;

namespace basCommon {
struct StatusDetails;
}

class frmHHStatus : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmHHStatus";
  frmHHStatus();

  QTableWidget* FG1 = nullptr;
  QPushButton* cmdOK = nullptr;

  // Fills the grid: title, headings, the handheld and PC rows, fonts, row
  // heights and the differences in green (nil) or red.
  void ShowDetails(const basCommon::StatusDetails& details);

  void cmdOK_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void FitColumns();
};
