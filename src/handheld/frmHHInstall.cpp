#include "frmHHInstall.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QStyle>
#include <QThread>
#include <algorithm>

#include "configurator/QualityGate.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/HoverHint.h"
#include "forms/TableRequest.h"
#include "forms/HTMLHelp.h"
#include "forms/cNCMetrics.h"
#include "handheld/InstallFiles.h"
#include "handheld/InstallFolder.h"
#include "platform/Animation.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "platform/SysColors.h"
#include "platform/VB.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/InstallStatus.h"
#include "forms/MainWidgets.h"
#include "storage/Clock.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "hhstatus/HHStatusState.h"
#include "hotsync/AttendedFlush.h"
#include "hotsync/HotSyncState.h"
#include "handheld/HandheldState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace {

constexpr const char* kMainSync = forms::kMainSyncWindow.name;
// The links editor, above this folder.
constexpr forms::WindowName<forms::TableRequest> kLinksEditor{"frmChgLink"};
constexpr int kResUserGone = 26050;       // %1 the user
constexpr int kResWrongHotSync = 26051;   // %1 the user
constexpr int kResQueueFailed = 26052;    // %1 the files
constexpr int kResNotAllSent = 26053;
constexpr int kResNoVersion = 26054;
constexpr int kResSecondHotSync = 26070;
constexpr char kHelpTopic[] = "Initial_Installation_KEM_Plovix_on_Handheld_Unit_.htm";
constexpr int kResOtherUsersHotSync = 26081;  // %1 the chosen user, %2 the one whose HotSync ran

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
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(frame));
  f->setFrameShape(QFrame::Box);
  screen::Place(f, left, top, 5775, height);
  auto* b = new PictureBox(f);
  b->setObjectName(QLatin1String(bar));
  screen::Place(b, 15, 15, 5745, 315);
  auto* l = forms::NewLabel(b, label, tag);
  l->setAlignment(Qt::AlignCenter);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, SysColor(syscolors::COLOR_CAPTIONTEXT));
  l->setPalette(p);
  screen::Place(l, 0, 0, 5745, 315);
  Hotspot* h = nullptr;
  if (help) {
    h = new Hotspot(b);
    h->setObjectName(QLatin1String(help));
    screen::Place(h, 5745 - 60 - 240, 37, 240, 240);
  }
  *barOut = b;
  *titleOut = l;
  if (helpOut) *helpOut = h;
  return f;
}

void LoadMainSyncWhenGone() {
  if (!forms::State().MainSyncLoaded && forms::IsRegistered(QLatin1String(kMainSync)))
    forms::Load(forms::kMainSyncWindow);
}

void Yield() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QThread::msleep(5);
}

}  // namespace

frmHHInstall::frmHHInstall() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("26001");
  fr1 = TitleFrame(this, "fr1", "picQB", "lblHHInstall", 26026, 120, 60, 4035, "imgQBHelp", &picQB, &lblHHInstall,
                   &imgQBHelp);
  lblUser = forms::NewLabel(fr1, "lblUser", 26011);
  cboHSUsers = new QComboBox(fr1);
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
  hhButtons->setGeometry(1, screen::ToPixels(795), screen::ToPixels(5745),
                         screen::ToPixels(3480) - 1 - screen::ToPixels(795));
  cmdHHHSID0 = new QPushButton(hhButtons->Content());
  cmdHHHSID0->setObjectName(QStringLiteral("cmdHHHSID"));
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
  lblInstallMsg = forms::NewLabel(fr3, "lblInstallMsg", 26032);
  lblInstallMsg->setWordWrap(true);
  lblInstallMsg->setAlignment(Qt::AlignCenter);
  screen::Place(lblInstallMsg, 240, 1500, 5295, 1095);
  lblSyncMsg = forms::NewLabel(fr3, "lblSyncMsg", 26024);
  lblSyncMsg->setFont(PointFont(QStringLiteral("Arial"), 14.25, false));
  screen::Place(lblSyncMsg, 240, 1800, 5295, 435);
  lblHSID = forms::NewLabel(fr3, "lblHSID");
  lblHSID->setFont(PointFont(QStringLiteral("Arial"), 18, true));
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

  SFInstall = new SFrmAX40(this);
  SFInstall->setObjectName(QStringLiteral("SFInstall"));
  setFixedSize(screen::ToPixels(11895), screen::ToPixels(8115));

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
  // The hint box follows the mouse; a frame has no hint. A move over a
  // control that passes it on to its frame keeps the control's hint.
  auto* hints = new forms::HoverHint(
      lblMessage, this, {forms::HoverHint::Reset::AnyMove, forms::HoverHint::Inner::AnyKeeps});
  hints->Watch({cmdDemo, cmdLive, cmdProgram, lblUser, cmdCancel, fr1, fr2, fr3, fr4},
               [this](const QObject* w) { return HintOf(w); });
}

