#pragma once
// The unattended HotSync window: loaded, never shown, it completes the
// switch into the unattended mode from the template RemoteSyncSettings
// names: the six unattended settings, the unattended panel of the main
// window with its stop button, menus, hotspots and totals buttons locked,
// and the waiting animation; then RemoteSyncActive. A template that cannot
// be read says so and leaves the mode off and the panel inactive.
#include "forms/Forms.h"

class frmRemoteSync : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmRemoteSync";
  frmRemoteSync();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

namespace UnattendedMode {

// The least of the unattended start that the main window's panel needs:
// RemoteSyncSettings := name, the template read, then frmRemoteSync loaded
// afresh. True when the mode is on afterwards.
bool StartUnattended(const QString& name);

// True while the mode really runs: switched on by StartUnattended (the
// unattended window loaded) and not stopped since. RemoteSyncActive alone
// is also -1 while the PC setup window is open for unattended templates;
// the HotSync engine serves handhelds unattended only when this is true.
bool Started();

// The main window's stop button: the mode off and the inactive look.
void cmdStopRemoteSync_Click();

}  // namespace UnattendedMode
