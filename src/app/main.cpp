// KEM Plovix PC: builds the application object and shows the main window;
// the main window's load is the whole start.
#include <QApplication>

#include "handheld/HandheldWindows.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "shell/LinksEditorStandIn.h"
#include "shell/MainCommands.h"
#include "shell/frmMain1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KEM Plovix PC"));
  // The subsystems' windows first; stand-ins fill the names still open.
  RegisterAppendWindows();
  RegisterUnattendedWindows();
  RegisterUploadWindow();
  RegisterHandheldWindows();
  RegisterLinksEditorStandIn();
  maincmd::RegisterTargetShells();
  RegisterShellForms();
  frmMain1* main = forms::Load<frmMain1>();
  if (!main || main->Ended()) return 1;
  main->Show();
  if (main->Ended()) return 1;
  return app.exec();
}
