/*
 * Builds the main window's menus and four panels, runs the program's start and ending, and lays
 * the panels out again as the window changes size. The constructor makes the controls; Form_Load
 * then takes the program lock, sets the folders, brings the data files into order and calls
 * LoadSteps, which fills the panels and restores the saved place. The flags ended_, secondCopy_
 * and started_ carry the outcome of the start to Form_Unload, which decides from them what may be
 * written. Places are given in twips and become pixels in Px; resizing runs through Form_Resize to
 * LayOutPanels.
 */
#include "mainwindow/frmMain1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "runtime/Files.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/SysColors.h"
#include "handheldsim/SFrmAX40.h"
#include "quickstart/StartStep.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/MainStatusView.h"
#include "hhstatus/HHStatus.h"
#include "mainwindow/ProgressPlacement.h"
#include "mainwindow/TempSetup.h"
#include "mainwindow/StartUp.h"
#include "hhstatus/frmHHStatus.h"
#include "hotsync/frmMainSync.h"
#include "mainwindow/MainSyncView.h"
#include "hhstatus/frmTotalsMsg.h"
#include "mainwindow/frmSyncNotices.h"
#include "mainwindow/frmUpdateMsg.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "storage/IniFile.h"
#include "storage/Messages.h"
#include "storage/Utilities.h"
#include "forms/frmCopyDBF.h"
#include "runtime/ResStrings.h"
#include "platform/MainArt.h"
#include "forms/MainLayout.h"
#include "forms/MainWidgets.h"
#include "hhstatus/SystemSummary.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "hotsync/HotSyncState.h"
#include "configurator/ConfiguratorState.h"
#include "editing/EditingState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/Trace.h"
#include "editing/frmChSetup.h"
#include "quickstart/frmQuickStart.h"

namespace {

// A twip is 1/1440 inch, so 15 of them make one pixel at 96 pixels to the inch. The layout numbers
// below are twips unless they come straight from a widget.
constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest pixel: 4695 twips give 313, and 4570 twips (304.67) give 305. Left and
// width are rounded apart, so a right edge may differ by a pixel from the rounded sum.
int Px(double twips) { return qRound(twips / kTwipsPerPixel); }

// Returns the widget with its own type, so that making, placing and storing it fit in one
// expression. The place is relative to the widget's parent.
template <class W>
W* Place(W* w, double left, double top, double width, double height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return w;
}

// Takes fractional sizes such as 14.25, which an integer point size would cut.
QFont PointFont(const QString& family, double points, bool bold) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QColor SysColor(int index) { return syscolors::ToQColor(syscolors::GetSysColor(index)); }

QFrame* MakeFrame(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setFrameShape(QFrame::StyledPanel);
  f->setFrameShadow(QFrame::Raised);
  // Moving over a frame must not reach the window's own background.
  f->setAttribute(Qt::WA_NoMousePropagation);
  // A child widget paints no background of its own unless asked, so without this the palette
  // colour set below would not show.
  f->setAutoFillBackground(true);
  QPalette pal = f->palette();
  pal.setColor(QPalette::Window, QColor(246, 248, 251));
  f->setPalette(pal);
  return f;
}

Hotspot* MakeHotspot(QWidget* parent, const char* name, double l, double t, double w, double h) {
  auto* s = new Hotspot(parent);
  s->setObjectName(QLatin1String(name));
  Place(s, l, t, w, h);
  return s;
}

QLabel* BoxLabel(QWidget* parent, const char* name, double l, double t, double w, double h) {
  QLabel* s = Place(forms::NewLabel(parent, name), l, t, w, h);
  s->setFrameStyle(QFrame::Box | QFrame::Plain);
  s->setAutoFillBackground(true);
  s->setIndent(4);
  return s;
}

}  // namespace

// The order counts: BuildMenus needs menuBar_, BuildPanels needs client, and the sync view
// receives this window only when its controls exist. Captions, pictures and data wait for
// Form_Load, since they need the folders.
frmMain1::frmMain1() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("101");
  keyboard::Install();  // OnHelp reads F1 from the key table
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The resize rule keeps the size; the menu bar must not impose its own.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  client = new QWidget(this);
  client->setObjectName(QStringLiteral("frmMain1Client"));
  client->setMouseTracking(true);
  // The panels keep their sizes: on a screen narrower or lower than they
  // need, the area under the menu bar scrolls (no scroll bar elsewhere).
  clientArea = new QScrollArea(this);
  clientArea->setObjectName(QStringLiteral("clientArea"));
  // The area draws no frame and lets client grow with the window. It scrolls only once the view is
  // smaller than the minimum size that LayOutPanels gives client.
  clientArea->setFrameShape(QFrame::NoFrame);
  clientArea->setWidgetResizable(true);
  clientArea->setWidget(client);
  // A move over the panels reaches this window, which resets the hotspots.
  clientArea->setMouseTracking(true);
  clientArea->viewport()->setMouseTracking(true);
  // The viewport can change size while the window does not, for instance when a scroll bar
  // appears, so its resizes are watched in eventFilter as well as the window's own.
  clientArea->viewport()->installEventFilter(this);
  layout->addWidget(clientArea);
  setMouseTracking(true);
  table_ = std::make_unique<DBFEdit>();
  BuildMenus();
  BuildPanels();
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  // Setting an interval does not start a timer; EndProgram stops both, whether they run or not.
  Timer2->setInterval(33);
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  Timer3->setInterval(501);
  WireStatusPanels();
  WireCommands();
  syncView_ = std::make_unique<MainSyncView>(*this);
  MainSyncDisplay::Register(syncView_.get());
  // Design size: the client below the menu bar so that the outer window is
  // 11880 x 7860 twips where there is no frame to add.
  resize(Px(mainlayout::kDesignWidth), Px(mainlayout::kDesignHeight));
  setWindowTitle(LoadResString(101));
}

// Both registrations are dropped while the objects behind them still live, since syncView_ is
// destroyed only after this body. The status view is taken out only when it belongs to this
// window, so another window's view stays registered.
frmMain1::~frmMain1() {
  MainSyncDisplay::Unregister(syncView_.get());
  // Before the controls go: nothing may reach them through the view.
  if (mainstatus::View* v = mainstatus::Registered(); v && v->Window() == this) mainstatus::Unregister(v);
}

