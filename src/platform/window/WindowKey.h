// The keys the window reports, by their place on the keyboard (so movement keys stay put
// whatever the keyboard layout, Cyrillic included). The input model maps them to its own.
#pragma once

#include <cstdint>

namespace platform {

enum class WindowKey : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Enter, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash,
  Backslash, Grave, CapsLock,
};

enum class WindowButton : std::uint8_t { Left, Middle, Right, Back, Forward };

enum class FingerPhase : std::uint8_t { Began, Moved, Ended };

}  // namespace platform
