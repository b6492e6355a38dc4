#include "frmViewData.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "forms/ScreenFit.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/FieldCaptions.h"
#include "viewing/ViewerCommon.h"
#include "hotsync/MergeFirst.h"
#include "storage/Messages.h"
#include "viewing/WaitingMerge.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

using forms::TableRequest;

namespace {

constexpr int kWindowHeight = 8175;
constexpr int kDummyHeight = 1155;

constexpr basCommon::FormTrace Trace{"frmViewData"};

struct ViewedTable {
  forms::Table flag;
  const char* file;
  int caption;
  bool edit;
  const char* icon;
  bool movedUp;
};

// In the order the flags are tested.
const ViewedTable kTables[] = {
    {forms::Table::OrHdr, "KEMORHDR.DBF", 33004, false, "Orders48x48-16M.ico", true},
    {forms::Table::OrLin, "KEMORLIN.DBF", 33005, false, "Orders48x48-16M.ico", true},
    {forms::Table::OrHdrAudt, "KEMAUDTH.DBF", 33006, false, nullptr, false},
    {forms::Table::OrLinAudt, "KEMAUDTL.DBF", 33007, false, nullptr, false},
    {forms::Table::HHTotals, "KEMAUDHH.DBF", 33026, false, nullptr, false},
    {forms::Table::Cust, "KEMCUST.DBF", 33008, true, "Customers32x32-16M.ico", false},
    {forms::Table::Item, "KEMITEM.DBF", 33010, true, "Items48x48-16M.ico", true},
    {forms::Table::BarIn, "KEMBARIN.DBF", 33011, false, nullptr, false},
    {forms::Table::Stax, "KEMSTAX.DBF", 33019, true, nullptr, false},
    {forms::Table::Company, "KEMCOMP.DBF", 33028, true, "SetupCompanyData32x32-16M.ico", false},
    {forms::Table::Links, "KEMLINK.DBF", 33029, true, "UpDtHSUsers32x32-16M.ico", false},
    {forms::Table::Payments, "KEMPAY.DBF", 33030, true, nullptr, false},
    {forms::Table::Printer, "KEMPRINT.DBF", 33031, true, nullptr, false},
    {forms::Table::Setup, "KEMSETUP.DBF", 33032, true, nullptr, false},
    {forms::Table::PRN, "KEMPRN.DBF", 33033, false, nullptr, false},
};

}  // namespace

frmViewData::frmViewData()
    : RecordViewFrame(QString::fromLatin1(kName), {60, 60, 11355, 555}, {60, 180, 3135, 255}, {3300, 120, 7935, 315}) {
  setFixedSize(screen::ToPixels(11910), screen::ToPixels(kWindowHeight));
  vsbVScroll = new QScrollBar(Qt::Vertical, this);
  vsbVScroll->setObjectName(QStringLiteral("vsbVScroll"));
  screen::Place(vsbVScroll, 11640, 0, 255, 6975);
  // On a low screen the field area above the bar gives the height: its
  // rows scroll.
  forms::GivesHeight(vsbVScroll, 1500);

  AddBar({{0, 7020, 11895, kDummyHeight}, {3360, 4680, 6000, 7320}, 60, 1215, {4920, 600, 1995, 255}});
  picDummy->setAutoFillBackground(true);
  cmdEdit = forms::NewButton(picDummy, "cmdEdit", 33034, {7020, 660, 1215, 375});
  cmdEdit->hide();
  cmdGridView = forms::NewButton(picDummy, "cmdGridView", 33001, {8340, 660, 1215, 375});
  cmdOK = forms::NewButton(picDummy, "cmdOK", 33025, {9660, 660, 975, 375});
  cmdOK->setDefault(true);
  cmdHelp = forms::NewButton(picDummy, "cmdHelp", 8041, {10740, 660, 975, 375});
  imgForm = forms::NewLabel(picDummy, "imgForm", 0, {120, 540, 495, 495});
  // The field area scrolls below the button bar.
  picDummy->raise();

  connect(cmdEdit, &QPushButton::clicked, this, &frmViewData::cmdEdit_Click);
  connect(cmdGridView, &QPushButton::clicked, this, &frmViewData::cmdGridView_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmViewData::cmdOK_Click);
  SetCancelButton(cmdOK);  // Esc closes the viewer as OK does
  connect(cmdHelp, &QPushButton::clicked, this, &frmViewData::cmdHelp_Click);
  connect(vsbVScroll, &QScrollBar::valueChanged, this, &frmViewData::vsbVScroll_Change);
}

