#pragma once
// "Summary of Totals": what the last attended upload added and what the PC
// now holds, from the totals the "UPLOAD-ADD" record has just left in the
// module variables, or from the figures it is opened on. Shown modally over
// the main window.
#include <optional>

#include "forms/Forms.h"
#include "storage/PCTotals.h"

// What the summary is opened on.
struct TotalsMsgRequest {
  // After an added upload: "Last Upload" shows what it added, else what the
  // PC holds.
  bool UploadAdd = false;
  // One upload's own figures (the PC's order totals before it and once its
  // orders were in, its HotSync user and last order number): an upload
  // counted after its HotSync (a merge that waited) is shown with these,
  // since the module values are then whoever synchronized last. Without
  // them, the module values.
  std::optional<basCommon::TotalsFigures> Figures{};
};

class QLabel;
class QPushButton;

class frmTotalsMsg : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmTotalsMsg";
  using Request = TotalsMsgRequest;
  frmTotalsMsg();

  QLabel *lblHotSync = nullptr, *lblHHHotsync = nullptr, *lblLastONum = nullptr, *lblHHLastOnum = nullptr;
  QLabel *lblOrders = nullptr, *lblLines = nullptr, *lblDollars = nullptr;
  QLabel *lblCur = nullptr, *lblCurOrd = nullptr, *lblCurLin = nullptr, *lblCurDol = nullptr;
  QLabel *lblCum = nullptr, *lblCumOrd = nullptr, *lblCumLin = nullptr, *lblCumDol = nullptr;
  QPushButton* cmdOK = nullptr;

  void cmdOK_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void FitColumns();
};
