#pragma once
// "Edit Setup": the one record of KEMSETUP.DBF, how the handheld keeps a
// backup of the orders it deletes and from which field the customer and
// item editors form a record's search key. OK writes the three choices and
// publishes the search choices in CustSearchBy and ItemSearchBy.
//
// Opened modeless from the main window's Edit menu and the viewers' Edit
// buttons (the setup table). At every start the start-up loads it unseen with
// editing::BeginSilentSetupLoad: the load then runs OK itself, so that the record
// holds list texts and both variables are known, and leaves the window
// loaded for the start-up to unload.
#include "editing/frmOneRecord.h"

class QComboBox;
class QLabel;

class frmChSetup : public frmOneRecord {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmChSetup";
  frmChSetup();

  QLabel *lblHHBackup = nullptr, *lblSrchCus = nullptr, *lblSrchItm = nullptr;
  QComboBox *cboHHBackup = nullptr, *cboSrchCus = nullptr, *cboSrchItm = nullptr;

  void cmdOK_Click() override;

 protected:
  void Form_Load() override;
  void FillLists() override;
  void ShowRecord() override;
  bool Silent() const override;

 private:
  void UpdateData();
};
