/*
 * Registers the chooser and the three viewers, each through its own window's function.
 */
#include "ViewingWindows.h"

#include "viewing/frmView.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"
#include "viewing/frmViewSign.h"

void RegisterViewingWindows() {
  RegisterViewWindow();
  RegisterViewDataWindow();
  RegisterViewGridWindow();
  RegisterViewSignWindow();
}
