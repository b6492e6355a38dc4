/*
 * Steps a number from two arrow buttons or from the buddy's key presses, all of which end in
 * StepBy. That takes its start from Value, clamps the result and writes it to the buddy. value_ is
 * the fallback when the buddy's text is no whole number in range, and the position itself when
 * there is no buddy.
 */
#include "platform/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  setFocusPolicy(Qt::NoFocus);
  for (auto [arrow, type] : {std::pair{up_, Qt::UpArrow}, std::pair{down_, Qt::DownArrow}}) {
    arrow->setArrowType(type);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
  }
  connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
  connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::SetBuddy(QLineEdit* buddy) {
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void UpDown::SetRange(int min, int max) {
  min_ = min;
  // A max below min gives a range of min alone, since clamp needs its bounds in order.
  max_ = std::max(min, max);
  value_ = std::clamp(value_, min_, max_);
}

int UpDown::Value() const {
  if (!buddy_) return value_;
  bool ok = false;
  const int shown = buddy_->text().trimmed().toInt(&ok);
  return ok && shown >= min_ && shown <= max_ ? shown : value_;
}

void UpDown::StepBy(int steps) {
  const int from = Value();
  value_ = std::clamp(from + steps, min_, max_);
  // Nothing is written without a change: with value_ at a max of 100, a step up leaves even an
  // unreadable text in the box.
  if (buddy_ && value_ != from) buddy_->setText(QString::number(value_));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      StepBy(key->key() == Qt::Key_Up ? 1 : -1);
      // True keeps the key from the box; arrows with a modifier, or pressed while the control is
      // disabled, go on to it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The upper half steps up, the lower half down.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
  down_->setGeometry(0, half, width(), height() - half);
}
