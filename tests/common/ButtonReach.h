#pragma once
// Reaching a handheld button as an operator does: scrolled into view on the
// pane it lies on, then clicked where it shows, on whatever is there.
#include <QApplication>
#include <QPushButton>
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

// Sets w's outer size in twips, frame included, as a drag would.
inline void SetOuterSize(QWidget& w, int width, int height) {
  const QSize frame = w.frameGeometry().size() - w.size();
  w.resize(qRound(width / 15.0) - frame.width(), qRound(height / 15.0) - frame.height());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
