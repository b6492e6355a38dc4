#pragma once
// The main window's geometry rules, in twips, apart from any widget: where
// the four panels go for a window size, how a title bar grows to the
// system caption height, the colours of the caption gradient, and how a
// saved window placement is brought back onto the screen.
#include <QColor>
#include <QRectF>

namespace mainlayout {

// The window's design outer size and the smallest it may be dragged to.
constexpr int kDesignWidth = 11880;
constexpr int kDesignHeight = 7860;
constexpr int kMinWidth = 12000;
constexpr int kMinHeight = 8550;

// The outer size after the minimum rule (each side on its own). A screen
// whose free area (roomWidth x roomHeight, twips) is smaller than the
// minimum lowers the minimum to that area, so that the window can be made
// to fit it.
struct OuterSize {
  int width = 0;
  int height = 0;
  bool operator==(const OuterSize&) const = default;
};
OuterSize ApplyMinimumSize(int width, int height, int roomWidth = kMinWidth, int roomHeight = kMinHeight);

// Frame sizes of the four panels; they never change.
constexpr double kQBWidth = 5775, kQBHeight = 3675;        // QuickButtons
constexpr double kToolsWidth = 5775, kToolsHeight = 3615;  // Tools
constexpr double kHHWidth = 5775, kHHHeight = 3675;        // Handheld Status
constexpr double kMatrixWidth = 5775, kMatrixHeight = 3615;  // Recent Uploaded Orders
constexpr double kLogoWidth = 1800, kLogoHeight = 300;

// Top-left corners in twips for an outer window size W x H.
struct PanelPlaces {
  double qbLeft, qbTop;
  double toolsLeft, toolsTop;
  double hhLeft, hhTop;
  double matrixLeft, matrixTop;
  double logoLeft, logoTop;
};
PanelPlaces PlacePanels(double W, double H);

// The panels in a client area whose bottom cuts the lower panels (a
// window that the minimum let shrink to a low screen): the lower panels
// rise to end kFitMargin above the client's bottom, the QuickButtons panel
// rises with them as far as the client's top, and the Handheld Status
// panel, whose buttons scroll, gives up the rest of its height (down to
// kHHMinHeight), ending kFitGap above Recent Uploaded Orders. A client
// that holds the lower panels keeps the places as they are.
constexpr double kFitMargin = 60, kFitGap = 45;
constexpr double kHHMinHeight = 1935;  // its title, one row of buttons, Reset
struct FittedPanels {
  PanelPlaces places;
  double hhHeight = kHHHeight;
};
FittedPanels FitPanels(const PanelPlaces& places, double clientHeight);

// Title bar height for the system's sizing border width B and caption
// height C (pixels): (3 B + C) x 15 twips.
int TitleHeight(int borderWidth, int captionHeight);

// A title bar fitted to height T: a lower bar grows upwards (its bottom
// edge stays) and its help icon is centred again unless it keeps top 0.
struct TitleBar {
  double top = 0;
  double height = 0;
  double helpTop = 0;
};
TitleBar FitTitleBar(const TitleBar& bar, int T, int borderWidth, double iconHeight,
                     bool helpKeepsTop);

// The colour of column x (0..width) of the caption gradient from start
// (left edge) to end (right edge): the step per column is kept in single
// precision and each channel is rounded half to even.
QColor ShadeColumn(QColor start, QColor end, int width, int x);

// The row a HotSync shows over the QuickButtons picture: "Synchronizing:"
// right-aligned in its label, the user's name in the label beside it, both
// on the display's box (its left and width given, twips), kSyncBoxMargin
// inside its edges. The name's label takes its text's width and line
// height (never less than its design size), and stands so that the name's
// base line is the message's at whatever size the name is shown (each
// label centres its line); a name that would pass the box's inner right
// edge moves the row left, as far as the message's text may go (the box's
// inner left edge; the message's label gives up its empty left part to
// stay in the box). fits: the name then ends inside the box.
struct SyncPlace {
  double left, top, width, height;
};
// A text as its label draws it (twips): its width, its line's height and
// the part of the line above the base line.
struct SyncText {
  double width, line, ascent;
};
constexpr SyncPlace kSyncMessage{960, 1200, 2175, 435};
constexpr SyncPlace kSyncName{3240, 1140, 1365, 435};
constexpr double kSyncNamePoints = 18;
constexpr double kSyncBoxMargin = 60;
struct SyncRow {
  SyncPlace message = kSyncMessage;
  SyncPlace name = kSyncName;
  bool fits = true;
};
SyncRow PlaceSyncRow(double boxLeft, double boxWidth, const SyncText& message, const SyncText& name);

// Window placement restored from the settings file (twips).
struct Placement {
  int state = 0;  // 0 normal, 1 minimised, 2 maximised
  int top = 0, left = 0, width = 0, height = 0;
};
// state: the saved WindowState; saved*: the saved position and size;
// current: the window as it stands; screen size in twips. The result is
// normal for 0 and 1 (then only 0 applies the saved values) and maximised
// otherwise; the position is then kept on the screen.
Placement RestorePlacement(int savedState, int savedTop, int savedLeft, int savedHeight,
                           int savedWidth, const Placement& current, int screenWidth,
                           int screenHeight);

// A normal window placement made to fit the screen's free area (twips):
// no wider or higher than it, and moved into it where it crosses an edge.
Placement FitPlacement(const Placement& p, int roomLeft, int roomTop, int roomWidth, int roomHeight);

}  // namespace mainlayout
