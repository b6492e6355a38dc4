#pragma once
// What the PC setup window is opened on.
#include <QString>

namespace forms {

struct OptionsRequest {
  bool FromMainMenu = false;
  // Opened by a QuickButton's Setup: the QuickButton tab (the unattended
  // one while RemoteSyncActive is set).
  bool EditTemplateMode = false;
  bool FromConfigurator = false;
  // Opened on a quality-check result: QCViewTarget names the QuickButton
  // or unattended setting (with its extension), which is chosen and fixed.
  bool FromQCResults = false;
  QString QCViewTarget;
  // The tab to open on: "Backup", "QB" or "UA" (none: the first).
  QString OpenMode;
  // Opened by the clear-PC and remote QuickButtons' Setup.
  bool SelectClearMode = false;
  bool SelectPCMode = false;
};

}  // namespace forms
