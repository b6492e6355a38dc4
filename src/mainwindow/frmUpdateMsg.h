#pragma once
// The notice of a program update: shows UpdateReadMe.rtf of the program
// folder with Continue, Cancel and Help. The answer is UpdateMsgCancel
// (set when cancelled or the read-me could not be shown).
#include "forms/Forms.h"

class QLabel;
class QPushButton;
class QTextEdit;

class frmUpdateMsg : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmUpdateMsg";
  frmUpdateMsg();

  QTextEdit* RTB1;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  QLabel* imgHelp;

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};
