/*
 * Builds the handheld install window and carries the operator's choice of HotSync user into a
 * demonstration, live or program-only install. Choosing a user fills HSUserID, HSUserName and
 * HSUserFolder; a click handler passes them through Hold to the run in install_, which answers
 * through the Display methods by switching the window between idle, waiting and syncing. The
 * HotSync control's status signal is forwarded to that same run. Before a live install starts, a
 * waiting merge is finished and the quality gate passed. Form_Load ends in the idle state, which
 * also fills the grid and the handheld buttons.
 */
#include "frmHHInstall.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <algorithm>

#include "configurator/QualityGate.h"
#include "forms/Controls.h"
#include "forms/ElidingComboBox.h"
#include "forms/FormUtils.h"
#include "forms/HoverHint.h"
#include "forms/TableRequest.h"
#include "forms/HTMLHelp.h"
#include "forms/cNCMetrics.h"
#include "platform/Animation.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/SysColors.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/InstallStatus.h"
#include "forms/MainWidgets.h"
#include "forms/ScreenFit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MergeFirst.h"
#include "handheld/InstallFiles.h"
#include "storage/Trace.h"

namespace {

// The links editor, above this folder.
constexpr forms::WindowName<forms::TableRequest> kLinksEditor{"frmChgLink"};
constexpr int kResSecondHotSync = 26070;
constexpr int kResNotInstalled = 26082;
// The HotSync user's name under "Synchronizing": its design size, and the
// least it shrinks to, a point a step, to show a long name whole.
constexpr double kHSIDPoints = 18, kHSIDLeastPoints = 8;
constexpr char kHelpTopic[] = "Initial_Installation_KEM_Plovix_on_Handheld_Unit_.htm";

QColor SysColor(int index) { return syscolors::ToQColor(syscolors::GetSysColor(index)); }

QFont PointFont(const QString& family, double points, bool bold) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// A frame with its title bar: a shaded picture box holding the centred
// title and, where asked, a help image at its right end.
QFrame* TitleFrame(QWidget* parent, const char* frame, const char* bar, const char* label, int tag, int left, int top,
                   int height, const char* help, PictureBox** barOut, QLabel** titleOut, Hotspot** helpOut) {
  // Places are in twips. The bar lies 15 twips inside the frame on the left, top and right: 15 +
  // 5745 + 15 makes the frame's width of 5775.
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(frame));
  f->setFrameShape(QFrame::Box);
  screen::Place(f, left, top, 5775, height);
  auto* b = new PictureBox(f);
  b->setObjectName(QLatin1String(bar));
  screen::Place(b, 15, 15, 5745, 315);
  auto* l = forms::NewLabel(b, label, tag);
  l->setAlignment(Qt::AlignCenter);
  // The title covers the whole bar, so it lets mouse events through to the bar beneath it.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, SysColor(syscolors::COLOR_CAPTIONTEXT));
  l->setPalette(p);
  screen::Place(l, 0, 0, 5745, 315);
  Hotspot* h = nullptr;
  if (help) {
    h = new Hotspot(b);
    h->setObjectName(QLatin1String(help));
    // The help image is 240 twips square and ends 60 short of the bar's right end, so its left is
    // 5745 - 60 - 240 = 5445. The top of 37 centres it in the bar's 315: (315 - 240) / 2.
    screen::Place(h, 5745 - 60 - 240, 37, 240, 240);
  }
  *barOut = b;
  *titleOut = l;
  // Only helpOut may be null, as for the remote sync frame, which asks for no help image; barOut
  // and titleOut are written without a test. Where helpOut is given but help is null, the caller
  // receives null.
  if (helpOut) *helpOut = h;
  return f;
}

}  // namespace