QString frmHHInstall::HintOf(const QObject* control) const {
  if (control == cmdDemo) return LoadResString(26016);
  if (control == cmdLive) return LoadResString(26017);
  if (control == cmdProgram) return LoadResString(26018);
  if (control == lblUser) return LoadResString(26022);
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

void frmHHInstall::LayOutTitleBars() {
  cNCMetrics metrics;
  metrics.GetMetrics();
  const qint16 H = qint16(15 * (metrics.CaptionHeight() + 3 * metrics.BorderWidth()));
  const int border = metrics.BorderWidth();
  int upperGrowth = 0;
  for (const TitleBar& b : TitleBars()) {
    if (QFont* f = metrics.Font(this, 2)) {
      b.title->setFont(*f);
      delete f;
    }
    const int growth = screen::ToPixels(H) - b.bar->height();
    if (growth > 0) {
      b.bar->resize(b.bar->width(), b.bar->height() + growth);
      for (QWidget* w : b.frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != b.bar) w->move(w->x(), w->y() + growth);
      b.frame->resize(b.frame->width(), b.frame->height() + growth);
      if (b.frame == fr1 || b.frame == fr2) upperGrowth = std::max(upperGrowth, growth);
      if (b.help) screen::SetTop(b.help, (screen::HeightOf(b.bar) - 60 * border - screen::HeightOf(b.help)) / 2);
    }
    // The title takes the whole bar, so that any caption shows whole.
    b.title->setGeometry(0, 0, b.bar->width(), b.bar->height());
  }
  if (upperGrowth > 0) {
    for (QFrame* f : {fr3, fr4}) f->move(f->x(), f->y() + upperGrowth);
    // The upper frames end level, as they did.
    const int bottom = std::max(fr1->geometry().bottom(), fr2->geometry().bottom());
    for (QFrame* f : {fr1, fr2}) f->resize(f->width(), bottom - f->y() + 1);
  }
  const int lower = std::max(fr3->geometry().bottom(), fr4->geometry().bottom());
  for (QFrame* f : {fr3, fr4}) f->resize(f->width(), lower - f->y() + 1);
  FitHeightToControls();
}

namespace {

// Moves the controls of frame that lie from y down up by by pixels, and
// makes the frame as much lower.
void CloseUp(QWidget* frame, int y, int by) {
  for (QWidget* c : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c->y() >= y) c->move(c->x(), c->y() - by);
  frame->resize(frame->width(), frame->height() - by);
}

// The bottom edge (one past) of the controls of frame inside box, box aside.
int BottomInside(const QWidget* frame, const QWidget* box) {
  int bottom = box->y();
  for (QWidget* c : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c != box && box->geometry().contains(c->geometry())) bottom = std::max(bottom, c->geometry().bottom() + 1);
  return bottom;
}

}  // namespace

// The frames give up the room they keep beyond their controls, in this
// order and no more than asked: the sync box's room below its messages, the
// room above the hint box and below it, then the title bars' height beyond
// their titles' own. The frames of a row stay level: the handheld pane and
// the installations grid, which scroll, give up what the frame beside them
// does. The lower frames follow the upper ones up.
int frmHHInstall::Compact(int excess) {
  const int gap = screen::ToPixels(120);  // kept between a control and the next
  int given = 0;
  auto take = [&](int slack) {
    const int by = std::clamp(slack, 0, excess - given);
    given += by;
    return by;
  };
  int upper = 0, lower = 0;
  // The sync box and what stands below it in the lower frames.
  if (const int by = take(lblHSWait->geometry().bottom() + 1 - (BottomInside(fr3, lblHSWait) + gap))) {
    lblHSWait->resize(lblHSWait->width(), lblHSWait->height() - by);
    CloseUp(fr3, lblHSWait->geometry().bottom() + 1 + by, by);
    FGTot->resize(FGTot->width(), FGTot->height() - by);
    fr4->resize(fr4->width(), fr4->height() - by);
    lower += by;
  }
  // The hint box rises to the buttons above it; the frame ends below it.
  const int above = take(lblMessage->y() - (cmdProgram->geometry().bottom() + 1 + gap));
  const int below = take(fr1->height() - (lblMessage->geometry().bottom() + 1 + gap));
  if (above + below > 0) {
    CloseUp(fr1, lblMessage->y(), above);
    fr1->resize(fr1->width(), fr1->height() - below);
    hhButtons->resize(hhButtons->width(), hhButtons->height() - above - below);
    CloseUp(fr2, cmdReset->y(), above + below);
    upper += above + below;
  }
  // The title bars, all four alike; each row gives what its bars do.
  const std::array<TitleBar, 4> bars = TitleBars();
  int slack = excess;
  for (const auto& b : bars)
    slack = std::min(slack, b.bar->height() - std::max(screen::ToPixels(315), b.title->fontMetrics().height() + 4));
  const int by = std::clamp((excess - given + 1) / 2, 0, std::max(slack, 0));
  if (by > 0) {
    for (const auto& b : bars) {
      const int barBottom = b.bar->geometry().bottom() + 1;
      b.bar->resize(b.bar->width(), b.bar->height() - by);
      b.title->setGeometry(0, 0, b.bar->width(), b.bar->height());
      if (b.help) b.help->move(b.help->x(), (b.bar->height() - b.help->height()) / 2);
      CloseUp(b.frame, barBottom, by);
    }
    given += 2 * by;
    upper += by;
    lower += by;
  }
  if (given == 0) return 0;
  for (QFrame* f : {fr3, fr4}) f->move(f->x(), f->y() - upper);
  setFixedSize(width(), height() - upper - lower);
  return given;
}

// The window is as high as its frames need. On a screen whose free area is
// lower than that, the frames first give up the room they keep beyond their
// controls; when that is not enough, the window takes the free height and
// its frames scroll inside it, the scroll bar beside them. On any other
// screen nothing moves.
void frmHHInstall::FitScreen() {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect free = s->availableGeometry();
  const QSize frame = ncm::FramePixels();
  const int room = free.height() - frame.height();
  const bool compacted = !client_ && height() > room && Compact(height() - room) > 0;
  QWidget* content = client_ ? client_->widget() : nullptr;
  const QSize whole = content ? content->size() : size();
  if (whole.height() <= room && !client_) {
    if (compacted) KeepInside(free, frame);
    return;
  }
  if (!client_) {
    client_ = new QScrollArea(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setFrameShape(QFrame::NoFrame);
    client_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = new QWidget;
    content->setObjectName(QStringLiteral("clientFrames"));
    content->resize(whole);
    for (QFrame* f : {fr1, fr2, fr3, fr4}) {
      f->setParent(content);
      f->show();
    }
    client_->setWidget(content);
  }
  const int bar = whole.height() > room ? client_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, client_) : 0;
  setFixedSize(whole.width() + bar, std::min(whole.height(), std::max(room, 1)));
  client_->setGeometry(rect());
  client_->show();
  KeepInside(free, frame);
}

// Its frame inside the free area, as far as it goes.
void frmHHInstall::KeepInside(const QRect& free, const QSize& frame) {
  const QRect outer(pos(), size() + frame);
  int left = std::min(outer.left(), free.right() + 1 - outer.width());
  int top = std::min(outer.top(), free.bottom() + 1 - outer.height());
  move(std::max(left, free.left()), std::max(top, free.top()));
}

frmHHInstall::~frmHHInstall() = default;

frmHHInstall::ProgressAnchor frmHHInstall::HotSyncProgressAnchor() const {
  return {fr4->pos(), QPoint(screen::LeftOf(picMatrix), screen::TopOf(picMatrix))};
}

QString frmHHInstall::Proc(const char* name) const { return QStringLiteral("frmHHInstall:") + QLatin1String(name); }

void frmHHInstall::Form_Load() {
  using namespace basCommon;
  TraceProc(Proc("Form_Load"));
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
  LayOutTitleBars();
  FitScreen();
  for (PictureBox* bar : {picQB, picRemoteSync, picHHStatus, picMatrix}) bar->ShadeCaption();
  SetInactive();
  BringToFront(this);
}

void frmHHInstall::Form_Activate() {
  using namespace basCommon;
  if (demoInstall_) ShowMessage(LoadResString(26034), MsgIcon::Information);
  if (!hotsync::State().InstallWaiting) cboHSUsers->setFocus();
}

void frmHHInstall::Form_Unload(int& Cancel) {
  // A run waits inside this window: it ends as after Cancel first.
  if (running_) {
    cmdCancel_Click();
    Cancel = 1;
    return;
  }
}

void frmHHInstall::LoadUsers() {
  using namespace basCommon;
  TraceProc(Proc("LoadUsers"));
  cboHSUsers->clear();
  QStringList links;
  DBFEdit table;
  if (table.FileOpen(storage::Folders().DBFPath + tableset::KEMLINK)) {
    for (qint32 r = 1; r <= table.NoRecords; ++r) {
      table.Go(r);
      links << table.GetData(1).toString().trimmed();
    }
    table.FileClose();
  }
  qint32 id = 0, extra = 0;
  QString name, folder;
  SFInstall->SFFirstUser(id, name, folder, extra);
  HSPrevUserName = name;
  auto offer = [&](const QString& n) {
    for (const QString& l : links)
      if (l.compare(n, Qt::CaseInsensitive) == 0) {
        if (cboHSUsers->findText(n, Qt::MatchFixedString) < 0) cboHSUsers->addItem(n);
        return;
      }
  };
  if (!name.isEmpty()) offer(name);
  while (!name.isEmpty()) {
    SFInstall->SFNextUser(id, name, folder, extra);
    if (name.isEmpty() || name.compare(HSPrevUserName, Qt::CaseInsensitive) == 0) break;
    offer(name);
    HSPrevUserName = name;
  }
  if (cboHSUsers->count() > 0) {
    cboHSUsers->setCurrentIndex(0);
    cboHSUsers_Click();
  }
  if (cboHSUsers->currentText().trimmed().isEmpty()) SetInstallControlsEnabled(false);
}

void frmHHInstall::cboHSUsers_Click() {
  basCommon::TraceProc(Proc("cboHSUsers_Click"));
  const QString chosen = cboHSUsers->currentText();
  if (chosen.trimmed().isEmpty()) {
    for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(false);
    return;
  }
  for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(true);
  qint32 extra = 0;
  SFInstall->SFFirstUser(HSUserID, HSUserName, HSUserFolder, extra);
  HSPrevUserName = HSUserName;
  if (HSUserName.compare(chosen, Qt::CaseInsensitive) == 0) return;
  while (!HSUserName.isEmpty()) {
    SFInstall->SFNextUser(HSUserID, HSUserName, HSUserFolder, extra);
    if (HSUserName.compare(HSPrevUserName, Qt::CaseInsensitive) == 0 ||
        HSUserName.compare(chosen, Qt::CaseInsensitive) == 0)
      return;
    HSPrevUserName = HSUserName;
  }
}

void frmHHInstall::GetList() {
  using namespace basCommon;
  TraceProc(Proc("GetList"));
  GetHHStatusInst();
  FGTot->clear();
  FGTot->setColumnCount(3);
  FGTot->setHorizontalHeaderLabels({LoadResString(59201), LoadResString(59202), LoadResString(59203)});
  FGTot->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FGTot->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FGTot->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  struct Row {
    QString id, date, kind;
  };
  QList<Row> rows;
  for (int i = 1; i <= hhstatus::State().HHInstCount; ++i) {
    const QString date = HHEntry(hhstatus::State().HHInstDate, i), kind = HHEntry(hhstatus::State().HHInstKind, i);
    if (!date.isEmpty() && !kind.isEmpty()) rows << Row{HHEntry(hhstatus::State().HHInstID, i), date, kind};
  }
  // Newest first; dates that cannot be read are ordered by their text.
  bool allDates = true;
  for (const Row& r : rows) allDates = allDates && vb::IsDate(r.date);
  std::stable_sort(rows.begin(), rows.end(), [allDates](const Row& a, const Row& b) {
    return allDates ? vb::CDate(a.date) > vb::CDate(b.date) : a.date > b.date;
  });
  FGTot->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    auto* id = new QTableWidgetItem(rows[r].id);
    QFont bold = id->font();
    bold.setBold(true);
    id->setFont(bold);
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
  const int margin = 2 * (FGTot->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FGTot) + 1) + 2;
  for (int c = 0; c < 3; ++c) {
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
  hhstatus::ClearInstallStatus();
  UpdateHHStatusInst();
  GetList();
  GetHHBricksInst(cmdHHHSID, imgHHStatus);
}

void frmHHInstall::cmdLinks_Click() {
  using namespace basCommon;
  TraceProc(Proc("cmdLinks_Click"));
  if (!ModalWait(this, kLinksEditor, forms::RequestFor(forms::Table::Links))) return;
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
  hotsync::BeginInstallWait();
  picRemoteSync->show();
  lblHSWait->show();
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
  animation::SetAutoPlay(ani, false);
  QPalette p = ani->palette();
  p.setColor(QPalette::Window, SysColor(syscolors::COLOR_BTNFACE));
  ani->setPalette(p);
  animation::SetBackColor(ani, SysColor(syscolors::COLOR_BTNFACE));
  ani->hide();
  ani->clear();
}

void frmHHInstall::SetActiveSync() {
  basCommon::TraceProc(Proc("SetActiveSync"));
  lblHSWait->show();
  lblInstallMsg->hide();
  StopAnimation(aniHSWait);
  PlayAnimation(aniHS, QStringLiteral("syncKEMwhite.avi"));
  lblSyncMsg->show();
  lblHSID->setText(HSUserName);
  lblHSID->show();
  cmdCancel->hide();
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
  cmdCancel->show();
  imgForm->show();
  picMatrix->show();
  FGTot->show();
  SetInstallControlsEnabled(true);
  if (cboHSUsers->currentText().trimmed().isEmpty())
    for (QPushButton* b : {cmdDemo, cmdLive, cmdProgram}) b->setEnabled(false);
  GetHHBricksInst(cmdHHHSID, imgHHStatus);
  GetList();
}

void frmHHInstall::cmdCancel_Click() {
  using namespace basCommon;
  TraceProc(Proc("cmdCancel_Click"));
  InstallCancelled = true;
  if (hotsync::State().InstallWaiting) {
    hotsync::EndInstallWait();
    demoInstall_ = false;
    // The version check waits in HotSync Manager's flush: that wait ends
    // too. The waiting run withdraws its files and closes the window.
    if (versionCheckWaits_) handheldsim::Manager::Instance().CancelWait();
    return;
  }
  if (!running_) Unload();
}

bool frmHHInstall::UserStillKnown() {
  handheldsim::HotSyncUser u;
  QString error;
  const QString palm = handheldsim::PalmFolder();
  if (!HSUserName.isEmpty() && !palm.isEmpty() && handheldsim::FindUserById(palm, HSUserID, &u, &error) &&
      u.name.compare(cboHSUsers->currentText(), Qt::CaseInsensitive) == 0)
    return true;
  basCommon::ShowMessage(LoadResString(kResUserGone).arg(cboHSUsers->currentText()), basCommon::MsgIcon::Exclamation);
  return false;
}

bool frmHHInstall::QueueFiles(const QStringList& list) {
  using namespace basCommon;
  const QString dir = HSInstallDir(HSUserFolder);
  const QStringList before = dir.isEmpty() ? QStringList() : QDir(dir).entryList(QDir::Files);
  QStringList failed;
  for (const QString& f : list) {
    if (!SFInstall->SFInstallFile(files::Find(storage::Folders().InstallPath + f), HSUserID)) {
      failed << f;
      continue;
    }
    bool had = false;
    for (const QString& b : before) had = had || b.compare(f, Qt::CaseInsensitive) == 0;
    if (!had) placed_ << f;
  }
  if (failed.isEmpty()) return true;
  Withdraw();
  ShowMessage(LoadResString(kResQueueFailed).arg(failed.join(QStringLiteral(", "))), MsgIcon::Critical);
  return false;
}

void frmHHInstall::Withdraw() {
  // Only what this run put there: files the operator queued otherwise stay.
  basCommon::WithdrawInstallFiles(HSUserFolder, placed_);
  placed_.clear();
}

bool frmHHInstall::WaitForHotSyncStart() {
  // A HotSync that came and went between two looks counts as well.
  handheldsim::Manager& m = handheldsim::Manager::Instance();
  const int before = m.SessionsStarted();
  // HotSync Manager shows the wait as it shows a flush's: to the front,
  // with the chosen user's HotSync button ready.
  m.BeginWait(objectName(), LoadResString(113) + QStringLiteral("..."), HSUserName);
  while (!handheldsim::ProgressWindow() && m.SessionsStarted() == before && !InstallCancelled) Yield();
  m.EndWait(objectName());
  return !InstallCancelled;
}

void frmHHInstall::WaitForHotSyncEnd() {
  while (handheldsim::ProgressWindow()) Yield();
}

void frmHHInstall::RecordInstall(const QString& kind) {
  using namespace basCommon;
  if (MarkInstalled(HSUserName, kind) == 0) {
    // A handheld without an install entry gets one.
    hhstatus::AddInstalledEntry(HSUserName, vb::GeneralDate(Now()), kind);
    UpdateHHStatusInst();
  }
}

void frmHHInstall::cmdDemo_Click() {
  basCommon::UnloadOtherForms(this);
  InstallCancelled = false;
  InstallDemo();
}

void frmHHInstall::cmdProgram_Click() {
  basCommon::UnloadOtherForms(this);
  InstallCancelled = false;
  ProgramOnlyRun = true;
  InstallProgram();
  ProgramOnlyRun = false;
}

void frmHHInstall::cmdLive_Click() {
  using namespace basCommon;
  UnloadOtherForms(this);
  InstallCancelled = false;
  ShowMessage(LoadResString(135), MsgIcon::Information);
  FormHold hold(this);
  if (!configurator::QualityCheckGate(configurator::GateCaller::LiveInstall) || !hold.Alive()) return;
  InstallLive();
}

bool frmHHInstall::MayInstall(const char* procedure) {
  using namespace basCommon;
  TraceProc(Proc(procedure));
  return HotSyncActiveOrTold() && UserStillKnown();
}

qint32 frmHHInstall::FlushQueue() {
  const qint32 flushed = hotsync::AttendedFlush(*SFInstall, HSUserName);
  SFInstall->Enabled = false;
  return flushed;
}

void frmHHInstall::ShowSyncToItsEnd() {
  picMatrix->hide();
  FGTot->hide();
  SetActiveSync();
  WaitForHotSyncEnd();
}

void frmHHInstall::InstallDemo() {
  if (!MayInstall("InstallDemo")) return;
  FormHold hold(this);
  ++running_;
  placed_.clear();
  if (!QueueFiles(InstallFiles::DemoInstallFiles())) {
    --running_;
    return;
  }
  SetActive();
  if (!WaitForHotSyncStart()) {
    AbandonInstall(hold);
    return;
  }
  FinishInstall(hold, QStringLiteral("Demo Company"));
}

// The install's HotSync has started: the window shows it running, waits
// for its end and records what was installed.
void frmHHInstall::FinishInstall(FormHold& hold, const QString& kind) {
  using namespace basCommon;
  for (;;) {
    ShowSyncToItsEnd();
    const QString user = handheldsim::Manager::Instance().SessionUser();
    if (user.compare(HSUserName, Qt::CaseInsensitive) == 0) break;
    // Another user's HotSync installed nothing of this run: its files wait
    // on for the chosen user's.
    if (hold.Alive()) ShowMessage(LoadResString(kResOtherUsersHotSync).arg(HSUserName, user), MsgIcon::Exclamation);
    if (!hold.Alive()) {
      AbandonInstall(hold);
      return;
    }
    lblSyncMsg->hide();  // waiting again, as before that HotSync
    lblHSID->hide();
    SetActive();
    if (!WaitForHotSyncStart()) {
      AbandonInstall(hold);
      return;
    }
  }
  --running_;
  placed_.clear();
  RecordInstall(kind);
  if (hold.Alive()) SetInactive();
}

// No HotSync came: this run's files are taken back and the window closes.
void frmHHInstall::AbandonInstall(FormHold& hold) {
  Withdraw();
  --running_;
  if (hold.Alive()) Unload();
}

void frmHHInstall::InstallProgram() {
  using namespace basCommon;
  if (!MayInstall("InstallProgram")) return;
  FormHold hold(this);
  ++running_;
  placed_.clear();
  PendingTransfers = 0;
  InstallStep.clear();
  versionOk_ = false;
  refused_ = false;
  SetActive();
  versionCheckWaits_ = true;
  const qint32 flushed = FlushQueue();
  versionCheckWaits_ = false;
  // Without a matching version nothing was queued: nothing to wait for.
  if (flushed != 0 || !versionOk_ || refused_ || InstallCancelled) {
    if (refused_ && !InstallCancelled && hold.Alive())
      ShowMessage(LoadResString(kResWrongHotSync).arg(HSUserName), MsgIcon::Exclamation);
    Withdraw();
    --running_;
    if (hold.Alive()) {
      if (InstallCancelled) Unload();
      else SetInactive();
    }
    return;
  }
  // The next HotSync installs the program files; it may come at once.
  const int sessions = handheldsim::Manager::Instance().SessionsStarted();
  lblInstallMsg->setText(LoadResString(kResSecondHotSync));
  WaitForHotSyncEnd();
  if (handheldsim::Manager::Instance().SessionsStarted() == sessions && !WaitForHotSyncStart()) {
    AbandonInstall(hold);
    return;
  }
  FinishInstall(hold, QStringLiteral("Program Only"));
}

void frmHHInstall::InstallLive() {
  using namespace basCommon;
  if (!MayInstall("InstallLive")) return;
  ShowMessage(LoadResString(26025), MsgIcon::Information);
  FormHold hold(this);
  forms::Unload(QLatin1String(kMainSync));
  ++running_;
  placed_.clear();
  PendingTransfers = 0;
  InstallStep.clear();
  refused_ = false;
  liveQueued_.clear();
  liveDone_ = 0;
  auto fail = [&](const QString& text) {
    if (!text.isEmpty()) ShowMessage(text, MsgIcon::Critical);
    Withdraw();
    --running_;
    if (hold.Alive()) SetInactive();
    LoadMainSyncWhenGone();
  };
  for (const QString& t : InstallFiles::LiveTables()) {
    QString why;
    if (filelock::Test(files::Find(storage::Folders().DBFPath + t), &why) != filelock::State::Free) {
      fail(LoadResString(6008) + QStringLiteral("\r\n") + LoadResString(6009));
      return;
    }
  }
  if (!QueueFiles(InstallFiles::LiveInstallFiles())) {
    fail(QString());
    return;
  }
  SetActive();
  if (!WaitForHotSyncStart()) {
    Withdraw();
    --running_;
    LoadMainSyncWhenGone();
    if (hold.Alive()) Unload();
    return;
  }
  ShowSyncToItsEnd();
  placed_.clear();  // installed by now
  FlushQueue();
  WaitForHotSyncEnd();
  if (refused_) {
    fail(LoadResString(kResWrongHotSync).arg(HSUserName));
    return;
  }
  if (liveQueued_.size() != InstallFiles::LiveTables().size() || liveDone_ != liveQueued_.size()) {
    fail(LoadResString(kResNotAllSent));
    return;
  }
  --running_;
  RecordInstall(QStringLiteral("Live Data"));
  if (hold.Alive()) SetInactive();
  LoadMainSyncWhenGone();
}

void frmHHInstall::SFInstall_HotSyncStatus(int status, int arg) {
  using namespace basCommon;
  TraceProc(Proc("SFInstall_HotSyncStatus"));
  if (!hotsync::State().HSQueueRunning) return;
  if (status == 2) return;
  const QString creator =
      storage::State().CreatorID.isEmpty() ? QString(tableset::CreatorID) : storage::State().CreatorID;
  if (status == 1) {
    // Only the chosen user's handheld with our application takes part.
    refused_ = SFInstall->SFCreatorID() != handheldsim::kCreatorKEM2 ||
               SFInstall->SFUserName().compare(HSUserName, Qt::CaseInsensitive) != 0;
    if (refused_) return;
    if (ProgramOnlyRun) {
      QFile::remove(files::Find(storage::Folders().AppPath + tableset::KEMVER));
      SFInstall->SFUploadTable(storage::Folders().AppPath + tableset::KEMVER, creator,
                               QStringLiteral("SDDI_PalmDB.dll"), 0, hotsync::State().SFXferByte1,
                               hotsync::State().SFXferByte2);
      PendingTransfers = 1;
      InstallStep = QStringLiteral("A>B");
    } else {
      for (const QString& t : InstallFiles::LiveTables()) {
        const QString path = files::Find(storage::Folders().DBFPath + t);
        if (SFInstall->SFDownloadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0,
                                       hotsync::State().SFXferByte1, hotsync::State().SFXferByte2))
          liveQueued_ << path;
      }
    }
  }
  if (refused_) return;
  if (status == 3) {
    PendingTransfers = qint16(PendingTransfers - 1);
    if (!ProgramOnlyRun && arg == 0) ++liveDone_;
  }
  if (!ProgramOnlyRun || PendingTransfers > 0) return;
  if (InstallStep.compare(QLatin1String("A>B"), Qt::CaseInsensitive) == 0) {
    DBFEdit ver;
    if (!ver.FileOpen(files::Find(storage::Folders().AppPath + tableset::KEMVER))) {
      InstallStep.clear();
      ShowMessage(LoadResString(kResNoVersion), MsgIcon::Exclamation);
      return;
    }
    ver.Go(-1);
    const QString v = ver.GetData(QStringLiteral("V_MAJOR")).toString().trimmed();
    ver.FileClose();
    const QString mismatch = InstallFiles::VersionMismatchMessage(v);
    if (!mismatch.isEmpty()) {
      MsgBox(mismatch, vbmsg::vbOKOnly);
      InstallStep.clear();
      return;
    }
    InstallStep = QStringLiteral("B>C");
    QFile::remove(files::Find(storage::Folders().AppPath + tableset::KEMVER));
    QFile::remove(files::Find(storage::Folders().AppPath + QStringLiteral("EKEM20000_KEMVER.PDB")));
    if (QueueFiles(InstallFiles::ProgramInstallFiles())) versionOk_ = true;
    InstallStep.clear();
  }
}

