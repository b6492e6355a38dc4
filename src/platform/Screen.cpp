/*
 * Converts between twips and widget pixels and keeps the pointer code last set. Widgets hold whole
 * pixels, so a twip value that is not a multiple of 15 comes back changed: SetLeft with 100 moves
 * to pixel 7, and LeftOf then gives 105.
 */
#include "Screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace screen {

int ToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

namespace {
QSize ScreenPixels() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(800, 600);
}
int g_pointer = 0;
bool g_overridden = false;
}  // namespace

int Width() { return ToTwips(ScreenPixels().width()); }
int Height() { return ToTwips(ScreenPixels().height()); }

void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}
int LeftOf(const QWidget* w) { return ToTwips(w->x()); }
int TopOf(const QWidget* w) { return ToTwips(w->y()); }
int WidthOf(const QWidget* w) { return ToTwips(w->width()); }
int HeightOf(const QWidget* w) { return ToTwips(w->height()); }
void SetLeft(QWidget* w, int left) { w->move(ToPixels(left), w->y()); }
void SetTop(QWidget* w, int top) { w->move(w->x(), ToPixels(top)); }
void SetHeight(QWidget* w, int height) { w->resize(w->width(), ToPixels(height)); }

void SetMousePointer(int pointer) {
  // Stored before the switch, so MousePointer also gives back codes that have no cursor here.
  g_pointer = pointer;
  // Qt stacks override cursors; taking ours off first keeps at most one of them there, so a single
  // restore undoes it.
  if (g_overridden) {
    QApplication::restoreOverrideCursor();
    g_overridden = false;
  }
  Qt::CursorShape shape;
  switch (pointer) {
    case 11: shape = Qt::WaitCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 1: shape = Qt::ArrowCursor; break;
    default: return;
  }
  QApplication::setOverrideCursor(QCursor(shape));
  g_overridden = true;
}

int MousePointer() { return g_pointer; }

}  // namespace screen
