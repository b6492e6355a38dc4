/*
 * Checks the arithmetic that places the main window and what is drawn in it, on plain numbers and
 * without opening a window. The outer size is raised to a minimum, PlacePanels turns that size
 * into panel positions, and FitPanels corrects those positions for a client area that is too low.
 * Separate functions bring a saved placement back onto the screen, grow title bars and shade a
 * gradient. Lengths are in twips, 15 to a pixel at scale 1, and the results depend on the
 * arguments alone, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "forms/MainLayout.h"

using namespace mainlayout;

// The minimum is 12000 by 8550. A side below it is raised to it and the other is left alone: 16000
// x 8000 becomes 16000 x 8550.
TEST(MainLayout, MinimumSizeSnapsEachSideOnItsOwn) {
  EXPECT_EQ(ApplyMinimumSize(11000, 8000), (OuterSize{12000, 8550}));
  EXPECT_EQ(ApplyMinimumSize(16000, 8000), (OuterSize{16000, 8550}));
  EXPECT_EQ(ApplyMinimumSize(11999, 9000), (OuterSize{12000, 9000}));
  EXPECT_EQ(ApplyMinimumSize(12000, 8550), (OuterSize{12000, 8550}));
}

TEST(MainLayout, AScreenLowerOrNarrowerThanTheMinimumLowersIt) {
  // A 1 920 x 1 080 screen at scale 2: 960 x 540 pixels free.
  EXPECT_EQ(ApplyMinimumSize(11000, 7000, 14400, 8100), (OuterSize{12000, 8100}));
  // The free height of 8100 replaces the minimum of 8550, so a window already that high is not
  // pushed past the screen.
  EXPECT_EQ(ApplyMinimumSize(11000, 8100, 14400, 8100), (OuterSize{12000, 8100}));
  // Only the width is short here: the minimum drops from 12000 to 10000, and the height of 9000
  // stays because it exceeds 8550.
  EXPECT_EQ(ApplyMinimumSize(9000, 9000, 10000, 20000), (OuterSize{10000, 9000}));
  EXPECT_EQ(ApplyMinimumSize(11000, 8000, 19200, 14400), (OuterSize{12000, 8550}));
}

TEST(MainLayout, AClientTooLowForThePanelsShortensTheHandheldStatusPanel) {
  const PanelPlaces design = PlacePanels(12000, 8550);
  // High enough: nothing moves.
  for (double client : {7755.0, 9000.0}) {
    // 7755 still counts as high enough, so it guards the boundary against shortening too early.
    const FittedPanels same = FitPanels(design, client);
    EXPECT_DOUBLE_EQ(same.hhHeight, kHHHeight);
    EXPECT_DOUBLE_EQ(same.places.toolsTop, design.toolsTop);
    EXPECT_DOUBLE_EQ(same.places.qbTop, design.qbTop);
  }
  for (double client : {7600.0, 7200.0, 5000.0}) {
    SCOPED_TRACE(client);
    const FittedPanels f = FitPanels(design, client);
    const PanelPlaces& p = f.places;
    EXPECT_DOUBLE_EQ(p.toolsTop, p.matrixTop);
    EXPECT_DOUBLE_EQ(p.hhTop, design.hhTop);  // under the logo
    EXPECT_DOUBLE_EQ(p.hhLeft, design.hhLeft);
    // The panel gives up height but stops at its minimum, even for a client of 5000 that cannot
    // hold everything.
    EXPECT_GE(f.hhHeight, kHHMinHeight);
    EXPECT_LT(f.hhHeight, kHHHeight);
    // No panel over another.
    EXPECT_GE(p.qbTop, 0);
    EXPECT_GE(p.toolsTop, p.qbTop + kQBHeight + kFitGap);
    EXPECT_GE(p.matrixTop, p.hhTop + f.hhHeight + kFitGap);
    // Inside the client while the client can hold them.
    if (client >= kQBHeight + kFitGap + kToolsHeight + kFitMargin) {
      // The 1e-9 absorbs rounding in the double sums.
      EXPECT_LE(p.toolsTop + kToolsHeight, client - kFitMargin + 1e-9);
    }
  }
}

TEST(MainLayout, APlacementLargerThanTheFreeAreaIsFittedIntoIt) {
  // Placement lists state, top, left, width, height. A height of 8700 is cut to 8100, which forces
  // the top to 0; the width fits, so only the left moves, from 9000 to 2520.
  const Placement fit = FitPlacement({0, 600, 9000, 11880, 8700}, 0, 0, 14400, 8100);
  EXPECT_EQ(fit.width, 11880);
  EXPECT_EQ(fit.height, 8100);
  EXPECT_EQ(fit.top, 0);
  EXPECT_EQ(fit.left, 14400 - 11880);
  const Placement inside = FitPlacement({0, 300, 450, 11880, 7860}, 0, 360, 19200, 14040);
  EXPECT_EQ(inside.top, 360);  // below a panel at the screen's top
  EXPECT_EQ(inside.left, 450);
  EXPECT_EQ(inside.height, 7860);
}

TEST(MainLayout, PanelsFollowTheWindowSize) {
  const struct {
    double W, H;
    double left, right, upper, lower, logo;
  } cases[] = {
      {12000, 8550, 112.5, 5992.5, 420, 4140, 9967.5},
      {16000, 12000, 1112.5, 8992.5, 1282.5, 5865, 12967.5},
  };
  // From the first case to the second the width grows by 4000 and the height by 3450. The left
  // column moves by a quarter of the width (1000), the right column and the logo by three quarters
  // (3000), the upper row by a quarter of the height (862.5) and the lower row by half (1725).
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
  // The bar is 105 higher and its bottom stays at 615, so the top goes from 300 to 195. The help
  // position moves down by half the growth, 52.5, unless the last argument is true.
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
  // Height comes before width here, as in the call to RestorePlacement, but Placement holds width
  // first. That is why 9000, 13000 is expected back as 13000, 9000.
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
    // A position is pulled back only as far as needed: left 9000 becomes 19200 - 11880 = 7320, and
    // top 7000 becomes 14400 - 240 - 7860 = 6300. A top beyond the screen height goes to 0
    // instead.
    const Placement p = RestorePlacement(c.state, c.top, c.left, c.height, c.width, current, sw, sh);
    EXPECT_EQ(p.state, c.want.state);
    EXPECT_EQ(p.top, c.want.top);
    EXPECT_EQ(p.left, c.want.left);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
  }
}
