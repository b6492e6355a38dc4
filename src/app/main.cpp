// KEM Plovix PC: builds the application object and shows the main window.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/ResStrings.h"
#include "storage/ModuleVars.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KEM Plovix PC"));
  basCommon::SetFolderPaths(basCommon::DefaultAppPath());
  QMainWindow w;
  w.setWindowTitle(LoadResString(101));
  w.resize(792, 524);
  w.show();
  return app.exec();
}
