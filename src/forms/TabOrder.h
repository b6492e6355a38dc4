#pragma once
// The Tab order of a window, taken from where its controls stand: the
// fields (every control Tab reaches that is not a push or tool button)
// top to bottom and, within a row, left to right, then the buttons in the
// same order. The controls of a frame stay together, placed where the frame
// stands; a tab widget's bar comes before its pages. Two controls share a
// row when the lower one's top lies above the middle of the lower of the
// two heights. Every window (Form) keeps its chain so, whatever order its
// controls were made in.
#include <QList>

class QWidget;

namespace forms {

// The window's controls that Tab reaches, in the order above (hidden and
// disabled ones too: Tab passes over them while they are).
QList<QWidget*> ControlsInTabOrder(const QWidget* window);
// Sets the window's Tab chain to ControlsInTabOrder.
void OrderTabsByPlace(QWidget* window);
// Gives the focus to the first field of that order that can take it
// (shown and enabled); false when there is none.
bool FocusFirstField(QWidget* window);
// A window with no focused control begins on the first control of its
// chain; where that is a button (it was made first), it begins on its
// first field instead.
void BeginOnAField(QWidget* window);

}  // namespace forms
