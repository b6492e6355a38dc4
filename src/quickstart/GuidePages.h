#pragma once
// Pages 2 to 8 of the Quick Start guide, each in the guide frame
// (GuideFrame.h), opened modeless by the guide's links, by the main
// window's QuickStart panel (page 2) and, on closing, by the windows they
// opened (pages 3, 4 and 5 through ReturnForm).
//  2 Overview: six body links to pages 3 to 8.
//  3 Setup Tables: the company, links and payments editors and the print
//    settings and sales tax configurators, none waited for.
//  4 Add Customers & Items: the customer and item configurators (ReturnForm
//    brings the page back) and a quality check of both tables.
//  5 Download: the check of saved download and clear-handheld templates and
//    the download screen, waited for.
//  6 Upload: the upload screen, waited for; the orders tutorial.
//  7 Export: the export screen, waited for; Clear Tables on PC.
//  8 Advanced Tools: the PC setup window on its QuickButtons or unattended
//    HotSync tab, waited for; the restore screen.
#include <functional>
#include <memory>

#include "quickstart/GuideFrame.h"

class QPushButton;

namespace quality {
class CheckHost;
}

namespace quickstart {

class frmQuickStart2 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart2";
  frmQuickStart2();
  // lblSetup, lblAdd, lblDownload, lblUpload, lblExport, lblEnter.
  QList<GuideLabel*> BodyLinks;
  GuideLabel* imgHelp = nullptr;
  QLabel* imgOverview = nullptr;
  void BodyLink_Click(int index);

 protected:
  void LoadPictures() override;
  void NavigateFromBar(int index) override;
};

class frmQuickStart3 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart3";
  frmQuickStart3();
  QPushButton *cmdCompany = nullptr, *cmdLinks = nullptr, *cmdPayments = nullptr, *cmdPrinters = nullptr,
              *cmdSTax = nullptr;
  GuideLabel *imgPaymentsHelp = nullptr, *imgPrintersHelp = nullptr, *imgSTaxHelp = nullptr;
  void cmdCompany_Click();
  void cmdLinks_Click();
  void cmdPayments_Click();
  void cmdPrinters_Click();
  void cmdSTax_Click();
};

class frmQuickStart4 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart4";
  frmQuickStart4();
  ~frmQuickStart4() override;
  QPushButton *cmdCust = nullptr, *cmdItems = nullptr, *cmdQC = nullptr;
  GuideLabel *imgCustHelp = nullptr, *imgItemsHelp = nullptr, *imgQCHelp = nullptr;
  QLabel* imgImport = nullptr;
  void cmdCust_Click();
  void cmdItems_Click();
  void cmdQC_Click();
  // The page's host of the customer and item checks (its work grids).
  quality::CheckHost& CheckHost();

 protected:
  void LoadPictures() override;

 private:
  void OpenConfigurator(const char* trace, forms::WindowName<void> window);
  std::unique_ptr<quality::CheckHost> host_;
};

class frmQuickStart5 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart5";
  frmQuickStart5();
  QPushButton *cmdQC = nullptr, *cmdDownload = nullptr;
  GuideLabel *imgQCHelp = nullptr, *imgDownloadHelp = nullptr;
  QLabel* imgDownload = nullptr;
  void cmdQC_Click();
  void cmdDownload_Click();

 protected:
  void LoadPictures() override;
};

class frmQuickStart6 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart6";
  frmQuickStart6();
  QPushButton* cmdUpload = nullptr;
  GuideLabel *imgUploadHelp = nullptr, *imgHHHelp = nullptr, *lblOrders = nullptr;
  QLabel *imgUpload = nullptr, *imgOrders = nullptr, *imgHandheld = nullptr;
  void cmdUpload_Click();
  void lblOrders_Click();

 protected:
  void LoadPictures() override;
};

class frmQuickStart7 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart7";
  frmQuickStart7();
  QPushButton *cmdExport = nullptr, *cmdClear = nullptr;
  GuideLabel *imgExportHelp = nullptr, *imgClearHelp = nullptr;
  QLabel* imgExport = nullptr;
  void cmdExport_Click();
  void cmdClear_Click();

 protected:
  void LoadPictures() override;
};

class frmQuickStart8 : public GuidePage {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQuickStart8";
  frmQuickStart8();
  QPushButton *cmdQB = nullptr, *cmdUA = nullptr, *cmdRestore = nullptr;
  GuideLabel *imgQBHelp = nullptr, *imgUAHelp = nullptr, *imgRestoreHelp = nullptr;
  void cmdQB_Click();
  void cmdUA_Click();
  void cmdRestore_Click();

 private:
  void OpenOptions(const char* trace, const QString& mode);
};

// Registers the eight guide pages.
void RegisterQuickStartWindows();

}  // namespace quickstart

using quickstart::RegisterQuickStartWindows;
