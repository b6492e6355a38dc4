#pragma once
// Small controls of the main window, reused by the windows drawn like it
// (the handheld install, the Quick Start guide): the clickable label and
// the hotspot made of it (a transparent label that acts as the button
// drawn under it), a clickable picture, the picture
// box that keeps what was drawn on it, and the pane that scrolls rows of
// buttons placed by hand.
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

// A label that reports a click (a left press and its release inside it)
// and can draw a single line around itself: border style 0 (none) or 1,
// as the old labels had, in the given colour (none given: the palette's
// text colour). Who emits mouseMoved is the subclass's or its window's.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr, const QColor& border = QColor());
  int BorderStyle() const { return border_; }
  void SetBorderStyle(int style);

 signals:
  void clicked();
  void mouseMoved();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor borderColour_;
  int border_ = 0;
  bool pressed_ = false;
};

// The main window's clickable label: the pointing hand over it, and every
// mouse move over it reported.
class Hotspot : public ClickLabel {
  Q_OBJECT
 public:
  explicit Hotspot(QWidget* parent = nullptr);

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
};

// A picture box with persistent drawing: paint into Image() and it is shown
// until it is painted again.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // The drawing surface, at the widget's size and the screen's pixel ratio.
  QPixmap& Image();
  void SetImage(const QPixmap& pm);
  // Paints the active caption's gradient across the picture, left to right.
  void ShadeCaption();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap image_;
};

// A see-through pane for buttons placed by their own coordinates on
// Content() (the handheld buttons, five to a row, as many rows as there are
// handhelds). The content grows with every button shown on it to the far
// edges of the buttons plus a gap; rows below the pane's lower edge are
// reached by a vertical scroll bar at its right, which shows only while it
// is needed, and by the wheel. A button that takes the focus is scrolled
// into view. Where the scroll bar leaves the content too little room, the
// content gives up its left margin first, so the right-most column stays
// clear of the bar.
class ButtonPane : public QScrollArea {
  Q_OBJECT
 public:
  // gap: the room kept beyond the right-most and the lowest button, pixels.
  explicit ButtonPane(QWidget* parent = nullptr, int gap = 4);
  QWidget* Content() const { return widget(); }
  // Scrolls so that the whole of w, a button on the content, is in view.
  void ShowButton(QWidget* w);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitContent();
  int gap_;
};
