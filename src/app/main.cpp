// KEM Plovix PC: builds the application object and shows the main window.
#include <QApplication>

#include "shell/frmMain1.h"
#include "storage/ModuleVars.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KEM Plovix PC"));
  basCommon::SetFolderPaths(basCommon::DefaultAppPath());
  frmMain1 w;
  w.PreparePanels();
  w.show();
  w.FitTitleBars(1, 18);
  return app.exec();
}
