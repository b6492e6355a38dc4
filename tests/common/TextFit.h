#pragma once
// Whether a window shows its texts whole at the font it was given: every
// label, button, check box, frame title and grid header is measured with
// its own font metrics against the room its control leaves for text.
#include <QStringList>

class QWidget;

// The controls of window (shown or hidden: a hidden one shows its text at
// its place later) whose text does not fit, described; empty when all fit.
// A text ending in an ellipsis fits when the control's tool tip holds the
// whole text.
QStringList CutTexts(QWidget* window);
// CutTexts on every page of the window's tab controls in turn.
QStringList CutTextsOnEveryPage(QWidget* window);
// The pairs of visible controls of window that show a text and overlap,
// described; empty when none does.
QStringList OverlappingTexts(QWidget* window);
// The width a window needs so that the window manager shows its whole
// title: the title at the title font and the frame's icon and buttons.
int TitleRoom(const QWidget* window);
