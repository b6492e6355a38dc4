/*
 * Shows the results of the quality checks in a grid, opens the screen that belongs to a row, and
 * prints the list. The checks write through ConfigMsgResults, which finds the loaded window anew
 * on each call and passes the work to its grid. Columns 6, 7 and 8 of a row hold the source, the
 * targets and the field, and cmdView_Click chooses the screen from them. Printing uses FGPrint, a
 * separate grid that the checks reach through the same sink. OK, Escape and the close box run
 * EndGateRun before the window goes, so a waiting requester is released.
 */
#include "configurator/frmConfigMsg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "configurator/WindowsAbove.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/frmConfig.h"
#include "configurator/FlexGridPrint.h"
#include "forms/Controls.h"
#include "forms/ExportRequest.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HoverHint.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/ScreenFit.h"
#include "forms/TemplateRequest.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/vbalGrid.h"
#include "quality/QualityState.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "export/frmExport1.h"
#include "hotsync/frmUploadSelect.h"
#include "import/frmConvert.h"

namespace {

constexpr int kWordBreak = vbalGrid::DT_WORDBREAK;
// Room the grid leaves around a cell's text, pixels.
constexpr int kCellPadX = 8;
constexpr int kCellPadY = 4;

constexpr basCommon::FormTrace Trace{"frmConfigMsg"};
// The screens above this folder: the grid viewer shows a table row's
// records; the handheld's download and clear choosers and the PC setup
// mend a template.
using configurator::kClearChooser;
using configurator::kDownloadChooser;
using configurator::kGridViewer;
using configurator::kPCSetup;

// A static inside a function is built at its first use, so SetScreenOpener can be called at any
// point of the start-up.
frmConfigMsg::ScreenOpener& Opener() {
  static frmConfigMsg::ScreenOpener opener;
  return opener;
}

template <class R>
void OpenScreen(forms::WindowName<R> screen, Form::ShowMode mode, const R& request) {
  // An installed opener replaces the real opening entirely: it gets the name, mode and request,
  // and no window is opened here.
  if (Opener()) {
    Opener()(screen.Name(), mode, request);
    return;
  }
  // A modal screen gets the main window as its owner, a modeless one gets none.
  forms::Open(screen, request, mode, mode == Form::Modal ? forms::Find(forms::kMainWindow.Name()) : nullptr);
}

// Opens the screen that mends a template row's template target, modal.
template <class R>
void OpenRepair(forms::WindowName<R> screen, const QString& target) {
  // Works with any request type that has the two members set here, so the repair screens can each
  // keep their own type.
  R r;
  r.FromQCResults = true;
  r.QCViewTarget = target;
  OpenScreen(screen, Form::Modal, r);
}

// The five tables a row can name, with their flags, in View's order.
struct TableRow {
  // The bare file name; users of the list put DBFPath in front of it.
  const char* file;
  forms::Table flag;
};
QList<TableRow> TableRows() {
  using forms::TableRequest;
  return {{"KEMCUST.DBF", forms::Table::Cust}, {"KEMITEM.DBF", forms::Table::Item},
          {"KEMSTAX.DBF", forms::Table::Stax}, {"KEMPAY.DBF", forms::Table::Payments},
          {"KEMLINK.DBF", forms::Table::Links}};
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Compares the whole path, so a bare file name does not count as a table. Case is ignored, as
// Windows does for file names.
bool IsTablePath(const QString& source) {
  for (const TableRow& t : TableRows())
    if (Same(source, storage::Folders().DBFPath + QLatin1String(t.file))) return true;
  return false;
}

bool IsProcessKey(const QString& source) {
  for (const char* key : {"Download", "Upload", "Import", "Export", "QuickButtons", "Unattended"})
    if (Same(source, QLatin1String(key))) return true;
  return false;
}

// The names of a Targets cell: split at ", ", each trimmed.
QStringList TargetNames(const QString& targets) {
  // "A, B" gives "A" and "B". An empty cell gives one empty name and not an empty list, because
  // QString::split keeps empty parts, so the walk in cmdView_Click still runs once.
  QStringList names;
  for (const QString& n : targets.split(QStringLiteral(", "))) names.append(n.trimmed());
  return names;
}

// The results window of the checks: the loaded frmConfigMsg, loaded on
// demand; without a loaded window reads are empty and writes go nowhere.
class ConfigMsgResults final : public quality::ResultSink {
 public:
  // Loads without showing, so the checks can fill the grid before the operator sees it.
  void Load() override { forms::Load<frmConfigMsg>(); }
  void Show() override {
    if (frmConfigMsg* w = forms::Load<frmConfigMsg>()) w->Show(Form::Modeless);
  }
  void Unload() override { forms::Unload(QString::fromLatin1(frmConfigMsg::kName)); }
  bool IsLoaded() const override { return W() != nullptr; }

  int Cols() const override { return W() ? W()->FG1->Columns() : 0; }
  void AddColumn(const quality::ResultColumn& c) override {
    // A width of 0 or less reaches the grid as -1, so 0 does not ask for a column without width.
    if (frmConfigMsg* w = W())
      w->FG1->AddColumn(c.key, c.header, vbalGrid::AlignLeft, -1, c.widthPixels > 0 ? c.widthPixels : -1, c.visible);
  }
  quality::ResultColumn Column(int column) const override {
    frmConfigMsg* w = W();
    // Columns count from 1. A number outside the grid gives an empty description, the same answer
    // as when no window is loaded.
    if (!w || column < 1 || column > w->FG1->Columns()) return {};
    return {w->FG1->ColumnKey(column), w->FG1->ColumnHeader(column), w->FG1->ColumnWidth(column),
            w->FG1->ColumnVisible(column)};
  }
  int Rows() const override { return W() ? W()->FG1->Rows() : 0; }
  void SetRows(int n) override {
    if (frmConfigMsg* w = W()) w->FG1->SetRows(n);
  }
  void SetCell(int row, int column, const QString& text, int format) override {
    frmConfigMsg* w = W();
    if (!w) return;
    w->FG1->SetCellText(row, column, text);
    // A plain format leaves the cell's alignment alone; any other value is itself the alignment.
    if (format != quality::kPlain) w->FG1->SetCellTextAlign(row, column, format);
  }
  QString Cell(int row, int column) const override { return W() ? W()->FG1->CellText(row, column) : QString(); }
  void SetRedraw(bool on) override {
    if (frmConfigMsg* w = W()) w->FG1->SetRedraw(on);
  }
  void FitRowHeight(int row) override {
    if (frmConfigMsg* w = W()) w->FitRowHeight(row);
  }
  int RowHeightPixels(int row) const override { return W() ? W()->FG1->RowHeight(row) : 0; }
  quality::PrintGrid& FGPrint() override {
    if (frmConfigMsg* w = W()) return w->FGPrint;
    // A reference has to be returned even without a window, so callers get a spare grid. It is
    // emptied on each call, so that what one caller wrote does not turn up at the next.
    static quality::PrintGrid none;
    none = {};
    return none;
  }

 private:
  // Looked up on every call and never stored: if the window closes in the middle of a check, the
  // remaining calls do nothing instead of using a dead pointer.
  static frmConfigMsg* W() { return forms::Find<frmConfigMsg>(); }
};

}  // namespace

frmConfigMsg::frmConfigMsg() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("50001");
  setMouseTracking(true);

