#include "HandheldWindows.h"

#include "handheld/frmTableSelect.h"

void RegisterHandheldWindows() {
  forms::Register<frmTableSelectDL>();
  forms::Register<frmTableSelectCL>();
}
