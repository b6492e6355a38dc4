#pragma once
// Reaching a handheld button as an operator does: scrolled into view on the
// pane it lies on, then clicked where it shows, on whatever is there; and
// whether every button of a window is in reach and the window on its screen.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Fifty HotSync ids, "Sales 01" to "Sales 50".
inline QStringList FiftyIds() {
  QStringList ids;
  for (int i = 1; i <= 50; ++i) ids << QStringLiteral("Sales %1").arg(i, 2, 10, QLatin1Char('0'));
  return ids;
}

// Brings b into view (the scroll area it lies on, if any) and gives what a
// click at its centre reaches in window: the button itself, something over
// it, or nothing when its centre is off the window.
inline QWidget* WhatAClickReaches(QWidget* window, QPushButton* b) {
  for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(b, 0, 0);
      break;
    }
  const QPoint centre = b->mapTo(window, b->rect().center());
  return window->rect().contains(centre) ? window->childAt(centre) : nullptr;
}

// Clicks at b's centre, on whatever is there.
inline void ClickAt(QWidget* window, QPushButton* b) {
  QWidget* at = WhatAClickReaches(window, b);
  ASSERT_TRUE(at);
  QTest::mouseClick(at, Qt::LeftButton, {}, at->mapFrom(window, b->mapTo(window, b->rect().center())));
}

// Whether w shows at its own centre, nothing over it.
inline bool Uncovered(QWidget* window, QWidget* w) {
  return window->childAt(w->mapTo(window, w->rect().center())) == w;
}

// Brings w into view in every scroll area around it, innermost first, and
// tells whether a click at its centre reaches it (or a child of it).
inline bool Reachable(QWidget* window, QWidget* w) {
  for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
  const QPoint centre = w->mapTo(window, w->rect().center());
  if (!window->rect().contains(centre)) return false;
  QWidget* at = window->childAt(centre);
  return at == w || (at && w->isAncestorOf(at));
}

// The visible controls of window that an operator clicks (buttons, and the
// hotspots: controls with a clicked signal that show the hand pointer) which
// a click at their centre does not reach as the window stands: below or
// beside the part it shows, or under another control. A control on a pane
// that scrolls by design (the handheld buttons) is scrolled to first; a
// scroll area that holds the window's whole client is not, as what it
// hides is out of sight.
inline QStringList UnreachedControls(QWidget* window) {
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
    const bool hotspot = w->metaObject()->indexOfSignal("clicked()") >= 0 && w->testAttribute(Qt::WA_SetCursor) &&
                         w->cursor().shape() == Qt::PointingHandCursor;
    if (!qobject_cast<QAbstractButton*>(w) && !hotspot) continue;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p); area && area->parentWidget() != window)
        area->ensureWidgetVisible(w, 0, 0);
    const QPoint centre = w->mapTo(window, w->rect().center());
    QWidget* at = window->rect().contains(centre) ? window->childAt(centre) : nullptr;
    if (at == w || (at && w->isAncestorOf(at))) continue;
    out << QStringLiteral("%1 at %2,%3 %4").arg(w->objectName()).arg(centre.x()).arg(centre.y())
               .arg(at ? QStringLiteral("under ") + at->objectName() : QStringLiteral("outside the window"));
  }
  return out;
}

// Whether window, frame and all, lies inside its screen's free area.
inline bool OnItsScreen(const QWidget* window) {
  const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return s && s->availableGeometry().contains(window->frameGeometry());
}

// Sets w's outer size in twips, frame included, as a drag would.
inline void SetOuterSize(QWidget& w, int width, int height) {
  const QSize frame = w.frameGeometry().size() - w.size();
  w.resize(qRound(width / 15.0) - frame.width(), qRound(height / 15.0) - frame.height());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
