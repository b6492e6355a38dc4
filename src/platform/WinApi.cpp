/*
 * Names widgets by number and finds, places, orders and raises windows. HandleOf gives out a
 * number on first request and notes it both on the widget and in a table; calls that take a handle
 * go back through WidgetOf and fail when it gives nullptr. Announced windows of other processes
 * draw handles from the same counter but are not in that table, so FindWindow can return a handle
 * for which IsWindow is false.
 */
#include "WinApi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace winapi {

namespace {
struct Handles {
  // QPointer turns null when its widget is destroyed; the entry stays, and its handle then gives
  // nullptr.
  QHash<HWND, QPointer<QWidget>> byHandle;
  HWND next = 0x10010;
};
Handles& H() {
  static Handles h;
  return h;
}
const char* const kHandleProperty = "kem_hwnd";
}  // namespace

HWND HandleOf(QWidget* w) {
  if (!w) return 0;
  QVariant v = w->property(kHandleProperty);
  if (v.isValid()) return v.toInt();
  Handles& h = H();
  HWND id = h.next;
  h.next += 4;
  h.byHandle.insert(id, w);
  w->setProperty(kHandleProperty, id);
  return id;
}

QWidget* WidgetOf(HWND h) {
  auto it = H().byHandle.constFind(h);
  if (it == H().byHandle.constEnd()) return nullptr;
  return it->data();
}

bool IsWindow(HWND h) { return WidgetOf(h) != nullptr; }

namespace {
// Announced windows of other processes: title -> how many are shown, and
// the handle that stands for them.
struct Foreign {
  QHash<QString, int> shown;
  QHash<QString, int> showings;
  QHash<QString, HWND> handle;
};
Foreign& F() {
  static Foreign f;
  return f;
}
}  // namespace

void AnnounceWindow(const QString& title, bool shown) {
  int& n = F().shown[title];
  // A hide without a show leaves 0. Two shows and one hide leave this count at 1 and showings at
  // 2; the title keeps its first handle throughout.
  n = qMax(0, n + (shown ? 1 : -1));
  if (shown) ++F().showings[title];
  if (shown && !F().handle.contains(title)) {
    F().handle.insert(title, H().next);
    H().next += 4;
  }
}

int AnnouncedShowings(const QString& title) { return F().showings.value(title); }

HWND FindWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return HandleOf(w);
  if (F().shown.value(title) > 0) return F().handle.value(title);
  return 0;
}

bool GetWindowPlacement(HWND h, WINDOWPLACEMENT& wp) {
  QWidget* w = WidgetOf(h);
  if (!w) return false;
  wp.length = 44;
  wp.flags = 0;
  wp.showCmd = w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  const QRect g = w->isWindow() ? w->frameGeometry() : w->geometry();
  wp.rcNormalPosition = QRect(g.topLeft(), g.size());
  return true;
}

bool SetWindowPlacement(HWND h, const WINDOWPLACEMENT& wp) {
  QWidget* w = WidgetOf(h);
  if (!w || wp.length != 44) return false;
  const QRect& r = wp.rcNormalPosition;
  // The rectangle is the outer one; Qt places the frame's corner with move().
  const QSize frame = w->frameGeometry().size() - w->size();
  w->move(r.topLeft());
  // An outer size of 408 by 330 with a frame of 8 by 30 leaves 400 by 300 for the widget; a
  // rectangle smaller than the frame still gives at least 1 by 1.
  w->resize((r.size() - frame).expandedTo(QSize(1, 1)));
  switch (wp.showCmd) {
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    default:
      // A window that is neither minimised nor maximised is left alone, so a hidden one is not
      // shown by being placed.
      if (w->isMinimized() || w->isMaximized()) w->showNormal();
  }
  return true;
}

bool SetWindowPos(HWND h, HWND insertAfter, unsigned flags) {
  QWidget* w = WidgetOf(h);
  if (!w || !w->isWindow()) return false;
  Q_UNUSED(flags);
  const bool top = insertAfter == HWND_TOPMOST;
  if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) return false;
  const bool was = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (was != top) {
    QWindow* native = w->internalWinId() ? w->windowHandle() : nullptr;
    if (native) {
      // A widget's own flag change re-creates its native window (it hides,
      // loses its place in the stack and its dialogs' order); the native
      // window takes the new order in place instead.
      const Qt::WindowFlags flags = w->windowFlags() ^ Qt::WindowStaysOnTopHint;
      // The xor above flips the one bit, known here to differ. This call changes the widget's own
      // record, which IsTopmost reads, and setFlags the native window, so both are needed to keep
      // them in step.
      w->overrideWindowFlags(flags);
      native->setFlags(flags);
    } else {
      w->setWindowFlag(Qt::WindowStaysOnTopHint, top);
    }
  }
  if (w->isVisible()) Raise(w);
  return true;
}

bool IsTopmost(HWND h) {
  QWidget* w = WidgetOf(h);
  return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Raise(QWidget* w) {
  // Worked out at the first call and kept, so the platform must be chosen by then.
  static const bool ordered = QGuiApplication::platformName() != QLatin1String("offscreen");
  if (ordered) w->raise();
}

void BringWindowToFront(QWidget* w) {
  if (!w || !w->isVisible()) return;
  Raise(w);
  w->activateWindow();
}

void MessageBeep() { QApplication::beep(); }

}  // namespace winapi
