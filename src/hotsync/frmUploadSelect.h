#pragma once
// "Upload Selected Tables": the operator ticks upload groups or picks a saved
// upload template, presses OK and then the cradle's HotSync button. OK saves
// the named template, tests that no chosen table is held, backs up the order
// tables, copies the PC's tables aside (.DAP), counts the PC totals and runs
// the HotSync through the form's own sync control SFUpload; afterwards the
// PC's earlier records are merged back after the uploaded ones, the totals
// recorded and shown, and the HotSync engine window loaded again.
//
// Opened on a forms::TemplateRequest: from File, Upload; by the Upload
// QuickButton (RunTemplate: the whole upload runs while loading); by setup
// buttons (EditTemplateMode), the Configurator and the Quick Start page
// (FromConfigurator), and the Quality Check results (FromQCResults with
// QCViewTarget): those ask before uploading.
#include <QList>
#include <memory>

#include "forms/TemplateWindow.h"

class QCheckBox;
class QLabel;
class SFrmAX40;

namespace AttendedUpload {
class Run;
}

class frmUploadSelect : public TemplateWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmUploadSelect";
  frmUploadSelect();
  ~frmUploadSelect() override;

  QCheckBox* chkOrHdr = nullptr;
  QCheckBox* chkAudtH = nullptr;
  QCheckBox* chkAudHH = nullptr;
  QCheckBox* chkCust = nullptr;
  QCheckBox* chkItem = nullptr;
  QCheckBox* chkPrn = nullptr;
  QLabel* lblInfo = nullptr;
  SFrmAX40* SFUpload = nullptr;

  // Set once OK's lock test found Orders chosen.
  bool OrdersChosen = false;

  void cboSettings_Click() override;
  void cmdSave_Click();
  void cmdDelete_Click() override;
  void cmdSelectAll_Click() override;
  void cmdClear_Click() override;
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  void cmdHelp_Click() override;
  void SFUpload_HotSyncStatus(int status, int arg);

  // True while OK's upload runs: the form then stays open, since the merge
  // windows read its boxes.
  bool Busy() const { return busy_ > 0; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // False on the failure path (a copy failed): the caller shows the message;
  // *locked false where no table is held (the record could not be written).
  bool AddData(QString* why, bool* locked);
  // The refusal's box, told as a locked table unless locked is false.
  void FailurePath(const QString& detail, bool locked = true);
  void SetControlsEnabled(bool enabled);

  std::unique_ptr<AttendedUpload::Run> run_;
};

// Registers frmUploadSelect with the form registry.
void RegisterUploadWindow();
