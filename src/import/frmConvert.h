#pragma once
// "Import Data to Tables": the first step of an import. The operator picks
// Customers or Items and a data file of DataIn; OK opens the import editor
// frmImport1, which reads both choices from here while it works.
//
// Opened on a forms::ImportRequest, which it hands on to the editor: from
// the main window's Import menu (FromMainMenu) and, modally, by the Quality
// Check results for a template whose data file is missing (FromQCResults,
// QCViewTarget): then OK has the editor write the template again with the
// chosen file, and Cancel deletes the template.
#include "forms/Forms.h"
#include "forms/ImportRequest.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmConvert : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConvert";
  using Request = forms::ImportRequest;
  frmConvert();

  QGroupBox* frTables = nullptr;
  QLabel* lblOption = nullptr;
  QRadioButton* optCustomer = nullptr;
  QRadioButton* optItem = nullptr;
  QGroupBox* frFiles = nullptr;
  QListWidget* filFiles = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* lblHelp = nullptr;

  // 0 Customers, 1 Items, -1 none chosen.
  int ChosenKind() const;
  // The selected file's name, empty when none.
  QString SelectedFile() const;

  void CheckOK();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();

  // What the window was opened on (taken while it loads).
  const forms::ImportRequest& OpenedOn() const { return request_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  bool RepairMode() const { return request_.FromQCResults; }

  forms::ImportRequest request_;
};
