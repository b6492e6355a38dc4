/*
 * Turns mouse presses into clicks, keeps a drawing between paint events and scrolls buttons that
 * are placed by hand. A label pairs a left press with its release and emits a signal, leaving the
 * action to whoever is connected. The picture draws into a pixmap it owns, and its paint event
 * only copies that pixmap out. The pane filters the events of its content and of the buttons on
 * it, and measures the content again whenever a button is added, removed, moved, resized, shown or
 * hidden.
 */
#include "forms/MainWidgets.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/SysColors.h"
#include "forms/MainLayout.h"

ClickLabel::ClickLabel(QWidget* parent, const QColor& border) : QLabel(parent), borderColour_(border) {}

void ClickLabel::SetBorderStyle(int style) {
  if (border_ == style) return;
  border_ = style;
  update();
}

void ClickLabel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  // A press that is dragged off the label and released outside is no click, since the release
  // point must lie inside too.
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click) emit clicked();
}

void ClickLabel::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (border_ == 1) {
    QPainter p(this);
    p.setPen(QPen(borderColour_.isValid() ? borderColour_ : palette().color(QPalette::WindowText), 1));
    // A one-pixel outline reaches one pixel past the rectangle's size, so a label 100 wide needs
    // 99 here to keep its right edge visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

Hotspot::Hotspot(QWidget* parent) : ClickLabel(parent) {
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_NoMousePropagation);
}

void Hotspot::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved();
  e->accept();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

// Compares sizes in device pixels: a 200 x 20 widget at ratio 1.5 wants 300 x 30. On a mismatch
// the old drawing is dropped for a transparent surface, so callers paint again after a resize, and
// call update() themselves.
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
  // Sizes wrap at 16 bits: a width of 32768 becomes -32768, and the check below then only
  // repaints.
  const int W = qint16(width());
  const int H = qint16(height());
  const QColor S = syscolors::ToQColor(syscolors::GetSysColor(syscolors::COLOR_ACTIVECAPTION));
  const QColor E = syscolors::ToQColor(syscolors::GetSysColor(syscolors::COLOR_GRADIENTACTIVECAPTION));
  QPixmap& img = Image();
  if (W < 0 || H < 0) return update();
  // One row of the shade, stretched down the picture: a line per column
  // drawn with its own pen costs more than all the bar's other drawing.
  QImage row(W + 1, 1, QImage::Format_RGB32);
  // Columns run from 0 to W inclusive, hence the W + 1 pixels; the last one falls just beyond the
  // picture's right edge.
  for (int x = 0; x <= W; ++x) row.setPixel(x, 0, mainlayout::ShadeColumn(S, E, W, x).rgb());
  {
    QPainter p(&img);
    p.drawImage(QRect(0, 0, W + 1, H + 1), row);
  }
  update();
}

ButtonPane::ButtonPane(QWidget* parent, int gap) : QScrollArea(parent), gap_(gap) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Tab goes to the buttons on the pane, never to the pane itself.
  setFocusPolicy(Qt::NoFocus);
  // The panel's own background shows through.
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  // Installed before any button can be added, so that each one's ChildAdded event is seen.
  content->installEventFilter(this);
  setWidget(content);
  content->resize(0, 0);
  // The horizontal bar is never shown: its value takes the left margin
  // away while the vertical bar narrows the view.
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this,
          [this](int, int max) { horizontalScrollBar()->setValue(max); });
}

void ButtonPane::ShowButton(QWidget* w) {
  if (w && Content()->isAncestorOf(w)) ensureWidgetVisible(w, 0, 0);
}

bool ButtonPane::eventFilter(QObject* watched, QEvent* event) {
  QWidget* content = widget();
  if (watched == content) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      // Only an added child is examined; a removed one may already be partly destroyed.
      if (event->type() == QEvent::ChildAdded && child->isWidgetType()) child->installEventFilter(this);
      FitContent();
    }
    return QScrollArea::eventFilter(watched, event);
  }
  // A button moved to another parent still has this filter, so its parent is checked each time.
  if (watched->isWidgetType() && static_cast<QWidget*>(watched)->parentWidget() == content) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        FitContent();
        break;
      case QEvent::FocusIn:
        // Not for a click: the button must stay under the pointer until
        // the button is released.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
          ShowButton(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
  }
  // The base class must still see these events, as it follows the content's resizes to set the
  // scroll bars.
  return QScrollArea::eventFilter(watched, event);
}

void ButtonPane::FitContent() {
  QWidget* content = widget();
  if (!content) return;
  int right = 0, bottom = 0, row = 0;
  for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Tests the button's own hidden state, so buttons count even before the window is on screen.
    if (w->isHidden()) continue;
    // QRect::right() is the last pixel inside, hence the 1: a button at x 60, 50 wide, gives 110,
    // and a gap of 4 makes the content 114 wide.
    right = std::max(right, w->geometry().right() + 1);
    bottom = std::max(bottom, w->geometry().bottom() + 1);
    // Keeps the lowest height among the shown buttons; 0 means none has been met yet.
    row = row ? std::min(row, w->height()) : w->height();
  }
  const QSize want = right > 0 ? QSize(right + gap_, bottom + gap_) : QSize(0, 0);
  if (content->size() != want) content->resize(want);
  // A step of the bar or the wheel moves by a row.
  verticalScrollBar()->setSingleStep(std::max(1, row + gap_));
}