// The HotSync control comes first: the installs run through it.
frmHHInstall::frmHHInstall()
    : Form(QString::fromLatin1(kName)), SFInstall(new SFrmAX40(this)), install_(*SFInstall, *this) {
  // SFInstall is declared before install_ in the class, and members are initialised in that order,
  // so the control exists by the time install_ takes its reference. Swapping the two declarations
  // would hand the run an unset pointer.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("26001");
  fr1 = TitleFrame(this, "fr1", "picQB", "lblHHInstall", 26026, 120, 60, 4035, "imgQBHelp", &picQB, &lblHHInstall,
                   &imgQBHelp);
  lblUser = forms::NewLabel(fr1, "lblUser", 26011);
  cboHSUsers = new forms::ElidingComboBox(fr1);
  cboHSUsers->setObjectName(QStringLiteral("cboHSUsers"));
  cmdLinks = forms::NewButton(fr1, "cmdLinks", 26031);
  cmdDemo = forms::NewButton(fr1, "cmdDemo", 26005);
  cmdLive = forms::NewButton(fr1, "cmdLive", 26006);
  cmdProgram = forms::NewButton(fr1, "cmdProgram", 26007);
  lblMessage = forms::NewLabel(fr1, "lblMessage");
  lblMessage->setFrameShape(QFrame::Box);
  lblMessage->setWordWrap(true);
  screen::Place(lblUser, 240, 540, 1695, 255);
  screen::Place(cboHSUsers, 1935, 480, 2655, 315);
  screen::Place(cmdLinks, 4695, 465, 855, 345);
  screen::Place(cmdDemo, 780, 1020, 4215, 435);
  screen::Place(cmdLive, 780, 1560, 4215, 435);
  screen::Place(cmdProgram, 780, 2100, 4215, 435);
  screen::Place(lblMessage, 240, 2880, 5295, 975);

  fr2 = TitleFrame(this, "fr2", "picHHStatus", "lblHHStatus", 26027, 6000, 60, 4035, "imgHHStatusHelp", &picHHStatus,
                   &lblHHStatus, &imgHHStatusHelp);
  // The buttons scroll on a pane across the frame from 60 twips above
  // their first row to just above Reset.
  hhButtons = new ButtonPane(fr2);
  hhButtons->setObjectName(QStringLiteral("hhButtons"));
  // The pane starts one pixel in, inside the frame's line, and stops one pixel above Reset. At 15
  // twips a pixel the top is 795 / 15 = 53 and the height 232 - 1 - 53 = 178.
  hhButtons->setGeometry(1, screen::ToPixels(795), screen::ToPixels(5745),
                         screen::ToPixels(3480) - 1 - screen::ToPixels(795));
  // On a low screen the pane and the installations grid, which scroll,
  // give up what the frames beside them do, so that the rows stay level.
  forms::GivesHeightAlongside(hhButtons, 1500);
  cmdHHHSID0 = new QPushButton(hhButtons->Content());
  cmdHHHSID0->setObjectName(QStringLiteral("cmdHHHSID"));
  // The template button stays hidden, one button height above the pane's content: -375 + 375 = 0.
  // Its left is 15 twips less than the frame's margin of 240 because the pane itself begins one
  // pixel inside the frame.
  screen::Place(cmdHHHSID0, 240 - 15, -375, 1035, 375);
  cmdHHHSID0->hide();
  cmdHHHSID = new HHButtonArray(cmdHHHSID0, this);
  imgHHStatus = forms::NewLabel(fr2, "imgHHStatus");
  imgHHStatus->hide();
  cmdReset = forms::NewButton(fr2, "cmdReset", 26030);
  screen::Place(cmdReset, 4440, 3480, 1095, 375);

  fr3 = TitleFrame(this, "fr3", "picRemoteSync", "lblSync", 26028, 120, 4140, 3915, nullptr, &picRemoteSync, &lblSync,
                   nullptr);
  lblHSWait = forms::NewLabel(fr3, "lblHSWait");
  lblHSWait->setFrameShape(QFrame::Box);
  screen::Place(lblHSWait, 120, 420, 5535, 2895);
  aniHSWait = forms::NewLabel(fr3, "aniHSWait");
  screen::Place(aniHSWait, 240, 540, 795, 795);
  aniHS = forms::NewLabel(fr3, "aniHS");
  aniHS->setAlignment(Qt::AlignCenter);
  screen::Place(aniHS, 600, 540, 4575, 1035);
  // This message spans 1500 to 2595 twips, the same ground as lblSyncMsg and lblHSID below. The
  // display states therefore show either the install message or those two, and a new state has to
  // keep to that.
  lblInstallMsg = forms::NewLabel(fr3, "lblInstallMsg", 26032);
  lblInstallMsg->setWordWrap(true);
  lblInstallMsg->setAlignment(Qt::AlignCenter);
  screen::Place(lblInstallMsg, 240, 1500, 5295, 1095);
  lblSyncMsg = forms::NewLabel(fr3, "lblSyncMsg", 26024);
  lblSyncMsg->setFont(PointFont(QStringLiteral("Arial"), 14.25, false));
  screen::Place(lblSyncMsg, 240, 1800, 5295, 435);
  lblHSID = forms::NewLabel(fr3, "lblHSID");
  lblHSID->setFont(PointFont(QStringLiteral("Arial"), kHSIDPoints, true));
  {
    QPalette pal = lblHSID->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 192, 0));
    lblHSID->setPalette(pal);
  }
  screen::Place(lblHSID, 240, 2280, 5295, 555);
  imgForm = forms::NewLabel(fr3, "imgForm");
  screen::Place(imgForm, 240, 3360, 480, 480);
  cmdCancel = forms::NewButton(fr3, "cmdCancel", 26009);
  cmdCancel->setDefault(true);
  screen::Place(cmdCancel, 4440, 3420, 1095, 375);

  fr4 = TitleFrame(this, "fr4", "picMatrix", "lblMatrix", 26029, 6000, 4140, 3915, "imgMatrixHelp", &picMatrix,
                   &lblMatrix, &imgMatrixHelp);
  // The grid is a child of the frame, not of the title bar, so LayOutTitleBars moves it down with
  // the frame's other contents when the bar grows.
  FGTot = new QTableWidget(picMatrix->parentWidget());
  FGTot->setObjectName(QStringLiteral("FGTot"));
  FGTot->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGTot->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGTot->verticalHeader()->hide();
  FGTot->setShowGrid(true);
  FGTot->horizontalHeader()->setSectionsClickable(false);
  FGTot->horizontalHeader()->setSectionsMovable(false);
  FGTot->horizontalHeader()->setHighlightSections(false);
  FGTot->setFont(PointFont(QStringLiteral("MS Sans Serif"), 8.25, false));
  screen::Place(FGTot, 120, 420, 5535, 3375);
  forms::GivesHeightAlongside(FGTot, 1500);

  SFInstall->setObjectName(QStringLiteral("SFInstall"));
  setFixedSize(screen::ToPixels(11895), screen::ToPixels(8115));

  // The activated signal comes only from the operator's own choice, not from setCurrentIndex. Code
  // that sets the index has to call cboHSUsers_Click itself, as LoadUsers does.
  connect(cboHSUsers, qOverload<int>(&QComboBox::activated), this, [this] { cboHSUsers_Click(); });
  connect(cmdDemo, &QPushButton::clicked, this, &frmHHInstall::cmdDemo_Click);
  connect(cmdLive, &QPushButton::clicked, this, &frmHHInstall::cmdLive_Click);
  connect(cmdProgram, &QPushButton::clicked, this, &frmHHInstall::cmdProgram_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmHHInstall::cmdCancel_Click);
  connect(cmdReset, &QPushButton::clicked, this, &frmHHInstall::cmdReset_Click);
  connect(cmdLinks, &QPushButton::clicked, this, &frmHHInstall::cmdLinks_Click);
  connect(SFInstall, &SFrmAX40::HotSyncStatus, this, &frmHHInstall::SFInstall_HotSyncStatus);
  connect(imgQBHelp, &Hotspot::clicked, this, [] { basCommon::ShowHelpTopic(QLatin1String(kHelpTopic)); });
  SetCancelButton(cmdCancel);
  SetWindowHelpTopic(QLatin1String(kHelpTopic));
  // The hint box follows the mouse; a frame's hint is the empty text.
  auto* hints = new forms::HoverHint(lblMessage, this);
  // HintOf is asked while the window runs, so a hint can change with the state, as the one for
  // Cancel does.
  hints->Watch({cmdDemo, cmdLive, cmdProgram, lblUser, cmdCancel, fr1, fr2, fr3, fr4},
               [this](const QObject* w) { return HintOf(w); });
}

