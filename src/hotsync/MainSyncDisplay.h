#pragma once
// What a HotSync shows on the window that holds the unattended panel: the
// panel's title and active or inactive state, the waiting and synchronising
// animations, the message with the user id, the activity rows and their
// marks, and the commands locked while the mode runs. That window (the main
// window) implements Display and registers itself while it exists; with none
// registered each step is skipped, so the display never stops a HotSync.
#include <QString>

class QPixmap;
class QWidget;

namespace MainSyncDisplay {

enum Phase { Upload, Clear, Download };
enum Mark { Cross = 103, Tick = 102 };

class Display {
 public:
  virtual ~Display() = default;
  // The window the merge windows of a HotSync are shown over.
  virtual QWidget* Window() = 0;

  // The phase's mark shows the icon; visible makes it visible as well.
  virtual void SetMark(Phase phase, Mark mark, bool visible) = 0;
  // The three marks shown or hidden, their icons kept.
  virtual void ShowMarks(bool shown) = 0;
  // The icon a mark shows: 102, 103, or 0 when empty.
  virtual int MarkOf(Phase phase) const = 0;

  // A handheld's HotSync has started: marks hidden, the waiting animation
  // stopped, the synchronising animation playing, the message and user shown.
  virtual void ShowSynchronizing(const QString& user) = 0;
  // Waiting for the next handheld: marks shown, the synchronising animation,
  // the message and the user id gone, the waiting animation playing.
  virtual void ShowWaiting() = 0;
  // A HotSync that ended after the mode was stopped: the synchronising
  // animation, the message and the user id go; the inactive look stays.
  virtual void EndSynchronizing() = 0;

  // What the unattended start hides before the panel is filled: the other
  // pages of the panel the unattended one takes the place of.
  virtual void HideToolsPages() = 0;
  // The three activity rows from the present settings.
  virtual void ShowRows() = 0;
  // The mode running with the settings of templateName: its title, its rows,
  // the stop button, the commands locked, the waiting animation.
  virtual void ShowActive(const QString& templateName) = 0;
  // The mode off: the panel's inactive look, the commands unlocked.
  virtual void ShowInactive() = 0;
  // The operator's stop: the mode ends and the panel turns inactive.
  virtual void Stop() = 0;
  // The HotSync engine ended the mode by itself.
  virtual void ModeEnded() = 0;

  // What the program met at the HotSync of user, kept with its time where
  // the operator finds it on return, without stopping the event loop, so
  // that the next handheld is served meanwhile; false where this display
  // keeps no notices.
  virtual bool Notice(const QString& user, const QString& text) {
    Q_UNUSED(user);
    Q_UNUSED(text);
    return false;
  }
};

// display shows from now on; Unregister(display) ends that if it still does.
void Register(Display* display);
void Unregister(Display* display);
Display* Registered();

// The registered display's window, or nullptr.
QWidget* MainWindow();

// The program's icons 102 (a tick) and 103 (a cross), drawn at size pixels.
QPixmap MarkIcon(Mark mark, int size);

// Each of these forwards to the registered display and does nothing without.
void SetMark(Phase phase, Mark mark, bool visible);
void HideMarks();
void ShowMarks();
int MarkOf(Phase phase);
void ShowSynchronizing(const QString& user);
void ShowWaiting();
void EndSynchronizing();
void HideToolsPages();
// The activity rows from the settings.
void ApplyRows();
// The active look that frmRemoteSync sets for the mode's present settings,
// and the inactive look. Neither changes a setting.
void ApplyActiveLook();
void ApplyInactiveLook();
// The stop button's command; without a display the mode just ends.
void Stop();
void ModeEnded();
// The registered display's Notice; false without a display or where it
// keeps none (the caller then shows a box).
bool Notice(const QString& user, const QString& text);

}  // namespace MainSyncDisplay
