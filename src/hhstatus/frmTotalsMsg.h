#pragma once
// "Summary of Totals": what the last attended upload added and what the PC
// now holds, from the totals the "UPLOAD-ADD" record has just left in the
// module variables. Shown modally over the main window.
#include "forms/Forms.h"

// What the summary is opened on.
struct TotalsMsgRequest {
  // After an added upload: "Last Upload" shows what it added, else what the
  // PC holds.
  bool UploadAdd = false;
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
