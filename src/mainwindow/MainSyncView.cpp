/*
 * Drives the main window's widgets through a HotSync: the marks of the three phases, two
 * animations that share the frame lblAnim, and the switch to the unattended panel. It keeps no
 * state beyond the reference to the main window, so what is shown lives in the widgets'
 * visibility, text and properties. ShowSynchronizing and ShowWaiting each stop the other's
 * animation before PlayInFrame starts their own, since both fill the same frame. Ending or leaving
 * the unattended mode is handed on to the main window.
 */
#include "mainwindow/MainSyncView.h"

#include <QAction>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/MainLayout.h"
#include "forms/MainWidgets.h"
#include "mainwindow/frmMain1.h"
#include "mainwindow/frmSyncNotices.h"
#include "platform/Animation.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/StorageState.h"

using namespace MainSyncDisplay;

namespace {

// SetMark leaves the mark's number under this name because MarkOf could not tell it from the
// pixmap.
constexpr char kMarkProperty[] = "markIcon";

// The Tag holds a string resource's number as text, so "17038" gives string 17038. A missing or
// non-numeric Tag gives an empty string, not a look-up of 0.
QString TagText(const QObject* o) {
  bool ok = false;
  const int id = o->property("Tag").toString().toInt(&ok);
  return ok ? LoadResString(id) : QString();
}

void StopAnimation(QLabel* ani) {
  animation::SetAutoPlay(ani, false);
  ani->hide();
}

}  // namespace

QWidget* MainSyncView::Window() { return &main_; }

QLabel* MainSyncView::MarkLabel(Phase phase) const {
  switch (phase) {
    case Upload: return main_.imgUpload;
    case Clear: return main_.imgClear;
    case Download: return main_.imgDownload;
  }
  return nullptr;
}

// With visible false the label keeps the visibility it has; nothing is hidden here.
void MainSyncView::SetMark(Phase phase, Mark mark, bool visible) {
  QLabel* l = MarkLabel(phase);
  if (!l) return;
  // The picture is drawn at twice its shown size to stay sharp on dense screens: a label of 20 by
  // 24 gives size 20 and a pixmap of 40 pixels. A label under 16 still gets a 32-pixel pixmap,
  // which the scaled contents shrink to fit.
  const int size = qMax(16, qMin(l->width(), l->height()));
  QPixmap pm = MarkIcon(mark, size * 2);
  pm.setDevicePixelRatio(2.0);
  l->setScaledContents(true);
  l->setPixmap(pm);
  l->setProperty(kMarkProperty, int(mark));
  if (visible) l->show();
}

void MainSyncView::ShowMarks(bool shown) {
  for (Phase p : {Upload, Download, Clear})
    if (QLabel* l = MarkLabel(p)) l->setVisible(shown);
}

// Answers for hidden labels too, as the property outlives ShowMarks(false). 0 means that no
// picture has been set.
int MainSyncView::MarkOf(Phase phase) const {
  const QLabel* l = MarkLabel(phase);
  return l && !l->pixmap().isNull() ? l->property(kMarkProperty).toInt() : 0;
}

// Works in twips. With fullHeight and a topMargin of 25, a frame 6000 wide and 3000 high gives an
// animation of 5950 by 2950, 25 from each edge. Otherwise the animation keeps the height it has.
void MainSyncView::PlayInFrame(QLabel* ani, const QString& file, int topMargin, bool fullHeight) {
  QLabel* frame = main_.lblAnim;
  animation::Open(ani, storage::Folders().GraphicsPath + file);
  main_.imgQB->hide();
  const int left = screen::LeftOf(frame) + 25, top = screen::TopOf(frame) + topMargin;
  const int height = fullHeight ? screen::HeightOf(frame) - 50 : screen::HeightOf(ani);
  screen::Place(ani, left, top, screen::WidthOf(frame) - 50, height);
  frame->show();
  animation::SetAutoPlay(ani, true);
  ani->show();
  ani->raise();
}

void MainSyncView::ShowSynchronizing(const QString& user) {
  ShowMarks(false);
  StopAnimation(main_.aniHSWait);
  PlayInFrame(main_.aniHSStatus, QStringLiteral("synckemwhite.avi"), 1380, false);
  // Raised after PlayInFrame, which puts the animation on top and would leave it covering these
  // labels.
  for (QLabel* l : {main_.lblSyncMsg, main_.lblHSID}) {
    l->show();
    l->raise();
  }
  main_.lblHSID->setText(user);
  // Must follow setText: the fitting reads the user's name back from the label.
  FitUserName();
}

void MainSyncView::FitUserName() {
  using namespace mainlayout;
  QLabel* const name = main_.lblHSID;
  QLabel* const message = main_.lblSyncMsg;
  const QLabel* const box = main_.lblAnim;
  const QString user = name->text();
  // The fonts measure in pixels, while the row and the box are reckoned in twips.
  const auto twips = [](int pixels) { return double(screen::ToTwips(pixels)); };
  const QFontMetrics messageFont = message->fontMetrics();
  const SyncText messageText{twips(messageFont.horizontalAdvance(message->text()) + 1), twips(messageFont.height()),
                             twips(messageFont.ascent())};
  // A name too long for the box even with the row moved left takes a
  // smaller size, a point a step, down to 8 points.
  QFont font = name->font();
  // Starts again from the full size each time, so a short name after a long one is not left small.
  font.setPointSizeF(kSyncNamePoints);
  SyncRow row;
  for (;;) {
    const QFontMetrics fm(font);
    row = PlaceSyncRow(screen::LeftOf(box), screen::WidthOf(box), messageText,
                       {twips(fm.horizontalAdvance(user) + 1), twips(fm.height()), twips(fm.ascent())});
    // Tested after the row is placed, so row matches the font the loop ends with. From 10 points a
    // name that never fits is tried at 10, 9 and 8, then leaves with row.fits false.
    if (row.fits || font.pointSizeF() <= 8) break;
    font.setPointSizeF(font.pointSizeF() - 1);
  }
  name->setFont(font);
  // Clears the tip that an earlier, shortened name may have left.
  name->setToolTip(QString());
  // The message is placed along with the name, because making room for a long name can move the
  // whole row.
  for (const auto& [label, place] : {std::pair{message, row.message}, std::pair{name, row.name}})
    screen::Place(label, qRound(place.left), qRound(place.top), qRound(place.width), qRound(place.height));
  // Longer still, it ends at the box's edge, whole in its tool tip.
  if (!row.fits) {
    // Relies on the name having been placed just above, as x() is its new left edge. If the box's
    // edge less the margin falls at pixel 300 and the name starts at 180, it becomes 120 wide.
    name->resize(screen::ToPixels(screen::LeftOf(box) + screen::WidthOf(box) - kSyncBoxMargin) - name->x(),
                 name->height());
    forms::SetElidedText(name, user);
  }
}