  FG1 = new vbalGrid(this);
  FG1->setObjectName(QStringLiteral("FG1"));
  FG1->SetRowMode(true);
  FG1->SetGridLines(true);
  FG1->SetHeaderButtons(false);
  QFont gridFont(QStringLiteral("MS Sans Serif"));
  gridFont.setPointSizeF(8.25);
  // FitRowHeight measures with the grid's font, so it has to be in place before the checks add
  // rows.
  FG1->setFont(gridFont);
  FG1->horizontalHeader()->setFont(gridFont);

  lblHelp = forms::NewHintLabel(this, "lblHelp");
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  cmdView = forms::NewButton(this, "cmdView", 50004);
  cmdPrint = forms::NewButton(this, "cmdPrint", 50003);
  cmdOK = forms::NewButton(this, "cmdOK", 50002);
  cmdOK->setDefault(true);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);

  // Places in twips.
  screen::Place(FG1, 180, 180, 11535, 6255);
  // On a low screen the grid gives the height: its rows scroll.
  forms::GivesHeight(FG1, 1500);
  screen::Place(lblHelp, 180, 6600, 11535, 915);
  screen::Place(imgForm, 180, 7620, 495, 495);
  screen::Place(cmdView, 6540, 7680, 1935, 375);
  screen::Place(cmdPrint, 8580, 7680, 975, 375);
  screen::Place(cmdOK, 9660, 7680, 975, 375);
  screen::Place(cmdHelp, 10740, 7680, 975, 375);
  setFixedSize(screen::ToPixels(11895), screen::ToPixels(8235));

  connect(FG1, &vbalGrid::SelectionChange, this, &frmConfigMsg::FG1_SelectionChange);
  connect(FG1, &vbalGrid::RequestEdit, this, &frmConfigMsg::FG1_RequestEdit);
  connect(FG1, &vbalGrid::DblClick, this, [this](int row, int column) {
    // The handler expects a cancel flag by address but does not use it, so a local one is enough.
    // A double click thus takes the same path as the grid's own edit request.
    bool cancel = false;
    FG1_RequestEdit(row, column, 0, &cancel);
  });
  connect(cmdView, &QPushButton::clicked, this, &frmConfigMsg::cmdView_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmConfigMsg::cmdPrint_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmConfigMsg::cmdOK_Click);
  SetCancelButton(cmdOK);  // Escape ends the gate run and closes, as Ok and the close box do
  // The grid shows the window's own hint.
  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->WatchIds({cmdOK, cmdPrint, FG1},
                  [this](const QObject* w) { return w == cmdOK ? 50008 : w == cmdPrint ? 50007 : 50006; });
  hints->SetDefault(50006);
  CenterOnScreen();
}

