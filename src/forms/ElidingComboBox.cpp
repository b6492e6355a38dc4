#include "forms/ElidingComboBox.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace forms {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentTextChanged, this, [this] { UpdateToolTip(); });
}

int ElidingComboBox::TextRoom() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  QRect room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  if (!opt.currentIcon.isNull()) room.setWidth(room.width() - opt.iconSize.width() - 4);
  // The style draws the text one pixel inside the field at either side.
  return room.width() - 2;
}

QString ElidingComboBox::ShownText() const {
  const QString text = currentText();
  if (isEditable()) return text;
  const int room = TextRoom();
  const QFontMetrics fm = fontMetrics();
  QString shown = fm.elidedText(text, Qt::ElideRight, room);
  // elidedText can pass its width by a pixel (the ellipsis is measured
  // apart from its neighbours): shorten until the text as drawn fits.
  for (int width = room; shown != text && fm.horizontalAdvance(shown) > room && width > 0;)
    shown = fm.elidedText(text, Qt::ElideRight, width -= fm.horizontalAdvance(shown) - room);
  return shown;
}

void ElidingComboBox::UpdateToolTip() {
  const QString text = currentText();
  setToolTip(ShownText() == text ? QString() : text);
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  if (!isEditable()) opt.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  UpdateToolTip();
}

void ElidingComboBox::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateToolTip();
}

}  // namespace forms