// Each menu, entry and separator gets an object name, which is how MenuEntry finds it later. Only
// Exit is connected here. A submenu and its action carry the same name, so one name serves for the
// menu and for the line that opens it.
void frmMain1::BuildMenus() {
  QMenuBar* bar = menuBar_;
  const auto menu = [](QMenu* parent, const char* name, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
  };
  const auto entry = [](QMenu* parent, const char* name, const char* caption) {
    QAction* a = parent->addAction(QString::fromLatin1(caption));
    a->setObjectName(QLatin1String(name));
    return a;
  };
  const auto separator = [](QMenu* parent, const char* name) {
    parent->addSeparator()->setObjectName(QLatin1String(name));
  };
  const auto top = [bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
  };

  QMenu* file = top("mnuFile", "&File");
  entry(file, "mnuMainImport", "Import");
  QMenu* download = menu(file, "mnuMainDownload", "Download");
  entry(download, "mnuDownloadSelect", "Download Tables to Handheld");
  entry(download, "mnuClearSelect", "Clear Tables on Handheld");
  entry(file, "mnuMainUpload", "Upload");
  entry(file, "mnuMainExport", "Export");
  separator(file, "mnuFileSep1");
  QAction* exit = entry(file, "mnuExit", "Exit");
  connect(exit, &QAction::triggered, this, &frmMain1::mnuExit_Click);

  QMenu* edit = top("mnuEdit", "&Edit");
  QMenu* setup = menu(edit, "mnuSetupTables", "Setup");
  entry(setup, "mnuChgComp", "Company Details");
  entry(setup, "mnuChgLinks", "Links");
  entry(setup, "mnuChgPayments", "Payments");
  entry(setup, "mnuChgPrinter", "Print Settings");
  entry(setup, "mnuChgSTax", "Sales Tax");
  entry(setup, "mnuChgSetup", "Setup");
  QMenu* master = menu(edit, "mnuChgMaster", "Master");
  entry(master, "mnuChgCust", "Customers");
  entry(master, "mnuChgItems", "Items");

  QMenu* view = top("mnuMainView", "&View");
  QMenu* vsetup = menu(view, "mnuViewSetup", "Setup");
  entry(vsetup, "mnuTblCompany", "Company Details");
  entry(vsetup, "mnuTblLinks", "Links");
  entry(vsetup, "mnuTblPayments", "Payments");
  entry(vsetup, "mnuTblPrinter", "Print Settings");
  entry(vsetup, "mnuTblStax", "Sales Tax");
  entry(vsetup, "mnuTblSetup", "Setup");
  QMenu* vmaster = menu(view, "mnuViewMaster", "Master");
  entry(vmaster, "mnuTblCust", "Customers");
  entry(vmaster, "mnuTblItem", "Items");
  QMenu* orders = menu(view, "mnuViewTransaction", "Orders");
  entry(orders, "mnuTblOrHdr", "Order Headers");
  entry(orders, "mnuTblOrLin", "Order Lines");
  entry(orders, "mnuViewSign", "Signatures");
  QMenu* audit = menu(view, "mnuViewAudit", "Audit");
  entry(audit, "mnuTblOrHdrAudt", "Order Header Audit");
  entry(audit, "mnuTblOrLinAudt", "Order Line Audit");
  entry(audit, "mnuTblHHTotals", "Handheld Totals");
  entry(view, "mnuTblBarIn", "Barcode Index");
  entry(view, "mnuTblPRN", "Print Spooler");
  entry(view, "mnuViewTotals", "PC Totals");

  QMenu* tools = top("mnuTools", "&Tools");
  entry(tools, "mnuPCSetup", "Setup PC");
  entry(tools, "mnuClearPCTables", "Clear PC Tables");
  entry(tools, "mnuRestore", "Restore PC Tables");
  entry(tools, "mnuUpdateReg", "Update PC Hotsync Users");
  separator(tools, "mnuToolsSep1");
  entry(tools, "mnuConfig", "Configurator");
  entry(tools, "mnuQC", "Quality Check");
  entry(tools, "mnuNotes", "Notes");
  separator(tools, "mnuToolsSep2");
  entry(tools, "mnuSetupInitial", "Install Handheld");

  QMenu* help = top("mnuHelp", "&Help");
  entry(help, "mnuHelpContents", "Help Topics");
  // Index and Search are made and named but hidden, so a search by name still finds them.
  entry(help, "mnuHelpIndex", "Index")->setVisible(false);
  entry(help, "mnuHelpSearch", "Search")->setVisible(false);
  separator(help, "mnuHelpSep1");
  entry(help, "mnuMainAbout", "About");
}

// Looks first among the actions below the menu bar, then asks each menu for its own action. The
// name must match in case, the first hit wins, and an unknown name gives null, which the caller
// has to test for.
QAction* frmMain1::MenuEntry(const QString& name) const {
  const QList<QAction*> all = menuBar_->findChildren<QAction*>(name);
  if (!all.isEmpty()) return all.first();
  for (QMenu* m : menuBar_->findChildren<QMenu*>())
    if (m->menuAction()->objectName() == name) return m->menuAction();
  return nullptr;
}

