#pragma once
// "Quality Check": the window in which the operator reads what the quality
// checks found, one row per problem, and jumps from a row to where it can
// be mended. The checks load it unseen, write their rows into its grid FG1
// (through the results window of quality/ResultSink.h, which this window
// becomes once registered), fill its print grid and show it modeless; it
// never fills itself.
//
//  - View (or Enter, F2 or a double click on the selected row) opens, for a
//    table row, the record grid viewer frmViewGrid modeless with the row's
//    records marked; for a template row, the screen of each named template
//    in turn, modal: frmTableSelectCL (".dct"), frmTableSelectDL (".dst"),
//    frmUploadSelect, frmConvert (import), frmExport1, frmOptions
//    (QuickButton masters and unattended settings). The screens are opened
//    through a replaceable opener, each by its declared name on its open
//    request with FromQCResults and QCViewTarget (the viewer's also with the
//    row's field and level).
//  - Print prints the list on the default printer (FlexGridPrint.h).
//  - OK, and Escape and the close box as well, end a gate run: QCOnLoad
//    and QCWaiting back to 0 and the unseen Configurator unloaded.
//    Unloading the window from code (a check that found nothing) leaves
//    the gate's flags alone.
//  - Closing brings back the Quick Start page named in ReturnForm.
#include <functional>
#include <variant>

#include "forms/ExportRequest.h"
#include "forms/Forms.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "quality/ResultSink.h"

class QLabel;
class QPushButton;
class vbalGrid;

class frmConfigMsg : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmConfigMsg";
  frmConfigMsg();
  ~frmConfigMsg() override;

  vbalGrid* FG1 = nullptr;
  QLabel* lblHelp = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton* cmdView = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHelp = nullptr;
  // The hidden print grid, filled by UpdateFlexGrid.
  quality::PrintGrid FGPrint;

  void FG1_SelectionChange(int row, int column);
  void FG1_RequestEdit(int row, int column, int key, bool* cancel);
  void cmdView_Click();
  void cmdPrint_Click();
  void cmdOK_Click();
  void cmdHelp_Click();

  // Prints fgPrn (twips; orientation 1 portrait, 2 landscape; -1 rows a
  // page: by height alone) and tells the operator how it went.
  bool FlexGridPrint(const quality::PrintGrid& fgPrn, int lOrientation, int lMaxRowsPerPage, int lTopBorder,
                     int lLeftBorder, int lRowsToRepeat);

  // Fits a row's height to its wrapped text in the shown columns.
  void FitRowHeight(int row);

  // What View opens a screen on: the grid viewer's request, or a template
  // screen's.
  using ScreenRequest = std::variant<forms::TableRequest, forms::TemplateRequest, forms::ImportRequest,
                                     forms::ExportRequest, forms::OptionsRequest>;
  // Stands in for the opening of View's screens (each opened by its
  // declared name on the request it takes; modal screens are owned by the
  // main window). An empty opener restores forms::Open.
  using ScreenOpener = std::function<void(const QString& name, Form::ShowMode mode, const ScreenRequest& request)>;
  static void SetScreenOpener(ScreenOpener opener);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Ends a gate run that is waiting for this window: QCOnLoad, QCWaiting.
  void EndGateRun();
};

// Registers frmConfigMsg and makes it the results window of the checks.
void RegisterConfigMsgWindows();
