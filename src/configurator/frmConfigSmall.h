#pragma once
// Two small windows of the Configurator family that lead to the editors one
// process needs, each with a hint box and Check, Cancel and Help:
//  - "Configure Printing" (frmConfigPrint): the company details editor and
//    the handheld print settings editor; its Check has nothing to check;
//  - "Configure Sales Tax" (frmConfigSTax): the sales tax editor and the
//    customer editor (where each customer gets a sales tax code); its Check
//    runs the sales tax check with the window as host.
// Opened, without waiting, from the Configurator's Printing and Sales Tax
// rows and from Quick Start page 3, which stores its name in ReturnForm:
// the sales tax window shows the page again however it closes, the
// printing window only through its Cancel.
#include "configurator/WindowHost.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QLabel;
class QPushButton;

class frmConfigSmall : public Form {
  Q_OBJECT
 public:
  // One of the two editor rows: its button, label, flag and editor.
  struct EditorRow {
    const char* button;
    int buttonTag;
    const char* label;
    int labelTag;
    int labelLeft, labelWidth;
    int hint;
    forms::Table flag;
    forms::WindowName<forms::TableRequest> editor;  // above this folder
  };
  struct Layout {
    const char* name;
    const char* traceName;  // "frmConfigStax" for the sales tax window
    int tag, cancelTag, cancelHint;
    const char* helpTopic;
    EditorRow rows[2];
  };
  explicit frmConfigSmall(const Layout& layout);
  ~frmConfigSmall() override;

  QPushButton* cmdEditor[2] = {nullptr, nullptr};
  QLabel* lblEditor[2] = {nullptr, nullptr};
  QLabel* lblHelp = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton* cmdQC = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  void Form_Load() override;
  void Trace(const char* procedure) const;
  void OpenEditor(int row);
  // When ReturnForm names Quick Start page 3: the page shown again and
  // ReturnForm emptied.
  void ReturnToPage3();
  virtual void cmdQC_Click() = 0;
  virtual void cmdCancel_Click() = 0;

 private:
  int HintOf(const QObject* control) const;
  Layout layout_;
};

class frmConfigPrint : public frmConfigSmall {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfigPrint";
  frmConfigPrint();
  QPushButton* cmdComp() const { return cmdEditor[0]; }
  QPushButton* cmdPrinter() const { return cmdEditor[1]; }
  void cmdQC_Click() override;
  void cmdCancel_Click() override;

 protected:
  void Form_Unload(int& Cancel) override;
};

class frmConfigSTax : public frmConfigSmall {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfigSTax";
  frmConfigSTax();
  QPushButton* cmdSTax() const { return cmdEditor[0]; }
  QPushButton* cmdCust() const { return cmdEditor[1]; }
  quality::CheckHost& Host() { return host_; }
  void cmdQC_Click() override;
  void cmdCancel_Click() override;

 protected:
  void Form_Unload(int& Cancel) override;

 private:
  configurator::WindowHost host_{quality::HostKind::TableWindow, QString::fromLatin1(kName)};
};
