/*
 * Sends key events to a widget and checks the states that the keyboard module keeps from them,
 * then replaces the whole state at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Keyboard.h"

namespace {

TEST(Keyboard, FollowsKeysAndTakesANewState) {
  keyboard::Install();
  QWidget w;
  auto send = [&](QEvent::Type t, int key) {
    QKeyEvent e(t, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  send(QEvent::KeyPress, Qt::Key_F1);
  // Held down but not toggled: only the top bit of the byte is set, which reads as -128.
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), -128);
  send(QEvent::KeyPress, Qt::Key_CapsLock);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), -127);  // down and toggled on
  send(QEvent::KeyRelease, Qt::Key_CapsLock);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);

  keyboard::KeyState state{};
  state[keyboard::VK_CAPITAL] = 1;
  keyboard::SetKeyboardState(state);
  // F1 was never released, so only the new state can have cleared it.
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_F1), 0);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_CAPITAL), 1);
  EXPECT_EQ(keyboard::GetKeyState(keyboard::VK_NUMLOCK), 0);
  keyboard::SetKeyboardState({});
}

}  // namespace
