#pragma once
// Registers the windows of PC table maintenance ("Clear Tables on PC") and
// fills the grid viewer's restore mode.
void RegisterMaintenanceWindows();
