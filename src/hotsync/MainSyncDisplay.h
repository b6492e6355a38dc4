#pragma once
// What the unattended HotSync shows on the main window: the phase marks of
// the unattended panel, the synchronising and waiting animations over the
// QuickButtons picture, and the looks of the panel while the mode is on
// and off. Controls are found on the main window by their names; with no
// main window, or a control missing, that step is skipped (the display
// never stops a HotSync).
#include <QString>

class QLabel;
class QObject;
class QPixmap;
class QTableWidget;
class QWidget;

namespace MainSyncDisplay {

// The main window frmMain1, or nullptr.
QWidget* MainWindow();
// A named control of the main window (a label, button, action, menu).
QObject* Control(const QString& name);
QLabel* Label(const QString& name);
QTableWidget* Grid(const QString& name);

enum Phase { Upload, Clear, Download };
enum Mark { Cross = 103, Tick = 102 };

// The program's icons 102 (a tick) and 103 (a cross), drawn at size pixels.
QPixmap MarkIcon(Mark mark, int size);

// The phase's mark (imgUpload, imgClear, imgDownload) shows the icon;
// visible makes it visible as well.
void SetMark(Phase phase, Mark mark, bool visible);
void HideMarks();
void ShowMarks();
// The icon a mark shows: 102, 103, or 0 when empty.
int MarkOf(Phase phase);

// A handheld's HotSync has started: marks hidden, the waiting animation
// stopped, the synchronising animation "synckemwhite.avi" playing inside
// lblAnim, and lblSyncMsg with lblHSID showing user.
void ShowSynchronizing(const QString& user);
// Waiting for the next handheld: marks shown, the synchronising animation
// stopped and hidden, "WaitingforHotsync.avi" playing inside lblAnim, the
// id labels hidden.
void ShowWaiting();
// A HotSync that ended after the mode was stopped: the synchronising
// animation and the id labels go, and the inactive look stays.
void EndSynchronizing();

// What the unattended start hides before the panel is filled: the Tools
// panel's picture, the hotspots and counts of its pages and its arrows.
void HideToolsPages();

// The unattended panel's row rule for the three rows from the settings
// (the main window's ApplyRemoteRows).
void ApplyRows();
// The active look that frmRemoteSync sets (the rows, the title, the stop
// button, menus, hotspots and totals buttons locked, the waiting
// animation), and the main window's inactive look (LoadInactiveRemoteSync).
// Neither changes a setting.
void ApplyActiveLook();
void ApplyInactiveLook();

}  // namespace MainSyncDisplay
