#pragma once
// A key pressed and let go as the operator does, sent to the control that
// has the focus (or to the window when none has it).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void PressKey(QWidget* at, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(at, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(at, &release);
}

// Escape to the focused control of a window, where the window's own
// shortcut or its Cancel button takes it.
inline void PressEscapeIn(QWidget* window) {
  PressKey(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
}
