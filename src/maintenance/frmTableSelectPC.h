#pragma once
// "Clear Tables on PC": the operator ticks table groups (or picks a saved
// clear-PC template), presses OK and confirms the warning; the chosen PC
// tables are replaced by their empty copies (PCClear), the order images go
// with the orders, the PC totals record the clearing and the window closes.
// A name in the settings box is saved as a template at every OK.
//
// Opened without blocking on a forms::TemplateRequest with SelectClearMode
// and SelectPCMode: by the main window's "Clear PC Tables" (FromMainMenu),
// by the Quick Start guide, and by the PC setup window's Edit Settings
// (EditTemplateMode: OK asks first whether to clear now; the opener waits
// through forms::EndChildWait).
//
// The clear-PC QuickButton runs a saved setting at once, without the
// window: RunPCTemplate takes the setting's file name with ".pct", reads
// the list entry of that name as choosing it would and clears as OK does,
// the warning included; the template file is never rewritten by such a
// run. The result of that run, and of every OK, is LastOutcome():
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

#include "forms/TemplateWindow.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;

class frmTableSelectPC : public TemplateWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmTableSelectPC";
  frmTableSelectPC();

  enum class Outcome { None, Cleared, Refused, Failed };
  // The outcome of the last OK of any instance; None before one.
  static Outcome LastOutcome();
  // The clear-PC QuickButton's run of the saved setting fileName (with its
  // extension); its outcome.
  static Outcome RunPCTemplate(const QString& fileName);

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
  QLabel* lblHelp = nullptr;
  QLabel* imgForm = nullptr;

  // Boxes() and SetBoxes() take the fourteen boxes in template order
  // (ClearPCTemplate::Group).
  void cboSettings_Click() override;
  // False when the template could not be saved (the operator was told).
  bool cmdSave_Click();
  void cmdDelete_Click() override;
  void cmdSelectAll_Click() override;
  void cmdClear_Click() override;
  void chkItem_Click();
  void cmdOK_Click() override;
  void cmdCancel_Click() override;
  void cmdHelp_Click() override;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};