void frmViewData::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  OpenFrame();
  // Its height settled before the rows and the scroll range count on it.
  forms::FitToScreen(this);

  const ViewedTable* table = nullptr;
  for (const ViewedTable& t : kTables)
    if (request_.Is(t.flag)) {
      table = &t;
      break;
    }
  if (!table) {
    // Opened without a table: nothing to browse.
    setWindowTitle(LoadResString(33001));
    lblOrHdr[0]->hide();
    txtOrHdr[0]->hide();
    cmdGridView->setEnabled(false);
    lblCount->setText(LoadResString(33003));
    forms::GrowLabelAboutAlignment(lblCount);
    vsbVScroll->hide();
    return;
  }
  setWindowTitle(LoadResString(table->caption));
  // A merge that waits is finished first; while it cannot be, the caption
  // keeps saying so after the box has said which records are not shown.
  if (const viewing::NotWhole half = viewing::MergeFirst(QLatin1String(table->file), mergefirst::Shown(this));
      !half.notShown.isEmpty()) {
    basCommon::ShowMessage(half.message, basCommon::MsgIcon::Exclamation);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + LoadResString(2124));
  }
  const QString path = storage::Folders().DBFPath + QLatin1String(table->file);
  cmdEdit->setVisible(table->edit);
  if (table->icon) {
    if (table->movedUp) screen::SetTop(imgForm, 420);
    forms::ShowGraphic(imgForm, QLatin1String(table->icon), forms::GraphicSize::File);
  }
  if (!DisplayFields(path)) {
    viewing::ShowOpenFailure(path, table_.LastError());
    Unload();
    return;
  }
  DisplayFriendlyFieldNames();
  // A record number the table does not hold (the table shrank since the
  // opener counted it) opens record 1, as the editors do.
  table_.Go(request_.StartRecord >= 1 && request_.StartRecord <= table_.NoRecords ? request_.StartRecord : -1);
  DisplayData();
  SetUpScrollBar();
  BringToFront(this);
}

void frmViewData::Form_Unload(int&) {
  Trace("Form_Unload");
  forms::EndChildWait();
  table_.FileClose();
}

int frmViewData::ShownFields() const { return qMax(0, table_.NoFields() - (request_.Is(forms::Table::Cust) ? 1 : 0)); }

bool frmViewData::DisplayFields(const QString& path) {
  Trace("DisplayFields");
  if (!table_.FileOpen(path)) return false;
  const int shown = ShownFields();
  for (int i = 2; i <= shown; ++i) {
    screen::SetHeight(picFields, screen::HeightOf(picFields) + 360);
    AddRowLabel();
    AddRowText();
  }
  for (int i = 1; i <= shown; ++i) lblOrHdr[i - 1]->setText(viewing::CutFieldName(table_.FieldName(i)));
  if (shown == 0) {
    lblOrHdr[0]->hide();
    txtOrHdr[0]->hide();
  }
  return true;
}

void frmViewData::DisplayFriendlyFieldNames() {
  Trace("DisplayFriendlyFieldNames");
  if (!captions::ForFlags(request_)) return;
  for (QLabel* l : lblOrHdr) l->setText(captions::RecordLabel(request_, l->text()));
}

void frmViewData::DisplayData() {
  Trace("DisplayData");
  const qint32 n = table_.NoRecords, k = table_.RecordNumber();
  // A table without records has no record to read: the boxes stay empty.
  if (n > 0)
    for (int i = 1; i <= ShownFields(); ++i) txtOrHdr[i - 1]->setText(table_.GetData(i).toString().trimmed());
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(n > 0);
  ShowCount(n, k);
  if (n > 0 && k == n) {
    cmdLast->setEnabled(false);
    cmdNext->setEnabled(false);
  }
  if (n > 0 && k == 1) {
    cmdFirst->setEnabled(false);
    cmdPrevious->setEnabled(false);
  }
}

void frmViewData::SetUpScrollBar() {
  const int area = screen::HeightOf(picFields);
  // The rows fit the window's height as it stands (lower than designed on
  // a low screen).
  if (screen::ToTwips(height()) - kDummyHeight - 360 >= area) {
    vsbVScroll->hide();
    return;
  }
  vsbVScroll->show();
  vsbVScroll->setMinimum(0);
  // The range ends where the designed window's does (area height - 180),
  // whatever the window's height: the last row is in reach either way.
  vsbVScroll->setMaximum(qint16(area - kWindowHeight + kDummyHeight + 6840));
  vsbVScroll->setSingleStep(360);
  vsbVScroll->setPageStep(2400);
  vsbVScroll->setValue(0);
}

void frmViewData::vsbVScroll_Change(int v) { screen::SetTop(picFields, -(v - v % 360)); }

void frmViewData::cmdEdit_Click() {
  Trace("cmdEdit_Click");
  forms::TableRequest next = request_;
  next.StartRecord = table_.RecordNumber();
  if (const auto editor = viewing::EditorOf(request_.table)) forms::Open(*editor, next);
  Unload();
}

void frmViewData::cmdGridView_Click() {
  Trace("cmdGridView_Click");
  forms::TableRequest next = request_;
  next.StartRecord = table_.RecordNumber();
  forms::Open<frmViewGrid>(next);
  Unload();
}

QString frmViewData::HelpTopic() const { return viewing::ViewerHelpTopic(request_, false); }

void frmViewData::cmdHelp_Click() { ShowHelpTopic(HelpTopic()); }

void RegisterViewDataWindow() { forms::Register<frmViewData>(); }
