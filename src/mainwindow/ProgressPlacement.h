#pragma once
// HotSync Manager's "Hotsync Progress" window during a HotSync: the main
// window's Timer2 (33 ms) watches for it and places it over the "Recent
// Uploaded Orders" panel (or the install window's "Recent Installations"
// panel while an install waits), Timer3 (501 ms) waits until it has gone,
// shows the panel again and gives arrived signature files their ".bmp".
// Exactly one of the two timers runs at a time.
#include <QString>

class QWidget;

namespace basCommon {

inline const QString kHotSyncProgressTitle = QStringLiteral("Hotsync Progress");

// The timers' events, on the main window registered as mainstatus::View
// (hhstatus/MainStatusView.h).
void Timer2_Timer();
void Timer3_Timer();

// Places the progress window over the chosen panel, keeping its size, and
// brings the panel's window to the front; the progress window stays on top.
// While the Quick Start demonstration install waits it is left alone.
void SetHSWindow();

// Every plain file of ImagesPath whose name does not end in ".bmp" (case
// ignored) is renamed to its name followed by ".bmp", replacing a file of
// that name. The first failure ends the run; the rest wait for the next.
// Returns false when it stopped early.
bool RenameSignatures();

}  // namespace basCommon
