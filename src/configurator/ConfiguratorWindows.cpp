/*
 * Registers the Configurator's windows and opens the import window modally on behalf of one of
 * them.
 */
#include "configurator/ConfiguratorWindows.h"

#include "configurator/frmConfig.h"
#include "configurator/frmConfigMaster.h"
#include "configurator/frmConfigSmall.h"
#include "forms/FormUtils.h"
#include "import/frmImport1.h"

void RegisterConfiguratorWindows() {
  forms::Register<frmConfig>();
  forms::Register<frmConfigCust>();
  forms::Register<frmConfigItem>();
  forms::Register<frmConfigSTax>();
  forms::Register<frmConfigPrint>();
}

namespace configurator {

void OpenImport(Form* from, forms::ImportRequest request) {
  // Taken before the modal window opens, because from may be gone when Open returns; Alive() is
  // asked before the pointer is used again.
  FormHold hold(from);
  request.FromConfigurator = true;
  request.EditTemplateMode = true;
  forms::Open<frmImport1>(request, Form::Modal, forms::Find(forms::kMainWindow.Name()));
  if (hold.Alive()) basCommon::BringToFront(from);
}

}  // namespace configurator
