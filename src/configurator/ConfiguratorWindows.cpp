#include "configurator/ConfiguratorWindows.h"

#include "configurator/frmConfig.h"
#include "configurator/frmConfigMaster.h"
#include "configurator/frmConfigSmall.h"

void RegisterConfiguratorWindows() {
  forms::Register<frmConfig>();
  forms::Register<frmConfigCust>();
  forms::Register<frmConfigItem>();
  forms::Register<frmConfigSTax>();
  forms::Register<frmConfigPrint>();
}
