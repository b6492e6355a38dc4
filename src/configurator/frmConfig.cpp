/*
 * Builds a fixed-size window whose rows pair a button that opens a set-up screen with a button
 * that runs a check, and routes their clicks. The constructor makes the rows from a table and
 * connects them; Form_Load adds texts and position but starts no check. Set-up clicks either go to
 * quality::Configure or pass through BeginConfigure, which clears away other windows first, and
 * then open a screen with a request. The checks share host_, and so does the run over all rows.
 * RunCheckAllUnseen uses that same run on a window that is loaded but not shown.
 */
#include "configurator/frmConfig.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "configurator/WindowsAbove.h"
#include "configurator/CheckAll.h"
#include "configurator/ConfiguratorWindows.h"
#include "forms/Controls.h"
#include "forms/ExportRequest.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "hotsync/MergeFirst.h"
#include "forms/HoverHint.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "quality/ConfigRows.h"
#include "quality/QualityState.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "export/frmExport1.h"
#include "hotsync/frmUploadSelect.h"
#include "import/frmImport1.h"
#include "configurator/frmConfigSmall.h"

namespace {

// These are resource string ids. HintOf answers with them, and 0 stands for a control without a
// hint.
constexpr int kHintWindow = 43032, kHintPcConfigure = 43038, kHintHhConfigure = 43035, kHintCheck = 43042,
              kHintCheckAll = 43043, kHintCancel = 43037;

constexpr basCommon::FormTrace Trace{"frmConfig"};
using configurator::kDownloadChooser;
using configurator::kPCSetup;

// Looks the main window up at each call, so no pointer to it is kept here that could outlive it.
QWidget* MainWindow() { return forms::Find(forms::kMainWindow.Name()); }

}  // namespace

