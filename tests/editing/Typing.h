#pragma once
// Typing into a box as the operator does: one key press per character, at
// the cursor (the end unless moved).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void Type(QWidget* box, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}
