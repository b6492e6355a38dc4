/*
 * Finds a point of a window where childAt meets a given control, or no named one, and moves the
 * mouse there through the window; a null point carries "nothing found" from the searches to
 * MoveOnto.
 */
#include "Pointer.h"

#include <QCursor>
#include <QTest>
#include <QWidget>

#include "forms/ScreenFit.h"

namespace pointer {

namespace {

bool OwnName(const QWidget* w) {
  // Qt names inner parts of its own this way, such as a scroll area's viewport, so they count as
  // unnamed.
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Whether d, the control found at a point, is control or one of its parts.
bool PartOf(const QWidget* d, const QWidget* control) {
  // The climb stops at the first named widget: a named control inside a container does not count
  // as the container's part.
  for (; d && d != control; d = d->parentWidget())
    if (OwnName(d)) return false;
  return d == control;
}

}  // namespace

QPoint Over(QWidget* window, QWidget* control) {
  const QPoint origin = control->mapTo(window, QPoint(0, 0));
  const QPoint middle = origin + control->rect().center();
  if (PartOf(window->childAt(middle), control)) return middle;
  for (int y = 1; y < control->height() - 1; y += 2)
    for (int x = 1; x < control->width() - 1; x += 2)
      if (PartOf(window->childAt(origin + QPoint(x, y)), control)) return origin + QPoint(x, y);
  return {};
}

QPoint OverBackground(QWidget* window) {
  const auto bare = [window](QPoint at) {
    for (const QWidget* d = window->childAt(at); d && d != window; d = d->parentWidget())
      if (OwnName(d) && !forms::IsClientScroller(d)) return false;
    return true;
  };
  for (int y = 2; y < window->height() - 2; y += 3)
    for (int x = 2; x < window->width() - 2; x += 3)
      if (bare({x, y})) return {x, y};
  return {};
}

void MoveTo(QWidget* window, QPoint at) {
  // One pixel to the left, or to the right at the left edge, where a step left would leave the
  // window.
  if (QCursor::pos() == window->mapToGlobal(at)) QTest::mouseMove(window, at + QPoint(at.x() > 0 ? -1 : 1, 0));
  QTest::mouseMove(window, at);
}

bool MoveOnto(QWidget* window, QWidget* control) {
  const QPoint at = control == window ? OverBackground(window) : Over(window, control);
  if (at.isNull()) return false;
  MoveTo(window, at);
  return true;
}

}  // namespace pointer
