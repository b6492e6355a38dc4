#pragma once
// "Edit Payments": the payment types of KEMPAY.DBF, one record at a time,
// the code as three options (cash, check, card), whether a reference and
// card details are required as YES/NO lists, and the card description. A
// record is written only when one of its shown values changed (the card
// description compared exactly, so a paste or a change of case counts);
// nothing moves while no payment type is chosen. An empty table opens on one
// blank record, which goes again, like a record that Add appended, when the
// window closes without writing it. Opened modeless from the main window's
// Edit menu, the Configurator, the Quick Start guide and the viewers, with
// a table request of the payments table and StartRecord at the record to show.
#include "editing/RecordTable.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {
class HoverHint;
}

class frmPay : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmPay";
  using Request = forms::TableRequest;
  frmPay();

  QLabel *lblPayCode = nullptr, *lblPayRef = nullptr, *lblPayCDesc = nullptr, *lblPayCDet = nullptr;
  QRadioButton *optCash = nullptr, *optCheck = nullptr, *optCard = nullptr;
  QComboBox *cboPayRef = nullptr, *cboPayCDet = nullptr;
  QLineEdit* txtPayCDesc = nullptr;
  QLabel *lblHelp = nullptr, *lblCount = nullptr, *imgForm = nullptr;
  QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
  QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr, *cmdView = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr,
              *cmdHelp = nullptr;

  void DisplayData();
  void CheckCard();
  bool CheckUpdate();
  void cmdUpdate_Click();
  void cmdDelete_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdView_Click();
  // The window itself took the focus (no control of it holds it).
  void Form_GotFocus();
  qint32 CurrentRecord() const { return table_.Current(); }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    Form::focusInEvent(e);
    Form_GotFocus();
  }
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  struct Shown {
    bool cash = false, check = false, card = false;
    int ref = 0, det = 0;
    QString desc;
    bool operator==(const Shown&) const = default;
  };
  Shown Now() const;
  bool OptionOn();
  void Move(qint32 to, const char* procedure);  // 0: Add
  void Trace(const char* procedure) const;
  void Report();
  editing::RecordTable table_;
  forms::TableRequest request_;  // what the editor was opened on
  QButtonGroup* options_ = nullptr;
  forms::HoverHint* hints_ = nullptr;
  Shown shown_;
};
