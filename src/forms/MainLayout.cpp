/*
 * Works out where a main window's parts go, by arithmetic on the values passed in: no state is
 * kept, and each function returns a new value. PlacePanels and FitPanels form a pair, the first
 * placing the panels for a client size and the second closing them up when the lower ones would
 * pass the client's bottom. The rest stand alone, covering window size and place, the title bar
 * and its shading, and the sync row.
 */
#include "forms/MainLayout.h"

#include <algorithm>
#include <cmath>

namespace mainlayout {

// The minimum itself shrinks to the room, so a small screen is never outgrown on its account; a
// size already above the minimum is not cut to the room.
OuterSize ApplyMinimumSize(int width, int height, int roomWidth, int roomHeight) {
  const int minWidth = std::min(kMinWidth, roomWidth), minHeight = std::min(kMinHeight, roomHeight);
  return {width < minWidth ? minWidth : width, height < minHeight ? minHeight : height};
}

PanelPlaces PlacePanels(double W, double H) {
  PanelPlaces p{};
  p.qbLeft = W / 4 - kQBWidth / 2;
  p.toolsLeft = W / 4 - kToolsWidth / 2;
  p.hhLeft = W / 4 * 3 - kHHWidth / 2 - 120;
  p.matrixLeft = W / 4 * 3 - kMatrixWidth / 2 - 120;
  p.qbTop = H / 4 - kQBHeight / 2 + 120;
  p.hhTop = H / 4 - kHHHeight / 2 + 120;
  p.toolsTop = H / 2 - 135;
  p.matrixTop = H / 2 - 135;
  p.logoTop = 0;
  p.logoLeft = p.hhLeft + kHHWidth - kLogoWidth;
  return p;
}

FittedPanels FitPanels(const PanelPlaces& places, double clientHeight) {
  FittedPanels f{places, kHHHeight};
  const double lowerHeight = std::max(kToolsHeight, kMatrixHeight);
  if (places.toolsTop + lowerHeight <= clientHeight) return f;
  PanelPlaces& p = f.places;
  // The lowest the lower panels can rise to: below the QuickButtons panel
  // at the client's top, and below the smallest Handheld Status panel.
  const double highest = std::max(kQBHeight, p.hhTop + kHHMinHeight) + kFitGap;
  // The lower panels only move up, and the limit above outranks the client's bottom: in a very low
  // client they still run past it.
  const double lowerTop = std::min(places.toolsTop, std::max(highest, clientHeight - kFitMargin - lowerHeight));
  p.toolsTop = p.matrixTop = lowerTop;
  p.qbTop = std::max(0.0, std::min(places.qbTop, lowerTop - kFitGap - kQBHeight));
  // The upper right panel keeps its top and gives up height instead.
  f.hhHeight = std::clamp(lowerTop - kFitGap - p.hhTop, kHHMinHeight, kHHHeight);
  return f;
}

int TitleHeight(int borderWidth, int captionHeight) {
  return (3 * borderWidth + captionHeight) * 15;
}

// Only grows the bar, and upwards, so its bottom edge stays: top 0 and height 300 with T 330 give
// top -30.
TitleBar FitTitleBar(const TitleBar& bar, int T, int borderWidth, double iconHeight,
                     bool helpKeepsTop) {
  if (bar.height >= T) return bar;
  TitleBar out = bar;
  out.top = bar.top - (T - bar.height);
  out.height = T;
  if (!helpKeepsTop) out.helpTop = (T - 60.0 * borderWidth - iconHeight) / 2;
  return out;
}

// Column 0 has the start colour and column width would have the end, so the last one drawn, width
// - 1, stops a step short. From 0 to 5 over 10 columns, column 5 is 2.5 and rounds to 2.
QColor ShadeColumn(QColor start, QColor end, int width, int x) {
  const auto channel = [&](int s, int e) {
    const float step = width > 0 ? float(e - s) / float(width) : 0.0f;
    // nearbyint rounds half to even in the default rounding mode.
    const int v = int(std::nearbyint(float(s) + float(x) * step));
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                channel(start.blue(), end.blue()));
}

Placement RestorePlacement(int savedState, int savedTop, int savedLeft, int savedHeight,
                           int savedWidth, const Placement& current, int screenWidth,
                           int screenHeight) {
  Placement p = current;
  if (savedState == 0) {
    p.state = 0;
    p.top = savedTop;
    p.left = savedLeft;
    if (savedHeight > 0) p.height = savedHeight;
    if (savedWidth > 0) p.width = savedWidth;
  } else if (savedState == 1) {
    p.state = 0;
  } else {
    p.state = 2;
  }
  if (p.top < 0 || p.top > screenHeight) p.top = 0;
  if (p.left < 0 || p.left > screenWidth) p.left = 0;
  if (p.left + p.width > screenWidth) p.left = screenWidth - p.width;
  // Height 400 at top 500 on a screen of 1000 ends past 760, so top becomes 360.
  if (p.top + p.height > screenHeight - 240) p.top = screenHeight - 240 - p.height;
  return p;
}

Placement FitPlacement(const Placement& p, int roomLeft, int roomTop, int roomWidth, int roomHeight) {
  Placement out = p;
  // Size is cut before place, since std::clamp needs its upper bound no lower than its lower one.
  out.width = std::min(out.width, roomWidth);
  out.height = std::min(out.height, roomHeight);
  out.left = std::clamp(out.left, roomLeft, roomLeft + roomWidth - out.width);
  out.top = std::clamp(out.top, roomTop, roomTop + roomHeight - out.height);
  return out;
}

SyncRow PlaceSyncRow(double boxLeft, double boxWidth, const SyncText& message, const SyncText& name) {
  SyncRow r;
  r.name.width = std::max(kSyncName.width, name.width);
  r.name.height = std::max(kSyncName.height, name.line);
  const double baseLine = kSyncMessage.top + (kSyncMessage.height - message.line) / 2 + message.ascent;
  // Solved so that the name's text, centred in its own height, shares the message's baseline.
  r.name.top = baseLine - name.ascent - (r.name.height - name.line) / 2;
  const double over = kSyncName.left + r.name.width - (boxLeft + boxWidth - kSyncBoxMargin);
  // The message's text ends at its right edge, so the slack to its left is what the row can shift
  // into.
  const double messageTextLeft = kSyncMessage.left + kSyncMessage.width - message.width;
  const double room = std::max(0.0, messageTextLeft - (boxLeft + kSyncBoxMargin));
  const double shift = std::clamp(over, 0.0, room);
  r.name.left -= shift;
  const double messageRight = kSyncMessage.left + kSyncMessage.width - shift;
  r.message.left = std::max(kSyncMessage.left - shift, boxLeft + kSyncBoxMargin);
  r.message.width = messageRight - r.message.left;
  r.fits = over <= room;
  return r;
}

}  // namespace mainlayout
