#pragma once
// The first page of the Quick Start guide: three ways in (install the
// demonstration company on a handheld, a tutorial on entering orders, the
// setup of the company's own data) and a help icon. Its load runs the start
// step that every program start runs without the page (StartStep.h); a load
// that cannot open the links table unloads the page again.
#include "quickstart/GuideFrame.h"

class SFrmAX40;
class QPushButton;

namespace quickstart {

class frmQuickStart : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart";
  frmQuickStart();

  QLabel* imgPalmHand = nullptr;
  QLabel* imgHelp = nullptr;
  GuideLabel* lblInstall = nullptr;
  GuideLabel* lblOrders = nullptr;
  GuideLabel* lblCompany = nullptr;
  QLabel *imgInstall = nullptr, *imgOrders = nullptr, *imgCompanyIcon = nullptr;
  QPushButton* cmdCancel = nullptr;
  SFrmAX40* SFInstall = nullptr;

  void lblCompany_Click();
  void lblOrders_Click();
  void imgHelp_Click();
  void lblInstall_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void LoadPictures() override;

 private:
  // The links table's first record and the status reset; false when the
  // links table could not be opened or written.
  bool StartStep();
  void ClearIconBorders();
};

}  // namespace quickstart
