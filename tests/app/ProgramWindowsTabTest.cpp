// Tab in every window of the program: from the control the window opens
// on, through its fields as they stand on the screen, then its buttons,
// reaching every control, and back to where it began.
#include <gtest/gtest.h>

#include <QMap>

#include "ProgramWindowsFixture.h"
#include "TabWalk.h"

namespace {

// Windows whose Tab order departs from their controls' places on purpose,
// each with its reason.
const QMap<QString, const char*> kOwnOrder = {
    {"frmImport1",
     "the file's preview, as high as the whole left column, starts level with the template box: Tab goes from the "
     "box to the preview beside it, then down the left column"},
};

TEST_F(ProgramWindows, TabWalksEveryWindowThroughItsFieldsAsTheyStandThenItsButtons) {
  ASSERT_NE(Start(), nullptr);
  for (const QString& name : forms::RegisteredNames()) {
    if (kOwnOrder.contains(name)) continue;
    SCOPED_TRACE(name.toStdString());
    Form* f = LoadAndShow(name);
    if (!f) continue;  // unloaded itself while loading
    EXPECT_EQ(TabOrderFaults(f).join("\n").toStdString(), "");
    if (!StaysLoaded(name) && forms::IsLoaded(name)) forms::Unload(name);
  }
}

}  // namespace
