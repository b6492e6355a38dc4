#pragma once
// "Edit Print Settings": the one record of KEMPRINT.DBF with which the
// handheld prints orders: driver, baud rate, logo, control codes, paper
// (continuous with its closing line feeds, or sheets with their lines per
// page), print format and the second item line. The driver and the paper
// choice enable the settings that apply to them; OK steers a Datecs printer
// to the continuous format before it writes the ten fields. Opened modeless
// from the main window's Edit menu, the viewers, the Configurator and the
// Quick Start guide, on the printer table.
#include "editing/frmOneRecord.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

class frmPrinter : public frmOneRecord {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmPrinter";
  frmPrinter();

  QGroupBox *frGeneral = nullptr, *frOrders = nullptr;
  QLabel *lblPrinter = nullptr, *lblBaudRate = nullptr, *lblLogo = nullptr, *lblCompresChr = nullptr,
         *lblResetChr = nullptr, *lblContForm = nullptr, *lblLineMax = nullptr, *lblLineFeed = nullptr,
         *lblStdStyle = nullptr, *lblStdLine2 = nullptr;
  QComboBox *cboPrinter = nullptr, *cboBaudRate = nullptr, *cboLogo = nullptr, *cboContForm = nullptr,
            *cboLineFeed = nullptr, *cboStdStyle = nullptr, *cboStdLine2 = nullptr;
  QLineEdit *txtCompresChr = nullptr, *txtResetChr = nullptr, *txtLineMax = nullptr;

  void cmdOK_Click() override;
  void cboPrinter_Click();
  void cboContForm_Click();

 protected:
  void FillLists() override;
  void ShowRecord() override;

 private:
  void UpdateData();
  void txtLineMax_Change();
  int lineMaxWidth_ = 4;  // the LINEMAX field's width
};
