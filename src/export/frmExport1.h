#pragma once
// "Export Sales Orders": the operator lays out the export file (its name,
// the delimiter, headings, sorting, the duplicate check, blank lines between
// orders and the columns: fields, dates with a pattern, literals and
// calculations), saves the layout as an export template and presses OK,
// which saves the template, runs the export into DataOut and offers to back
// up and empty the order tables.
//
// Opened on a forms::ExportRequest: from the main window's Export menu; by
// the PC setup window's Edit button (EditTemplateMode), the Configurator and
// Quick Start page 7 (FromConfigurator), and a quality-check result row
// (FromQCResults with QCViewTarget, modal, the template fixed): those ask
// before exporting.
// The order tables are read into the hidden grids when the window loads.
#include <QString>
#include <functional>
#include <optional>

#include "export/ExportRun.h"
#include "forms/ExportRequest.h"
#include "forms/Forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmExport1 : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmExport1";
  using Request = forms::ExportRequest;
  frmExport1();
  ~frmExport1() override;

  QLabel* lblExpFile = nullptr;
  QLineEdit* txtExpFile = nullptr;
  QGroupBox* frSettings = nullptr;
  QComboBox* cboSettings = nullptr;
  QPushButton* cmdSaveSettings = nullptr;  // never shown; OK presses it
  QPushButton* cmdDelSettings = nullptr;
  QGroupBox* frType = nullptr;
  QRadioButton* optCSVQ = nullptr;
  QRadioButton* optCSV = nullptr;
  QRadioButton* optTAB = nullptr;
  QCheckBox* chkHeader = nullptr;
  QCheckBox* chkSort = nullptr;
  QCheckBox* chkBlankLine = nullptr;
  QCheckBox* chkQC = nullptr;
  QLabel* lblAvailable = nullptr;
  QListWidget* lstAvailable = nullptr;
  QLabel* lblSelected = nullptr;
  QListWidget* lstSelected = nullptr;
  QPushButton* cmdAdd1 = nullptr;
  QPushButton* cmdLiteral = nullptr;
  QPushButton* cmdCalc = nullptr;
  QPushButton* cmdPlus = nullptr;
  QPushButton* cmdMinus = nullptr;
  QPushButton* cmdMultiply = nullptr;
  QPushButton* cmdDivide = nullptr;
  QLineEdit* txtVal = nullptr;
  QPushButton* cmdVal = nullptr;
  QPushButton* cmdRemove1 = nullptr;
  QPushButton* cmdRemoveAll = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;
  QLabel* lblHelp = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  // Set while a calculation waits for its second operand.
  bool CalcPending = false;
  // The export file's full path, set by OK.
  QString ExportFilePath;
  // The hidden grids FGHdr and FGLin with their flags.
  exportrun::OrderGrids Grids;

  // The entries of lstSelected, top to bottom.
  QStringList Entries() const;

  void cboSettings_Click();
  bool cmdSaveSettings_Click();
  void cmdDelSettings_Click();
  void cmdAdd1_Click();
  void cmdLiteral_Click();
  void cmdCalc_Click();
  void cmdPlus_Click() { Operator(QStringLiteral(" + ")); }
  void cmdMinus_Click() { Operator(QStringLiteral(" - ")); }
  void cmdMultiply_Click() { Operator(QStringLiteral(" * ")); }
  void cmdDivide_Click() { Operator(QStringLiteral(" / ")); }
  void cmdVal_Click();
  void cmdRemove1_Click();
  void cmdRemoveAll_Click();
  void chkSort_Click();
  void CheckOK();
  void cmdOK_Click();
  void cmdCancel_Click();

  // The export itself, on the window's controls and grids.
  exportrun::Result ExportOrders();

  // The input box the window asks with (a date pattern, a literal): the
  // answer, or nothing for Cancel. Tests replace it; an empty function
  // restores the dialog.
  using InputBox = std::function<std::optional<QString>(const QString& prompt, const QString& proposed)>;
  static void SetInputBox(InputBox box);

  // What the window was opened on (taken while it loads).
  const forms::ExportRequest& OpenedOn() const { return request_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // The hint of a control, empty for none.
  QString HintOf(const QObject* control) const;
  // The constructor's steps: the controls, their places, their signals.
  void MakeControls();
  void PlaceControls();
  void ConnectControls();
  void Operator(const QString& op);
  int TargetRow() const;
  exportrun::Settings CurrentSettings() const;
  // The delimiter the option buttons choose, and the button of one.
  exportrun::Delimiter ChosenDelimiter() const;
  QRadioButton* DelimiterOption(exportrun::Delimiter d) const;
  void OfferDeletion();
  std::optional<QString> Ask(const QString& prompt, const QString& proposed);

  forms::ExportRequest request_;
};

// Registers the export window with the form registry.
void RegisterExportWindows();