frmConfigMsg::~frmConfigMsg() = default;

void frmConfigMsg::Form_Load() {
  Trace("Form_Load");
  basCommon::KeepOnScreen(this);
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  forms::ShowGraphic(imgForm, QStringLiteral("Congfigurator32x32-16M.ico"));
  SetHelpButton(cmdHelp, QStringLiteral("Configurator_.htm"));
  lblHelp->setText(LoadResString(50006));
  basCommon::BringToFront(this);
}

// Sets the row to the height of its tallest visible cell, with the text wrapped at the column's
// width. The widths must be final by then, and the row has to be fitted again if one changes.
void frmConfigMsg::FitRowHeight(int row) {
  if (row < 1 || row > FG1->Rows()) return;
  const QFontMetrics m(FG1->font());
  // Starting from one line of text keeps a row of blank cells readable.
  int height = m.height();
  for (int c = 1; c <= FG1->Columns(); ++c) {
    if (!FG1->ColumnVisible(c)) continue;
    // A column of 200 pixels leaves 200 - 8 = 192 for text. The lower bound of 1 keeps columns of
    // 8 pixels or less from giving a zero or negative width.
    const int width = std::max(1, FG1->ColumnWidth(c) - kCellPadX);
    // The height of 1 << 20 pixels is just a generous limit, so that wrapping is governed by the
    // width alone.
    const QRect r = m.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                   FG1->CellText(row, c));
    height = std::max(height, r.height());
  }
  // Rows count from 1 here but from 0 in Qt's call, so row 1 is index 0. A tallest text of 39
  // pixels gives a height of 43.
  FG1->setRowHeight(row - 1, height + kCellPadY);
}

