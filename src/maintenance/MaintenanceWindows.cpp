#include "MaintenanceWindows.h"

#include "maintenance/frmTableSelectPC.h"

void RegisterMaintenanceWindows() { forms::Register<frmTableSelectPC>(); }
