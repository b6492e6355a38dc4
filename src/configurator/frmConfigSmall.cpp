/*
 * Builds both windows from one constant layout record each, so the two classes at the end differ
 * only in their Check, Cancel and unload steps. The base constructor creates, places and connects
 * the controls, and Form_Load later fills in captions, icons and the first hint. A row index of 0
 * or 1 ties together a button, its label, its hint and the editor it opens. The way back to Quick
 * Start runs through the shared ReturnForm, which ReturnToPage3 reads and empties.
 */
#include "configurator/frmConfigSmall.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "configurator/WindowsAbove.h"
#include "configurator/ConfiguratorState.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "hotsync/MergeFirst.h"
#include "forms/HoverHint.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quality/QualityState.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace {

// Resource string shown in lblHelp at load and handed to the hover hint as its default, so both
// places must use the same number.
constexpr int kHintWindow = 110;

const frmConfigSmall::Layout kPrint{
    "frmConfigPrint",
    "frmConfigPrint",
    58001,
    58002,
    58009,
    "Printers.htm",
    {{"cmdComp", 58003, "lblComp", 58004, 2640, 8775, 58005, forms::Table::Company, configurator::kCompanyEditor},
     {"cmdPrinter", 58006, "lblPrinter", 58007, 2640, 8775, 58008, forms::Table::Printer, configurator::kPrinterEditor}}};

// The second label starts 60 further right than the first and is 60 narrower, so both end at 11415
// (2640 + 8775 and 2700 + 8715).
const frmConfigSmall::Layout kSTax{
    "frmConfigSTax",
    "frmConfigStax",
    58201,
    58202,
    58209,
    "Sales_Tax.htm",
    {{"cmdSTax", 58203, "lblSTax", 58204, 2640, 8775, 58205, forms::Table::Stax, configurator::kSalesTaxEditor},
     {"cmdCust", 58206, "lblCust", 58207, 2700, 8715, 58208, forms::Table::Cust, configurator::kCustomerEditor}}};

}  // namespace

// The layout is copied, but its strings are bare pointers: they must outlive the window, as the
// literals above do.
frmConfigSmall::frmConfigSmall(const Layout& layout) : Form(QLatin1String(layout.name)), layout_(layout) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMouseTracking(true);
  Tag = QString::number(layout.tag);
  for (int i = 0; i < 2; ++i) {
    const EditorRow& r = layout.rows[i];
    cmdEditor[i] = forms::NewNonDefaultButton(this, r.button, r.buttonTag);
    lblEditor[i] = forms::NewLabel(this, r.label, r.labelTag);
    // Row 1 sits 600 below row 0: its button at 1020, its label at 1080.
    screen::Place(cmdEditor[i], 240, 420 + 600 * i, 2295, 375);
    screen::Place(lblEditor[i], r.labelLeft, 480 + 600 * i, r.labelWidth, 255);
    // The row index is captured by value, because the loop variable is gone by the time of a
    // click.
    connect(cmdEditor[i], &QPushButton::clicked, this, [this, i] { OpenEditor(i); });
  }
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  imgForm = forms::NewLabel(this, "imgForm", 0);
  cmdQC = forms::NewNonDefaultButton(this, "cmdQC", 58412);
  cmdCancel = forms::NewNonDefaultButton(this, "cmdCancel", layout.cancelTag);
  cmdHelp = forms::NewNonDefaultButton(this, "cmdHelp", 0);
  screen::Place(lblHelp, 120, 6180, 11595, 1155);
  screen::Place(imgForm, 120, 7440, 495, 495);
  screen::Place(cmdQC, 8460, 7560, 1095, 375);
  screen::Place(cmdCancel, 9660, 7560, 975, 375);
  screen::Place(cmdHelp, 10740, 7560, 975, 375);
  setFixedSize(screen::ToPixels(11880), screen::ToPixels(8145));
  SetCancelButton(cmdCancel);
  // Check and Cancel are virtual and called from lambdas, so a click reaches the derived class
  // although the connection is made in the base constructor.
  connect(cmdQC, &QPushButton::clicked, this, [this] { cmdQC_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->WatchIds({cmdEditor[0], lblEditor[0], cmdEditor[1], lblEditor[1], cmdCancel},
                  [this](const QObject* w) { return HintOf(w); });
  hints->SetDefault(kHintWindow);
}

frmConfigSmall::~frmConfigSmall() = default;

void frmConfigSmall::Trace(const char* procedure) const {
  basCommon::TraceProc(layout_.traceName, procedure);
}

// Finds the hint by comparing addresses, a button and its label sharing one; a control that
// belongs to neither row and is not Cancel gives 0.
int frmConfigSmall::HintOf(const QObject* w) const {
  for (int i = 0; i < 2; ++i)
    if (w == cmdEditor[i] || w == lblEditor[i]) return layout_.rows[i].hint;
  return w == cmdCancel ? layout_.cancelHint : 0;
}

void frmConfigSmall::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  // Done after LoadTagCaptions, so that buttons and labels already carry their captions.
  for (int i = 0; i < 2; ++i) forms::GrowButtonIntoLabel(cmdEditor[i], lblEditor[i]);
  forms::SetProgramIcon(this);
  forms::ShowGraphic(imgForm, QStringLiteral("Congfigurator32x32-16M.ico"));
  SetHelpButton(cmdHelp, QLatin1String(layout_.helpTopic));
  lblHelp->setText(LoadResString(kHintWindow));
  BringToFront(this);
}

// The trace gets window, button and event as one text, for example "frmConfigStax:cmdCust_Click"
// for row 1 of the sales tax window.
void frmConfigSmall::OpenEditor(int row) {
  const EditorRow& r = layout_.rows[row];
  basCommon::TraceProc(QLatin1String(layout_.traceName) + QLatin1Char(':') + QLatin1String(r.button) +
                       QStringLiteral("_Click"));
  forms::Open(r.editor, forms::RequestFor(r.flag));
}

void frmConfigSmall::ReturnToPage3() {
  using configurator::kQuickStart3;
  // Any other name, or none, is left in ReturnForm untouched; letter case does not matter.
  if (configurator::State().ReturnForm.compare(kQuickStart3.Name(), Qt::CaseInsensitive) != 0) return;
  forms::Open(kQuickStart3);
  // Emptied once the page is opened, so that a second call does not open it again.
  configurator::State().ReturnForm.clear();
}


frmConfigPrint::frmConfigPrint() : frmConfigSmall(kPrint) {}

void frmConfigPrint::cmdQC_Click() {
  Trace("cmdQC_Click");
  // While QCCheckAll is set the message is left out, so a run over all checks does not stop here
  // for an answer.
  if (quality::State().QCCheckAll) return;
  vbmsg::MsgBox(LoadResString(50005), vbmsg::vbOKOnly + vbmsg::vbInformation, LoadResString(101));
}

void frmConfigPrint::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  ReturnToPage3();
  Unload();
}

void frmConfigPrint::Form_Unload(int&) { forms::EndChildWait(); }

// host_ is already built when this body runs, since members are initialized before it.
frmConfigSTax::frmConfigSTax() : frmConfigSmall(kSTax) { host_.TellMergeTo(mergefirst::Shown()); }

void frmConfigSTax::cmdQC_Click() { quality::SalesTaxCheck(host_); }

void frmConfigSTax::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

// Cancel needs no ReturnToPage3 of its own, because its Unload leads here.
void frmConfigSTax::Form_Unload(int&) {
  ReturnToPage3();
  forms::EndChildWait();
}
