#include "MainSyncDisplay.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>

#include "platform/Animation.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "mainwindow/frmMain1.h"
#include "storage/ModuleVars.h"

namespace MainSyncDisplay {

namespace {

constexpr char kMarkProperty[] = "markIcon";

QLabel* MarkLabel(Phase phase) {
  switch (phase) {
    case Upload: return Label(QStringLiteral("imgUpload"));
    case Clear: return Label(QStringLiteral("imgClear"));
    case Download: return Label(QStringLiteral("imgDownload"));
  }
  return nullptr;
}

void SetVisible(const QString& name, bool visible) {
  if (auto* w = qobject_cast<QWidget*>(Control(name))) w->setVisible(visible);
}

// A menu or control switched on or off; a menu by its entry in the bar.
void SetEnabled(const QString& name, bool enabled) {
  QObject* o = Control(name);
  if (auto* menu = qobject_cast<QMenu*>(o)) o = menu->menuAction();
  if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(enabled);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

void SetText(const QString& name, const QString& text) {
  if (QLabel* l = Label(name)) l->setText(text);
  else if (auto* b = qobject_cast<QPushButton*>(Control(name))) b->setText(text);
}

QString TagText(QObject* o) {
  bool ok = false;
  const int id = o ? o->property("Tag").toString().toInt(&ok) : 0;
  return ok ? LoadResString(id) : QString();
}

// The animation played inside lblAnim with a margin of 25 twips at the
// left; top and size as the caller gives them.
void PlayInFrame(QLabel* ani, const QString& file, int topMargin, bool fullHeight) {
  QLabel* frame = Label(QStringLiteral("lblAnim"));
  if (!ani) return;
  animation::Open(ani, basCommon::GraphicsPath + file);
  SetVisible(QStringLiteral("imgQB"), false);
  if (frame) {
    const int left = screen::LeftOf(frame) + 25, top = screen::TopOf(frame) + topMargin;
    const int height = fullHeight ? screen::HeightOf(frame) - 50 : screen::HeightOf(ani);
    screen::Place(ani, left, top, screen::WidthOf(frame) - 50, height);
    frame->show();
  }
  animation::SetAutoPlay(ani, true);
  ani->show();
  ani->raise();
}

void StopAnimation(const QString& name) {
  if (QLabel* ani = Label(name)) {
    animation::SetAutoPlay(ani, false);
    ani->hide();
  }
}

const char* const kPanelLabels[] = {"lblRemote", "lblActivity", "lblActive", "lblTemplate", "lblUpload",
                                    "lblClear", "lblDownload", "lblULActive", "lblULTemplate", "lblCLActive",
                                    "lblCLTemplate", "lblDLActive", "lblDLTemplate"};
const char* const kCaptionLabels[] = {"lblActivity", "lblActive", "lblTemplate", "lblUpload", "lblClear",
                                      "lblDownload"};
const char* const kMenus[] = {"mnuFile", "mnuEdit", "mnuMainView", "mnuTools", "mnuHelp"};
const char* const kOperationHotspots[] = {"lblImportBtn", "lblDownloadBtn", "lblExportBtn", "lblUploadBtn"};

}  // namespace

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain1")) return w;
  return nullptr;
}

QObject* Control(const QString& name) {
  QWidget* main = MainWindow();
  if (!main) return nullptr;
  if (auto* a = main->findChild<QAction*>(name)) return a;
  return main->findChild<QObject*>(name);
}

QLabel* Label(const QString& name) { return qobject_cast<QLabel*>(Control(name)); }
QTableWidget* Grid(const QString& name) { return qobject_cast<QTableWidget*>(Control(name)); }

QPixmap MarkIcon(Mark mark, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  const QColor fill = mark == Tick ? QColor(34, 150, 60) : QColor(200, 40, 40);
  p.setPen(QPen(fill.darker(130), s / 16));
  p.setBrush(fill);
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  QPen white(Qt::white, s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(white);
  p.setBrush(Qt::NoBrush);
  if (mark == Tick) {
    QPainterPath path;
    path.moveTo(s * 0.28, s * 0.52);
    path.lineTo(s * 0.44, s * 0.68);
    path.lineTo(s * 0.73, s * 0.34);
    p.drawPath(path);
  } else {
    p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
    p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
  }
  return pm;
}

void SetMark(Phase phase, Mark mark, bool visible) {
  QLabel* l = MarkLabel(phase);
  if (!l) return;
  const int size = qMax(16, qMin(l->width(), l->height()));
  QPixmap pm = MarkIcon(mark, size * 2);
  pm.setDevicePixelRatio(2.0);
  l->setScaledContents(true);
  l->setPixmap(pm);
  l->setProperty(kMarkProperty, int(mark));
  if (visible) l->show();
}

void HideMarks() {
  for (Phase p : {Upload, Download, Clear})
    if (QLabel* l = MarkLabel(p)) l->hide();
}

void ShowMarks() {
  for (Phase p : {Upload, Download, Clear})
    if (QLabel* l = MarkLabel(p)) l->show();
}

int MarkOf(Phase phase) {
  const QLabel* l = MarkLabel(phase);
  return l && !l->pixmap().isNull() ? l->property(kMarkProperty).toInt() : 0;
}

void ShowSynchronizing(const QString& user) {
  HideMarks();
  StopAnimation(QStringLiteral("aniHSWait"));
  PlayInFrame(Label(QStringLiteral("aniHSStatus")), QStringLiteral("synckemwhite.avi"), 1380, false);
  for (const char* name : {"lblSyncMsg", "lblHSID"})
    if (QLabel* l = Label(QLatin1String(name))) {
      l->show();
      l->raise();
    }
  SetText(QStringLiteral("lblHSID"), user);
}

void ShowWaiting() {
  ShowMarks();
  StopAnimation(QStringLiteral("aniHSStatus"));
  PlayInFrame(Label(QStringLiteral("aniHSWait")), QStringLiteral("WaitingforHotsync.avi"), 25, true);
  for (const char* name : {"lblHSID", "lblSyncMsg", "lblDivideBy"}) SetVisible(QLatin1String(name), false);
}

void EndSynchronizing() {
  StopAnimation(QStringLiteral("aniHSStatus"));
  for (const char* name : {"lblHSID", "lblSyncMsg", "lblDivideBy"}) SetVisible(QLatin1String(name), false);
}

void HideToolsPages() {
  for (const char* name :
       {"imgTools", "lblPrev", "lblNext", "lblSetupPC", "lblPurgeBU", "lblRestore", "lblUpdateHSUsers",
        "lblConfigurator", "lblQC", "lblNotes", "lblInstallHH", "lblSysCust", "lblSysItems", "lblSysOrders",
        "lblSysCust1", "lblSysItems1", "lblSysOrders1", "lblDemoInstall", "lblHelpOrders", "lblHelpCompany"})
    SetVisible(QLatin1String(name), false);
}

void ApplyActiveLook() {
  SetText(QStringLiteral("lblRemote"), basCommon::RemoteSyncSettings);
  for (const char* name : kCaptionLabels) SetText(QLatin1String(name), TagText(Control(QLatin1String(name))));
  ApplyRows();
  SetVisible(QStringLiteral("cmdStopRemoteSync"), true);
  for (const char* name : kOperationHotspots) SetEnabled(QLatin1String(name), false);
  SetVisible(QStringLiteral("lblQB"), false);
  SetVisible(QStringLiteral("picQB"), false);
  for (const char* name : kMenus) SetEnabled(QLatin1String(name), false);
  // The title's Tag holds 17038, where the main window has given it one.
  const QString title = TagText(Control(QStringLiteral("lblRemoteSync")));
  SetText(QStringLiteral("lblRemoteSync"), title.isEmpty() ? LoadResString(17038) : title);
  // The title bar's label takes the new title's size, centred again.
  if (QLabel* t = Label(QStringLiteral("lblRemoteSync"))) {
    t->adjustSize();
    t->move((t->parentWidget()->width() - t->width()) / 2, (t->parentWidget()->height() - t->height()) / 2);
  }
  for (const char* name : kPanelLabels) SetVisible(QLatin1String(name), true);
  SetEnabled(QStringLiteral("cmdPCTotals"), false);
  SetEnabled(QStringLiteral("cmdReset"), false);
  PlayInFrame(Label(QStringLiteral("aniHSWait")), QStringLiteral("WaitingforHotsync.avi"), 25, true);
}

void ApplyInactiveLook() {
  if (auto* main = qobject_cast<frmMain1*>(MainWindow())) main->LoadInactiveRemoteSync();
}

void ApplyRows() {
  if (auto* main = qobject_cast<frmMain1*>(MainWindow())) main->ApplyRemoteRows();
}

}  // namespace MainSyncDisplay
