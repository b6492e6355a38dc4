#pragma once
// A key pressed and let go as the operator does, sent to the control that
// has the focus (or to the window when none has it).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// text is what the keyboard sends with the key: a text box types it ("\t"
// for Tab), where a key without it would pass the box by.
inline void PressKey(QWidget* at, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(at, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(at, &release);
}

// Escape to the focused control of a window, where the window's own
// shortcut or its Cancel button takes it.
inline void PressEscapeIn(QWidget* window) {
  PressKey(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
}
