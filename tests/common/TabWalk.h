#pragma once
// Walking a window with Tab as the operator does, and judging the walk by
// where the controls stand: first the fields top to bottom and, in a row,
// left to right (the controls of a frame together, where the frame
// stands), then the buttons in the same order; every shown, enabled
// control Tab can reach is reached.
#include <QList>
#include <QStringList>

class QWidget;

// The controls the focus visits while Tab is pressed on the focused one,
// from the control that had the focus (or the window's first control that
// takes it) until the focus comes back there. A box whose focus goes to a
// part of it (an editable list) counts as the box. A control Tab cannot
// leave ends the walk.
QList<QWidget*> TabWalk(QWidget* window);

// The walk's departures from the controls' places, described ("txtRate
// before txtDesc", "never reached: cmdOK", "Tab stays in txtNote"); empty
// when the walk follows them.
QStringList TabOrderFaults(QWidget* window);

// The object names of controls, for messages and expected orders.
QStringList NamesOf(const QList<QWidget*>& controls);
