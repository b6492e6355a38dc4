// Test entry of the suites that drive the simulated HotSync Manager and
// what lies above it: a QApplication so that windows can be driven
// headless, and a check after every test that it left no window open and
// no file behind. The Manager plays another program, which a test may
// leave running: it is put back as at the start too.
#include <QApplication>

#include "TestRun.h"
#include "WindowsLeft.h"
#include "handheldsim/HotSyncManager.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  testrun::Process process;
  QApplication app(argc, argv);
  return process.RunAllTests(argc, argv, [] {
    handheldsim::Manager::Instance().Reset();
    testrun::ClearWindows();
  });
}
