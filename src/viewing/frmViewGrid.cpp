/*
 * Shows one PC table, the PC totals or the list of backups as a grid, and prints four of these
 * views. Form_Load takes the open request, finds its row in kModes and takes from it the caption,
 * file, buttons and the loader that fills FG1. From then on request_ tells which view is in force,
 * and sorting, selection, layout, help and printing all ask it. The restore list leaves its real
 * work to hooks installed from outside; a preview of a backed-up table replaces request_ until the
 * operator goes back to the list. Leaving for the record viewer or an editor passes on a copy of
 * request_ with the selected record number, then unloads this window.
 */
#include "frmViewGrid.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "runtime/Files.h"
#include "runtime/GridSort.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/vbalGrid.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "viewing/FieldCaptions.h"
#include "viewing/GridReports.h"
#include "viewing/GridSorting.h"
#include "viewing/ViewerCommon.h"
#include "hotsync/MergeFirst.h"
#include "viewing/WaitingMerge.h"
#include "viewing/frmViewData.h"

using namespace basCommon;

using forms::TableRequest;

namespace {

constexpr basCommon::FormTrace Trace{"frmViewGrid"};

// One chooser for the whole program, created on first use, so that SetPrinterChooser may run
// before the first window exists. While it is empty, cmdPrint_Click falls back on ChoosePrinter.
frmViewGrid::PrinterChooser& Chooser() {
  static frmViewGrid::PrinterChooser c;
  return c;
}

// Shared by all windows of this class and looked up at each use, not copied into the window. Each
// hook is tested before it is called: without one, the button concerned does nothing and the list
// of backups stays empty.
frmViewGrid::RestoreHooks& Hooks() {
  static frmViewGrid::RestoreHooks h;
  return h;
}

// The printer dialog, without a choice of pages to print; nullptr when the
// operator cancels.
std::unique_ptr<lineprint::LinePrinter> ChoosePrinter(QWidget* parent) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!lineprint::AskPrinter(printer.get(), parent)) return nullptr;
  // release() gives up ownership, so the QPrinter outlives this function together with the device
  // built on it. On the cancel path above, the unique_ptr still owns it and deletes it.
  return std::make_unique<lineprint::PainterLinePrinter>(printer.release(), true);
}

// Tells Form_Load which routine fills the grid. Cust, Item and STax are loaded inside its switch;
// the other three wait for the second step, after the window state is set.
enum Loader { Generic, Cust, Item, STax, Totals, RestoreList };

// What one view needs from Form_Load. A null file means that there is no table to open or merge,
// as with the list of backups; a null picture leaves the picture label empty. edit and print only
// decide whether those two buttons show.
struct Mode {
  forms::Table flag;
  int caption;
  const char* file;
  Loader loader;
  bool edit;
  bool print;
  const char* picture;
};

// In the order the flags are tested.
const Mode kModes[] = {
    {forms::Table::Company, 34001, "KEMCOMP.DBF", Generic, true, false, "SetupCompanyData32x32-16M.ico"},
    {forms::Table::Printer, 34004, "KEMPRINT.DBF", Generic, true, false, nullptr},
    {forms::Table::Setup, 34005, "KEMSETUP.DBF", Generic, true, false, nullptr},
    {forms::Table::OrHdr, 34007, "KEMORHDR.DBF", Generic, false, false, "Orders48x48-16M.ico"},
    {forms::Table::OrLin, 34008, "KEMORLIN.DBF", Generic, false, false, "Orders48x48-16M.ico"},
    {forms::Table::OrHdrAudt, 34009, "KEMAUDTH.DBF", Generic, false, true, nullptr},
    {forms::Table::OrLinAudt, 34010, "KEMAUDTL.DBF", Generic, false, true, nullptr},
    {forms::Table::HHTotals, 34049, "KEMAUDHH.DBF", Generic, false, true, nullptr},
    {forms::Table::Cust, 34011, "KEMCUST.DBF", Cust, true, false, "Customers32x32-16M.ico"},
    {forms::Table::Item, 34013, "KEMITEM.DBF", Item, true, false, "Items48x48-16M.ico"},
    {forms::Table::BarIn, 34014, "KEMBARIN.DBF", Generic, false, false, nullptr},
    {forms::Table::Stax, 34022, "KEMSTAX.DBF", STax, true, false, nullptr},
    {forms::Table::PCTotals, 34026, "KEMTOTALPC.DBF", Totals, false, true, nullptr},
    {forms::Table::Payments, 34029, "KEMPAY.DBF", Generic, true, false, nullptr},
    {forms::Table::Links, 34034, "KEMLINK.DBF", Generic, true, false, "UpDtHSUsers32x32-16M.ico"},
    {forms::Table::PRN, 34068, "KEMPRN.DBF", Generic, false, false, nullptr},
    {forms::Table::Restore, 34074, nullptr, RestoreList, true, false, "Restore.ico"},
};

