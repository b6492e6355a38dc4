#pragma once
// The HotSync user chooser: the opener hands it the users to choose from
// (ChooseFromUsers), which shows it modal; OK leaves the choice in
// handheld::State().SelectedHSUser, closing it without OK leaves that as it
// was.
#include <QStringList>

#include "forms/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmHSID : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmHSID";
  frmHSID();
  QLabel* lblMsg = nullptr;
  QLabel* lblUser = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  void cmdOK_Click();

  // Offers users, the first chosen, and waits modal over owner until the
  // operator closes the window.
  void ChooseFromUsers(const QStringList& users, QWidget* owner);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // Escape closes it as its close box does: the choice stays as it was.
  void reject() override { close(); }

 private:
  QComboBox* cboUser = nullptr;
};
