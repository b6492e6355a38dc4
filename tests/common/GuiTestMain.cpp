// Test entry of the suites of the desktop stand-ins: a QApplication so that
// windows can be driven headless, and a check after every test that it left
// no window open and no file behind.
#include <QApplication>

#include "TestRun.h"
#include "WindowsLeft.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  testrun::Process process;
  QApplication app(argc, argv);
  return process.RunAllTests(argc, argv, testrun::ClearWindows);
}