QString frmHHInstall::HintOf(const QObject* control) const {
  if (control == cmdDemo) return LoadResString(26016);
  if (control == cmdLive) return LoadResString(26017);
  if (control == cmdProgram) return LoadResString(26018);
  if (control == lblUser) return LoadResString(26022);
  // Cancel does two things: it withdraws a waiting install, or it closes an idle window. The hint
  // follows the same wait that SetActive begins and SetInactive ends.
  if (control == cmdCancel) return LoadResString(hotsync::State().InstallWaiting ? 26021 : 26020);
  return QString();
}

// The title bars at the height of the desktop's window captions, in its
// caption font. A bar sits at its frame's top, with no room above it: a
// taller bar moves its frame's contents down instead, the lower frames and
// the window's height following.
std::array<frmHHInstall::TitleBar, 4> frmHHInstall::TitleBars() const {
  return {{{fr1, picQB, lblHHInstall, imgQBHelp},
           {fr2, picHHStatus, lblHHStatus, imgHHStatusHelp},
           {fr3, picRemoteSync, lblSync, nullptr},
           {fr4, picMatrix, lblMatrix, imgMatrixHelp}}};
}

// Works frame by frame first, then realigns the frames with each other. Bars only grow: one that
// is already high enough keeps its height, and a second pass at the same metrics would find a
// growth of 0.
void frmHHInstall::LayOutTitleBars() {
  cNCMetrics metrics;
  metrics.GetMetrics();
  // The pixel metrics become twips at 15 to the pixel. A caption height of 22 with a border of 1
  // gives 15 * (22 + 3) = 375 twips, against the design height of 315.
  const qint16 H = qint16(15 * (metrics.CaptionHeight() + 3 * metrics.BorderWidth()));
  const int border = metrics.BorderWidth();
  int upperGrowth = 0;
  for (const TitleBar& b : TitleBars()) {
    // Font returns a font that this code owns, so it is copied into the title and then deleted. On
    // null the title keeps the font it has.
    if (QFont* f = metrics.Font(this, 2)) {
      b.title->setFont(*f);
      delete f;
    }
    const int growth = screen::ToPixels(H) - b.bar->height();
    if (growth > 0) {
      b.bar->resize(b.bar->width(), b.bar->height() + growth);
      // Only direct children move. The buttons on the scrolling pane travel with the pane and
      // would be shifted twice if they were included. Hidden children move too, so they are in
      // place when they are shown later.
      for (QWidget* w : b.frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != b.bar) w->move(w->x(), w->y() + growth);
      b.frame->resize(b.frame->width(), b.frame->height() + growth);
      if (b.frame == fr1 || b.frame == fr2) upperGrowth = std::max(upperGrowth, growth);
      // Centres the icon in the bar less 60 twips for each border pixel. With a bar of 375, a
      // border of 1 and an icon of 240 the top is (375 - 60 - 240) / 2 = 37, the same as in the
      // design.
      if (b.help) screen::SetTop(b.help, (screen::HeightOf(b.bar) - 60 * border - screen::HeightOf(b.help)) / 2);
    }
    // The title takes the whole bar, so that any caption shows whole.
    b.title->setGeometry(0, 0, b.bar->width(), b.bar->height());
  }
  if (upperGrowth > 0) {
    // Both lower frames move by the larger growth of the upper two, so their tops stay level even
    // if one upper bar grew more than the other.
    for (QFrame* f : {fr3, fr4}) f->move(f->x(), f->y() + upperGrowth);
    // The upper frames end level, as they did.
    const int bottom = std::max(fr1->geometry().bottom(), fr2->geometry().bottom());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, hence the + 1. A frame
    // at y 4 that ends at bottom 272 gets the height 272 - 4 + 1 = 269.
    for (QFrame* f : {fr1, fr2}) f->resize(f->width(), bottom - f->y() + 1);
  }
  // The lower pair is levelled even when nothing grew, and the window's height is fitted last,
  // once the four frames have their final places.
  const int lower = std::max(fr3->geometry().bottom(), fr4->geometry().bottom());
  for (QFrame* f : {fr3, fr4}) f->resize(f->width(), lower - f->y() + 1);
  FitHeightToControls();
}

