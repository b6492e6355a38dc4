#pragma once
// "Edit Links": the links table KEMLINK.DBF, one record per handheld, its
// HotSync id, flash id and softkey shown one record at a time. A blank
// HotSync id, or one that another record holds (case and outer blanks
// ignored), is refused on every move, naming that record. Each box takes no
// more than its field holds: a key or a paste that would pass it is refused
// whole, saying why, so that no id is stored cut. OK sorts the table on the HotSync
// id (case ignored, stable, through a work file that replaces the table
// only when complete), forgets every handheld's upload and sent status,
// rewrites HSStatus.dat and rebuilds the main window's handheld buttons.
// Delete keeps the other handhelds' statuses with their ids. The softkey is
// an installation key: shown masked until the operator reveals it, and never
// traced. The window listens to its own HotSync control during another
// window's attended HotSync and holds the next action when the handheld in
// the cradle is not the chosen HotSync user.
//
// Opened modeless from the main window's Links menu and handheld buttons
// (StartRecord at the button's index), the Configurator, the install
// window, the Quick Start guide and the viewers, on a table request of the links table.
#include "editing/RecordTable.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SFrmAX40;

namespace forms {
class HoverHint;
}

class frmChgLink : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmChgLink";
  using Request = forms::TableRequest;
  frmChgLink();

  QGroupBox* frLinkField = nullptr;
  QLabel *lblHotSync = nullptr, *lblSerial = nullptr, *lblSFUser = nullptr;
  QLineEdit *txtHotSync = nullptr, *txtSerial = nullptr, *txtSFUser = nullptr;
  QCheckBox* chkShowSFUser = nullptr;  // reveals the softkey
  QLabel *lblHelp = nullptr, *lblCount = nullptr, *imgForm = nullptr;
  QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
  QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr, *cmdView = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr,
              *cmdHelp = nullptr;
  SFrmAX40* SFLink = nullptr;
  bool HoldFlag = false;

  void DisplayData();
  void UpdateData();
  void cmdDelete_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdView_Click();
  void SFLink_HotSyncStatus(int status, int arg);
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
  void Move(qint32 to, const char* procedure);  // 0: Add
  void Trace(const char* procedure) const;
  void Report();
  QStringList Ids();
  editing::RecordTable table_;
  forms::TableRequest request_;  // what the editor was opened on
  forms::HoverHint* hints_ = nullptr;
};
