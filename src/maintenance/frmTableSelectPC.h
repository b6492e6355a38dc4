#pragma once
// "Clear Tables on PC": the operator ticks table groups (or picks a saved
// clear-PC template), presses OK and confirms the warning; the chosen PC
// tables are replaced by their empty copies (PCClear), the order images go
// with the orders, the PC totals record the clearing and the window closes.
// A name in the settings box is saved as a template at every OK.
//
// Opened without blocking, always with SelectClearMode and SelectPCMode -1
// (the window sets both back to 0 when it unloads): by the main window's
// "Clear PC Tables" (FromMainMenu -1), by the Quick Start guide, by the PC
// setup window's Edit Settings (EditTemplateMode -1: OK asks first whether
// to clear now; the opener waits through ChildFormOpen), and by the
// clear-PC QuickButton, which runs a template at once.
//
// Run at once: RunPCTemplate holds the template's file name with ".pct".
// The load selects the list entry of that name, reads it and runs OK, the
// warning included, before the window is first shown; the template file is
// never rewritten by such a run. The opener then closes the window when it
// is still loaded (after a refusal it is) and empties RunPCTemplate;
// RunPCTemplateNow does all of that in one call. The result of that run,
// and of every OK, is LastOutcome():
//   Cleared  the warning was confirmed and every chosen table was cleared;
//   Refused  the operator said No (to the warning or to the edit-mode
//            question), or the typed template name could not be saved;
//            nothing was cleared;
//   Failed   the lock test, the backup or a table copy failed (the operator
//            was told "File Error!"; what was cleared before stays
//            cleared), or the template to run at once was not found or
//            could not be read (the warning was still asked and nothing
//            was cleared).
#include <QList>

#include "forms/Forms.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class frmTableSelectPC : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmTableSelectPC";
  frmTableSelectPC();

  enum class Outcome { None, Cleared, Refused, Failed };
  // The outcome of the last OK of any instance; None before one.
  static Outcome LastOutcome();
  // The clear-PC QuickButton's run: opens the window by name with
  // RunPCTemplate = fileName, closes it when it stayed open, empties
  // RunPCTemplate and returns the outcome.
  static Outcome RunPCTemplateNow(const QString& fileName);

  QGroupBox* frSettings = nullptr;
  QComboBox* cboSettings = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdSave = nullptr;
  QGroupBox* frTables = nullptr;
  QGroupBox* frSetup = nullptr;
  QGroupBox* frMaster = nullptr;
  QGroupBox* frTransaction = nullptr;
  QGroupBox* frAudit = nullptr;
  QGroupBox* frTotals = nullptr;
  QCheckBox* chkOrHdr = nullptr;
  QCheckBox* chkAudtH = nullptr;
  QCheckBox* chkAudHH = nullptr;
  QCheckBox* chkBarIn = nullptr;
  QCheckBox* chkComp = nullptr;
  QCheckBox* chkCust = nullptr;
  QCheckBox* chkHelp = nullptr;
  QCheckBox* chkItem = nullptr;
  QCheckBox* chkPrint = nullptr;
  QCheckBox* chkSetup = nullptr;
  QCheckBox* chkSTax = nullptr;
  QCheckBox* chkPay = nullptr;
  QCheckBox* chkLinks = nullptr;
  QCheckBox* chkTotalPC = nullptr;
  QFrame* linMaster = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  QPushButton* cmdClear = nullptr;
  QLabel* lblHelp = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  // The fourteen boxes in template order (ClearPCTemplate::Group): 0
  // unticked, 1 ticked, 2 grey.
  QList<int> Boxes() const;
  void SetBoxes(const QList<int>& values);

  void cboSettings_Click();
  // False when the template could not be saved (the operator was told).
  bool cmdSave_Click();
  void cmdDelete_Click();
  void cmdSelectAll_Click();
  void cmdClear_Click();
  void chkItem_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  QList<QCheckBox*> boxes_;  // template order
  int busy_ = 0;
  bool runFailed_ = false;  // the template to run at once could not be read
};
