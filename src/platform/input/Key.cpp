/*
 * Maps keys to their names and back through one table, which also supplies the names registered
 * for the Key enum.
 */
#include "platform/input/Key.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

// Indexed by the value of Key, so the order must match the enum. A key added there needs its name
// at the same position; a missing last entry would be a null pointer, which allKeys cannot turn
// into a string.
static constexpr std::array<const char*, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12"};

static std::vector<std::pair<std::string, Key>> allKeys() {
  std::vector<std::pair<std::string, Key>> out;
  for (int i = 0; i < kKeyCount; ++i) out.emplace_back(kNames[static_cast<std::size_t>(i)], static_cast<Key>(i));
  return out;
}

static const EnumRegistration<Key> keyNames("Key", allKeys());

// Case counts: "Space" is found, "space" gives nullopt.
std::optional<Key> keyNamed(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (name == kNames[static_cast<std::size_t>(i)]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* keyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : "?";
}

}  // namespace platform
