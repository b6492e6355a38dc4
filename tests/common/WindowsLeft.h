#pragma once
// Between the tests of a suite that shows windows: a window still shown or
// a form of the program still there fails the test that left it and is
// cleared away, and an end of the program the test asked for is undone.

namespace testrun {

void ClearWindows();

}  // namespace testrun
