#pragma once
// The keyboard state as the old calls give it: 256 bytes by virtual-key
// code, 0x80 while the key is down, 0x01 while a lock key is toggled on.
// The table follows the keys pressed in the program's windows (Install
// once at start-up); SetKeyboardState replaces it.
#include <array>
#include <cstdint>

namespace keyboard {

constexpr int VK_F1 = 112;
constexpr int VK_NUMLOCK = 144;
constexpr int VK_CAPITAL = 20;
constexpr int VK_SCROLL = 145;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;

using KeyState = std::array<std::uint8_t, 256>;

// Starts following key presses and releases of the application.
void Install();

// The key's state as a 16-bit value: negative while it is down (-128, or
// -127 when also toggled), 1 when toggled and up, 0 otherwise.
std::int16_t GetKeyState(int vk);
void GetKeyboardState(KeyState& state);
void SetKeyboardState(const KeyState& state);

// The virtual-key code of a Qt key, 0 when it has none.
int VirtualKey(int qtKey);

}  // namespace keyboard
