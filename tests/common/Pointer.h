#pragma once
// The mouse pointer moved as the window system moves it: QTest::mouseMove
// on the window at a point of it, so that the move goes to the control the
// window system finds there and on from it as Qt passes it, never to a
// control directly (a test that sends a move to the control sees nothing
// of what the control passes on to its window).
#include <QPoint>

class QWidget;

namespace pointer {

// A point of window where control shows itself (the control, or a part of
// it without a name of the window's own: a list's view, a box's editor),
// its middle when it shows there; null when nothing of it shows.
QPoint Over(QWidget* window, QWidget* control);
// A point of window's bare surface (no control there, or only what its
// client scrolls in); null when it has none.
QPoint OverBackground(QWidget* window);
// The pointer to a point of window. A move to where the pointer already is
// tells nothing (Qt drops it), so the pointer first steps aside then.
void MoveTo(QWidget* window, QPoint at);
// The pointer onto control where it shows itself (onto the window's bare
// surface for the window itself); false when it shows nowhere.
bool MoveOnto(QWidget* window, QWidget* control);

}  // namespace pointer