frmHHInstall::~frmHHInstall() = default;

frmHHInstall::ProgressAnchor frmHHInstall::HotSyncProgressAnchor() const {
  return {fr4->pos(), QPoint(screen::LeftOf(picMatrix), screen::TopOf(picMatrix))};
}

QString frmHHInstall::Proc(const char* name) const { return QStringLiteral("frmHHInstall:") + QLatin1String(name); }

void frmHHInstall::Form_Load() {
  using namespace basCommon;
  TraceProc(Proc("Form_Load"));
  // Read before anything is shown, because Form_Activate decides by it whether to prompt for the
  // demonstration install.
  demoInstall_ = forms::TakeRequest<Request>(Name()).DemoInstall;
  KeepOnScreen(this);
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  forms::ShowGraphic(imgForm, QStringLiteral("Install32x32-16M.ico"));
  {
    const QIcon help(files::Find(storage::Folders().GraphicsPath + QStringLiteral("helpico16-256.ico")));
    for (Hotspot* h : {imgQBHelp, imgHHStatusHelp, imgMatrixHelp})
      h->setPixmap(help.pixmap(h->size(), devicePixelRatioF()));
  }
  lblMessage->setText(LoadResString(26014));
  LoadUsers();
  // Needs the captions and the user list in place, and comes before the bars are shaded so that
  // they are shaded at their final size.
  LayOutTitleBars();
  // Fitted to a low screen while the sync box's messages still stand, so
  // that each keeps its room for when it shows.
  forms::FitToScreen(this);
  for (PictureBox* bar : {picQB, picRemoteSync, picHHStatus, picMatrix}) bar->ShadeCaption();
  // The starting state is the same idle state that an install returns to. It also decides which
  // buttons are usable, so it has to follow LoadUsers.
  SetInactive();
  BringToFront(this);
}