frmConfig::frmConfig() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Set before any button is connected, since every check started from this window runs in host_.
  host_.TellMergeTo(mergefirst::Shown());
  Tag = QStringLiteral("43001");
  setMouseTracking(true);

  // Each inner frame is a child of its outer frame, and places are relative to the parent. That is
  // why the PC and handheld halves use the same numbers for their inner frames.
  frPC = forms::NewControl<QGroupBox>(this, "frPC", 43039);
  frPCBasic = forms::NewControl<QGroupBox>(frPC, "frPCBasic", 43006);
  frPCSpecial = forms::NewControl<QGroupBox>(frPC, "frPCSpecial", 43007);
  frHandheld = forms::NewControl<QGroupBox>(this, "frHandheld", 43040);
  frBasic = forms::NewControl<QGroupBox>(frHandheld, "frBasic", 43006);
  frSpecial = forms::NewControl<QGroupBox>(frHandheld, "frSpecial", 43007);
  screen::Place(frPC, 120, 180, 5775, 5595);
  screen::Place(frPCBasic, 180, 300, 5415, 1755);
  screen::Place(frPCSpecial, 180, 2220, 5415, 3135);
  screen::Place(frHandheld, 6000, 180, 5775, 5595);
  screen::Place(frBasic, 180, 300, 5415, 1755);
  screen::Place(frSpecial, 180, 2220, 5415, 3135);

  // The last two members point at the window's own button pointers, so that the loop below can
  // fill cmdDownload1 and the others while it creates the controls. A new row needs a free slot in
  // its frame and two such members.
  struct Row {
    QGroupBox* frame;
    int slot;
    const char* label;
    int labelTag;
    const char* configure;
    const char* check;
    QPushButton** one;
    QPushButton** two;
  };
  const Row rows[] = {
      {frPCBasic, 0, "lblDownload", 43003, "cmdDownload1", "cmdDownload2", &cmdDownload1, &cmdDownload2},
      {frPCBasic, 1, "lblUpload", 43004, "cmdUpload1", "cmdUpload2", &cmdUpload1, &cmdUpload2},
      {frPCSpecial, 0, "lblImport", 43002, "cmdImport1", "cmdImport2", &cmdImport1, &cmdImport2},
      {frPCSpecial, 1, "lblExport", 43005, "cmdExport1", "cmdExport2", &cmdExport1, &cmdExport2},
      {frPCSpecial, 2, "lblQB", 43010, "cmdQB1", "cmdQB2", &cmdQB1, &cmdQB2},
      {frPCSpecial, 3, "lblUA", 43011, "cmdUA1", "cmdUA2", &cmdUA1, &cmdUA2},
      {frPCSpecial, 4, "lblBackup", 43012, "cmdBackup1", "cmdBackup2", &cmdBackup1, &cmdBackup2},
      {frBasic, 0, "lblBCustomers", 43008, "cmdCust1", "cmdCust2", &cmdCust1, &cmdCust2},
      {frBasic, 1, "lblBItems", 43009, "cmdItems1", "cmdItems2", &cmdItems1, &cmdItems2},
      {frBasic, 2, "lblLinks", 43044, "cmdLinks1", "cmdLinks2", &cmdLinks1, &cmdLinks2},
      {frSpecial, 0, "lblSTax", 43014, "cmdSTax1", "cmdSTax2", &cmdSTax1, &cmdSTax2},
      {frSpecial, 1, "lblPayments", 43021, "cmdPay1", "cmdPay2", &cmdPay1, &cmdPay2},
      {frSpecial, 2, "lblPrinter", 43022, "cmdPrinter1", "cmdPrinter2", &cmdPrinter1, &cmdPrinter2},
      {frSpecial, 3, "lblBarcode", 43041, "cmdBarcode1", "cmdBarcode2", &cmdBarcode1, &cmdBarcode2},
  };
  for (const Row& r : rows) {
    // Slots count from 0 within a frame. Slot 2 has its buttons at 300 + 420 * 2 = 1140 and its
    // label at 1200; the label is 255 high, so 60 remain above and below it beside a button of
    // 375.
    const int top = 300 + 420 * r.slot;
    auto* label = new QLabel(r.frame);
    label->setObjectName(QLatin1String(r.label));
    forms::SetTag(label, QString::number(r.labelTag));
    screen::Place(label, 180, top + 60, 2295, 255);
    *r.one = forms::NewNonDefaultButton(r.frame, r.configure, 43027);
    *r.two = forms::NewNonDefaultButton(r.frame, r.check, 43028);
    screen::Place(*r.one, 2520, top, 1275, 375);
    screen::Place(*r.two, 3960, top, 1275, 375);
  }

  lblInfo = forms::NewHintLabel(this, "lblInfo");
  screen::Place(lblInfo, 120, 6000, 11655, 1395);
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  screen::Place(imgForm, 120, 7500, 495, 495);
  cmdCheckAll = forms::NewNonDefaultButton(this, "cmdCheckAll", 43029);
  cmdCancel = forms::NewNonDefaultButton(this, "cmdCancel", 43031);
  // The buttons were created as non-default; this one is made the default again so that Enter
  // closes the window and does not start a check.
  cmdCancel->setAutoDefault(true);
  cmdCancel->setDefault(true);
  cmdHelp = forms::NewNonDefaultButton(this, "cmdHelp", 0);
  forms::SetTag(cmdHelp, QString());
  screen::Place(cmdCheckAll, 6780, 7620, 2835, 375);
  screen::Place(cmdCancel, 9720, 7620, 975, 375);
  screen::Place(cmdHelp, 10800, 7620, 975, 375);
  // The frame's borders take from the design's outer 11910 x 8175.
  setFixedSize(screen::ToPixels(11910 - 90), screen::ToPixels(8175 - 420));
  // The bottom buttons end at 7620 + 375 = 7995, beyond the height of 8175 - 420 = 7755 just set,
  // so the height is fitted once all controls have their places.
  FitHeightToControls();
  SetCancelButton(cmdCancel);

  // Passing this as the context object makes Qt drop the connection when the window is destroyed.
  const auto on = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
  on(cmdDownload1, &frmConfig::cmdDownload1_Click);
  on(cmdUpload1, &frmConfig::cmdUpload1_Click);
  on(cmdImport1, &frmConfig::cmdImport1_Click);
  on(cmdExport1, &frmConfig::cmdExport1_Click);
  on(cmdQB1, &frmConfig::cmdQB1_Click);
  on(cmdUA1, &frmConfig::cmdUA1_Click);
  on(cmdBackup1, &frmConfig::cmdBackup1_Click);
  on(cmdPrinter1, &frmConfig::cmdPrinter1_Click);
  on(cmdBackup2, &frmConfig::cmdBackup2_Click);
  on(cmdPrinter2, &frmConfig::cmdPrinter2_Click);
  on(cmdCheckAll, &frmConfig::cmdCheckAll_Click);
  on(cmdCancel, &frmConfig::cmdCancel_Click);

  using quality::ConfigRow;
  // These set-up buttons need no handler of their own: the row value alone tells
  // quality::Configure what to open. The first element spells out std::pair because the list's
  // type is deduced from it; the bare braces after it could not supply one.
  for (auto [b, row] : {std::pair{cmdCust1, ConfigRow::Customers}, {cmdItems1, ConfigRow::Items},
                        {cmdLinks1, ConfigRow::Links}, {cmdSTax1, ConfigRow::SalesTax},
                        {cmdPay1, ConfigRow::Payments}, {cmdBarcode1, ConfigRow::BarCodes}}) {
    // A lambda cannot capture a structured binding before C++20, hence the plain copy. Capturing
    // by value also matters because the loop variable is gone by the time of a click.
    const ConfigRow r = row;
    connect(b, &QPushButton::clicked, this, [r] { quality::Configure(r); });
  }
  using configurator::TemplateCheck;
  for (auto [b, check] : {std::pair{cmdDownload2, TemplateCheck::Download}, {cmdUpload2, TemplateCheck::Upload},
                          {cmdImport2, TemplateCheck::Import}, {cmdExport2, TemplateCheck::Export},
                          {cmdQB2, TemplateCheck::QuickButtons}, {cmdUA2, TemplateCheck::Unattended}}) {
    // Copied for the same reason as the row above; this captures the window too, because the check
    // needs its host_.
    const TemplateCheck t = check;
    connect(b, &QPushButton::clicked, this, [this, t] { configurator::CheckTemplates(t, host_); });
  }
  connect(cmdCust2, &QPushButton::clicked, this, [this] { quality::CustomerCheck(host_); });
  connect(cmdItems2, &QPushButton::clicked, this, [this] { quality::ItemCheck(host_); });
  connect(cmdLinks2, &QPushButton::clicked, this, [this] { quality::LinksCheck(host_); });
  connect(cmdSTax2, &QPushButton::clicked, this, [this] { quality::SalesTaxCheck(host_); });
  connect(cmdPay2, &QPushButton::clicked, this, [this] { quality::PaymentCheck(host_); });
  connect(cmdBarcode2, &QPushButton::clicked, this, [this] { quality::BarcodeCheck(host_); });

  auto* hints = new forms::HoverHint(lblInfo, this);
  QList<QWidget*> hinted;
  // Has to come after the last control is created, since findChildren returns just the children
  // that exist now. HintOf decides which are watched, so a control given an id there joins the
  // list without a change here; the outer frames and the row labels give 0 and stay out.
  for (QWidget* w : findChildren<QWidget*>())
    if (HintOf(w)) hinted << w;
  hints->WatchIds(hinted, [this](const QObject* w) { return HintOf(w); });
  hints->SetDefault(kHintWindow);
}