// Assigns the control members that the lists, the page switch and the layout use, so none of those
// may run earlier. Within a frame a later sibling lies above an earlier one, which is why hotspots
// are made after the picture they stand on.
void frmMain1::BuildPanels() {
  QWidget* c = client;
  // Makes the bar, its title and its help icon, and hands them back through the three reference
  // parameters. The title gets no place here, because its width is unknown until PreparePanels
  // sets the text. The help icon's left edge counts from the bar: 4260 + 255 leaves 180 twips, 12
  // pixels, to the right end of a 4695 bar.
  const auto titleBar = [](QFrame* frame, const char* picName, const char* lblName, const char* helpName,
                           double l, double t, double w, double helpLeft, PictureBox*& pic, QLabel*& lbl,
                           Hotspot*& help) {
    pic = new PictureBox(frame);
    pic->setObjectName(QLatin1String(picName));
    Place(pic, l, t, w, 315);
    lbl = new QLabel(pic);
    lbl->setObjectName(QLatin1String(lblName));
    lbl->setAlignment(Qt::AlignCenter);
    QPalette pal = lbl->palette();
    pal.setColor(QPalette::WindowText, SysColor(syscolors::COLOR_CAPTIONTEXT));
    lbl->setPalette(pal);
    help = new Hotspot(pic);
    help->setObjectName(QLatin1String(helpName));
    help->setAttribute(Qt::WA_NoMousePropagation);
    help->setMouseTracking(false);
    Place(help, helpLeft, 0, 255, 255);
    help->setScaledContents(true);
  };

  // QuickButtons panel.
  Frame1 = MakeFrame(c, "Frame1");
  // Only the start position; LayOutPanels moves all four frames and the logo whenever the window
  // or the view changes size. Controls inside a frame are placed relative to it and move along.
  Place(Frame1, 120, 420, mainlayout::kQBWidth, mainlayout::kQBHeight);
  titleBar(Frame1, "picQB", "lblQB", "imgQBHelp", 480, 300, 4695, 4260, picQB, lblQB, imgQBHelp);
  imgQB = MakeHotspot(Frame1, "imgQB", 480, 600, 4680, 2760);
  imgQB->setCursor(Qt::ArrowCursor);
  imgQB->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The picture is stretched to the label, so PreparePanels draws it at exactly the size inside
  // the label's frame, and no stretching is left to do.
  imgQB->setScaledContents(true);
  // Covers the same box as imgQB, and being made later lies above it, so it has to stay hidden
  // until it is to replace the picture.
  lblAnim = BoxLabel(Frame1, "lblAnim", 480, 600, 4680, 2760);
  lblAnim->setBackgroundRole(QPalette::Base);
  lblAnim->hide();
  aniHSWait = Place(forms::NewLabel(Frame1, "aniHSWait"), 480, 3540, 4635, 2715);
  aniHSWait->hide();
  aniHSStatus = Place(forms::NewLabel(Frame1, "aniHSStatus"), 360, 3720, 4575, 1095);
  aniHSStatus->hide();
  using mainlayout::kSyncMessage, mainlayout::kSyncName;
  lblSyncMsg = Place(forms::NewLabel(Frame1, "lblSyncMsg"), kSyncMessage.left, kSyncMessage.top,
                     kSyncMessage.width, kSyncMessage.height);
  lblSyncMsg->setFont(PointFont(QStringLiteral("Arial"), 14.25, false));
  lblSyncMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblSyncMsg->hide();
  lblHSID = Place(forms::NewLabel(Frame1, "lblHSID"), kSyncName.left, kSyncName.top, kSyncName.width,
                  kSyncName.height);
  lblHSID->setFont(PointFont(QStringLiteral("Arial"), mainlayout::kSyncNamePoints, true));
  {
    QPalette pal = lblHSID->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 192, 0));
    lblHSID->setPalette(pal);
  }
  lblHSID->hide();
  lblImportBtn = MakeHotspot(Frame1, "lblImportBtn", 1500, 720, 1095, 495);
  lblExportBtn = MakeHotspot(Frame1, "lblExportBtn", 1500, 1200, 1095, 495);
  lblPCTables = MakeHotspot(Frame1, "lblPCTables", 2760, 780, 855, 795);
  lblClearPC = MakeHotspot(Frame1, "lblClearPC", 3720, 840, 1350, 285);
  lblUploadBtn = MakeHotspot(Frame1, "lblUploadBtn", 3780, 1380, 735, 735);
  lblDownloadBtn = MakeHotspot(Frame1, "lblDownloadBtn", 3360, 1680, 735, 735);
  lblUA = MakeHotspot(Frame1, "lblUA", 600, 2820, 1875, 360);

  // Tools panel.
  Frame2 = MakeFrame(c, "Frame2");
  Place(Frame2, 120, 4140, mainlayout::kToolsWidth, mainlayout::kToolsHeight);
  titleBar(Frame2, "picRemoteSync", "lblRemoteSync", "imgToolsHelp", 480, 480, 4695, 4320,
           picRemoteSync, lblRemoteSync, imgToolsHelp);
  imgTools = MakeHotspot(Frame2, "imgTools", 480, 780, 4710, 2475);
  imgTools->setCursor(Qt::ArrowCursor);
  imgTools->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Unlike imgQB this picture is not stretched. It stands at its own size in the upper left
  // corner, which keeps it in line with the fixed places of the hotspots.
  imgTools->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblPrev = MakeHotspot(Frame2, "lblPrev", 720, 2820, 375, 375);
  lblNext = MakeHotspot(Frame2, "lblNext", 4570, 2820, 375, 375);
  // The hotspots of all three pages are made at once, and their places overlap from page to page:
  // lblSetupPC and lblDemoInstall, for one, share the top 1200. SetLLQStandard and ShowToolsPage
  // see to it that only one page's set is visible.
  lblSetupPC = MakeHotspot(Frame2, "lblSetupPC", 720, 1200, 675, 675);
  lblPurgeBU = MakeHotspot(Frame2, "lblPurgeBU", 1920, 1200, 675, 675);
  lblRestore = MakeHotspot(Frame2, "lblRestore", 3120, 1200, 675, 675);
  lblUpdateHSUsers = MakeHotspot(Frame2, "lblUpdateHSUsers", 4320, 1200, 675, 675);
  lblConfigurator = MakeHotspot(Frame2, "lblConfigurator", 720, 2040, 675, 675);
  lblQC = MakeHotspot(Frame2, "lblQC", 1920, 2040, 675, 675);
  lblNotes = MakeHotspot(Frame2, "lblNotes", 3120, 2040, 675, 675);
  lblInstallHH = MakeHotspot(Frame2, "lblInstallHH", 4320, 2040, 675, 675);
  lblSysCust = MakeHotspot(Frame2, "lblSysCust", 1140, 960, 1035, 615);
  lblSysItems = MakeHotspot(Frame2, "lblSysItems", 1140, 1560, 1035, 615);
  lblSysOrders = MakeHotspot(Frame2, "lblSysOrders", 1140, 2220, 1035, 615);
  lblSysCust1 = MakeHotspot(Frame2, "lblSysCust1", 2400, 1200, 2535, 255);
  lblSysItems1 = MakeHotspot(Frame2, "lblSysItems1", 2400, 1800, 2535, 255);
  lblSysOrders1 = MakeHotspot(Frame2, "lblSysOrders1", 2400, 2400, 2535, 255);
  for (Hotspot* h : {lblSysCust1, lblSysItems1, lblSysOrders1}) {
    // Count lines are text, not buttons: no hover, no hand cursor.
    h->setMouseTracking(false);
    h->setAttribute(Qt::WA_NoMousePropagation, false);
    h->setCursor(Qt::ArrowCursor);
    h->setFont(PointFont(QStringLiteral("Arial"), 10, true));
  }
  // A Tag holds the number of a string resource. PreparePanels turns it into a caption for the
  // widgets in its own list; setting a Tag does not by itself show any text.
  lblSysCust1->setProperty("Tag", 17076);
  lblSysItems1->setProperty("Tag", 17077);
  lblSysOrders1->setProperty("Tag", 17078);
  lblDemoInstall = MakeHotspot(Frame2, "lblDemoInstall", 1140, 1200, 675, 675);
  lblHelpOrders = MakeHotspot(Frame2, "lblHelpOrders", 2400, 1200, 675, 675);
  lblHelpCompany = MakeHotspot(Frame2, "lblHelpCompany", 3660, 1200, 675, 675);

  // The unattended HotSync rows, shown only while that mode runs.
  lblRemote = BoxLabel(Frame2, "lblRemote", 480, 840, 4710, 315);
  lblRemote->setFont(PointFont(QStringLiteral("Arial"), 10, true));
  lblActivity = Place(forms::NewLabel(Frame2, "lblActivity"), 480, 1260, 1215, 255);
  lblActive = Place(forms::NewLabel(Frame2, "lblActive"), 1800, 1260, 855, 255);
  lblTemplate = Place(forms::NewLabel(Frame2, "lblTemplate"), 2760, 1260, 2160, 255);
  for (QLabel* l : {lblActivity, lblActive, lblTemplate}) l->setFont(PointFont(QStringLiteral("Arial"), 9, true));
  lblActivity->setProperty("Tag", 36007);
  lblActive->setProperty("Tag", 36008);
  lblTemplate->setProperty("Tag", 36009);
  // Each array holds one column and each index one row: row 0 is upload, row 1 clear, row 2
  // download. The pointers let the loop fill the members directly, so all arrays must keep that
  // order. A status picture of 240 twips is centred in a row of 315 by adding 37, about half of
  // the 75 left over.
  const double rowTop[3] = {1560, 1920, 2280};
  QLabel** names[3] = {&lblUpload, &lblClear, &lblDownload};
  QLabel** actives[3] = {&lblULActive, &lblCLActive, &lblDLActive};
  QLabel** templates[3] = {&lblULTemplate, &lblCLTemplate, &lblDLTemplate};
  QLabel** images[3] = {&imgUpload, &imgClear, &imgDownload};
  const char* nameNames[3] = {"lblUpload", "lblClear", "lblDownload"};
  const char* activeNames[3] = {"lblULActive", "lblCLActive", "lblDLActive"};
  const char* templateNames[3] = {"lblULTemplate", "lblCLTemplate", "lblDLTemplate"};
  const char* imageNames[3] = {"imgUpload", "imgClear", "imgDownload"};
  const int nameTags[3] = {36010, 36011, 36012};
  for (int i = 0; i < 3; ++i) {
    *names[i] = BoxLabel(Frame2, nameNames[i], 480, rowTop[i], 1215, 315);
    (*names[i])->setProperty("Tag", nameTags[i]);
    *actives[i] = BoxLabel(Frame2, activeNames[i], 1800, rowTop[i], 855, 315);
    (*actives[i])->setAlignment(Qt::AlignCenter);
    *templates[i] = BoxLabel(Frame2, templateNames[i], 2760, rowTop[i], 2160, 315);
    *images[i] = Place(forms::NewLabel(Frame2, imageNames[i]), 4980, rowTop[i] + 37, 240, 240);
  }
  lblDivideBy = BoxLabel(Frame2, "lblDivideBy", 480, 2640, 2535, 315);
  lblDivideBy->setProperty("Tag", 36017);
  cmdStopRemoteSync = new QPushButton(Frame2);
  cmdStopRemoteSync->setObjectName(QStringLiteral("cmdStopRemoteSync"));
  Place(cmdStopRemoteSync, 3120, 2940, 2055, 315);
  cmdStopRemoteSync->setProperty("Tag", 36003);
  // A row control missing from this list would show from the start, on top of the page's hotspots.
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblRemote, lblActivity, lblActive, lblTemplate, lblUpload, lblClear, lblDownload,
           lblULActive, lblCLActive, lblDLActive, lblULTemplate, lblCLTemplate, lblDLTemplate,
           imgUpload, imgClear, imgDownload, lblDivideBy, cmdStopRemoteSync})
    w->hide();

  // Handheld Status panel.
  Frame3 = MakeFrame(c, "Frame3");
  Place(Frame3, 6000, 420, mainlayout::kHHWidth, mainlayout::kHHHeight);
  titleBar(Frame3, "picHHStatus", "lblHHStatus", "imgHHStatusHelp", 420, 300, 4935, 4500,
           picHHStatus, lblHHStatus, imgHHStatusHelp);
  lblDummy = BoxLabel(Frame3, "lblDummy", 420, 600, 4935, 2775);
  lblDummy->setBackgroundRole(QPalette::Base);
  // The buttons go on a pane inside the box, ending just above Reset and
  // PC Totals; rows that do not fit scroll, and the scroll bar stands over
  // the box's right edge, so that five buttons keep their row.
  hhButtons = new ButtonPane(Frame3);
  hhButtons->setObjectName(QStringLiteral("hhButtons"));
  {
    // With the box at 28, 40 and 329 by 185 pixels, the inside starts at 29, 41 and is 327 wide. A
    // 17 pixel scroll bar then gives the pane a width of 345. Its height is 192 - 2 - 41 = 149, so
    // two pixel rows stay free above the buttons at 192.
    const QRect inside = lblDummy->geometry().adjusted(1, 1, -1, -1);
    const int bar = hhButtons->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hhButtons);
    hhButtons->setGeometry(inside.left(), inside.top(), inside.width() + 1 + bar, Px(2880) - 2 - inside.top());
  }
  // The template's place on the pane puts the first row where it stood
  // on the panel: 60 twips below the box's upper edge, 60 inside its left.
  const auto hhTemplate = [this](const char* name) {
    // The pane's left edge lies at 435 twips on the panel, the box's 420 plus one pixel of 15, so
    // 480 on the panel is 45 here, 3 pixels. The top of -375 is one button height above the pane.
    // Both templates stay hidden.
    auto* b = new QPushButton(hhButtons->Content());
    b->setObjectName(QLatin1String(name));
    Place(b, 480 - 435, -375, 915, 375);
    b->setFont(PointFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    b->hide();
    return b;
  };
  cmdHHHSIDStd0 = hhTemplate("cmdHHHSIDStd");
  cmdHHHSID0 = hhTemplate("cmdHHHSID");
  picButton = new PictureBox(Frame3);
  picButton->setObjectName(QStringLiteral("picButton"));
  picButton->setFont(PointFont(QStringLiteral("MS Sans Serif"), 9.75, true));
  picButton->hide();
  imgHHStatus = Place(forms::NewLabel(Frame3, "imgHHStatus"), 0, 0, 240, 240);
  imgHHStatus->hide();
  cmdReset = new QPushButton(Frame3);
  cmdReset->setObjectName(QStringLiteral("cmdReset"));
  Place(cmdReset, 2820, 2880, 1215, 375);
  cmdReset->setProperty("Tag", 17042);
  cmdPCTotals = new QPushButton(Frame3);
  cmdPCTotals->setObjectName(QStringLiteral("cmdPCTotals"));
  Place(cmdPCTotals, 4080, 2880, 1215, 375);
  cmdPCTotals->setProperty("Tag", 17043);

  // Recent Uploaded Orders panel.
  Frame4 = MakeFrame(c, "Frame4");
  Place(Frame4, 6000, 4140, mainlayout::kMatrixWidth, mainlayout::kMatrixHeight);
  titleBar(Frame4, "picMatrix", "lblMatrix", "imgMatrixHelp", 420, 480, 4935, 4500, picMatrix,
           lblMatrix, imgMatrixHelp);
  FGTot = new QTableWidget(Frame4);
  FGTot->setObjectName(QStringLiteral("FGTot"));
  Place(FGTot, 420, 780, 4935, 2475);
  FGTot->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGTot->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGTot->setShowGrid(true);
  FGTot->verticalHeader()->hide();
  // The header only labels the columns: it takes no clicks, cannot be dragged into another order
  // and does not light up with a selected row.
  FGTot->horizontalHeader()->setSectionsClickable(false);
  FGTot->horizontalHeader()->setSectionsMovable(false);
  FGTot->horizontalHeader()->setHighlightSections(false);

  imgLogo = Place(forms::NewLabel(c, "imgLogo"), 0, 0, mainlayout::kLogoWidth, mainlayout::kLogoHeight);
  imgLogo->setScaledContents(true);

  // The labels' captions come from their Tag numbers at load.
  lblQB->setProperty("Tag", 17048);
  lblHHStatus->setProperty("Tag", 17041);
  lblMatrix->setProperty("Tag", 17047);
  lblSyncMsg->setProperty("Tag", 17049);

  // Clearing all borders before setting one keeps at most one hotspot framed, even when the
  // pointer jumps from one to the next without touching the ground between them. The three count
  // lines are left out because they are text. The pointer h is captured by value, so each
  // connection keeps its own label.
  for (Hotspot* h : HotspotLabels()) {
    if (h == lblSysCust1 || h == lblSysItems1 || h == lblSysOrders1) continue;
    connect(h, &Hotspot::mouseMoved, this, [this, h] {
      ResetHotspotBorders();
      h->SetBorderStyle(1);
    });
  }
  // The pictures fill the space between the hotspots, so a move onto them means that the pointer
  // has left a hotspot, and its border goes.
  connect(imgQB, &Hotspot::mouseMoved, this, &frmMain1::ResetHotspotBorders);
  connect(imgTools, &Hotspot::mouseMoved, this, &frmMain1::ResetHotspotBorders);
  connect(lblNext, &Hotspot::clicked, this, &frmMain1::lblNext_Click);
  connect(lblPrev, &Hotspot::clicked, this, &frmMain1::lblPrev_Click);
  // Help icons and title bars sit apart from the hover.
  for (Hotspot* h : {imgQBHelp, imgToolsHelp, imgHHStatusHelp, imgMatrixHelp})
    h->setCursor(Qt::WhatsThisCursor);
  for (QWidget* w : std::initializer_list<QWidget*>{picQB, picRemoteSync, picHHStatus, picMatrix, FGTot,
                                                   cmdReset, cmdPCTotals, lblDummy, hhButtons})
    w->setAttribute(Qt::WA_NoMousePropagation);
  // Puts both pictures beneath their siblings, so the hotspots receive the mouse and the borders
  // are drawn over the picture.
  for (QWidget* w : std::initializer_list<QWidget*>{imgQB, imgTools}) w->lower();
}

