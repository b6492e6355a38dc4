/*
 * Passes each display step of a HotSync to the one window registered at that moment, and draws the
 * tick and cross icons. A single static pointer links the two sides; it is not owned here, so a
 * display has to unregister before it is destroyed. Registering a second display replaces the
 * first without telling it.
 */
#include "MainSyncDisplay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "hotsync/HotSyncState.h"
#include "storage/StorageState.h"

namespace MainSyncDisplay {

namespace {

// Returns a reference to the pointer, so that Register and Unregister can assign through it.
Display*& Current() {
  static Display* display = nullptr;
  return display;
}

}  // namespace

void Register(Display* display) { Current() = display; }

void Unregister(Display* display) {
  // The comparison keeps a display that closes late from removing its successor: after Register(A)
  // and Register(B), Unregister(A) leaves B in place.
  if (Current() == display) Current() = nullptr;
}

Display* Registered() { return Current(); }

QWidget* MainWindow() { return Current() ? Current()->Window() : nullptr; }

QPixmap MarkIcon(Mark mark, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A floating-point copy keeps the divisions below from truncating: at 16 pixels s / 7 is about
  // 2.29, not 2.
  const qreal s = size;
  const QColor fill = mark == Tick ? QColor(34, 150, 60) : QColor(200, 40, 40);
  p.setPen(QPen(fill.darker(130), s / 16));
  p.setBrush(fill);
  // The inset leaves room for the outline: at 32 pixels it is 1.92, while the 2 pixel pen reaches
  // 1 pixel outwards.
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
  if (Display* d = Current()) d->SetMark(phase, mark, visible);
}

void HideMarks() {
  if (Display* d = Current()) d->ShowMarks(false);
}

void ShowMarks() {
  if (Display* d = Current()) d->ShowMarks(true);
}

int MarkOf(Phase phase) { return Current() ? Current()->MarkOf(phase) : 0; }

void ShowSynchronizing(const QString& user) {
  if (Display* d = Current()) d->ShowSynchronizing(user);
}

void ShowWaiting() {
  if (Display* d = Current()) d->ShowWaiting();
}

void EndSynchronizing() {
  if (Display* d = Current()) d->EndSynchronizing();
}

void HideToolsPages() {
  if (Display* d = Current()) d->HideToolsPages();
}

void ApplyRows() {
  if (Display* d = Current()) d->ShowRows();
}

void ApplyActiveLook() {
  // The settings name is read at the call, so a later change shows only after another call.
  if (Display* d = Current()) d->ShowActive(storage::State().RemoteSyncSettings);
}

void ApplyInactiveLook() {
  if (Display* d = Current()) d->ShowInactive();
}

void Stop() {
  // The display's own Stop is relied on to end the mode; the flag is cleared here only when there
  // is none.
  if (Display* d = Current()) d->Stop();
  else hotsync::State().RemoteSyncActive = false;
}

void ModeEnded() {
  if (Display* d = Current()) d->ModeEnded();
}

bool Notice(const QString& user, const QString& text) { return Current() && Current()->Notice(user, text); }

}  // namespace MainSyncDisplay
