#pragma once
// Small controls of the main window, reused by the windows drawn like it
// (the handheld install, the Quick Start guide): the hotspot (a transparent label that
// acts as the button drawn under it), a clickable picture, and the picture
// box that keeps what was drawn on it.
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// A label that reports clicks and mouse movement; border style 0 (none) or
// 1 (single line), as the old labels had.
class Hotspot : public QLabel {
  Q_OBJECT
 public:
  explicit Hotspot(QWidget* parent = nullptr);
  int BorderStyle() const { return border_; }
  void SetBorderStyle(int style);

 signals:
  void clicked();
  void mouseMoved();

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int border_ = 0;
  bool pressed_ = false;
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
