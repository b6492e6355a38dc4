#pragma once
// What every test program does around its tests, with windows or without:
// the per-user store, the per-user data folder and the process's runtime
// and temporary folders in one temporary folder of its own, and after each
// test the check that it left no file in the temporary folder.
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace testrun {

class Process {
 public:
  // Points the process's folders at a temporary folder of its own; first
  // thing in main, before the application object.
  Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Runs every test. After each, endCheck (when given) clears and fails the
  // test for what else it left; then the temporary folder and the store are
  // emptied, a file left in the temporary folder failing the test.
  int RunAllTests(int& argc, char** argv, std::function<void()> endCheck = {});

 private:
  QTemporaryDir base_;
  QString store_, temp_;
};

}  // namespace testrun
