#pragma once
// Screen metrics in the old unit of window layout: twips, 15 to a pixel.
// Places and sizes of our windows and controls are kept in twips; these
// helpers turn them into pixels for Qt and back.
#include <QString>

class QWidget;

namespace screen {

constexpr int kTwipsPerPixel = 15;
inline int TwipsPerPixelX() { return kTwipsPerPixel; }
inline int TwipsPerPixelY() { return kTwipsPerPixel; }

// Twips to pixels, half to even; pixels to twips.
int ToPixels(double twips);
inline int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// The primary screen's size in twips (the whole screen, as Screen.Width).
int Width();
int Height();

// Places a control at (left, top) with the given size, all in twips.
void Place(QWidget* w, int left, int top, int width, int height);
int LeftOf(const QWidget* w);
int TopOf(const QWidget* w);
int WidthOf(const QWidget* w);
int HeightOf(const QWidget* w);
void SetLeft(QWidget* w, int left);
void SetTop(QWidget* w, int top);
void SetHeight(QWidget* w, int height);

// Screen.MousePointer: 0 default, 11 hourglass, 13 arrow and hourglass,
// 1 arrow; other values show the default pointer.
void SetMousePointer(int pointer);
int MousePointer();

}  // namespace screen
