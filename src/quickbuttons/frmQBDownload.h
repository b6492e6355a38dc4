#pragma once
// The Download and Upload QuickButton windows: the operator picks one saved
// setting and confirms; the operation's own screen then runs it while it
// loads (a request with RunTemplate, and SelectClearMode for a
// clear-handheld setting), HotSync included, and this window closes that
// screen and then itself.
// The Setup buttons open the same screens for defining saved settings and
// wait for them, then list the settings afresh.
//
// frmQBDownload lists the download settings (.dst) and the clear-handheld
// settings (.dct) of DownloadTemplatePath: one of either list is chosen,
// choosing in one list sets the other back to its blank entry.
// frmQBUpload lists the upload settings (.ust) of UploadTemplatePath.
// Both are opened by the main window's QuickButtons without waiting.
#include "forms/Forms.h"
#include "forms/TemplateRequest.h"

class QComboBox;
class QLabel;
class QPushButton;

// One set of procedures for both windows; the members say what differs.
class QBSettingRunner : public Form {
  Q_OBJECT
 public:
  QLabel* lblMaster = nullptr;
  QLabel* lblDownload = nullptr;
  QComboBox* cboDownload = nullptr;
  QLabel* lblHelp = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  virtual void PopMaster() = 0;
  virtual void cboDownload_Click() = 0;
  virtual void cmdOK_Click() = 0;
  void cmdCancel_Click();

 protected:
  explicit QBSettingRunner(const QString& name);
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Trace(const char* procedure) const;
  // The screen loaded on a request to run name (its load runs the setting)
  // and closed again.
  static void RunScreen(forms::WindowName<forms::TemplateRequest> screen, const QString& name, bool clear = false);
  // The Setup routine: the screen shown on a request to edit its settings
  // and waited for, the lists filled again. False when this window was
  // closed meanwhile.
  bool SetupWith(forms::WindowName<forms::TemplateRequest> screen);
  QString help_;
};

class frmQBDownload : public QBSettingRunner {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBDownload";
  frmQBDownload();

  QPushButton* cmdSetupDL = nullptr;
  QLabel* lblOR = nullptr;
  QLabel* lblClear = nullptr;
  QComboBox* cboClear = nullptr;
  QPushButton* cmdSetupCL = nullptr;

  void PopMaster() override;
  void cboDownload_Click() override;
  void cboClear_Click();
  void cmdOK_Click() override;
  void cmdSetupDL_Click();
  void cmdSetupCL_Click();

 private:
  // A setting chosen in list (or its blank entry): the other list back at
  // its blank entry, and Ok enabled while either names a setting.
  void ChooseIn(QComboBox* list, QComboBox* other);
};

class frmQBUpload : public QBSettingRunner {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmQBUpload";
  frmQBUpload();

  QPushButton* cmdSetup = nullptr;

  void PopMaster() override;
  void cboDownload_Click() override;
  void cmdOK_Click() override;
  void cmdSetup_Click();
};
