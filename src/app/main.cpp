// KEM Plovix PC: builds the application object and shows the main window.
#include <QApplication>

#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "shell/frmMain1.h"
#include "storage/ModuleVars.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KEM Plovix PC"));
  basCommon::SetFolderPaths(basCommon::DefaultAppPath());
  RegisterAppendWindows();
  RegisterUnattendedWindows();
  RegisterUploadWindow();
  frmMain1 w;
  w.PreparePanels();
  w.show();
  w.FitTitleBars(1, 18);
  return app.exec();
}
