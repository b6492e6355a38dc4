/*
 * Joins the table-clearing window and the restore hooks in one call.
 */
#include "MaintenanceWindows.h"

#include "maintenance/RestoreMode.h"
#include "maintenance/frmTableSelectPC.h"

void RegisterMaintenanceWindows() {
  forms::Register<frmTableSelectPC>();
  restoremode::InstallRestoreHooks();
}
