// KEM Plovix PC: builds the application object and shows the main window;
// the main window's load is the whole start.
#include <QApplication>
#ifdef KEM_QUIT_WHEN_SHOWN
#include <QEvent>

#include "storage/Messages.h"
#endif

#include "export/frmExport1.h"
#include "handheld/HandheldWindows.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "import/frmImport1.h"
#include "maintenance/MaintenanceWindows.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "configurator/frmConfigMsg.h"
#include "configurator/ConfiguratorWindows.h"
#include "editing/EditingWindows.h"
#include "mainwindow/frmMain1.h"
#include "support/frmAbout.h"
#include "quickstart/GuidePages.h"
#include "viewing/ViewingWindows.h"

// Every window of the program, registered by name, each once (a second
// registration would replace the first); the whole-program tests call this
// too.
void RegisterProgramWindows() {
  RegisterAppendWindows();
  RegisterUnattendedWindows();
  RegisterUploadWindow();
  RegisterExportWindows();
  RegisterImportWindows();
  RegisterSupportWindows();
  RegisterEditingWindows();
  RegisterViewingWindows();
  RegisterHandheldWindows();
  RegisterConfigMsgWindows();
  RegisterMaintenanceWindows();
  RegisterQuickButtonWindows();
  RegisterQuickButtonRunners();
  RegisterQuickStartWindows();
  RegisterConfiguratorWindows();
  RegisterMainWindows();
}

#ifndef KEM_WINDOWS_ONLY
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KEM Plovix PC"));
  RegisterProgramWindows();
#ifdef KEM_QUIT_WHEN_SHOWN
  basCommon::SetMessageHook([](const QString&, basCommon::MsgIcon, const QString&) {});  // no one answers a box
#endif
  frmMain1* main = forms::Load<frmMain1>();
  if (!main || main->Ended()) return 1;
  main->Show();
  if (main->Ended()) return 1;
#ifdef KEM_QUIT_WHEN_SHOWN
  // The start-up benchmark's build: the first paint of the main window
  // ends the run.
  struct QuitOnPaint : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) QCoreApplication::exit(0);
      return false;
    }
  } quit;
  main->installEventFilter(&quit);
#endif
  return app.exec();
}
#endif