// Makes the caption of cmdView fit the selected row, since the button opens records for a table
// but a set-up screen for a process. A source of neither sort leaves the caption as it was.
void frmConfigMsg::FG1_SelectionChange(int row, int) {
  if (row == 0) return;
  const QString source = FG1->CellText(row, 6);
  // The button's tag still holds the id of its first caption, which is how that text comes back
  // after a process row has changed it.
  if (IsTablePath(source)) cmdView->setText(LoadResString(forms::TagOf(cmdView).toInt()));
  else if (IsProcessKey(source)) cmdView->setText(LoadResString(50009));
}

void frmConfigMsg::FG1_RequestEdit(int row, int, int, bool*) {
  // Rows count from 1, so 0 means no row. A request for a row other than the selected one is
  // ignored, because cmdView_Click goes by the selection and would open the wrong screen.
  if (row != 0 && row == FG1->SelectedRow()) cmdView_Click();
}

void frmConfigMsg::cmdView_Click() {
  using namespace basCommon;
  Trace("cmdView_Click");
  // Without a selection the first row is taken; with an empty grid the row stays 0 and nothing
  // opens.
  if (FG1->SelectedRow() == 0 && FG1->Rows() > 0) FG1->SetSelectedRow(1);
  const int row = FG1->SelectedRow();
  if (row == 0) return;
  // Source and targets are copied out before any screen opens, so the walk below does not depend
  // on the grid still being there.
  const QString source = FG1->CellText(row, 6);
  const QString targets = FG1->CellText(row, 7);
  forms::TableRequest request;
  // Matches for table rows only; for other sources the request keeps its default table.
  for (const TableRow& t : TableRows())
    if (Same(source, storage::Folders().DBFPath + QLatin1String(t.file))) request.table = t.flag;

  // The repair screens are modal, and this window may be unloaded while one is open. The walk
  // tests the hold before each name and drops the remaining ones once the window is gone.
  FormHold hold(this);
  // Each named template in turn, on the screen repair opens for it.
  auto walk = [&](const std::function<void(const QString&)>& repair) {
    for (const QString& name : TargetNames(targets)) {
      if (!hold.Alive()) return;
      repair(name);
    }
  };
  // Turns a window name into a repair step. It is generic because each window name carries its own
  // request type, and it copies the name, so the step does not refer back to a parameter that has
  // ended.
  auto on = [](auto screen) { return [screen](const QString& name) { OpenRepair(screen, name); }; };

  if (Same(source, QStringLiteral("Download"))) {
    walk([](const QString& name) {
      // Clear and download templates share one source, so the last three characters of the name
      // decide. They are compared, ignoring case, with the endings of two resource strings; a name
      // that matches neither is passed over and the walk goes on.
      const QString ending = name.right(3);
      if (Same(ending, LoadResString(28068).right(3))) OpenRepair(kClearChooser, name);
      else if (Same(ending, LoadResString(28008).right(3))) OpenRepair(kDownloadChooser, name);
    });
  } else if (Same(source, QStringLiteral("Upload"))) {
    walk(on(forms::NameOf<frmUploadSelect>()));
  } else if (Same(source, QStringLiteral("Import"))) {
    walk(on(forms::NameOf<frmConvert>()));
  } else if (Same(source, QStringLiteral("Export"))) {
    walk(on(forms::NameOf<frmExport1>()));
  } else if (Same(source, QStringLiteral("QuickButtons")) || Same(source, QStringLiteral("Unattended"))) {
    walk(on(kPCSetup));
  } else {
    // Reached by table rows and by any source not named above. The targets go over as one text,
    // not split, and the viewer is modeless, so the results stay usable beside it.
    request.FromQCResults = true;
    request.QCViewTarget = targets;
    request.QCViewField = FG1->CellText(row, 8);
    request.QCViewLevel = FG1->CellText(row, 1);
    OpenScreen(kGridViewer, Form::Modeless, request);
  }
}

