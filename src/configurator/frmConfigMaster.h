#pragma once
// "Configure Customers" (frmConfigCust) and "Configure Items"
// (frmConfigItem): one window given its table. The operator
//  - imports records (the import screen, modal, limited to this table's
//    import templates) or edits them (the record editor, modeless);
//  - picks the search field from which every record's search key is built
//    ("Select Search Field", then the list): on Yes every key of the table
//    is rewritten from that field at once (SearchKey.h); Yes or No, the
//    choice is stored in the setup table when the window closes;
//  - runs the table's quality check ("Check"), with this window as host.
// Opened from the Configurator's Customers and Items rows and from Quick
// Start page 4 (which stores its name in ReturnForm; closing the window
// shows the page again). Nothing waits for it.
//
// Before a rewrite an open record editor of the table is closed, as its
// Cancel would, so that it cannot write a stale key back afterwards.
#include "configurator/SearchKey.h"
#include "configurator/WindowHost.h"
#include "forms/Forms.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmConfigMaster : public Form {
  Q_OBJECT
 public:
  enum class Kind { Customers, Items };
  frmConfigMaster(const char* name, Kind kind);
  ~frmConfigMaster() override;

  QPushButton* cmdSetup = nullptr;
  QLabel* lblSetup = nullptr;
  QComboBox* cboSrch = nullptr;  // cboSrchCus / cboSrchItm
  QGroupBox* frAdd = nullptr;    // frAddCust / frAddItems
  QGroupBox* frPC = nullptr;
  QLabel* lblMsg1 = nullptr;
  QPushButton* cmdImport = nullptr;
  QLabel* lblImport = nullptr;
  QPushButton* cmdEdit = nullptr;
  QLabel* lblEdit = nullptr;
  QGroupBox* frHH = nullptr;
  QLabel* imgHandHeld = nullptr;
  QLabel* lblHH = nullptr;
  QLabel* lblHelp = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton* cmdQC = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  quality::CheckHost& Host() { return host_; }
  // Between a failed rewrite and the next one: why it failed.
  QString LastRewriteError() const { return rewriteError_; }

  void cmdSetup_Click();
  void cboSrch_Click();
  void cmdImport_Click();
  void cmdEdit_Click();
  void cmdQC_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Trace(const char* procedure) const;
  bool IsCustomers() const { return kind_ == Kind::Customers; }
  // The text id of a control's hint in this window; 0 none.
  int HintOf(const QObject* control) const;

  Kind kind_;
  const configurator::MasterTable& master_;
  configurator::WindowHost host_;
  QString rewriteError_;
};

class frmConfigCust : public frmConfigMaster {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfigCust";
  frmConfigCust() : frmConfigMaster(kName, Kind::Customers) {}
};

class frmConfigItem : public frmConfigMaster {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfigItem";
  frmConfigItem() : frmConfigMaster(kName, Kind::Items) {}
};
