#pragma once
// A window on a screen lower than itself. When the screen's free height,
// less the desktop's frame, leaves a window less room than its design
// takes, the window gives up the height it lacks, no more, in this order:
//  1. the parts it names as able to give (GivesHeight: a text box or a grid
//     that scrolls its own lines, a scroll bar, a field area), each down to
//     the height it keeps;
//  2. the empty room around its controls: between rows of controls, above
//     and below the controls inside a frame, group box or tab page (every
//     page alike), on a backdrop (a control others lie on, as the Quick
//     Start pages' white field), beside a part named to give along with it
//     (GivesHeightAlongside: a list or a pane that scrolls, in a frame
//     beside others) and the window's own margins; the largest gaps first,
//     so that they stay as even as they can, none below 60 twips.
// What lies below a part that gives moves up by what it gave, the frames
// around it and the window grow as much shorter, and the window moves up
// until its frame lies inside the free area. Only when all of that is not
// enough does the client scroll: the window takes the free height and its
// controls scroll inside it, the scroll bar at the right. On a screen with
// room for the window nothing changes: it keeps its designed size.
//
// Every window is fitted as it shows (Form::showEvent), but one that a
// layout arranges (the main window fits itself) or that is maximized. A
// window whose own later steps depend on its final height (a scroll range
// worked out from it) calls FitToScreen itself before them; the fit at the
// show then finds nothing to do. A window that places a control later at
// its designed place, not where it stands, would place it as on a screen
// with room.
//
// The room is the shown controls': a control hidden now (a calendar that
// pops up over others, a button that shows later beside a shown one) moves
// with the rows above it and keeps its height, but holds no room of its
// own, so one that shows later in a gap taken out may cover the control
// below. Frames that give are the plain ones (QFrame, QWidget, QGroupBox, a
// tab control's pages); a control of any other kind keeps its whole height
// unless named by GivesHeight.
class QWidget;

namespace forms {

// Names part as one that may lose height on a low screen, down to keepTwips
// (its top stays where it is; its contents scroll inside it).
void GivesHeight(QWidget* part, int keepTwips);
// Names part as one whose height beyond keepTwips counts as empty room: it
// gives what the rows beside it give, as a frame does, so that a list or a
// pane that scrolls stays level with the frame beside it, and gives nothing
// before the room of the window's rows (its top stays; its contents
// scroll inside it).
void GivesHeightAlongside(QWidget* part, int keepTwips);

// Fits window to its screen as above; true when it changed anything.
bool FitToScreen(QWidget* window);

// Whether w is what a window's client scrolls in once it does (the scroll
// area over the client and the content holding the controls): to the
// controls, the window's own surface.
bool IsClientScroller(const QWidget* w);

// The client height window has on its screen: the free area's height less
// the desktop's frame (the title bar and borders it gives this window).
int ClientRoom(const QWidget* window);

}  // namespace forms