frmHSID::frmHSID() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("101");
  lblMsg = forms::NewLabel(this, "lblMsg");
  lblMsg->setWordWrap(true);
  lblUser = forms::NewLabel(this, "lblUser", 7002);
  cboUser = new QComboBox(this);
  cboUser->setObjectName(QStringLiteral("cboUser"));
  cmdOK = forms::NewButton(this, "cmdOK", 7003);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 7004);
  screen::Place(lblMsg, 240, 240, 4035, 495);
  screen::Place(lblUser, 240, 1020, 1995, 255);
  screen::Place(cboUser, 2280, 960, 2055, 315);
  screen::Place(cmdOK, 2280, 1620, 975, 375);
  screen::Place(cmdCancel, 3360, 1620, 975, 375);
  setFixedSize(screen::ToPixels(4410), screen::ToPixels(1830));
  connect(cmdOK, &QPushButton::clicked, this, &frmHSID::cmdOK_Click);
  // The chosen user names the first handheld of the links table.
  SetWindowHelpTopic(QStringLiteral("Change_the_Setup_Tables_to_Match_Your_Company._.htm"));
}

void frmHSID::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmHSID:Form_Load"));
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  lblMsg->setText(LoadResString(7006));
  cmdCancel->hide();
  screen::Place(cmdOK, 3360, 1620, 975, 375);
  FitHeightToControls();
  CenterOnScreen();
}

void frmHSID::cmdOK_Click() {
  basCommon::TraceProc(QStringLiteral("frmHSID:cmdOK_Click"));
  handheld::State().SelectedHSUser = cboUser->currentText();
  forms::EndChildWait();
  Unload();
}

void frmHSID::ChooseFromUsers(const QStringList& users, QWidget* owner) {
  cboUser->addItems(users);
  cboUser->setCurrentIndex(0);
  Show(Form::Modal, owner);
}

void frmHSID::Form_Unload(int&) { forms::EndChildWait(); }