// The first matching row wins. A null result is a valid case: Form_Load then opens an empty grid
// under a general caption. The pointer leads into a static array, so it stays valid.
const Mode* ModeInForce(const forms::TableRequest& request) {
  for (const Mode& m : kModes)
    if (request.Is(m.flag)) return &m;
  return nullptr;
}

// The caption on cmdEdit and cmdDataView doubles as the state that says what a click does. The
// resource strings compared here must therefore differ from each other by more than case, and
// whoever changes a button's job must change its text.
bool IsCaption(const QPushButton* b, int id) {
  return b->text().compare(LoadResString(id), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Creates the controls and their connections, but leaves the final places to LayOut. Edit and
// Print start hidden, since only the view found in Form_Load can tell whether they apply.
frmViewGrid::frmViewGrid() : Form(QString::fromLatin1(kName)) {
  FG1 = new vbalGrid(this);
  FG1->setObjectName(QStringLiteral("FG1"));
  FG1->SetRowMode(true);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  FG1->setFont(f);
  FG1->verticalHeader()->setDefaultSectionSize(18);
  FG1->horizontalHeader()->setFixedHeight(18);
  cmdEdit = forms::NewButton(this, "cmdEdit", 34073);
  cmdEdit->hide();
  cmdDataView = forms::NewButton(this, "cmdDataView", 34069);
  cmdPrint = forms::NewButton(this, "cmdPrint", 34027);
  cmdPrint->hide();
  cmdOK = forms::NewButton(this, "cmdOK", 34028);
  cmdOK->setDefault(true);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  screen::Place(imgForm, 120, 4335, 495, 495);
  for (QPushButton* b : {cmdEdit, cmdDataView}) b->resize(screen::ToPixels(1215), screen::ToPixels(375));
  for (QPushButton* b : {cmdPrint, cmdOK, cmdHelp}) b->resize(screen::ToPixels(975), screen::ToPixels(375));
  resize(screen::ToPixels(6075), screen::ToPixels(5415));

  connect(cmdOK, &QPushButton::clicked, this, &frmViewGrid::cmdOK_Click);
  SetCancelButton(cmdOK);  // Esc closes the viewer as OK does
  connect(cmdHelp, &QPushButton::clicked, this, &frmViewGrid::cmdHelp_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmViewGrid::cmdPrint_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmViewGrid::cmdEdit_Click);
  connect(cmdDataView, &QPushButton::clicked, this, &frmViewGrid::cmdDataView_Click);
  connect(FG1, &vbalGrid::ColumnClick, this, &frmViewGrid::FG1_ColumnClick);
  connect(FG1, &vbalGrid::SelectionChange, this, &frmViewGrid::FG1_SelectionChange);
  connect(FG1, &vbalGrid::DblClick, this, [this] { FG1_DblClick(); });
}

frmViewGrid::~frmViewGrid() {
  // The grid reads its rows from table_, which goes before the grid does.
  FG1->Clear();
}

void frmViewGrid::SetPrinterChooser(PrinterChooser chooser) { Chooser() = std::move(chooser); }
void frmViewGrid::SetRestoreHooks(RestoreHooks hooks) { Hooks() = std::move(hooks); }

// Overwrites the caller's string as well as returning it. The header depends on request_, so
// request_ must name the table before its columns are captioned.
QString frmViewGrid::GetFriendlyFieldName(QString& name) {
  Trace("GetFriendlyFieldName");
  name = captions::GridHeader(request_, name);
  return name;
}

void frmViewGrid::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  viewing::PlaceViewer(this);
  forms::SetProgramIcon(this);
  LoadTagCaptions();
  PaintHelpButton(this, cmdHelp);
  // Loaded whatever the view is: RunReport later takes the page length from cell (1, 1) of
  // FGPrint.
  DisplayPrint(storage::Folders().DBFPath + QLatin1String(tableset::KEMPRINT), FGPrint);

  const Mode* mode = ModeInForce(request_);
  QString path;
  // loaded tells the second step below that the switch has already filled the grid. ok starts true
  // so that views which load nothing still open; only a failed loader closes the window.
  bool loaded = false, ok = true;
  if (mode) {
    setWindowTitle(LoadResString(mode->caption));
    if (mode->file) path = storage::Folders().DBFPath + QLatin1String(mode->file);
    // A merge that waits is finished first; while it cannot be, the caption
    // and the printed report keep saying so after the box has said which
    // records are not shown.
    if (const viewing::NotWhole half =
            mode->file ? viewing::MergeFirst(QLatin1String(mode->file), mergefirst::Shown(this)) : viewing::NotWhole{};
        !half.notShown.isEmpty()) {
      basCommon::ShowMessage(half.message, basCommon::MsgIcon::Exclamation);
      setWindowTitle(windowTitle() + QLatin1Char(' ') + LoadResString(2124));
      // Kept for RunReport, which hands it to the printed report.
      mergeNote_ = LoadResString(2159).arg(QLatin1String(mode->file), half.notShown);
    }
    cmdEdit->setVisible(mode->edit);
    cmdPrint->setVisible(mode->print);
    // The record viewer has no entry for the PC totals, so there is nothing to switch to.
    if (mode->loader == Totals) cmdDataView->hide();
    // These two captions are what the click handlers test to send the clicks to the Restore and
    // Preview hooks. Both buttons stay disabled until FG1_SelectionChange sees a row below the two
    // heading rows.
    if (mode->loader == RestoreList) {
      cmdEdit->setText(LoadResString(34075));
      cmdEdit->setEnabled(false);
      cmdDataView->setText(LoadResString(34076));
      cmdDataView->setEnabled(false);
    }
    if (mode->picture) forms::ShowGraphic(imgForm, QLatin1String(mode->picture));
    loaded = true;
    switch (mode->loader) {
      case Cust: ok = DisplayCustData(path); break;
      case Item: ok = DisplayItemData(path); break;
      case STax: ok = DisplaySTaxData(path); break;
      default: loaded = false; break;
    }
  } else {
    // Opened without a table: an empty grid that only closes.
    setWindowTitle(LoadResString(33001));
    cmdDataView->hide();
  }
  setWindowState(windowState() | Qt::WindowMaximized);

  if (ok && mode && !loaded) {
    if (request_.Is(forms::Table::PCTotals))
      ok = DisplayTotalsData(storage::Folders().DBFPath + QLatin1String(tableset::KEMTOTALPC));
    else if (request_.Is(forms::Table::Restore)) {
      // The hook returns no result, so ok stays true and the window opens even when the list is
      // empty.
      if (Hooks().DisplayRestoreData) Hooks().DisplayRestoreData(*this);
    } else ok = DisplayData(path);
  }
  if (!ok) {
    Unload();
    return;
  }
  // In a freshly loaded table, row n is record n, so StartRecord serves directly as the row
  // number: 5 selects row 5. This holds only until the first sort. The PC totals are left out
  // because their first two rows are headings.
  if (!request_.Is(forms::Table::PCTotals) && FG1->Rows() > 0 && request_.StartRecord > 0) FG1->SetSelectedRow(request_.StartRecord);
  // Has to follow the loading and come before any sort, because the targets are taken as row
  // numbers.
  if (request_.FromQCResults && !request_.QCViewTarget.isEmpty()) MarkQualityCheck();
  LayOut();
  BringToFront(this);
}

// Also runs for a window that was opened without a table, so FileClose has to accept a table_ that
// was never opened.
void frmViewGrid::Form_Unload(int&) {
  Trace("Form_Unload");
  table_.FileClose();
  forms::EndChildWait();
}

void frmViewGrid::cmdOK_Click() {
  Trace("cmdOK_Click");
  Unload();
}

QString frmViewGrid::HelpTopic() const { return viewing::ViewerHelpTopic(request_, true); }

void frmViewGrid::cmdHelp_Click() { ShowHelpTopic(HelpTopic()); }

// Reads the record number from column 1 instead of using the row, because a sort moves the rows:
// with record 12 sorted to row 3, selecting row 3 gives 12. Without a selection the result is 0,
// which the record viewer treats as no particular record.
int frmViewGrid::SelectedRecord() const {
  const int row = FG1->SelectedRow();
  if (row < 1) return 0;
  return FG1->CellText(row, 1).trimmed().toInt();
}

// The PC totals and the list of backups carry their headings as ordinary rows 1 and 2, so sorting
// has to start at row 3. In the other views the first row is already data.
int frmViewGrid::FirstDataRow() const { return (request_.Is(forms::Table::PCTotals) || request_.Is(forms::Table::Restore)) ? 3 : 1; }

// One button with three jobs, told apart by its caption: 34076 previews the selected backup
// through the hook, 34098 goes back from a preview to the list, and any other caption opens the
// record viewer at the selected record.
void frmViewGrid::cmdDataView_Click() {
  if (IsCaption(cmdDataView, 34076)) {
    if (Hooks().Preview) Hooks().Preview(*this);
    return;
  }
  if (IsCaption(cmdDataView, 34098)) {
    BackToBackupList();
    return;
  }
  Trace("cmdDataView_Click");
  forms::TableRequest next = request_;
  next.StartRecord = SelectedRecord();
  forms::Open<frmViewData>(next);
  Unload();
}

// In the list of backups the caption 34075 turns this into the restore command, which leaves the
// window open. Otherwise the table's editor opens at the selected record and the grid closes. A
// double click on the grid comes through here too.
void frmViewGrid::cmdEdit_Click() {
  if (IsCaption(cmdEdit, 34075)) {
    if (Hooks().Restore) Hooks().Restore(*this);
    return;
  }
  Trace("cmdEdit_Click");
  forms::TableRequest next = request_;
  next.StartRecord = SelectedRecord();
  if (const auto editor = viewing::EditorOf(request_.table)) forms::Open(*editor, next);
  Unload();
}

void frmViewGrid::FG1_DblClick() {
  Trace("FG1_DblClick");
  cmdEdit_Click();
}

void frmViewGrid::FG1_ColumnClick(int column) {
  if (FG1->Rows() == 0 || column < 1 || column > FG1->Columns()) return;
  SetHourglass(11);
  // Only a column now in ascending order turns to descending; an unsorted or descending one
  // becomes ascending. The order is stored on the column, so the next click on it finds it and
  // reverses it.
  const int order = FG1->ColumnSortOrder(column) == gridsort::OrderAscending ? gridsort::OrderDescending
                                                                             : gridsort::OrderAscending;
  FG1->SetColumnSortOrder(column, order);
  // The tag set when the column was added chooses the comparison: N for numbers, D for dates,
  // anything else for text. As text, 10 would sort before 9.
  const QString tag = FG1->ColumnTag(column);
  int type = gridsort::SortString;
  if (tag.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) type = gridsort::SortNumeric;
  else if (tag.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) type = gridsort::SortDate;
  // Only the clicked column counts, earlier clicks do not act as second keys. It also makes this
  // column key 1, which the fallback below relies on.
  FG1->ClearSortKeys();
  FG1->AddSortKey(column, order, type);
  // The heading rows of the PC totals and of the restore list stay on top.
  if (!viewing::SortRows(FG1, FirstDataRow(), FG1->SortKeys())) {
    // SortRows reported that it could not sort by the chosen type. Key 1 keeps its column and
    // order but is compared as text, and the sort runs once more.
    FG1->SetSortType(1, gridsort::SortString);
    viewing::SortRows(FG1, FirstDataRow(), FG1->SortKeys());
  }
  SetHourglass(0);
}

void frmViewGrid::FG1_SelectionChange(int row, int) {
  if (inSelection_) return;
  // Moving the selection below can raise this same signal again. The flag makes the nested call
  // return at once, so the buttons are set once, by the outer call.
  inSelection_ = true;
  // Heading rows cannot stay selected while there is data: a click on row 2 moves to row 3. With
  // only the two headings present there is nowhere to move, row stays at 2 or less, and in the
  // list of backups both buttons are disabled.
  if ((request_.Is(forms::Table::PCTotals) || request_.Is(forms::Table::Restore)) && (row == 1 || row == 2) && FG1->Rows() >= 3) {
    FG1->SetSelectedRow(3);
    row = 3;  // the buttons follow the row now selected
  }
  if (request_.Is(forms::Table::Restore)) {
    cmdEdit->setEnabled(row > 2);
    cmdDataView->setEnabled(row > 2);
  }
  inSelection_ = false;
}

// ---- restore mode ----

namespace {
// With the top bit set, the value names a Windows system colour by its index instead of giving
// red, green and blue. The literals do not fit a signed 32-bit number, hence the casts.
constexpr qint32 kButtonFace = qint32(0x8000000F);
constexpr qint32 kButtonText = qint32(0x80000012);
}  // namespace

// Builds nine columns: a running number, then up to eight texts for each backup. rowShown may be
// empty; otherwise it is called after each backup is added, so the caller can follow the progress.
void frmViewGrid::ShowBackupList(const QList<QStringList>& backups, const std::function<void()>& rowShown) {
  vbalGrid* g = FG1;
  g->Clear(true);
  g->SetRedraw(false);
  g->SetHeader(false);
  // Indexed by column number, which starts at 1; entry 0 is only a filler. Columns 4 to 6 are
  // aligned right.
  const bool right[10] = {false, false, false, false, true, true, true, false, false, false};
  for (int c = 1; c <= 9; ++c) g->AddColumn(QString::number(c), QString(), right[c] ? vbalGrid::AlignRight : vbalGrid::AlignLeft);
  // Sorting by a column: the running number and the figures as numbers,
  // the date and time as dates.
  for (int c : {1, 4, 5, 6}) g->SetColumnTag(c, QStringLiteral("N"));
  g->SetColumnTag(3, QStringLiteral("D"));
  // The grid's own header is off, so two ordinary rows serve as a heading in two lines.
  // FirstDataRow, FG1_SelectionChange and SelectedBackupStamp all count on there being exactly
  // two.
  g->SetRows(2);
  const QString blank = QStringLiteral(" ");
  const struct {
    QString text;
    int align;
  } row1[9] = {{blank, vbalGrid::DT_CENTER},
               {QStringLiteral("|-----"), vbalGrid::DT_LEFT},
               {LoadResString(34072), vbalGrid::DT_RIGHT},
               {blank, vbalGrid::DT_CENTER},
               {blank, vbalGrid::DT_CENTER},
               {QStringLiteral("-----|"), vbalGrid::DT_RIGHT},
               {QStringLiteral("|-----"), vbalGrid::DT_LEFT},
               {LoadResString(34070), vbalGrid::DT_CENTER},
               {QStringLiteral("-----|"), vbalGrid::DT_RIGHT}};
  const QString row2[9] = {blank,
                           LoadResString(34041),
                           LoadResString(34042),
                           LoadResString(34037),
                           LoadResString(34038),
                           LoadResString(34039),
                           LoadResString(34046),
                           LoadResString(34040),
                           LoadResString(34047)};
  for (int c = 1; c <= 9; ++c) {
    g->SetCellDetails(1, c, row1[c - 1].text, row1[c - 1].align, kButtonFace, kButtonText);
    g->SetCellDetails(2, c, row2[c - 1], vbalGrid::DT_CENTER, kButtonFace, kButtonText);
  }
  for (const QStringList& backup : backups) {
    const int r = g->Rows() + 1;
    g->SetRows(r);
    // The two heading rows are taken off: the first backup stands on row 3 and gets number 1.
    g->SetCellDetails(r, 1, r - 2, vbalGrid::DT_RIGHT, kButtonFace, kButtonText);
    for (int k = 0; k < 8; ++k) {
      // Text k goes to column k + 2, so the second text lands in column 3, where
      // SelectedBackupStamp reads it. value() gives an empty string when a backup has fewer than
      // eight texts.
      g->SetCellText(r, k + 2, backup.value(k));
      if (right[k + 2]) g->SetCellTextAlign(r, k + 2, vbalGrid::DT_RIGHT);
    }
    if (rowShown) rowShown();
  }
  // Done after the last row, so that the longest text of each column counts.
  for (int c = 1; c <= 9; ++c) g->AutoWidthColumn(c);
  g->SetRedraw(true);
}

// Identifies the selected backup by the second text given to ShowBackupList. It is empty when no
// row or a heading row is selected, so callers must test for that.
QString frmViewGrid::SelectedBackupStamp() const {
  const int row = FG1->SelectedRow();
  return row < 3 ? QString() : FG1->CellText(row, 3);
}

void frmViewGrid::ShowBackupTable(const QString& path) {
  Trace("ReloadBUData");
  // Starts from a blank request, so that nothing of the restore view remains. The file name alone
  // then decides the kind, and request_ steers the column captions, sorting, help and report for
  // the preview.
  request_ = forms::TableRequest{};
  const QString name = QFileInfo(path).fileName();
  // Captions and print settings repeat those in kModes for the same tables; a change there belongs
  // here too. A file not in this list keeps the restore caption and is shown by the general
  // loader.
  const struct {
    const char* file;
    forms::Table table;
    int caption;
    bool print;
  } kinds[] = {{"KEMORHDR.DBF", forms::Table::OrHdr, 34007, false},
               {"KEMORLIN.DBF", forms::Table::OrLin, 34008, false},
               {"KEMAUDTH.DBF", forms::Table::OrHdrAudt, 34009, true},
               {"KEMAUDTL.DBF", forms::Table::OrLinAudt, 34010, true},
               {"KEMAUDHH.DBF", forms::Table::HHTotals, 34049, true},
               {"KEMCUST.DBF", forms::Table::Cust, 34011, false},
               {"KEMITEM.DBF", forms::Table::Item, 34013, false}};
  for (const auto& k : kinds)
    if (name.compare(QLatin1String(k.file), Qt::CaseInsensitive) == 0) request_.table = k.table;

  forms::SetProgramIcon(this);
  LoadTagCaptions();
  setWindowTitle(LoadResString(34074));
  PaintHelpButton(this, cmdHelp);
  // Edit and View Records would act on the live table of the previewed
  // kind; the second button leads back to the list of backups instead.
  cmdEdit->hide();
  // With this caption, cmdDataView_Click leads to BackToBackupList.
  cmdDataView->setText(LoadResString(34098));
  cmdDataView->setEnabled(true);
  cmdDataView->show();
  for (const auto& k : kinds) {
    if (!request_.Is(k.table)) continue;
    setWindowTitle(LoadResString(k.caption));
    cmdPrint->setVisible(k.print);
  }
  FG1->Clear(true);
  // ShowBackupList had switched the header off for its own heading rows.
  FG1->SetHeader(true);
  if (request_.Is(forms::Table::Cust)) DisplayCustData(path);
  else if (request_.Is(forms::Table::Item)) DisplayItemData(path);
  else DisplayData(path);
  resize(size());  // lays the buttons out again
  BringToFront(this);
}

// From a preview back to the list of backups, as the window opened.
void frmViewGrid::BackToBackupList() {
  Trace("BackToList");
  // Set before the list is filled, since the rules for heading rows and for the two buttons apply
  // only while request_ names the restore view.
  request_ = forms::RequestFor(forms::Table::Restore);
  setWindowTitle(LoadResString(34074));
  cmdPrint->hide();
  cmdEdit->setText(LoadResString(34075));
  cmdDataView->setText(LoadResString(34076));
  // Disabled before the hook fills the list, so that a selection made while filling can still
  // enable them.
  for (QPushButton* b : {cmdEdit, cmdDataView}) {
    b->setEnabled(false);
    b->show();
  }
  if (Hooks().DisplayRestoreData) Hooks().DisplayRestoreData(*this);
  // The buttons move over the place of the hidden Print button.
  QResizeEvent again(size(), size());
  // The size has not changed, so Qt raises no resize event by itself. sendEvent handles this one
  // before it returns, which is why an event on the stack will do and the layout is ready when the
  // window comes to the front.
  QCoreApplication::sendEvent(this, &again);
  BringToFront(this);
}

// Hides every row, then brings back only those the check named and colours the cell of the checked
// field. With a target of "3, 7" and a grid of five rows, row 3 is shown and 7 is skipped.
void frmViewGrid::MarkQualityCheck() {
  for (int r = 1; r <= FG1->Rows(); ++r) FG1->SetRowVisible(r, false);
  const struct {
    forms::Table flag;
    const char* field;
    int column;
  } columns[] = {{forms::Table::Cust, "C_CODE", 2},      {forms::Table::Cust, "C_STCODE", 13},   {forms::Table::Cust, "C_SEARCH", 14},
                 {forms::Table::Item, "I_ITEMCODE", 2},  {forms::Table::Item, "I_BARCODE", 3},   {forms::Table::Item, "I_PRICE", 5},
                 {forms::Table::Item, "I_SEARCH", 7},    {forms::Table::Stax, "ST_CODE", 2},     {forms::Table::Payments, "PAY_CODE", 2},
                 {forms::Table::Links, "LK_HOTSYNC", 2}};
  // Stays 0 when the checked field is not listed for this table; the rows are then shown without a
  // coloured cell. The numbers above are grid columns, where column 1 is the record number.
  int column = 0;
  for (const auto& c : columns)
    if (request_.Is(c.flag) && request_.QCViewField.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) {
      column = c.column;
      break;
    }
  // -1 means no colour: a level that matches neither text leaves the cell as it is.
  qint32 colour = -1;
  if (request_.QCViewLevel.compare(LoadResString(50015), Qt::CaseInsensitive) == 0) colour = 0xFF;
  else if (request_.QCViewLevel.compare(LoadResString(50016), Qt::CaseInsensitive) == 0) colour = 0xFFFF;
  // Entries that are not a row of the grid (the table changed after the
  // check) are passed over; the rows that exist are still shown.
  for (const QString& entry : request_.QCViewTarget.split(QStringLiteral(", "))) {
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > FG1->Rows()) continue;
    if (colour != -1 && column > 0 && column <= FG1->Columns()) FG1->SetCellBackColor(n, column, colour);
    FG1->SetRowVisible(n, true);
  }
}

