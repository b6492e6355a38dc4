#pragma once
// Windows that the start and the form switch pass through but that other
// parts of the program fill: each is registered as a stand-in, so the real
// window of its name wins whenever it is registered, and does what the start
// relies on.
#include <QString>

#include "forms/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class SFrmAX40;

// The HotSync engine window, loaded hidden for the program's life: its
// sync control is enabled while it is loaded.
class frmMainSyncStandIn : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmMainSync";
  frmMainSyncStandIn();
  SFrmAX40* SFMain = nullptr;
  QString HotSyncState;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

// The HotSync user chooser as the Quick Start load step uses it.
class frmHSIDStandIn : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmHSID";
  frmHSIDStandIn();
  QLabel* lblMessage = nullptr;
  QComboBox* cboUser = nullptr;
  QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
  void cmdOK_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

namespace basCommon {

// The temporary setup folder: a private folder made fresh on first use
// (never a fixed shared path), ending in "/".
QString TempSetupPath();
// A file this program put into that folder; only these are deleted.
void RecordTempSetupFile(const QString& name);
// Deletes the recorded files lying directly in the folder, then the folder
// when it is empty; a later TempSetupPath() makes a new one. Nothing is
// reported.
void RemoveTempSetupFolder();

}  // namespace basCommon

// Registers the stand-ins; a name with a real window keeps it.
void RegisterStandInForms();
