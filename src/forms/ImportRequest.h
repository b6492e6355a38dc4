#pragma once
// What the import windows (the template chooser frmConvert and the template
// editor frmImport1) are opened on. The chooser hands it on to the editor
// it opens.
#include <QString>

namespace forms {

struct ImportRequest {
  bool FromMainMenu = false;
  // Opened to edit the templates (the PC setup, the Configurator): no
  // data file is imported.
  bool EditTemplateMode = false;
  bool FromConfigurator = false;
  // Opened on a quality-check result: QCViewTarget names the template to
  // mend (with its extension).
  bool FromQCResults = false;
  QString QCViewTarget;
  // The Configurator's customer or item window: only templates of that
  // kind.
  bool ImportCustOnly = false;
  bool ImportItemOnly = false;
};

}  // namespace forms
