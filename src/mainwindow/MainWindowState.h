#pragma once
// What the main window keeps between calls: the HotSync progress window's
// placement, the temporary setup copy, the update read-me's answer. One
// struct, read through mainwindow::State(); no stored file holds any of it.
#include <QtGlobal>

#include "storage/Flag.h"

namespace mainwindow {

struct MainWindowState {
  // Placement of the "Hotsync Progress" window, in pixels.
  bool HSWindowPlaced = false;
  qint32 HSWinLeft = 0;
  qint32 HSWinTop = 0;
  qint32 HSWinRight = 0;
  qint32 HSWinBottom = 0;
  qint32 HSWinMinX = 0;
  qint32 HSWinMinY = 0;
  qint32 HSWinMaxX = 0;
  qint32 HSWinMaxY = 0;

  // The Quick Start guide's demonstration install waits for the HotSync button.
  bool QSInstallWaiting = false;

  bool TempSetupCopy = false;  // a temporary setup folder waits for removal

  // True after the update read-me was cancelled or could not be shown.
  bool UpdateMsgCancel = false;
};

// The one instance; tests put it back with State() = {}.
MainWindowState& State();

}  // namespace mainwindow