frmConfig::~frmConfig() = default;

// Used twice: with the constructor's list of children, where 0 leaves a control unwatched, and
// later by the hover hint to find the text for a control.
int frmConfig::HintOf(const QObject* w) const {
  if (!w) return 0;
  // The inner frames count as the window itself and share its general hint.
  if (w == frPCBasic || w == frPCSpecial || w == frBasic || w == frSpecial) return kHintWindow;
  for (const QPushButton* b : {cmdDownload1, cmdUpload1, cmdImport1, cmdExport1, cmdQB1, cmdUA1, cmdBackup1})
    if (w == b) return kHintPcConfigure;
  for (const QPushButton* b : {cmdCust1, cmdItems1, cmdLinks1, cmdSTax1, cmdPay1, cmdPrinter1})
    if (w == b) return kHintHhConfigure;
  for (const QPushButton* b : {cmdDownload2, cmdUpload2, cmdImport2, cmdExport2, cmdQB2, cmdUA2, cmdBackup2, cmdCust2,
                               cmdItems2, cmdLinks2, cmdSTax2, cmdPay2, cmdPrinter2, cmdBarcode2})
    if (w == b) return kHintCheck;
  if (w == cmdCheckAll) return kHintCheckAll;
  if (w == cmdCancel) return kHintCancel;
  return 0;
}