void frmHHInstall::Form_Activate() {
  using namespace basCommon;
  if (demoInstall_) ShowMessage(LoadResString(26034), MsgIcon::Information);
  // SetActive disables the list while an install waits, so the focus is only sent there when no
  // install is waiting.
  if (!hotsync::State().InstallWaiting) cboHSUsers->setFocus();
}

void frmHHInstall::Form_Unload(int& Cancel) {
  // A run waits inside this window: it ends as after Cancel first.
  if (install_.Running()) {
    cmdCancel_Click();
    // Setting Cancel refuses this unload: the run is still on the stack and uses the window's
    // members. The run closes the window through Close when it is done.
    Cancel = 1;
    return;
  }
}

// Refills the list and picks the first user, so an earlier choice is not kept. With no user to
// offer it disables the install controls as a group; during Form_Load, SetInactive afterwards
// enables the list and the links button again.
void frmHHInstall::LoadUsers() {
  basCommon::TraceProc(Proc("LoadUsers"));
  cboHSUsers->clear();
  cboHSUsers->addItems(handheldinstall::OfferedUsers(*SFInstall, &HSPrevUserName));
  if (cboHSUsers->count() > 0) {
    cboHSUsers->setCurrentIndex(0);
    cboHSUsers_Click();
  }
  if (cboHSUsers->currentText().trimmed().isEmpty()) SetInstallControlsEnabled(false);
}

void frmHHInstall::cboHSUsers_Click() {
  basCommon::TraceProc(Proc("cboHSUsers_Click"));
  const QString chosen = cboHSUsers->currentText();
  // A blank choice leaves the user fields at their last values, but no install can start on them
  // because the three buttons are disabled.
  if (chosen.trimmed().isEmpty()) {
    for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(false);
    return;
  }
  for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(true);
  // The three fields are set together from one lookup, so the id, name and folder belong to the
  // same user. Hold reads them when an install starts.
  const handheldinstall::User u = handheldinstall::FindUser(*SFInstall, chosen, &HSPrevUserName);
  HSUserID = u.id;
  HSUserName = u.name;
  HSUserFolder = u.folder;
}

