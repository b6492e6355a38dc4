#pragma once
// "Summary of Totals": what the last attended upload added and what the PC
// now holds, from the totals the "UPLOAD-ADD" record has just left in the
// module variables, or from the figures it is opened on. Shown modally over
// the main window.
#include <QString>
#include <optional>

#include "forms/Forms.h"

// One upload's own figures: the PC's order totals before it and once its
// orders were in, its HotSync user and last order number. An upload counted
// after its HotSync (a merge that waited) is shown with these, since the
// module values are then whoever synchronized last.
struct TotalsMsgFigures {
  qint32 prevHeaders = 0, prevLines = 0;
  double prevTotal = 0;
  qint32 curHeaders = 0, curLines = 0;
  double curTotal = 0;
  QString user, lastOrder;
};

// What the summary is opened on.
struct TotalsMsgRequest {
  // After an added upload: "Last Upload" shows what it added, else what the
  // PC holds.
  bool UploadAdd = false;
  // The upload's own figures; without them, the module values.
  std::optional<TotalsMsgFigures> Figures{};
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
