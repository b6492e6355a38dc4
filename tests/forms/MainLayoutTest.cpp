#include <gtest/gtest.h>

#include "forms/MainLayout.h"

using namespace mainlayout;

TEST(MainLayout, MinimumSizeSnapsEachSideOnItsOwn) {
  EXPECT_EQ(ApplyMinimumSize(11000, 8000), (OuterSize{12000, 8550}));
  EXPECT_EQ(ApplyMinimumSize(16000, 8000), (OuterSize{16000, 8550}));
  EXPECT_EQ(ApplyMinimumSize(11999, 9000), (OuterSize{12000, 9000}));
  EXPECT_EQ(ApplyMinimumSize(12000, 8550), (OuterSize{12000, 8550}));
}

TEST(MainLayout, PanelsFollowTheWindowSize) {
  const struct {
    double W, H;
    double left, right, upper, lower, logo;
  } cases[] = {
      {12000, 8550, 112.5, 5992.5, 420, 4140, 9967.5},
      {16000, 12000, 1112.5, 8992.5, 1282.5, 5865, 12967.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.W);
    const PanelPlaces p = PlacePanels(c.W, c.H);
    EXPECT_DOUBLE_EQ(p.qbLeft, c.left);
    EXPECT_DOUBLE_EQ(p.toolsLeft, c.left);
    EXPECT_DOUBLE_EQ(p.hhLeft, c.right);
    EXPECT_DOUBLE_EQ(p.matrixLeft, c.right);
    EXPECT_DOUBLE_EQ(p.qbTop, c.upper);
    EXPECT_DOUBLE_EQ(p.hhTop, c.upper);
    EXPECT_DOUBLE_EQ(p.toolsTop, c.lower);
    EXPECT_DOUBLE_EQ(p.matrixTop, c.lower);
    EXPECT_DOUBLE_EQ(p.logoLeft, c.logo);
    EXPECT_DOUBLE_EQ(p.logoTop, 0);
  }
}

TEST(MainLayout, TitleBarsGrowUpwardsToTheCaptionHeight) {
  EXPECT_EQ(TitleHeight(1, 18), 315);
  EXPECT_EQ(TitleHeight(1, 25), 420);
  const TitleBar design{300, 315, 0};
  // Tall enough already: unchanged.
  const TitleBar same = FitTitleBar(design, 315, 1, 255, false);
  EXPECT_DOUBLE_EQ(same.top, 300);
  EXPECT_DOUBLE_EQ(same.height, 315);
  EXPECT_DOUBLE_EQ(same.helpTop, 0);
  const TitleBar grown = FitTitleBar(design, 420, 1, 255, false);
  EXPECT_DOUBLE_EQ(grown.top, 195);
  EXPECT_DOUBLE_EQ(grown.height, 420);
  EXPECT_DOUBLE_EQ(grown.helpTop, 52.5);
  EXPECT_DOUBLE_EQ(FitTitleBar(design, 420, 1, 255, true).helpTop, 0);
}

TEST(MainLayout, GradientStartsAndEndsOnTheSystemColours) {
  const QColor s(0, 84, 227), e(61, 149, 255);
  EXPECT_EQ(ShadeColumn(s, e, 313, 0), s);
  EXPECT_EQ(ShadeColumn(s, e, 313, 313), e);
  // Halves go to the even neighbour: 0 + 1 * (3 / 2) = 1.5 gives 2, 2.5 gives 2.
  EXPECT_EQ(ShadeColumn(QColor(0, 0, 0), QColor(3, 5, 0), 2, 1), QColor(2, 2, 0));
  const QColor plain(10, 20, 30);
  for (int x : {0, 7, 100}) EXPECT_EQ(ShadeColumn(plain, plain, 100, x), plain);
}

TEST(MainLayout, SavedPlacementIsKeptOnTheScreen) {
  const Placement current{0, 500, 600, 11880, 7860};
  const int sw = 19200, sh = 14400;
  struct Case {
    const char* what;
    int state, top, left, height, width;
    Placement want;
  } cases[] = {
      {"normal, applied", 0, 1000, 2000, 9000, 13000, {0, 1000, 2000, 13000, 9000}},
      {"empty size keeps the design", 0, 0, 0, 0, 0, {0, 0, 0, 11880, 7860}},
      {"minimised comes back normal, unplaced", 1, 9, 9, 9000, 13000, {0, 500, 600, 11880, 7860}},
      {"maximised, unplaced", 2, 9, 9, 9000, 13000, {2, 500, 600, 11880, 7860}},
      {"any other state maximises", 7, 9, 9, 9000, 13000, {2, 500, 600, 11880, 7860}},
      {"top off the screen", 0, 20000, 100, 0, 0, {0, 0, 100, 11880, 7860}},
      {"negative top and left", 0, -5, -5, 0, 0, {0, 0, 0, 11880, 7860}},
      {"crossing the right edge", 0, 0, 9000, 0, 0, {0, 0, 19200 - 11880, 11880, 7860}},
      {"too near the bottom", 0, 7000, 0, 0, 0, {0, 14400 - 240 - 7860, 0, 11880, 7860}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placement p = RestorePlacement(c.state, c.top, c.left, c.height, c.width, current, sw, sh);
    EXPECT_EQ(p.state, c.want.state);
    EXPECT_EQ(p.top, c.want.top);
    EXPECT_EQ(p.left, c.want.left);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
  }
}
