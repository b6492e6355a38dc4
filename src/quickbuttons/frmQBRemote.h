#pragma once
// "Quick Button Unattended Hotsync": the only way into the unattended
// HotSync mode with a saved template. The operator picks an unattended
// template (.uhs of UnattendedHotsyncPath) and confirms; the start
// (qbremote::StartUnattended) reads it into the unattended settings, runs
// the quality check when it downloads, turns the main window's Tools panel
// into the unattended panel and loads the hidden unattended window. Setup
// opens the PC setup window on its Unattended Hotsync tab and waits for it.
//
// Opened only by the main window's Unattended hotspot (UAFromMain -1),
// which shows string 17061 instead when there is no template.
#include "forms/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmQBRemote : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBRemote";
  frmQBRemote();

  QLabel* lblMaster = nullptr;
  QLabel* lblUnattended = nullptr;
  QComboBox* cboUnattended = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdSetup = nullptr;
  QPushButton* cmdHelp = nullptr;

  void cboUnattended_Click();
  void cmdOK_Click();
  void cmdSetup_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void PopMaster();
};
