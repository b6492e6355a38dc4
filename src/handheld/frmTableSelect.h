#pragma once
// "Download Tables to Handheld" (frmTableSelectDL) and "Clear Tables on
// Handheld" (frmTableSelectCL): one window frame with three group boxes and
// the saved templates of its kind (.dst / .dct). The operator ticks groups
// or picks a template, presses OK and then the cradle's HotSync button; the
// window's own sync control SFDownload sends the chosen tables (the clear
// sends the empty copies of the order, audit or totals tables). A download
// first passes the quality-check gate; a clear asks for confirmation.
//
// Opened on a forms::TemplateRequest: from the main window (FromMainMenu);
// by the setup buttons of the PC setup and QuickButton download windows
// (EditTemplateMode: OK asks first); by the QuickButton run (RunTemplate:
// the template runs while the window loads); by the Configurator and Quick
// Start page 5 (FromConfigurator, ReturnForm; download only); and by the
// quality-check results (FromQCResults with QCViewTarget: the named
// template is loaded and the list locked).
#include <QList>
#include <memory>

#include "forms/TemplateWindow.h"
#include "handheld/HandheldTemplate.h"

class QCheckBox;
class QLabel;
class SFrmAX40;

namespace HandheldDownload {
class Run;
}

class TableSelectWindow : public TemplateWindow {
  Q_OBJECT
 public:
  TableSelectWindow(const QString& name, HandheldTemplate::Kind kind);
  ~TableSelectWindow() override;

  QLabel* lblHelp = nullptr;
  SFrmAX40* SFDownload = nullptr;

  // The handler's step of the last HotSync ("" before one).
  QString DownloadStep() const;

  void cboSettings_Click() override;
  // False when the template could not be saved (the operator was told).
  bool cmdSave_Click();
  void cmdDelete_Click() override;
  void cmdSelectAll_Click() override;
  void cmdClear_Click() override;
  void cmdCancel_Click() override;
  void cmdHelp_Click() override;
  void cmdOK_Click() override;
  void SFDownload_HotSyncStatus(int status, int arg);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // A box of the tables group in its row (0 the top one).
  QCheckBox* AddBox(const char* name, int tag, int row);

 private:
  bool IsDownload() const { return kind_ == HandheldTemplate::Kind::Download; }
  void ErrorPath(const QString& detail);
  // Shows text and closes the window, as a failed transfer does.
  void StopWith(const QString& text);
  // No table is held by another program and every one can be sent; else
  // the operator is told why and the window closes.
  bool TablesReady(const QStringList& tables);
  // The hand-over to HotSync Manager and the wait for its progress window.
  void SendTables(const QStringList& tables);

  HandheldTemplate::Kind kind_;
  std::unique_ptr<HandheldDownload::Run> run_;
};

class frmTableSelectDL : public TableSelectWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmTableSelectDL";
  frmTableSelectDL();
  QCheckBox* chkSetup = nullptr;
  QCheckBox* chkCust = nullptr;
  QCheckBox* chkItem = nullptr;
};

class frmTableSelectCL : public TableSelectWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmTableSelectCL";
  frmTableSelectCL();
  QCheckBox* chkOrHdr = nullptr;
  QCheckBox* chkAudtH = nullptr;
  QCheckBox* chkAudHH = nullptr;
};
