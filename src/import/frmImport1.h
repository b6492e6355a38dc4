#pragma once
// "Import <file>" / "Edit Import Template": the operator maps the columns of
// a delimited data file onto the customer or item table's fields, saves the
// mapping as an import template and runs the import.
//
// Import mode: opened modeless by the import chooser frmConvert, whose
// table choice and selected file it reads; it shows the file, guesses its
// delimiter and lists that kind's templates. The chooser's repair pass
// loads it unseen on a forms::ImportRequest with FromQCResults: the
// template QCViewTarget names is chosen and written again with the
// chooser's file. Edit mode (EditTemplateMode or FromConfigurator in its
// request): opened modally by the PC setup window, the Configurator or the
// customer/item configurator (ImportCustOnly / ImportItemOnly fix the
// kind); choosing a template shows the data file it names; OK saves and
// asks whether to import now.
#include <functional>
#include <memory>

#include "forms/Forms.h"
#include "forms/ImportRequest.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class UpDown;
class QTextEdit;

namespace import {
class ImportEngine;
struct Report;
}

class frmImport1 : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmImport1";
  using Request = forms::ImportRequest;
  frmImport1();
  ~frmImport1() override;

  // The literal value question (the system input box); tests answer it.
  static std::function<QString(const QString& prompt)>& InputBox();
  // Shows what an import run reports: the System Summary's counts after a
  // replaced table, then its message. The QuickButton import shows its
  // runs so too.
  static void ShowReport(const import::Report& report);

  QLabel* lblSettings = nullptr;
  QComboBox* cboSettings = nullptr;
  QGroupBox* frType = nullptr;
  QRadioButton* optCSVQ = nullptr;
  QRadioButton* optCSV = nullptr;
  QRadioButton* optTAB = nullptr;
  QLabel* lblStartLine = nullptr;
  QLineEdit* txtStartLine = nullptr;
  UpDown* UpDown1 = nullptr;
  QPushButton* cmdDelSettings = nullptr;
  QPushButton* cmdSaveSettings = nullptr;
  QLabel* lblPreview = nullptr;
  QTextEdit* rtbText = nullptr;
  QLabel* lblAvailable = nullptr;
  QListWidget* lstAvailable = nullptr;
  QPushButton* cmdAdd1 = nullptr;
  QPushButton* cmdRemove1 = nullptr;
  QPushButton* cmdRemoveAll = nullptr;
  QPushButton* cmdAnd = nullptr;
  QPushButton* cmdLiteral = nullptr;
  QLabel* lblSelected = nullptr;
  QListWidget* lstSelected = nullptr;
  QLabel* lblLiteral = nullptr;
  QListWidget* lstLiteral = nullptr;
  QLabel* lblHelp = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  bool AndPending = false;
  QString DataFilePath;
  QString TablePath;
  bool ImportMismatch = false;
  bool DataFileUnreadable = false;
  qint32 LineTotal = 0;
  QString TemplateKind;  // edit mode: "Cust" or "Item"

  bool EditMode() const;
  // What the window was opened on (taken while it loads).
  const forms::ImportRequest& OpenedOn() const { return request_; }

  void cboSettings_Click();
  void cmdSaveSettings_Click();
  void cmdDelSettings_Click();
  void cmdAdd1_Click();
  void cmdAnd_Click();
  void cmdLiteral_Click();
  void cmdRemove1_Click();
  void cmdRemoveAll_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void CheckSaveSettings();
  void CheckOK();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // The hint of a control, empty for none.
  QString HintOf(const QObject* control) const;
  // The kind the window works on now; false when none is known yet.
  bool CurrentKind(int* kind) const;
  void FillAvailable();
  bool ShowDataFile();
  // False when the file has no separator: the window and chooser close.
  bool GuessDelimiter();
  bool Used(const QString& field) const;
  QString TemplatePath(const QString& name, bool forWriting) const;
  void SetButtonsEnabled(bool enabled);
  void PlaceControls();
  void ConnectControls();
  void WatchHints();

  std::unique_ptr<import::ImportEngine> engine_;
  forms::ImportRequest request_;
};

// Registers frmImport1 and frmConvert with the form registry.
void RegisterImportWindows();
