#pragma once
// Whether a window shows its texts whole at the font it was given: every
// label, button, check box, list box's chosen entry, frame title, grid
// header and grid cell is measured with its own font metrics against the
// room its control leaves for text.
#include <QStringList>
#include <functional>

class QWidget;

// The controls of window (shown or hidden: a hidden one shows its text at
// its place later; a hidden grid only lays out its columns once shown, and
// is passed over) whose text does not fit, described; empty when all fit.
// A text ending in an ellipsis fits when the control's tool tip holds the
// whole text. A control of a popup belongs to that window, and a hidden
// control that was never placed holds a value, not a text. A window's hint
// box (forms/HoverHint.h) is read with each of its hints in it, as each
// control under the mouse and its bare background put them there.
QStringList CutTexts(QWidget* window);
// CutTexts on every page of the window's tab controls in turn.
QStringList CutTextsOnEveryPage(QWidget* window);
// The pairs of visible controls of window that show a text and overlap,
// described; empty when none does.
QStringList OverlappingTexts(QWidget* window);
// The visible texts of window that another control covers or crosses,
// described: a control stacked above the text, or one below it that does
// not hold the text's control whole (a panel the text stands on does).
QStringList CoveredTexts(QWidget* window);
// The visible frames of window (group boxes, bordered panels, grids) that
// their parent clips: a part lies outside the parent's area.
QStringList ClippedFrames(QWidget* window);
// OverlappingTexts, CoveredTexts and ClippedFrames on every page of the
// window's tab controls in turn.
QStringList LayoutFaultsOnEveryPage(QWidget* window);
// check over the window, then over each other enabled page of its tab
// controls shown in turn (check is given that page), each new fault marked
// with its page's title.
QStringList OnEveryPage(QWidget* window, const std::function<QStringList(QWidget* page)>& check);
// The width a window needs so that the window manager shows its whole
// title: the title at the title font and the frame's icon and buttons.
int TitleRoom(const QWidget* window);
