#pragma once
// Window handles, finding and placement of our own top-level windows, in the
// shape the program's window code expects: a window is named by a 32-bit
// handle that stops naming it once the window is gone.
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;

namespace winapi {

using HWND = std::int32_t;

// The handle of a widget (given out once, never reused); 0 for none.
HWND HandleOf(QWidget* w);
// The widget a handle names, or nullptr once it has been destroyed.
QWidget* WidgetOf(HWND h);
bool IsWindow(HWND h);

// The first shown top-level window whose title is exactly title, or 0.
// A hidden window counts as gone: Qt keeps hidden windows that the old
// system would have destroyed.
HWND FindWindow(const QString& title);
// Windows of our helper programs (separate processes, which FindWindow
// cannot see): they announce themselves through the simulated HotSync
// Manager, and FindWindow finds a shown one by its title too. Its handle
// names no widget of ours.
void AnnounceWindow(const QString& title, bool shown);
// How many times a helper's window of that title has been announced shown:
// one that came and went while nobody looked still counts.
int AnnouncedShowings(const QString& title);

// Show commands of a placement.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;

struct WINDOWPLACEMENT {
  int length = 44;
  int flags = 0;
  int showCmd = SW_SHOWNORMAL;
  QPoint ptMinPosition{-1, -1};
  QPoint ptMaxPosition{-1, -1};
  QRect rcNormalPosition;  // outer rectangle in screen pixels; right/bottom exclusive
};

bool GetWindowPlacement(HWND h, WINDOWPLACEMENT& wp);
bool SetWindowPlacement(HWND h, const WINDOWPLACEMENT& wp);

constexpr HWND HWND_TOPMOST = -1;
constexpr HWND HWND_NOTOPMOST = -2;
constexpr unsigned SWP_NOSIZE = 0x1;
constexpr unsigned SWP_NOMOVE = 0x2;

// Only the order changes are offered (with SWP_NOMOVE | SWP_NOSIZE).
bool SetWindowPos(HWND h, HWND insertAfter, unsigned flags);
bool IsTopmost(HWND h);

// Raises a window (a no-op where the platform has no window order).
void Raise(QWidget* w);

// Raises a window once and activates it, without leaving it on top.
void BringWindowToFront(QWidget* w);

// The system's default beep.
void MessageBeep();

}  // namespace winapi
