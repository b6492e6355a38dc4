/*
 * Makes the download, clear, installation and user chooser windows known to forms by their types.
 */
#include "HandheldWindows.h"

#include "handheld/frmHHInstall.h"
#include "handheld/frmHSID.h"
#include "handheld/frmTableSelect.h"

void RegisterHandheldWindows() {
  forms::Register<frmTableSelectDL>();
  forms::Register<frmTableSelectCL>();
  forms::Register<frmHHInstall>();
  forms::Register<frmHSID>();
}
