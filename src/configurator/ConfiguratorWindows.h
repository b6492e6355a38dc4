#pragma once
// Registers the windows of the Configurator family with the form registry:
// frmConfig, frmConfigCust, frmConfigItem, frmConfigSTax, frmConfigPrint.
void RegisterConfiguratorWindows();