void frmViewGrid::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  LayOut();
}

// Runs on each resize and once at the end of Form_Load, when the visible buttons are known.
// Distances are in twips from the right and bottom edges, so the button row stays at the lower
// right while the grid takes the rest.
void frmViewGrid::LayOut() {
  if (isMinimized()) return;
  const int W = Width(), H = Height();
  // The 1125 keeps the button row free below the grid. A window 6075 by 5415 gives a grid of 5805
  // by 4290 and buttons at 4515. qMax stops a very small window from giving a negative size.
  const int fgWidth = qMax(0, W - 270), fgHeight = qMax(0, H - 1125);
  screen::Place(FG1, 60, 60, fgWidth, fgHeight);
  auto at = [](QWidget* w, int left, int top) { w->move(screen::ToPixels(left), screen::ToPixels(top)); };
  at(cmdHelp, W - 1215, H - 900);
  at(cmdOK, W - 2295, H - 900);
  at(cmdPrint, W - 3375, H - 900);
  // isHidden tells whether the button itself was hidden. isVisible would also be false while the
  // window is not yet on screen, as it can be during Form_Load.
  const bool print = !cmdPrint->isHidden();
  // View Records and Edit: at least their designed width, else as wide as
  // their captions with the style's padding, growing leftwards.
  for (QPushButton* b : {cmdDataView, cmdEdit})
    b->resize(std::max(screen::ToPixels(1215), b->sizeHint().width()), b->height());
  const int top = screen::ToPixels(H - 900);
  // Placed by its right edge, 105 twips left of its neighbour: Print at W - 3375 when shown,
  // otherwise OK at W - 2295. A longer caption therefore grows to the left and never covers them.
  cmdDataView->move(screen::ToPixels(print ? W - 3480 : W - 2400) - cmdDataView->width(), top);
  cmdEdit->move(cmdDataView->x() - screen::ToPixels(105) - cmdEdit->width(), top);
  // The three views whose picture files are named 48x48 get their picture 120 twips higher than
  // the others.
  at(imgForm, 120, (request_.Is(forms::Table::Item) || request_.Is(forms::Table::OrHdr) || request_.Is(forms::Table::OrLin)) ? H - 1080 : H - 960);
}

