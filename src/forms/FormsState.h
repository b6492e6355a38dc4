#pragma once
// What the shared windows (message box, progress, wait cursor, child
// windows) keep between calls: one struct, read through forms::State().
// Another folder changes it only through the functions below, which say
// what the change means.
#include <QtGlobal>

namespace forms {

struct FormsState {
  // Failed lines of the last run that counts them (import, clear, restore).
  qint32 ErrorCount = 0;

  // True while an opener waits for a child window.
  bool ChildFormOpen = false;

  // Nesting depth of the wait cursor.
  qint16 HourglassDepth = 0;

  // The answer of the question box: true yes or ok, false no or cancel.
  bool MsgAnswerYes = false;

  bool MainSyncLoaded = false;  // the HotSync engine window is loaded

  // How many QuietShowing scopes are open: while any is, a window shown
  // modeless comes up without taking the keyboard.
  qint16 QuietShowings = 0;
};

// The one instance; tests put it back with State() = {}.
FormsState& State();

// A child window closed: its opener's wait is over.
void EndChildWait();
// An opener starts waiting for a child window.
void BeginChildWait();
// A wait ended: the flag stays set while an outer wait is still open.
void SettleChildWait();

// The HotSync engine window was loaded (true) or unloaded (false).
void NoteMainSyncLoaded(bool loaded);

// A run counted this many failed lines (0 at its start).
void SetErrorCount(qint32 count);

// While one lives, the windows shown modeless (Form::Show) come up without
// taking the keyboard from the window the operator types in, which may be
// another program's: the unattended HotSync runs inside one, started from
// a handheld's cradle while the operator is at work elsewhere.
class QuietShowing {
 public:
  QuietShowing() { ++State().QuietShowings; }
  ~QuietShowing() {
    if (State().QuietShowings > 0) --State().QuietShowings;
  }
  QuietShowing(const QuietShowing&) = delete;
  QuietShowing& operator=(const QuietShowing&) = delete;
};

}  // namespace forms