void frmConfigMsg::cmdPrint_Click() {
  Trace("cmdPrint_Click");
  // Prints FGPrint and not the grid on screen. The numbers are, in order, orientation 1, -1 for
  // the rows per page, a top border of 1250, a left border of 100, and one row to repeat.
  FlexGridPrint(FGPrint, 1, -1, 1250, 100, 1);
}

// Closes the Configurator window that a gate run loaded, then releases whoever waits for the
// result. With neither flag set it does nothing, so it may be called on an ordinary close.
void frmConfigMsg::EndGateRun() {
  using namespace basCommon;
  if (configurator::State().QCOnLoad) {
    // Cleared before the unload, so that another call on the way out does not unload frmConfig a
    // second time.
    configurator::State().QCOnLoad = false;
    forms::Unload(QString::fromLatin1(frmConfig::kName));
  }
  if (quality::State().QCWaiting) quality::EndGateWait();
}

void frmConfigMsg::cmdOK_Click() {
  Trace("cmdOK_Click");
  // Ending the gate run unloads one window and lets the requester go on, either of which may close
  // this one too. Unload is therefore called only if the window is still alive.
  FormHold hold(this);
  EndGateRun();
  if (hold.Alive()) Unload();
}

void frmConfigMsg::cmdHelp_Click() { cmdHelp->click(); }

void frmConfigMsg::Form_Unload(int&) {
  using namespace basCommon;
  Trace("Form_Unload");
  // Brings the window named there back to the front but leaves the name set, unlike
  // frmConfigMaster, which clears it after use.
  if (!configurator::State().ReturnForm.isEmpty()) BringFormToFrontByName(configurator::State().ReturnForm);
  forms::EndChildWait();
}

// Runs for closes that do not come through cmdOK_Click, and skips the gate work when the window is
// no longer loaded. The base class then does the actual closing.
void frmConfigMsg::closeEvent(QCloseEvent* e) {
  // The close box ends a gate run as OK does, so that the next start of the
  // Configurator runs nothing unasked.
  if (IsLoaded()) EndGateRun();
  Form::closeEvent(e);
}

// Returns true only when the pages were printed. A cancelled print returns false without a
// message, a failed one shows the error first.
bool frmConfigMsg::FlexGridPrint(const quality::PrintGrid& fgPrn, int lOrientation, int lMaxRowsPerPage,
                                 int lTopBorder, int lLeftBorder, int lRowsToRepeat) {
  Trace("FlexGridPrint");
  const configurator::PrintHeading heading{LoadResString(50001), configurator::State().CompanyName,
                                           configurator::PrintedOnLine()};
  QString error;
  bool cancelled = false;
  basCommon::SetHourglass(11);
  const bool ok = configurator::PrintGridPages(fgPrn, lOrientation, lMaxRowsPerPage, lTopBorder, lLeftBorder,
                                               lRowsToRepeat, heading, &error, &cancelled);
  // Reset before any message box appears, so the operator does not answer it under an hourglass,
  // and before the early return for a cancelled print.
  basCommon::SetHourglass(0);
  if (cancelled) return false;
  if (ok) vbmsg::MsgBox(LoadResString(50243), vbmsg::vbOKOnly + vbmsg::vbInformation, LoadResString(101));
  else vbmsg::MsgBox(LoadResString(50244) + error, vbmsg::vbOKOnly + vbmsg::vbExclamation, LoadResString(101));
  return ok;
}

// Passing an empty function brings the real opening back, since OpenScreen tests whether one is
// set.
void frmConfigMsg::SetScreenOpener(ScreenOpener opener) { Opener() = std::move(opener); }

void RegisterConfigMsgWindows() {
  forms::Register<frmConfigMsg>();
  // Static, because the function handed to quality returns its address long after this call has
  // ended. The sink holds no window itself, so it can be registered before one is loaded.
  static ConfigMsgResults results;
  quality::SetResultsWindow([] { return static_cast<quality::ResultSink*>(&results); });
}