// ResetHotspotBorders and the hover connections both work from this list. A new hotspot has to be
// added here, or it gets no hover border. Count lines are included, since clearing a border they
// never get does no harm.
QList<Hotspot*> frmMain1::HotspotLabels() const {
  return {lblPCTables,   lblDownloadBtn,  lblUploadBtn,  lblImportBtn,     lblExportBtn,
          lblUA,         lblClearPC,      lblUpdateHSUsers, lblConfigurator, lblInstallHH,
          lblNotes,      lblRestore,      lblPurgeBU,    lblSysCust,       lblSysCust1,
          lblSysItems,   lblSysItems1,    lblSysOrders,  lblSysOrders1,    lblNext,
          lblPrev,       lblDemoInstall,  lblHelpCompany, lblHelpOrders,   lblSetupPC,
          lblQC};
}

// This list, SummaryLabels and QuickStartHotspots are the three page sets of the Tools panel. A
// page's control belongs in exactly one of them, or it stays visible on the wrong page. lblNext
// and lblPrev are in none, because they serve every page.
QList<Hotspot*> frmMain1::ToolsHotspots() const {
  return {lblSetupPC, lblPurgeBU, lblRestore, lblUpdateHSUsers,
          lblConfigurator, lblQC, lblNotes, lblInstallHH};
}

// The edge is counted in Frame2's coordinates, which the picture shares with the three count
// labels. With the picture at 32 and 314 wide, and 120 twips being 8 pixels, the counts may run to
// 338.
void frmMain1::ShowSummaryCounts() {
  // A count may run to the box the page is drawn in, a blank's width from
  // its edge.
  const int edge = imgTools->x() + imgTools->width() - screen::ToPixels(120);
  basCommon::ShowSystemSummary(lblSysCust1, lblSysItems1, lblSysOrders1, edge);
}

