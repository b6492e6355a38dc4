// Between the tests of a suite that opens the program's windows: the
// windows a test registered (its stand-ins for the program's windows, a
// window of the test's own) are registered no more once it ends, so that a
// later test of the process opens the program's window, not the stand-in.
// Each suite of the forms floor and above compiles this file in (the
// window fixtures' interface), so that its listener is installed before
// the tests run.
#include <gtest/gtest.h>

#include <optional>

#include "forms/Forms.h"

namespace {

class RegistrationsBack : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { scope_.emplace(); }
  void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

 private:
  std::optional<forms::RegistrationScope> scope_;
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RegistrationsBack);
  return true;
}();

}  // namespace
