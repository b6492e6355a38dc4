#pragma once
// "View PC Tables": sixteen buttons, one per PC table. Each opens the
// record viewer on its table without blocking,
// or, for the PC totals, the grid viewer modally over the main window. The
// chooser stays open beside the record viewer until Cancel.
//
// Opened without blocking by the main window.
#include <QList>

#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QGroupBox;
class QPushButton;

class frmView : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmView";
  frmView();

  QPushButton* cmdCompany = nullptr;
  QPushButton* cmdLinks = nullptr;
  QPushButton* cmdPay = nullptr;
  QPushButton* cmdPrinter = nullptr;
  QPushButton* cmdSTax = nullptr;
  QPushButton* cmdSetup = nullptr;
  QPushButton* cmdCust = nullptr;
  QPushButton* cmdItems = nullptr;
  QPushButton* cmdBCIndex = nullptr;
  QPushButton* cmdOrHdr = nullptr;
  QPushButton* cmdOrLin = nullptr;
  QPushButton* cmdTotals = nullptr;
  QPushButton* cmdOrHdrAudt = nullptr;
  QPushButton* cmdOrLinAudt = nullptr;
  QPushButton* cmdAudHH = nullptr;
  QPushButton* cmdPRN = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  // The sixteen table buttons, in the order of their frames.
  QList<QPushButton*> TableButtons() const;

  void cmdCancel_Click();
  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void TableButton_Click(QPushButton* button, forms::Table flag, bool grid);
  QList<QPushButton*> tables_;
};

void RegisterViewWindow();
