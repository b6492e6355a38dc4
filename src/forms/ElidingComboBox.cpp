/*
 * Paints a combo box whose entry is shortened to the room the style leaves, and keeps the tool tip
 * in step. Painting and tool tip take their text from the same measurement, so they agree on
 * whether the entry is cut. Changes of text, size, font or style can alter that result, so each
 * refreshes the tip.
 */
#include "forms/ElidingComboBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "forms/Controls.h"

namespace forms {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentTextChanged, this, [this] { UpdateToolTip(); });
}

int ElidingComboBox::TextRoom() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  QRect room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  // A 120 pixel field with a 16 pixel icon leaves 120 - 16 - 4 - 2 = 98 pixels for text.
  if (!opt.currentIcon.isNull()) room.setWidth(room.width() - opt.iconSize.width() - 4);
  // The style draws the text one pixel inside the field at either side.
  return room.width() - 2;
}

QString ElidingComboBox::ShownText() const {
  const QString text = currentText();
  if (isEditable()) return text;
  return ElidedToFit(fontMetrics(), text, TextRoom());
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
  // Only this paint's copy is shortened; currentText() stays whole.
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
