#pragma once
// What the export window is opened on: it keeps it until it closes, since
// OK asks by it.
#include <QString>

namespace forms {

struct ExportRequest {
  // Opened to edit the templates: OK asks before it exports.
  bool EditTemplateMode = false;
  bool FromConfigurator = false;
  // Opened on a quality-check result: QCViewTarget names the template
  // (with its extension), which is chosen and fixed; OK asks first.
  bool FromQCResults = false;
  QString QCViewTarget;
};

}  // namespace forms