QList<Hotspot*> frmMain1::SummaryLabels() const {
  return {lblSysCust, lblSysCust1, lblSysItems, lblSysItems1, lblSysOrders, lblSysOrders1};
}

QList<Hotspot*> frmMain1::QuickStartHotspots() const {
  return {lblDemoInstall, lblHelpOrders, lblHelpCompany};
}

// Runs once the folders are set, because the icons come from GraphicsPath. It fills the panels in
// their standard state; the titles are centred last, when each has its text.
void frmMain1::PreparePanels() {
  setWindowTitle(LoadResString(101));
  const QString icon = storage::Folders().GraphicsPath + QStringLiteral("kem1.ico");
  setWindowIcon(QIcon(files::Find(icon)));
  const qreal dpr = devicePixelRatioF();
  // Drawn at the size inside its frame, where the label shows it: a picture
  // of the label's whole size would be scaled down at every paint.
  imgQB->setPixmap(ResPicture(101, imgQB->contentsRect().size()));
  lblPCTables->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{cmdPCTotals, cmdReset, lblMatrix, lblQB,
                                                   lblSyncMsg, cmdStopRemoteSync}) {
    // The number comes from the Tag given in BuildPanels. A widget added to this list without a
    // Tag would ask for string 0, since an unset property converts to 0.
    const QString text = LoadResString(w->property("Tag").toInt());
    if (auto* b = qobject_cast<QPushButton*>(w))
      b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
      l->setText(text);
  }
  forms::GrowButtonLeft(cmdStopRemoteSync);
  const QIcon helpIcon(files::Find(storage::Folders().GraphicsPath + QStringLiteral("helpico16-256.ico")));
  // The four help icons were made the same size, so one picture drawn for imgQBHelp and this
  // screen's scale serves them all.
  const QPixmap help = helpIcon.pixmap(imgQBHelp->size(), dpr);
  for (Hotspot* h : {imgQBHelp, imgToolsHelp, imgHHStatusHelp, imgMatrixHelp}) h->setPixmap(help);
  // The recent uploads; a table that cannot be read leaves the grid empty
  // and shows in the grid's own message.
  basCommon::GetPCTotals();
  const struct {
    Hotspot* label;
    int tip;
  } tips[] = {{lblDownloadBtn, 17068}, {lblUploadBtn, 17067}, {lblImportBtn, 17063},
              {lblExportBtn, 17064},   {lblUA, 17069},        {lblClearPC, 17066},
              {lblPCTables, 17065}};
  for (const auto& t : tips) {
    t.label->clear();
    t.label->setToolTip(LoadResString(t.tip));
  }
  // Has to come before the centring loop below, because it sets the text of lblRemoteSync.
  SetLLQStandard();
  lblHHStatus->setText(LoadResString(17041));
  basCommon::GetHHBricksStd();
  // A label is first shrunk to its text and then centred in its bar: a title 101 wide in a bar of
  // 313 goes to 106. FitTitleBars centres again once the font has become bold.
  for (QLabel* l : {lblQB, lblRemoteSync, lblHHStatus, lblMatrix}) {
    l->adjustSize();
    l->move((l->parentWidget()->width() - l->width()) / 2, (l->parentWidget()->height() - l->height()) / 2);
  }
}

// Keeps each page's picture after its first drawing, so turning pages does not draw it again. A
// change of screen scale, as when the window moves to another monitor, makes the kept one unfit
// and it is replaced. A picture that came out null is tried again at the next call.
void frmMain1::SetToolsPicture(int id) {
  QPixmap& pm = toolsPictures_[id];
  if (pm.isNull() || pm.devicePixelRatio() != devicePixelRatioF()) pm = ResPicture(id, {});
  imgTools->setPixmap(pm);
}

// Starts the drawing on other threads while the load goes on with its file work. The threads
// produce a QImage, because a QPixmap belongs to the GUI thread, and they work from copied values
// alone, never from the window. Number, scale and size together are the key that ResPicture must
// ask for to get the result.
void frmMain1::DrawPicturesAhead() {
  const qreal dpr = devicePixelRatioF();
  const auto ahead = [this, dpr](int id, QSize size) {
    picturesAhead_.push_back(
        {id, dpr, size, std::async(std::launch::async, [=] { return mainart::DrawResPicture(id, dpr, size); })});
  };
  // What the panel preparation shows first: the QuickButtons diagram and
  // the Quick Start page of the Tools panel.
  ahead(101, imgQB->contentsRect().size());
  // The empty size asks for the picture's own size and equals what SetToolsPicture passes, so the
  // two requests match.
  ahead(134, {});
}

// Takes a picture drawn ahead when number, scale and size all agree, and otherwise draws it now.
// So a scale or size that changed during the start costs only time, never a wrong picture.
QPixmap frmMain1::ResPicture(int id, QSize size) {
  const qreal dpr = devicePixelRatioF();
  for (auto it = picturesAhead_.begin(); it != picturesAhead_.end(); ++it) {
    if (it->id != id || it->dpr != dpr || it->size != size) continue;
    // Waits if the thread is still drawing. A future yields its value only once, so the entry is
    // removed at once and a second request for the same picture is drawn afresh.
    const QImage img = it->image.get();
    picturesAhead_.erase(it);
    return QPixmap::fromImage(img);
  }
  return mainart::LoadResPicture(id, dpr, size);
}

// Puts the Tools panel on its Quick Start page and sets the tool tips of all three pages, which
// ShowToolsPage leaves alone. Hidden labels are given their tips too, so turning to another page
// later needs no further text.
void frmMain1::SetLLQStandard() {
  basCommon::TraceProc(QStringLiteral("frmMain1:SetLLQStandard"));
  SetToolsPicture(134);
  imgTools->show();
  const struct {
    Hotspot* label;
    int tip;
  } tools[] = {{lblSetupPC, 17089},      {lblPurgeBU, 17075},      {lblRestore, 17074},
               {lblUpdateHSUsers, 17070}, {lblConfigurator, 17071}, {lblQC, 17090},
               {lblNotes, 17073},        {lblInstallHH, 17072}};
  for (const auto& t : tools) {
    t.label->clear();
    t.label->setToolTip(LoadResString(t.tip));
    t.label->hide();
  }
  for (Hotspot* h : SummaryLabels()) {
    h->clear();
    h->hide();
  }
  lblSysCust->setToolTip(LoadResString(17076));
  lblSysItems->setToolTip(LoadResString(17077));
  lblSysOrders->setToolTip(LoadResString(17078));
  const struct {
    Hotspot* label;
    int tip;
  } quick[] = {{lblDemoInstall, 17080}, {lblHelpOrders, 17081}, {lblHelpCompany, 17082}};
  for (const auto& t : quick) {
    t.label->clear();
    t.label->setToolTip(LoadResString(t.tip));
  }
  ToolsPage = QStringLiteral("QuickStart");
  lblRemoteSync->setText(LoadResString(17083));
  // The two arrows become visible here; the page switch never hides them again.
  for (Hotspot* h : {lblDemoInstall, lblHelpOrders, lblHelpCompany, lblNext, lblPrev}) h->show();
  lblRemoteSync->adjustSize();
  lblRemoteSync->move((picRemoteSync->width() - lblRemoteSync->width()) / 2,
                      (picRemoteSync->height() - lblRemoteSync->height()) / 2);
}

void frmMain1::ResetHotspotBorders() {
  for (Hotspot* h : HotspotLabels()) h->SetBorderStyle(0);
}

