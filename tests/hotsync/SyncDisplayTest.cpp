// What an unattended run shows, as a display of its own receives it: no
// main window is needed to see each step reach the display.
#include <QStringList>

#include "UnattendedFixture.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"

namespace {

using namespace MainSyncDisplay;

// These words go into the recorded steps, so the strings the tests expect depend on them; a value
// outside the three phases gives an empty word.
QString PhaseName(Phase p) {
  switch (p) {
    case Upload: return QStringLiteral("upload");
    case Clear: return QStringLiteral("clear");
    case Download: return QStringLiteral("download");
  }
  return {};
}

// Writes down every step it is asked to show, one line each.
class RecordingDisplay : public MainSyncDisplay::Display {
 public:
  // Registered from construction to destruction, so a test declares it before Start() to catch the
  // steps of the start as well, and it is gone again before the next test runs.
  RecordingDisplay() { Register(this); }
  ~RecordingDisplay() override { Unregister(this); }

  QWidget* Window() override { return nullptr; }
  // A mark that is not Tick is written as a cross, and the ending " shown" appears only for a
  // visible one: Clear with Tick gives "mark clear tick shown", or "mark clear tick" when hidden.
  void SetMark(Phase phase, Mark mark, bool visible) override {
    marks[phase] = mark;
    steps << QStringLiteral("mark %1 %2%3")
                 .arg(PhaseName(phase), mark == Tick ? QStringLiteral("tick") : QStringLiteral("cross"),
                      visible ? QStringLiteral(" shown") : QString());
  }
  void ShowMarks(bool shown) override { steps << (shown ? "marks shown" : "marks hidden"); }
  int MarkOf(Phase phase) const override { return marks[phase]; }
  void ShowSynchronizing(const QString& user) override { steps << "synchronizing " + user; }
  void ShowWaiting() override { steps << "waiting"; }
  void EndSynchronizing() override { steps << "synchronizing ended"; }
  void HideToolsPages() override { steps << "tools pages hidden"; }
  void ShowRows() override { steps << "rows"; }
  void ShowActive(const QString& templateName) override { steps << "active " + templateName; }
  void ShowInactive() override { steps << "inactive"; }
  // Ends the mode itself besides noting the step: the test that clicks stop expects
  // RemoteSyncActive to be false afterwards.
  void Stop() override {
    steps << "stop";
    hotsync::State().RemoteSyncActive = false;
  }
  void ModeEnded() override { steps << "mode ended"; }

  QStringList steps;
  // The last mark of each phase, with the Phase value as the index; 0 means none was set. Clearing
  // steps leaves these as they are.
  int marks[3] = {0, 0, 0};
};

TEST_F(Unattended, TheDisplayIsShownTheStartEachPhaseOfAHotSyncAndTheWaitAfter) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 1);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "");
  RecordingDisplay display;
  Start();
  ASSERT_TRUE(hotsync::State().RemoteSyncActive);
  EXPECT_EQ(display.steps, QStringList({"tools pages hidden", "active Daily"}));
  // A registered display does not count as a main window, since its Window() is null.
  EXPECT_EQ(MainWindow(), nullptr);

  // Dropping the steps of the start makes entry 0 below the first step of the HotSync itself.
  display.steps.clear();
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(display.steps.value(0), "synchronizing Bob");
  EXPECT_EQ(display.steps.last(), "waiting");
  EXPECT_TRUE(display.steps.contains("mark upload tick shown")) << display.steps.join('\n').toStdString();
  EXPECT_TRUE(display.steps.contains("mark clear tick shown")) << display.steps.join('\n').toStdString();
  // Called without an object, MarkOf is the namespace's function, so this checks that the engine's
  // side reads back what the display keeps.
  EXPECT_EQ(MarkOf(Upload), Tick);
  EXPECT_EQ(MarkOf(Clear), Tick);
  // The download template is empty, so that phase never sets a mark.
  EXPECT_EQ(MarkOf(Download), 0);

  display.steps.clear();
  UnattendedMode::cmdStopRemoteSync_Click();
  // With no HotSync running the stop takes effect at once and is the only step shown.
  EXPECT_EQ(display.steps, QStringList({"stop"}));
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
}

// The links table knows only Ann, so Bob's HotSync is refused; the display must hear of the mode's
// end last, after whatever else it was shown.
TEST_F(Unattended, ARefusedHandheldEndsTheModeOnTheDisplay) {
  AddHandheld(QStringLiteral("Bob"), "Ann", 1);
  Templates("Orders=1\r\n", "Order Tables=1\r\n", "");
  RecordingDisplay display;
  Start();
  display.steps.clear();
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(display.steps.last(), "mode ended") << display.steps.join('\n').toStdString();
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
}

TEST(SyncDisplay, WithoutADisplayEveryStepIsSkippedAndTheStopStillEndsTheMode) {
  // Set by hand, as no engine runs here; otherwise the check after Stop() would hold without
  // Stop() doing anything.
  hotsync::State().RemoteSyncActive = true;
  ShowSynchronizing(QStringLiteral("Bob"));
  SetMark(Upload, Tick, true);
  ApplyActiveLook();
  // The tick set above was kept nowhere, so the answer is 0, the same as for a phase without a
  // mark.
  EXPECT_EQ(MarkOf(Upload), 0);
  EXPECT_EQ(MainWindow(), nullptr);
  Stop();
  EXPECT_FALSE(hotsync::State().RemoteSyncActive);
}

}  // namespace
