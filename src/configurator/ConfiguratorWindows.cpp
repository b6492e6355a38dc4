#include "configurator/ConfiguratorWindows.h"

#include "configurator/frmConfig.h"

void RegisterConfiguratorWindows() { forms::Register<frmConfig>(); }