// Shows one page by setting its picture, hiding the other two sets and showing its own. Names are
// compared with case, and whatever is not "System Summary" or "QuickStart" brings up the tools
// page. The name is kept in ToolsPage as given, and the arrows recognise only the three known
// names, so pass "Tools" for the third.
void frmMain1::ShowToolsPage(const QString& page) {
  const auto setAll = [](const QList<Hotspot*>& list, bool visible) {
    for (Hotspot* h : list) h->setVisible(visible);
  };
  int title = 0;
  if (page == QLatin1String("System Summary")) {
    SetToolsPicture(133);
    ToolsPage = page;
    setAll(ToolsHotspots(), false);
    setAll(QuickStartHotspots(), false);
    // The counts are read anew each time the page comes up, and before its labels are shown, so no
    // old figure appears first.
    ShowSummaryCounts();
    setAll(SummaryLabels(), true);
    title = 17079;
  } else if (page == QLatin1String("QuickStart")) {
    SetToolsPicture(134);
    ToolsPage = page;
    setAll(SummaryLabels(), false);
    setAll(ToolsHotspots(), false);
    setAll(QuickStartHotspots(), true);
    title = 17083;
  } else {
    SetToolsPicture(132);
    ToolsPage = page;
    setAll(SummaryLabels(), false);
    setAll(QuickStartHotspots(), false);
    setAll(ToolsHotspots(), true);
    title = 17039;
  }
  lblRemoteSync->setText(LoadResString(title));
  lblRemoteSync->adjustSize();
  lblRemoteSync->move((picRemoteSync->width() - lblRemoteSync->width()) / 2,
                      (picRemoteSync->height() - lblRemoteSync->height()) / 2);
}

