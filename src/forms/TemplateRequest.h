#pragma once
// What a saved-settings window (handheld download and clear, upload, clear
// of the PC) is opened on. Openers hand it over by window name
// (forms::Open); the window takes it while it loads and keeps it until it
// closes, since OK asks by it.
#include <QString>

namespace forms {

struct TemplateRequest {
  bool FromMainMenu = false;
  // Opened to edit the saved settings: OK asks before it runs.
  bool EditTemplateMode = false;
  // Opened by the Configurator or a Quick Start page: OK asks before it
  // runs and the Configurator comes back afterwards.
  bool FromConfigurator = false;
  // Opened on a quality-check result: QCViewTarget names the template
  // (with its extension), which is chosen and fixed; OK asks first.
  bool FromQCResults = false;
  QString QCViewTarget;
  // A QuickButton's run: this template runs while the window loads.
  QString RunTemplate;
  // Opened as the clear of tables (handheld or PC).
  bool SelectClearMode = false;
  bool SelectPCMode = false;
};

}  // namespace forms
