#pragma once
// The start of the unattended HotSync mode from a saved unattended
// template (frmQBRemote.StartUnattended), without the window. All or
// nothing: the template is read whole or not at all, a template that
// downloads passes the quality-check gate first, and a start that fails
// after the gate leaves the mode off, the unattended window unloaded and
// the main window's Tools panel as it was.
#include <QString>

namespace qbremote {

enum class StartOutcome {
  Started,     // RemoteSyncActive set, frmRemoteSync loaded and hidden
  Unreadable,  // the template is missing, unreadable or holds a bad switch (said why)
  Refused,     // the quality check found a fatal problem (its windows say so)
  Failed,      // the switch into the mode failed afterwards (said why)
};

// Reads UnattendedHotsyncPath + name + ".uhs" into the unattended settings
// (a key the file lacks keeps its value), runs the gate when RemoteSelect
// is then -1 (string 135 first), then switches the main window to the
// unattended panel and loads frmRemoteSync. RemoteSyncSettings is the
// caller's (the window sets it when the question is answered).
StartOutcome StartUnattended(const QString& name);

}  // namespace qbremote
