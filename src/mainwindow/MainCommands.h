#pragma once
// What the main window's menu entries, hotspots and help icons do: each
// command traces itself, closes the open operation window, leaves its
// hand-over flags and opens its target window. frmMain1 calls Run with the
// control's name from the control's click handler.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace maincmd {

// What the main window lends the commands.
struct Env {
  QWidget* owner = nullptr;                  // owner of the modal windows
  std::function<void()> unloadForms;         // frmMain1.UnloadForms
  std::function<void()> resetHotspotBorders; // basCommon.ResetHotspotBorders
  std::function<void()> updateReg;           // frmMain1.mnuUpdateReg_Click
  std::function<QString()> toolsPage;        // ToolsPage: the Tools panel's page
  std::function<void()> rebuildBricks;       // basCommon.GetHHBricksStd
};

// The default form switch: every window but frmMain1 and frmMainSync is
// unloaded, and frmMainSync is loaded again when it was not loaded.
void UnloadForms();

// Runs the click of the control named control ("mnuTblCust", "lblQC",
// "imgToolsHelp"); false for a name that is no command.
bool Run(const QString& control, const Env& env);

// The name of every control that has a command, in table order: the main
// window wires each of them to Run.
QStringList Controls();

// Every menu entry that opens a window, in menu order, with its target.
struct MenuTarget {
  QString control;
  QString target;
};
const QList<MenuTarget>& MenuTargets();

// The name of every window a command opens, in table order, each once.
QStringList TargetWindows();

// The help topic of the Tools panel's help icon for a page name.
QString ToolsHelpTopic(const QString& page);

}  // namespace maincmd
