#pragma once
// "Configurator": one row per process, grouped under PC (Download, Upload;
// Import, Export, Quick Buttons, Unattended Hotsync, PC Backup / Updates)
// and Handheld (Customers, Items, Links; Sales Tax, Payments, Printing, Bar
// Codes). Each row's Configure button opens the screen where the process or
// table is set up, on an open request with FromConfigurator (and what else
// the screen needs); its Check button runs that row's quality check alone. "Quality Check
// All Processes" runs Check All (CheckAll.h).
//
// Opened from Tools, "Configurator" and the Tools panel's label (every
// other window unloaded first), and shown again by the download window.
// RunCheckAllUnseen loads it unseen and runs Check All on it (the
// quality-check gate, the main window's Quality Check, both with QCOnLoad
// -1); its load alone runs nothing. While a requester of the gate waits
// (QCWaiting set) no button of it unloads other windows.
#include "configurator/WindowHost.h"
#include "forms/Forms.h"

class QGroupBox;
class QLabel;
class QPushButton;

class frmConfig : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfig";
  frmConfig();
  ~frmConfig() override;

  // Loads the window registered as frmConfig without showing it and runs
  // Check All on it; the window stays loaded. False, with nothing run, when
  // that name holds another window (or none).
  static bool RunCheckAllUnseen();

  QGroupBox *frPC = nullptr, *frPCBasic = nullptr, *frPCSpecial = nullptr;
  QGroupBox *frHandheld = nullptr, *frBasic = nullptr, *frSpecial = nullptr;
  QLabel* lblInfo = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton *cmdCheckAll = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
  // Configure (…1) and Check (…2) of every row.
  QPushButton *cmdDownload1 = nullptr, *cmdDownload2 = nullptr, *cmdUpload1 = nullptr, *cmdUpload2 = nullptr;
  QPushButton *cmdImport1 = nullptr, *cmdImport2 = nullptr, *cmdExport1 = nullptr, *cmdExport2 = nullptr;
  QPushButton *cmdQB1 = nullptr, *cmdQB2 = nullptr, *cmdUA1 = nullptr, *cmdUA2 = nullptr;
  QPushButton *cmdBackup1 = nullptr, *cmdBackup2 = nullptr;
  QPushButton *cmdCust1 = nullptr, *cmdCust2 = nullptr, *cmdItems1 = nullptr, *cmdItems2 = nullptr;
  QPushButton *cmdLinks1 = nullptr, *cmdLinks2 = nullptr;
  QPushButton *cmdSTax1 = nullptr, *cmdSTax2 = nullptr, *cmdPay1 = nullptr, *cmdPay2 = nullptr;
  QPushButton *cmdPrinter1 = nullptr, *cmdPrinter2 = nullptr, *cmdBarcode1 = nullptr, *cmdBarcode2 = nullptr;

  // The host the checks of this window run in.
  quality::CheckHost& Host() { return host_; }

  void cmdDownload1_Click();
  void cmdUpload1_Click();
  void cmdImport1_Click();
  void cmdExport1_Click();
  void cmdQB1_Click();
  void cmdUA1_Click();
  void cmdBackup1_Click();
  void cmdPrinter1_Click();
  void cmdBackup2_Click();
  void cmdPrinter2_Click();
  void cmdCheckAll_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // Trace, and the other windows unloaded unless a requester waits.
  void BeginConfigure(const char* handler);
  // frmOptions on the page named by mode, modal over the main window.
  void ShowOptions(const char* handler, const char* mode);
  int HintOf(const QObject* control) const;

  configurator::WindowHost host_{quality::HostKind::Configurator, QString::fromLatin1(kName)};
};