void frmHHInstall::GetList() {
  using namespace basCommon;
  TraceProc(Proc("GetList"));
  const QList<handheldinstall::Installation> rows = handheldinstall::RecentInstallations();
  // clear() removes the header items along with the cells but keeps the row and column counts. The
  // columns have to exist before the labels are set, and the labels before their alignment, since
  // horizontalHeaderItem returns null for a header without an item.
  FGTot->clear();
  FGTot->setColumnCount(3);
  FGTot->setHorizontalHeaderLabels({LoadResString(59201), LoadResString(59202), LoadResString(59203)});
  FGTot->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FGTot->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FGTot->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FGTot->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    auto* id = new QTableWidgetItem(rows[r].id);
    QFont bold = id->font();
    bold.setBold(true);
    id->setFont(bold);
    // The table takes ownership of each item set on it and deletes it on the next clear() or when
    // its row goes.
    FGTot->setItem(r, 0, id);
    auto* date = new QTableWidgetItem(rows[r].date);
    date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FGTot->setItem(r, 1, date);
    FGTot->setItem(r, 2, new QTableWidgetItem(rows[r].kind));
  }
  // The grid's widths: the ID as wide as six W's of the window's font
  // measured in points, the date 130 and the kind 145; a column whose
  // header or texts need more at the desktop's font gets what they need.
  const int widths[3] = {QFontMetrics(font()).horizontalAdvance(QStringLiteral("WWWWWW")) * 72 / logicalDpiX(), 130,
                         145};
  // Each side of a text gets the style's focus margin plus one pixel, and two more are added
  // overall. A focus margin of 2 gives 2 * (2 + 1) + 2 = 8 pixels.
  const int margin = 2 * (FGTot->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FGTot) + 1) + 2;
  for (int c = 0; c < 3; ++c) {
    // The widest of three wins: the fixed width, the header's own need and the longest text with
    // its margin. Six W's of 80 pixels at 96 dpi give the ID column at least 80 * 72 / 96 = 60,
    // and a text of 70 pixels with a margin of 8 widens it to 78.
    int need = std::max(widths[c], FGTot->horizontalHeader()->sectionSizeHint(c));
    for (int r = 0; r < FGTot->rowCount(); ++r)
      if (const QTableWidgetItem* item = FGTot->item(r, c))
        need = std::max(need, QFontMetrics(item->font()).horizontalAdvance(item->text()) + margin);
    FGTot->setColumnWidth(c, need);
  }
}

void frmHHInstall::cmdReset_Click() {
  using namespace basCommon;
  TraceProc(Proc("cmdReset_Click"));
  FGTot->setRowCount(0);
  // The stored status is cleared before the grid and the buttons are filled again; in the other
  // order they would show the old installs once more.
  hhstatus::ClearInstallStatus();
  UpdateHHStatusInst();
  GetList();
  GetHHBricksInst(cmdHHHSID, imgHHStatus);
}

void frmHHInstall::cmdLinks_Click() {
  using namespace basCommon;
  TraceProc(Proc("cmdLinks_Click"));
  if (!ModalWait(this, kLinksEditor, forms::RequestFor(forms::Table::Links))) return;
  // The links decide which users can be offered, so the list is read again along with the grid and
  // the buttons. This puts the choice back on the first user.
  LoadUsers();
  GetList();
  GetHHBricksInst(cmdHHHSID, imgHHStatus);
}

void frmHHInstall::SetInstallControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblUser, cboHSUsers, cmdDemo, cmdLive, cmdProgram, cmdLinks})
    w->setEnabled(enabled);
}

void frmHHInstall::SetActive() {
  basCommon::TraceProc(Proc("SetActive"));
  // Begins the wait that the hint for Cancel and Form_Activate look at. SetInactive is its
  // counterpart and has to follow each run, or the controls disabled here stay disabled.
  hotsync::BeginInstallWait();
  picRemoteSync->show();
  lblHSWait->show();
  // Set anew each time, because ShowSecondHotSync may have put its own text here during an earlier
  // run.
  lblInstallMsg->setText(LoadResString(26032));
  lblInstallMsg->show();
  PlayAnimation(aniHSWait, QStringLiteral("SingleHotsync.avi"));
  imgForm->hide();
  cmdCancel->show();
  SetInstallControlsEnabled(false);
}

