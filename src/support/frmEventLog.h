#pragma once
// "View Log": the procedure trace Events.log as it stood when the window
// opened, shown and printed. Opened modally from the system information
// window's Program Log button. None of its steps writes a trace entry, so
// opening, printing and closing it leave Events.log byte for byte.
#include "forms/Forms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmEventLog : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmEventLog";
  frmEventLog();

  QPlainTextEdit* rtbEvents = nullptr;
  QLabel* imgLogo = nullptr;
  QPushButton *cmdEMail = nullptr, *cmdPrint = nullptr, *cmdOK = nullptr;

  void cmdPrint_Click();
  void cmdOK_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};