// ---- printing ----

void frmViewGrid::cmdPrint_Click() {
  Trace("cmdPrint_Click");
  // The report follows request_, not the file, so the preview of a backed-up audit table prints
  // with the same report as the live one. -1 stands for a view without a report.
  int kind = -1;
  if (request_.Is(forms::Table::PCTotals)) kind = int(gridreports::Report::PCTotals);
  else if (request_.Is(forms::Table::OrHdrAudt)) kind = int(gridreports::Report::OrHdrAudt);
  else if (request_.Is(forms::Table::OrLinAudt)) kind = int(gridreports::Report::OrLinAudt);
  else if (request_.Is(forms::Table::HHTotals)) kind = int(gridreports::Report::AudtHH);
  std::unique_ptr<lineprint::LinePrinter> PrintDevice = Chooser() ? Chooser()(this) : ChoosePrinter(this);
  if (!PrintDevice) return;  // cancelled: nothing printed, nothing said
  if (kind >= 0) RunReport(kind, *PrintDevice);
}

// kind is both the index into names and the value cast to Report, so the order of the names must
// follow that enum and kind must lie between 0 and 3.
void frmViewGrid::RunReport(int kind, lineprint::LinePrinter& device) {
  static const char* const names[] = {"PrintData", "PrintDataOrHdrAudt", "PrintDataOrLinAudt", "PrintDataAudtHH"};
  Trace(names[kind]);
  bool defaulted = false;
  const qint16 lines = gridreports::PageLength(FGPrint.CellText(1, 1), &defaulted);
  if (defaulted) ShowMessage(LoadResString(34091), MsgIcon::Information);
  // Cells are fetched from FG1 while the report prints, so the rows come out in the order the grid
  // is sorted in at that moment.
  gridreports::GridCells cells{FG1->Rows(), FG1->Columns(),
                               [this](int r, int c) { return FG1->CellText(r, c); }};
  gridreports::PrintReport(gridreports::Report(kind), cells, lines, device, mergeNote_);
}

// These four print straight to the given device without a printer dialog. They do not check the
// view in force, so the caller must pick the one that fits the grid's contents.
void frmViewGrid::PrintData(lineprint::LinePrinter& d) { RunReport(int(gridreports::Report::PCTotals), d); }
void frmViewGrid::PrintDataOrHdrAudt(lineprint::LinePrinter& d) { RunReport(int(gridreports::Report::OrHdrAudt), d); }
void frmViewGrid::PrintDataOrLinAudt(lineprint::LinePrinter& d) { RunReport(int(gridreports::Report::OrLinAudt), d); }
void frmViewGrid::PrintDataAudtHH(lineprint::LinePrinter& d) { RunReport(int(gridreports::Report::AudtHH), d); }

void RegisterViewGridWindow() { forms::Register<frmViewGrid>(); }