void frmConfig::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  CenterOnScreen();
  // A window that would cross the right edge is moved left until it just fits. With a width of
  // 11820 on a screen of 15360, a left of 4000 would end at 15820, so the left becomes 3540.
  if (Left() + Width() > screen::Width()) Move(screen::Width() - Width(), Top());
  // Keeps 240 units free at the foot of the screen: with a height of 9000 the window may reach
  // down to 8760. A window that goes lower is put at the very top, not just moved up by the
  // excess.
  if (Top() + Height() > screen::Height() - 240) Move(Left(), 0);
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  forms::ShowGraphic(imgForm, QStringLiteral("Congfigurator32x32-16M.ico"));
  // Gives the hint label a text from the start, before the mouse has touched a control.
  lblInfo->setText(LoadResString(kHintWindow));
  SetHelpButton(cmdHelp, QStringLiteral("Configurator_.htm"));
  BringToFront(this);
}

bool frmConfig::RunCheckAllUnseen() {
  auto* w = qobject_cast<frmConfig*>(forms::Load(forms::NameOf<frmConfig>()));
  // qobject_cast gives null for a null pointer and for a window of another class, so this one test
  // covers both cases.
  if (!w) return false;
  // The checks may close windows; this one is kept until they return.
  FormHold hold(w);
  // Goes through the button's own handler, so the unseen run and a click do exactly the same.
  w->cmdCheckAll_Click();
  return true;
}

// Ending the wait here and not in cmdCancel_Click covers the close box and an unload from other
// code as well.
void frmConfig::Form_Unload(int&) { forms::EndChildWait(); }

// Must run before the new screen is opened, or that screen would be among the windows unloaded.
// The handler's name is passed in because several buttons share this step and the trace should
// tell them apart.
void frmConfig::BeginConfigure(const char* handler) {
  Trace(handler);
  if (!quality::State().QCWaiting) basCommon::UnloadOtherForms(this);
}

void frmConfig::cmdDownload1_Click() {
  BeginConfigure("cmdDownload1_Click");
  forms::TemplateRequest request;
  request.FromConfigurator = true;
  forms::Open(kDownloadChooser, request);
}

void frmConfig::cmdUpload1_Click() {
  BeginConfigure("cmdUpload1_Click");
  forms::TemplateRequest request;
  request.FromConfigurator = true;
  forms::Open<frmUploadSelect>(request);
}

void frmConfig::cmdImport1_Click() {
  BeginConfigure("cmdImport1_Click");
  // The request keeps its defaults, so unlike the import button of frmConfigMaster it sets neither
  // ImportCustOnly nor ImportItemOnly.
  configurator::OpenImport(this, forms::ImportRequest{});
}

void frmConfig::cmdExport1_Click() {
  using namespace basCommon;
  BeginConfigure("cmdExport1_Click");
  forms::ExportRequest request;
  request.FromConfigurator = true;
  // After a false result the handler leaves at once and does not touch this window again.
  if (!ModalWait<frmExport1>(this, request)) return;
  BringToFront(this);
}

void frmConfig::ShowOptions(const char* handler, const char* mode) {
  using namespace basCommon;
  BeginConfigure(handler);
  // Taken before the modal call, which returns only when the options screen has closed. This
  // window may be unloaded in the meantime, and the Alive test below then keeps a dead pointer
  // from being brought to the front.
  FormHold hold(this);
  forms::OptionsRequest request;
  request.FromConfigurator = true;
  request.OpenMode = QLatin1String(mode);
  forms::Open(kPCSetup, request, Form::Modal, MainWindow());
  if (hold.Alive()) BringToFront(this);
}

// The three rows share one screen and differ in the mode text alone, which selects the page.
void frmConfig::cmdQB1_Click() { ShowOptions("cmdQB1_Click", "QB"); }
void frmConfig::cmdUA1_Click() { ShowOptions("cmdUA1_Click", "UA"); }
void frmConfig::cmdBackup1_Click() { ShowOptions("cmdBackup1_Click", "Backup"); }

void frmConfig::cmdPrinter1_Click() {
  using namespace basCommon;
  BeginConfigure("cmdPrinter1_Click");
  forms::Show<frmConfigPrint>();
}

// The backup and printer rows have no check of their own, but their buttons still answer through
// the host. The flag is what tells the two apart: true for backup, false for printer.
void frmConfig::cmdBackup2_Click() { configurator::NothingToCheck(host_, true); }
void frmConfig::cmdPrinter2_Click() { configurator::NothingToCheck(host_, false); }

void frmConfig::cmdCheckAll_Click() { configurator::CheckAll(host_); }

void frmConfig::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

