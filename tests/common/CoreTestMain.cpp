// Test entry of the floors without windows (the runtime, the dBase format):
// a QCoreApplication, so that such a suite links Qt Core alone, and the
// check after every test that it left no file behind.
#include <QCoreApplication>

#include "TestRun.h"

int main(int argc, char** argv) {
  testrun::Process process;
  QCoreApplication app(argc, argv);
  return process.RunAllTests(argc, argv);
}