// A shown animation stands on the window's ground; a missing file leaves
// it empty and the rest goes on.
void frmHHInstall::PlayAnimation(QLabel* ani, const QString& file) {
  QPalette p = ani->palette();
  p.setColor(QPalette::Window, palette().color(QPalette::Window));
  ani->setPalette(p);
  animation::Open(ani, files::Find(storage::Folders().GraphicsPath + file));
  animation::SetBackColor(ani, palette().color(QPalette::Window));
  animation::SetAutoPlay(ani, true);
  ani->show();
}

void frmHHInstall::StopAnimation(QLabel* ani) {
  // Also runs on labels that have played nothing: Form_Load reaches it through SetInactive before
  // any animation is opened. It gives the label the button face colour back and empties it,
  // undoing what PlayAnimation set.
  animation::SetAutoPlay(ani, false);
  QPalette p = ani->palette();
  p.setColor(QPalette::Window, SysColor(syscolors::COLOR_BTNFACE));
  ani->setPalette(p);
  animation::SetBackColor(ani, SysColor(syscolors::COLOR_BTNFACE));
  ani->hide();
  ani->clear();
}

// Follows SetActive once the HotSync has begun. The install message gives way to the sync message
// and the user's name, which take its place, and Cancel is hidden until the next change of state.
// The install controls stay disabled from SetActive.
void frmHHInstall::SetActiveSync() {
  basCommon::TraceProc(Proc("SetActiveSync"));
  lblHSWait->show();
  lblInstallMsg->hide();
  StopAnimation(aniHSWait);
  PlayAnimation(aniHS, QStringLiteral("syncKEMwhite.avi"));
  lblSyncMsg->show();
  ShowHSUserName();
  lblHSID->show();
  cmdCancel->hide();
}

// A name too long for the label at the design size takes a smaller one;
// longer still, it ends in an ellipsis and is whole in its tool tip.
void frmHHInstall::ShowHSUserName() {
  // Starts from the design size each time, so a short name after a long one is large again. The
  // loop steps 18, 17, 16 and so on and ends at 8 at the latest; a name that fits at 14 takes four
  // steps. The eliding then only shortens a name still too wide at 8.
  QFont font = lblHSID->font();
  font.setPointSizeF(kHSIDPoints);
  const int room = forms::TextRoom(lblHSID);
  while (font.pointSizeF() > kHSIDLeastPoints && QFontMetrics(font).horizontalAdvance(HSUserName) > room)
    font.setPointSizeF(font.pointSizeF() - 1);
  lblHSID->setFont(font);
  forms::SetElidedText(lblHSID, HSUserName);
}

void frmHHInstall::SetInactive() {
  using namespace basCommon;
  TraceProc(Proc("SetInactive"));
  hotsync::EndInstallWait();
  picRemoteSync->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{lblHSWait, lblInstallMsg, lblSyncMsg, lblHSID}) w->hide();
  StopAnimation(aniHSWait);
  StopAnimation(aniHS);
  lblHSID->clear();
  // SetElidedText may have left the whole name as a tool tip, which would otherwise outlast the
  // cleared label.
  lblHSID->setToolTip(QString());
  cmdCancel->show();
  imgForm->show();
  // Brings back what HideRecentInstallations took away during a run.
  picMatrix->show();
  FGTot->show();
  SetInstallControlsEnabled(true);
  // With no user chosen only the three install buttons go off again. The links button stays on,
  // since a links record is what makes a user available here.
  if (cboHSUsers->currentText().trimmed().isEmpty())
    for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(false);
  // Every return to the idle state reads the buttons and the grid again, so an install that has
  // just ended appears without reopening the window.
  GetHHBricksInst(cmdHHHSID, imgHHStatus);
  GetList();
}

// Returns true when the tables may be changed. On false the operator has already been told why, so
// the caller only has to stop. Both cmdLive_Click and, through Display, the runs can call it.
bool frmHHInstall::FinishMergeFirst(const QStringList& tables) {
  QString refusal;
  if (mergefirst::BeforeChanging(tables, this, &refusal)) return true;
  // The merge's own words say what waits and the way out; the install
  // says that it did not run.
  basCommon::ShowMessage(refusal + QStringLiteral("\r\n\r\n") + LoadResString(kResNotInstalled),
                         basCommon::MsgIcon::Exclamation);
  return false;
}

