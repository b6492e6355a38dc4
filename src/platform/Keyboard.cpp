/*
 * Keeps one 256-byte table of key states by virtual-key code and answers the state calls from it.
 * A filter on the application object watches key events on their way to widgets, turns the Qt key
 * into a code with VirtualKey and updates that code's byte. The state calls run Install first, so
 * tracking starts at the latest with the first of them.
 */
#include "Keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace keyboard {

namespace {
KeyState& Table() {
  static KeyState t{};
  return t;
}

class Tracker : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType()) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int vk = VirtualKey(k->key());
      // Auto-repeat is left out because a held Caps Lock would otherwise flip its toggle bit at
      // every repeat; 0 stands for a key without a code.
      if (vk > 0 && !k->isAutoRepeat()) {
        std::uint8_t& s = Table()[vk];
        if (e->type() == QEvent::KeyPress) {
          s |= 0x80;
          if (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL) s ^= 0x01;
        } else {
          s &= static_cast<std::uint8_t>(~0x80);
        }
      }
    }
    // False lets the event go on to its widget.
    return false;
  }
};
}  // namespace

void Install() {
  static Tracker* tracker = nullptr;
  // Before the application object exists nothing is installed, and a later call tries again.
  if (tracker || !QCoreApplication::instance()) return;
  tracker = new Tracker;
  tracker->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker);
}

std::int16_t GetKeyState(int vk) {
  Install();
  if (vk < 0 || vk > 255) return 0;
  const std::uint8_t s = Table()[vk];
  // 0xFF80 read as a signed 16-bit value is -128, so a key that is down tests as negative.
  return static_cast<std::int16_t>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

void GetKeyboardState(KeyState& state) {
  Install();
  state = Table();
}

void SetKeyboardState(const KeyState& state) {
  Install();
  Table() = state;
}

int VirtualKey(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return 0;
  }
}

}  // namespace keyboard