void MainSyncView::ShowWaiting() {
  ShowMarks(true);
  StopAnimation(main_.aniHSStatus);
  PlayInFrame(main_.aniHSWait, QStringLiteral("WaitingforHotsync.avi"), 25, true);
  for (QLabel* l : {main_.lblHSID, main_.lblSyncMsg, main_.lblDivideBy}) l->hide();
}

// Stops only the synchronizing animation; the frame and aniHSWait stay as they are.
void MainSyncView::EndSynchronizing() {
  StopAnimation(main_.aniHSStatus);
  for (QLabel* l : {main_.lblHSID, main_.lblSyncMsg, main_.lblDivideBy}) l->hide();
}

// ShowActive does not call this, so a caller that wants the Tools panel's entries out of the way
// has to do it separately.
void MainSyncView::HideToolsPages() {
  frmMain1& m = main_;
  for (QWidget* w : std::initializer_list<QWidget*>{
           m.imgTools, m.lblPrev, m.lblNext, m.lblSetupPC, m.lblPurgeBU, m.lblRestore, m.lblUpdateHSUsers,
           m.lblConfigurator, m.lblQC, m.lblNotes, m.lblInstallHH, m.lblSysCust, m.lblSysItems, m.lblSysOrders,
           m.lblSysCust1, m.lblSysItems1, m.lblSysOrders1, m.lblDemoInstall, m.lblHelpOrders, m.lblHelpCompany})
    w->hide();
}

void MainSyncView::ShowRows() { main_.ApplyRemoteRows(); }

void MainSyncView::ShowActive(const QString& templateName) {
  frmMain1& m = main_;
  m.lblRemote->setText(templateName);
  // Each caption is loaded afresh from its label's Tag; a label without a numeric Tag ends up
  // empty.
  for (QLabel* l : {m.lblActivity, m.lblActive, m.lblTemplate, m.lblUpload, m.lblClear, m.lblDownload})
    l->setText(TagText(l));
  ShowRows();
  m.cmdStopRemoteSync->show();
  // The manual transfers, the menus and the two buttons further down are disabled while the
  // unattended panel is up.
  for (Hotspot* h : {m.lblImportBtn, m.lblDownloadBtn, m.lblExportBtn, m.lblUploadBtn}) h->setEnabled(false);
  m.lblQB->hide();
  m.picQB->hide();
  for (const char* name : {"mnuFile", "mnuEdit", "mnuMainView", "mnuTools", "mnuHelp"})
    if (QAction* a = m.MenuEntry(QLatin1String(name))) a->setEnabled(false);
  // The title's Tag holds 17038, where the main window has given it one.
  const QString title = TagText(m.lblRemoteSync);
  m.lblRemoteSync->setText(title.isEmpty() ? LoadResString(17038) : title);
  // The title bar's label takes the new title's size, centred again.
  QLabel* t = m.lblRemoteSync;
  // The size has to be adjusted before the move, which centres by the label's width: 150 in a
  // parent of 400 goes to x 125.
  t->adjustSize();
  t->move((t->parentWidget()->width() - t->width()) / 2, (t->parentWidget()->height() - t->height()) / 2);
  for (QLabel* l : {m.lblRemote, m.lblActivity, m.lblActive, m.lblTemplate, m.lblUpload, m.lblClear,
                    m.lblDownload, m.lblULActive, m.lblULTemplate, m.lblCLActive, m.lblCLTemplate,
                    m.lblDLActive, m.lblDLTemplate})
    l->show();
  m.cmdPCTotals->setEnabled(false);
  m.cmdReset->setEnabled(false);
  // Unlike ShowWaiting, this leaves the phase marks and the synchronizing labels untouched.
  PlayInFrame(m.aniHSWait, QStringLiteral("WaitingforHotsync.avi"), 25, true);
}

void MainSyncView::ShowInactive() { main_.LoadInactiveRemoteSync(); }

void MainSyncView::Stop() { main_.cmdStopRemoteSync_Click(); }

void MainSyncView::ModeEnded() { main_.RemoteSyncEnded(); }

// False tells the caller that the notice was not kept, because the notices window is not
// registered or could not be loaded.
bool MainSyncView::Notice(const QString& user, const QString& text) {
  if (!forms::IsRegistered(QString::fromLatin1(frmSyncNotices::kName))) return false;
  frmSyncNotices* f = forms::Load<frmSyncNotices>();
  if (!f) return false;
  f->Add(QDateTime::currentDateTime(), user, text);
  // Shown, not waited for: the HotSync goes on at once.
  f->Show(Form::Modeless, &main_);
  return true;
}