// There are three outcomes. A waiting run accepts the cancel, and the demonstration prompt is
// dropped so that Form_Activate stops repeating it. With no run the window unloads. A run that is
// past cancelling leaves the click without effect.
void frmHHInstall::cmdCancel_Click() {
  basCommon::TraceProc(Proc("cmdCancel_Click"));
  // The waiting run withdraws its files and closes the window.
  if (install_.Cancel()) {
    demoInstall_ = false;
    return;
  }
  if (!install_.Running()) Unload();
}

void frmHHInstall::cmdDemo_Click() {
  basCommon::UnloadOtherForms(this);
  // Cleared before each install, so that a cancel from an earlier one does not count against this
  // one.
  install_.InstallCancelled = false;
  InstallDemo();
}

void frmHHInstall::cmdProgram_Click() {
  basCommon::UnloadOtherForms(this);
  install_.InstallCancelled = false;
  // The flag holds only for this call. It is reset as soon as InstallProgram returns, so that a
  // later demonstration or live install does not run as program only.
  install_.ProgramOnlyRun = true;
  InstallProgram();
  install_.ProgramOnlyRun = false;
}

void frmHHInstall::cmdLive_Click() {
  using namespace basCommon;
  UnloadOtherForms(this);
  install_.InstallCancelled = false;
  // A merge that waits is finished first, as every HotSync finishes it, so
  // that the check and the handheld see the PC's tables.
  FormHold hold(this);
  if (!FinishMergeFirst(InstallFiles::LiveTables()) || !hold.Alive()) return;
  // The message and the gate wait for the operator, who may close the window meanwhile. The hold
  // is therefore asked after the merge and again after the gate, before any member is used.
  ShowMessage(LoadResString(135), MsgIcon::Information);
  if (!configurator::QualityCheckGate(configurator::GateCaller::LiveInstall) || !hold.Alive()) return;
  InstallLive();
}

// A run keeps the window while it waits; an unload meanwhile leaves it to
// close once the run is over.
template <class Install>
void frmHHInstall::Hold(Install install) {
  FormHold hold(this);
  // hold_ points at a local of this call, so Alive() can ask about the window from inside the run.
  // The previous pointer is put back before the local goes, which also keeps a nested call from
  // leaving hold_ dangling.
  const FormHold* outer = std::exchange(hold_, &hold);
  // The run gets its own set of the user's data together with the text shown in the list, taken at
  // the start.
  install(handheldinstall::User{HSUserID, HSUserName, HSUserFolder, cboHSUsers->currentText()});
  hold_ = outer;
}

void frmHHInstall::InstallDemo() {
  Hold([this](const handheldinstall::User& u) { install_.InstallDemo(u); });
}

void frmHHInstall::InstallProgram() {
  Hold([this](const handheldinstall::User& u) { install_.InstallProgram(u); });
}

void frmHHInstall::InstallLive() {
  Hold([this](const handheldinstall::User& u) { install_.InstallLive(u); });
}

void frmHHInstall::SFInstall_HotSyncStatus(int status, int arg) { install_.HotSyncStatus(status, arg); }

// Outside an install there is no hold and the window counts as standing; inside one the innermost
// hold answers.
bool frmHHInstall::Alive() const { return !hold_ || hold_->Alive(); }

void frmHHInstall::Close() { Unload(); }

// Returns from syncing to waiting, as between two HotSyncs. SetActive does not hide the sync
// message and the name, and they would lie over the install message it shows, so they go first.
// Cancel, hidden by SetActiveSync, comes back with it.
void frmHHInstall::WaitAgain() {
  lblSyncMsg->hide();
  lblHSID->hide();
  SetActive();
}

void frmHHInstall::HideRecentInstallations() {
  picMatrix->hide();
  FGTot->hide();
}

// Replaces only the text of the waiting state. The next SetActive puts the usual one back, so this
// has to come after it.
void frmHHInstall::ShowSecondHotSync() { lblInstallMsg->setText(LoadResString(kResSecondHotSync)); }