// Goes round in a ring: Tools, System Summary, QuickStart, then Tools again. lblPrev_Click runs
// the same ring backwards, so a new page has to be fitted into both.
void frmMain1::lblNext_Click() {
  basCommon::TraceProc(QStringLiteral("frmMain1:lblNext_Click"));
  ResetHotspotBorders();
  if (ToolsPage.compare(QLatin1String("Tools"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("System Summary"));
  else if (ToolsPage.compare(QLatin1String("System Summary"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("QuickStart"));
  else if (ToolsPage.compare(QLatin1String("QuickStart"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("Tools"));
}

void frmMain1::lblPrev_Click() {
  basCommon::TraceProc(QStringLiteral("frmMain1:lblPrev_Click"));
  ResetHotspotBorders();
  if (ToolsPage.compare(QLatin1String("Tools"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("QuickStart"));
  else if (ToolsPage.compare(QLatin1String("QuickStart"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("System Summary"));
  else if (ToolsPage.compare(QLatin1String("System Summary"), Qt::CaseInsensitive) == 0)
    ShowToolsPage(QStringLiteral("Tools"));
}

void frmMain1::ShadeObject(PictureBox* obj) {
  basCommon::TraceProc(QStringLiteral("frmMain1:ShadeObject"));
  obj->ShadeCaption();
}

// Works in twips on the bars' present places and writes back pixels. A bar at pixel 20 goes in as
// 300 twips, and its help icon of 17 pixels as 255. As the input is what stands on screen, a
// second call starts from the places the first one left. Only the Tools bar is passed with
// keepsTop set.
void frmMain1::FitTitleBars(int borderWidth, int captionHeight) {
  const int T = mainlayout::TitleHeight(borderWidth, captionHeight);
  const struct {
    PictureBox* bar;
    QLabel* title;
    Hotspot* help;
    bool keepsTop;
  } bars[] = {{picQB, lblQB, imgQBHelp, false},
              {picHHStatus, lblHHStatus, imgHHStatusHelp, false},
              {picRemoteSync, lblRemoteSync, imgToolsHelp, true},
              {picMatrix, lblMatrix, imgMatrixHelp, false}};
  QFont caption = QApplication::font();
  caption.setBold(true);
  for (const auto& b : bars) {
    // The bold font makes the title wider, so it is set before the label is sized and centred
    // again.
    b.title->setFont(caption);
    mainlayout::TitleBar in{b.bar->y() * kTwipsPerPixel, b.bar->height() * kTwipsPerPixel,
                            b.help->y() * kTwipsPerPixel};
    const mainlayout::TitleBar out =
        mainlayout::FitTitleBar(in, T, borderWidth, b.help->height() * kTwipsPerPixel, b.keepsTop);
    b.bar->setGeometry(b.bar->x(), Px(out.top), b.bar->width(), Px(out.height));
    b.help->move(b.help->x(), Px(out.helpTop));
    b.title->adjustSize();
    b.title->move((b.bar->width() - b.title->width()) / 2, (b.bar->height() - b.title->height()) / 2);
  }
  // Shading follows the loop, when all four bars have their final height.
  for (PictureBox* bar : {picQB, picRemoteSync, picHHStatus, picMatrix}) ShadeObject(bar);
  fitted_ = true;
}

int frmMain1::OuterWidth() const { return Width(); }
int frmMain1::OuterHeight() const { return Height(); }

// Enforces the minimum size before anything is laid out. Maximized and full-screen windows are
// exempt, because their size belongs to the window system. The title turns into the company name
// here, replacing the program title set earlier.
void frmMain1::Form_Resize() {
  // A minimized window reports no useful size; changeEvent calls this handler again when it comes
  // back.
  if (isMinimized()) return;
  const int W = OuterWidth();
  const int H = OuterHeight();
  const QRect room = Room();
  const mainlayout::OuterSize min = mainlayout::ApplyMinimumSize(W, H, room.width(), room.height());
  if (!isMaximized() && !isFullScreen() && (min.width != W || min.height != H)) {
    // The frame around the client stays; only the client grows. The new
    // size is set once this event is done (the window system may still be
    // applying the size it reported), and raises this handler once more.
    const QSize want(width() + Px(min.width - W), height() + Px(min.height - H));
    // By the time the call runs, the window may have been minimized, maximized or enlarged, so
    // everything is tested again and a window that is large enough by then is left alone. The
    // smaller of minimum and free screen is used, or a low screen would ask for a size it cannot
    // give. With this window as the context, Qt drops the call if the window is deleted first.
    QMetaObject::invokeMethod(this, [this, want] {
      const QRect room = Room();
      if (!isMinimized() && !isMaximized() && size() != want &&
          (Width() < std::min(mainlayout::kMinWidth, room.width()) ||
           Height() < std::min(mainlayout::kMinHeight, room.height())))
        resize(want);
    }, Qt::QueuedConnection);
    // No layout for a size about to change: the queued resize raises its own event and lays the
    // panels out then.
    return;
  }
  LayOutPanels();
  setWindowTitle(configurator::State().CompanyName);
}

void frmMain1::LayOutPanels() {
  // Below the minimum (a small screen) the panels keep the minimum's places
  // and are then fitted into the view's height.
  const mainlayout::FittedPanels fitted = mainlayout::FitPanels(
      mainlayout::PlacePanels(std::max(OuterWidth(), mainlayout::kMinWidth),
                              std::max(OuterHeight(), mainlayout::kMinHeight)),
      screen::ToTwips(clientArea->viewport()->height()));
  const mainlayout::PanelPlaces& p = fitted.places;
  // The panel gets its height before the areas are joined below, since Frame3's lower edge counts
  // in the size that client needs.
  ShapeHandheldPanel(fitted.hhHeight);
  Frame1->move(Px(p.qbLeft), Px(p.qbTop));
  Frame2->move(Px(p.toolsLeft), Px(p.toolsTop));
  Frame3->move(Px(p.hhLeft), Px(p.hhTop));
  Frame4->move(Px(p.matrixLeft), Px(p.matrixTop));
  imgLogo->move(Px(p.logoLeft), Px(p.logoTop));
  // Joins the places of the five parts into one rectangle. QRect's right() is the last pixel
  // inside, so parts ending at pixel 791 need a width of 792. As the minimum size of client, this
  // is what makes the area scroll when the view is smaller.
  QRect needed;
  for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, Frame4, imgLogo})
    needed |= w->geometry();
  client->setMinimumSize(needed.right() + 1, needed.bottom() + 1);
}

// Lays out again when the view alone changes. A new minimum size can bring up a scroll bar, which
// makes the view lower and leads back here, so that the panels are fitted to the height that is
// really left. The event is only observed and goes on to the base class.
bool frmMain1::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize && clientArea && watched == clientArea->viewport() && !isMinimized())
    LayOutPanels();
  return Form::eventFilter(watched, e);
}

void frmMain1::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  Form_Resize();
}

// A move that arrives here was over no hotspot, so any border still showing is out of date.
void frmMain1::mouseMoveEvent(QMouseEvent* e) {
  ResetHotspotBorders();
  Form::mouseMoveEvent(e);
}

// Losing activation clears the hover, because the pointer may leave without another move being
// reported. A change of window state other than to minimized lays the panels out, which also makes
// up for the resizes ignored while the window was minimized.
void frmMain1::changeEvent(QEvent* e) {
  Form::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) Form_LostFocus();
  if (e->type() == QEvent::WindowStateChange && !isMinimized()) Form_Resize();
}

void frmMain1::Form_LostFocus() { ResetHotspotBorders(); }

// ---------------------------------------------------------------------------
// Start-up

void frmMain1::Form_Load() {
  using namespace basCommon;
  // Held as a reference and used on after SetFolders below: the lines that follow rely on it to
  // show the paths set there.
  const storage::FolderPaths& folders = storage::Folders();
  const QString app = folders.AppPath.isEmpty() ? DefaultAppPath() : folders.AppPath;
  // Comes before the lock, because the lock file lies in this folder.
  QDir().mkpath(app);  // the per-user data folder is made on the first start
  // Nothing but the folder itself may be made before the lock is held, since a running copy may be
  // working on the same tables. secondCopy_ tells Form_Unload to leave everything alone.
  if (!startup::AcquireProgramLock(app)) {
    ShowMessage(LoadResString(17001), MsgIcon::Information);
    ended_ = true;
    secondCopy_ = true;
    return;
  }
  DrawPicturesAhead();
  // What the load did not take is waited for as it ends, however it ends:
  // an ended start may leave the process before this window is deleted,
  // and no drawing thread may outlive the application object.
  struct JoinPictures {
    std::vector<PictureAhead>& pictures;
    ~JoinPictures() { pictures.clear(); }
  } joinPictures{picturesAhead_};
  storage::NoteCreatorID(QStringLiteral("KEM2"));
  // Every folder follows from the program folder and the supplied files,
  // which lie beside the program or in its share folder, apart from the data
  // (a folder of their own only where a caller chose one). They are made
  // below as the start reaches them.
  storage::SetFolders(app, folders.InstallPath.isEmpty() ? DefaultInstallPath() : folders.InstallPath);
  // An earlier version kept the data set beside the program; it moves once.
  if (qgetenv("KEM_APP_PATH").isEmpty()) {
    // Done only when KEM_APP_PATH is not set, so a folder chosen by the caller never receives an
    // old data set. A failed move is reported and the start goes on with the folder as it is.
    bool moved = false;
    QString failed;
    if (!startup::MoveOldDataSet(QCoreApplication::applicationDirPath(), folders.AppPath, &moved, &failed))
      ShowMessage(LoadResString(17009).arg(failed, folders.AppPath), MsgIcon::Exclamation);
    else if (moved)
      ShowMessage(LoadResString(17008).arg(QCoreApplication::applicationDirPath(), folders.AppPath),
                  MsgIcon::Information);
  }
  LoadTrace();
  TraceProc(QStringLiteral("frmMain1:Form_Load"));
  // Only a notice: the start goes on without HotSync.
  if (!IsSet(IsHotSyncActive())) ShowMessage(LoadResString(127), MsgIcon::Information);
  // The design size, centred: where a first start opens and what a new
  // settings file records.
  SetSize(mainlayout::kDesignWidth, mainlayout::kDesignHeight);
  CenterOnScreen();
  // The window is made known to the settings code before the settings are read, with its design
  // size and centred place already set.
  SetIniMainWindow(this);
  GetIniFile();
  // A step may already have closed the window, so ended_ is asked here and again in LoadSteps.
  // Going on would work with a program that is ending.
  if (ended_) return;
  MakePath(folders.DBFPath);
  // One supplied table stands for the whole Install folder. Without it there would be nothing to
  // fill missing live tables from, so the start ends before any table is touched.
  if (!FileExists(folders.InstallPath + QStringLiteral("KEMORHDR.DBF"))) {
    ShowMessage(LoadResString(17002), MsgIcon::Critical);
    Unload();
    return;
  }
  startup::RecoverInterruptedWork();
  // Files standing twice in names that differ only in case are named once,
  // when the start's file steps are done (or have failed).
  auto tellNamesTwice = [] {
    // Asking also empties the list, so the calls on the failing and on the normal path never show
    // the same names twice.
    const QString twice = startup::TakeNamesTwiceMessage();
    if (!twice.isEmpty()) ShowMessage(twice, MsgIcon::Exclamation);
  };
  // A fresh program folder has no live tables yet: the supplied empty ones
  // are taken before anything opens them.
  if (!startup::CopyMissingLiveTables()) {
    // Told before the closing message, since the window is unloaded right after that one.
    tellNamesTwice();
    FileErrorEnding();
    return;
  }
  startup::FinishPendingMerge();
  startup::CopyMissingHelpFiles();
  {
    // Reads the company name early, so that the first layout already has it for the title. The
    // supplied table stands in when the live one is missing, and a table that cannot be read
    // leaves the name as it was.
    QString company = folders.DBFPath + QStringLiteral("KEMCOMP.DBF");
    if (!files::Exists(company)) company = folders.InstallPath + QStringLiteral("KEMCOMP.DBF");
    if (table_->FileOpen(company) && table_->Go(-1)) {
      const QVariant v = table_->GetData(1);
      if (v.isValid()) configurator::SetCompanyName(v.toString().trimmed());
    }
    // table_ is used again by later steps, so it is closed and its error cleared whether the
    // reading worked or not.
    table_->FileClose();
    table_->ClearError();
  }
  MakePath(folders.ImagesPath);
  MakePath(folders.HHTotalsPath);
  const bool loaded = LoadSteps();
  tellNamesTwice();
  if (!loaded) {
    // LoadSteps also returns false when the program is already ending; then no file error is
    // announced and the window is not unloaded a second time.
    if (!ended_) FileErrorEnding();
    return;
  }
  // Reached only when every step has succeeded. Form_Unload writes the status and the settings
  // only with this set.
  started_ = true;
}

namespace {
// The unattended download check of the final template pass.
void CheckUnattendedDownload() {
  using namespace basCommon;
  // Called back from within SetUpTemplateFolders, and idle unless unattended download is chosen.
  if (!storage::State().RemoteSelect) return;
  // The first character of the resource text is dropped: a pattern like "*.xyz" would leave
  // ".xyz", ready to follow the template's name.
  const QString ext = LoadResString(17005).mid(1);
  if (files::Exists(storage::Folders().DownloadTemplatePath + storage::State().RemoteSelSettings + ext)) return;
  ShowMessage(LoadResString(17006), MsgIcon::Exclamation);
  // The chosen template is gone, so the choice is given up and the settings are read again. That
  // reading can end the program, which is why LoadSteps asks ended_ right after the template step.
  DeselectRemoteSelect();
  GetIniFile();
}
}  // namespace

// Does the part of the start that needs the live tables. Each folder is made just before the step
// that fills it. False means a file error or a program already ending, and the caller tells them
// apart by ended_.
bool frmMain1::LoadSteps() {
  using namespace basCommon;
  const storage::FolderPaths& folders = storage::Folders();
  const QString notes = folders.DBFPath + QStringLiteral("Notes.dat");
  if (!startup::CopyMissingFile(folders.InstallPath + QStringLiteral("Notes.dat"), notes)) return false;
  MakePath(folders.DBFEmptyPath);
  if (!startup::RebuildEmptyTables(*table_)) return false;
  MakePath(folders.DataInPath);
  if (!startup::MoveLooseCsvFiles()) return false;
  MakePath(folders.DataOutPath);
  MakePath(folders.BackupPath);
  MakePath(folders.TemplatesPath);
  if (!startup::SetUpTemplateFolders(&CheckUnattendedDownload)) return false;
  if (ended_) return false;
  MakePath(folders.UpdatesPath);
  frmCopyDBF::UpgradeTables();
  if (!startup::TakeInNewSignatures()) return false;
  PreparePanels();
  // The setup form is loaded and at once unloaded, for what its loading does and not to be seen.
  // The silent mode must be ended again, or a later opening by the operator would count as silent
  // too.
  editing::BeginSilentSetupLoad();
  forms::Load(forms::NameOf<frmChSetup>(), forms::RequestFor(forms::Table::Setup));
  editing::EndSilentSetupLoad();
  forms::Unload(QString::fromLatin1(frmChSetup::kName));
  if (storage::State().PurgeBackup) {
    // One message a backup table that could not be deleted.
    const BackupPurge purge = DeleteBackupTables();
    for (int i = 0; i < purge.undeleted; ++i)
      ShowMessage(PurgeRefusedMessage(), MsgIcon::Information, LoadResString(101));
  }
  {
    // Scaled to the screen's real pixels and then marked with the scale: at 1.5 a label of 100 by
    // 40 gets a picture of 150 by 60 that still fills just the label. The proportions follow the
    // label, and a file that cannot be read leaves the logo empty.
    const QImage logo(files::Find(folders.GraphicsPath + QStringLiteral("IconPlovix.gif")));
    const qreal dpr = devicePixelRatioF();
    if (!logo.isNull()) {
      QPixmap pm = QPixmap::fromImage(
          logo.scaled(imgLogo->size() * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      pm.setDevicePixelRatio(dpr);
      imgLogo->setPixmap(pm);
    }
  }
  configurator::BeginFormLoading();
  LoadInactiveRemoteSync();
  configurator::EndFormLoading();
  forms::Load(forms::NameOf<frmMainSync>());
  // The saved place is read from the state and applied first; only then are the settings written.
  RestorePlacement();
  UpdateIniFile();
  {
    // The desktop's frame metrics: the sizing border and the caption.
    const int border = qMax(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int caption = qMax(18, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    FitTitleBars(border, caption);
  }
  BringToFront(this);
  // The load ends with the window hidden; showing it is left to the caller.
  hide();
  // The Quick Start guide's start step: the first links record and the
  // handheld status reset, without building the guide's page, which only
  // an operator's request shows. A program without the guide has no step.
  if (forms::IsRegistered(QString::fromLatin1(quickstart::frmQuickStart::kName))) {
    SFrmAX40 control;
    if (!quickstart::RunStartStep(control)) return false;
  }
  return !ended_;
}

// The saved values and the window's present place go in together, and the result is either
// maximized or a normal place fitted to the screen.
void frmMain1::RestorePlacement() {
  using namespace basCommon;
  // Mind the order: this record takes width before height, while the call below takes the saved
  // height before the saved width.
  const mainlayout::Placement current{0, Top(), Left(), Width(), Height()};
  const mainlayout::Placement p = mainlayout::RestorePlacement(
      storage::State().WindowState, storage::State().MainTop, storage::State().MainLeft, storage::State().MainHeight,
      storage::State().MainWidth, current, screen::Width(), screen::Height());
  // State 2 is maximized. Size and place are then left alone, so the window keeps its present ones
  // for when it is restored.
  if (p.state == 2) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  setWindowState(Qt::WindowNoState);
  // A window larger than the screen's free area (a saved size, or the
  // design size on a low screen) is made to fit it.
  const QRect room = Room();
  const mainlayout::Placement fit = mainlayout::FitPlacement(p, room.left(), room.top(), room.width(), room.height());
  // The size goes first and the place after it, both from the same fitted result, so the window
  // lies inside the free area.
  SetSize(fit.width, fit.height);
  Move(fit.left, fit.top);
}

// The free area, without task bars and docks, in twips: 1920 pixels make 28800 at 15 to the pixel.
// On a second monitor left and top need not be 0. If Qt knows no screen at all, the full screen
// size stands in.
QRect frmMain1::Room() const {
  // This calls the widget's own screen(). Written with the colons, screen:: still means the
  // platform namespace, as C++ looks only for namespaces and types before them.
  const QScreen* s = screen();
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return QRect(0, 0, screen::Width(), screen::Height());
  const QRect free = s->availableGeometry();
  return QRect(screen::ToTwips(free.x()), screen::ToTwips(free.y()), screen::ToTwips(free.width()),
               screen::ToTwips(free.height()));
}

// Used only while the start is incomplete. started_ is still false then, so the unloading writes
// neither status nor settings.
void frmMain1::FileErrorEnding() {
  basCommon::ShowMessage(LoadResString(17007), basCommon::MsgIcon::Critical);
  Unload();
}

// ---------------------------------------------------------------------------
// Shutdown and the form switch

void frmMain1::Form_Unload(int&) {
  using namespace basCommon;
  // The folder belongs to the copy that holds the lock, so this one leaves before the status, the
  // settings and the forms are dealt with.
  if (secondCopy_) {  // nothing is touched
    ended_ = true;
    return;
  }
  TraceProc(QStringLiteral("frmMain1:Form_Unload"));
  // A start that failed part-way leaves the files of the last good run.
  if (started_) {
    // The marks are cleared before the status is updated, and the settings come last, while
    // EndProgram has not yet detached the window from them.
    ClearHHSentMarks();
    UpdateHHStatus();
    UpdateIniFile();
  }
  UnloadForms();
  // Has to follow UnloadForms, which loads this form when it is not loaded; the other way round it
  // would be left open.
  forms::Unload(QString::fromLatin1(frmMainSync::kName));
  EndProgram();
}

// Timers are stopped so that no tick reaches a closing window, and the settings code lets go of
// it. Qt's exit() ends only a running event loop and returns to its caller, so during the start
// ended_ is what makes the remaining steps stop.
void frmMain1::EndProgram() {
  ended_ = true;
  Timer2->stop();
  Timer3->stop();
  basCommon::SetIniMainWindow(nullptr);
  QCoreApplication::exit(0);
}

// Takes the same way out as the other endings, so Form_Unload does the saving.
void frmMain1::mnuExit_Click() {
  basCommon::TraceProc(QStringLiteral("frmMain1:mnuExit_Click"));
  Unload();
}

// Leaves the sync form as the one that is loaded afterwards. The switch between forms relies on
// that; the program's ending unloads it separately.
void frmMain1::UnloadForms() {
  using namespace basCommon;
  TraceProc(QStringLiteral("frmMain1:UnloadForms"));
  if (mainwindow::State().TempSetupCopy) {
    // The mark is cleared along with the removal, so the next switch does not try again until
    // another copy is made.
    mainwindow::State().TempSetupCopy = false;
    RemoveTempSetupFolder();
  }
  for (const QString& name : BringToFrontFormsList()) forms::Unload(name);
  if (!forms::State().MainSyncLoaded) forms::Load(forms::NameOf<frmMainSync>());
}

// Lends the window's own table object, the same one that the start used for the company name and
// the empty tables.
bool frmMain1::EmptyTable(const QString& path) { return startup::EmptyTable(*table_, path); }

// Makes these window classes known to the form registry. LoadSteps asks that registry about the
// Quick Start guide before using it, so a program may leave a window out.
void RegisterMainWindows() {
  forms::Register<frmMain1>();
  forms::Register<frmTotalsMsg>();
  forms::Register<frmHHStatus>();
  forms::Register<frmUpdateMsg>();
  forms::Register<frmSyncNotices>();
  basCommon::RegisterSharedWindows();
}
