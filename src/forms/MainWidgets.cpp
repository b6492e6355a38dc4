#include "forms/MainWidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/SysColors.h"
#include "forms/MainLayout.h"

Hotspot::Hotspot(QWidget* parent) : QLabel(parent) {
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_NoMousePropagation);
}

void Hotspot::SetBorderStyle(int style) {
  if (border_ == style) return;
  border_ = style;
  update();
}

void Hotspot::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved();
  e->accept();
}

void Hotspot::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void Hotspot::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click) emit clicked();
}

void Hotspot::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (border_ == 1) {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

QPixmap& PictureBox::Image() {
  const qreal dpr = devicePixelRatioF();
  const QSize want = size() * dpr;
  if (image_.size() != want) {
    QPixmap pm(want);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    image_ = pm;
  }
  return image_;
}

void PictureBox::SetImage(const QPixmap& pm) {
  image_ = pm;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, image_);
}

void PictureBox::ShadeCaption() {
  const int W = qint16(width());
  const int H = qint16(height());
  const QColor S = syscolors::ToQColor(syscolors::GetSysColor(syscolors::COLOR_ACTIVECAPTION));
  const QColor E = syscolors::ToQColor(syscolors::GetSysColor(syscolors::COLOR_GRADIENTACTIVECAPTION));
  QPixmap& img = Image();
  if (W < 0 || H < 0) return update();
  // One row of the shade, stretched down the picture: a line per column
  // drawn with its own pen costs more than all the bar's other drawing.
  QImage row(W + 1, 1, QImage::Format_RGB32);
  for (int x = 0; x <= W; ++x) row.setPixel(x, 0, mainlayout::ShadeColumn(S, E, W, x).rgb());
  {
    QPainter p(&img);
    p.drawImage(QRect(0, 0, W + 1, H + 1), row);
  }
  update();
}
