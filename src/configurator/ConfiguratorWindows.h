#pragma once
// Registers the windows of the Configurator family with the form registry:
// frmConfig, frmConfigCust, frmConfigItem, frmConfigSTax, frmConfigPrint;
// and what they share in opening other windows.
#include "forms/ImportRequest.h"

class Form;

void RegisterConfiguratorWindows();

namespace configurator {

// The import window opened from a Configurator window on request, with
// FromConfigurator and EditTemplateMode set, modal over the main window;
// the Configurator window comes to the front again if it is still there.
void OpenImport(Form* from, forms::ImportRequest request);

}  // namespace configurator
