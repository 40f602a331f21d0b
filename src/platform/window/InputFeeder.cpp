/*
 * Translates window events into calls on the input model, dropping keys and buttons it has no name
 * for. Held keys and buttons are remembered so that losing focus can release them, and a finger
 * keeps one small id from landing until it lifts. Size changes go to the screen and a close
 * request goes to the engine instead of the input model.
 */
#include "platform/window/InputFeeder.h"

#include "platform/render/Screen.h"

namespace platform {

namespace {

// Letters, digits and function keys run in the same order in both lists.
template <class From, class To>
To offset(From key, From first, To firstTarget) {
  // Keeps the distance from the start of the run: a key 3 past `first` becomes the one 3 past
  // `firstTarget`.
  return static_cast<To>(static_cast<int>(firstTarget) + (static_cast<int>(key) - static_cast<int>(first)));
}

bool within(WindowKey key, WindowKey first, WindowKey last) {
  return static_cast<int>(key) >= static_cast<int>(first) && static_cast<int>(key) <= static_cast<int>(last);
}

std::optional<MouseButton> buttonOf(WindowButton b) {
  switch (b) {
    case WindowButton::Left: return MouseButton::Left;
    case WindowButton::Right: return MouseButton::Right;
    case WindowButton::Middle: return MouseButton::Middle;
    // Back and Forward end up here, and mouseButton then drops them.
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Key> InputFeeder::keyOf(WindowKey key) {
  if (within(key, WindowKey::A, WindowKey::Z)) return offset(key, WindowKey::A, Key::A);
  if (within(key, WindowKey::Digit0, WindowKey::Digit9)) return offset(key, WindowKey::Digit0, Key::Digit0);
  if (within(key, WindowKey::F1, WindowKey::F12)) return offset(key, WindowKey::F1, Key::F1);
  switch (key) {
    case WindowKey::Space: return Key::Space;
    case WindowKey::Enter: return Key::Enter;
    case WindowKey::Escape: return Key::Escape;
    case WindowKey::Tab: return Key::Tab;
    case WindowKey::Backspace: return Key::Backspace;
    case WindowKey::Delete: return Key::Delete;
    case WindowKey::LeftShift: return Key::LeftShift;
    case WindowKey::RightShift: return Key::RightShift;
    case WindowKey::LeftControl: return Key::LeftControl;
    case WindowKey::RightControl: return Key::RightControl;
    case WindowKey::LeftAlt: return Key::LeftAlt;
    case WindowKey::RightAlt: return Key::RightAlt;
    case WindowKey::Up: return Key::Up;
    case WindowKey::Down: return Key::Down;
    case WindowKey::Left: return Key::Left;
    case WindowKey::Right: return Key::Right;
    default: return std::nullopt;
  }
}

void InputFeeder::keyDown(WindowKey key, bool repeat) {
  const std::optional<Key> k = keyOf(key);
  // Repeats are dropped because the key is already down; only the first press is fed.
  if (!k || repeat) return;
  m_heldKeys.insert(*k);
  m_input.feedKey(*k, true);
}

void InputFeeder::keyUp(WindowKey key) {
  const std::optional<Key> k = keyOf(key);
  if (!k) return;
  m_heldKeys.erase(*k);
  m_input.feedKey(*k, false);
}

void InputFeeder::textEntered(const std::string& utf8) { m_input.feedText(utf8); }

void InputFeeder::mouseMoved(Vec2 position, Vec2 delta) { m_input.feedMouseMotion(position, delta); }

void InputFeeder::mouseButton(WindowButton button, bool down, Vec2 position) {
  const std::optional<MouseButton> b = buttonOf(button);
  if (!b) return;
  if (down) m_heldButtons.insert(*b);
  else m_heldButtons.erase(*b);
  m_input.feedMouseButton(*b, down);
}

void InputFeeder::mouseWheel(Vec2 scroll) { m_input.feedWheel(scroll); }

// A known finger keeps its id; a new one takes the lowest id not in use. With ids 0 and 2 taken it
// gets 1, so ids stay small however large the window's own are.
int InputFeeder::fingerIdFor(std::int64_t finger) {
  if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
  std::set<int> used;
  for (const auto& [windowFinger, id] : m_fingers) used.insert(id);
  int id = 0;
  while (used.count(id)) ++id;
  m_fingers[finger] = id;
  return id;
}

void InputFeeder::touch(FingerPhase phase, std::int64_t finger, Vec2 position, Vec2) {
  // Checked before fingerIdFor, which would otherwise give an id to a finger whose Began was never
  // seen.
  if (phase != FingerPhase::Began && !m_fingers.count(finger)) return;  // landed before we looked
  const int id = fingerIdFor(finger);
  switch (phase) {
    case FingerPhase::Began: m_input.feedTouch(id, TouchEvent::Down, position); break;
    case FingerPhase::Moved: m_input.feedTouch(id, TouchEvent::Move, position); break;
    case FingerPhase::Ended:
      m_input.feedTouch(id, TouchEvent::Up, position);
      // The id is freed only after Up has been fed, so the next finger can take it.
      m_fingers.erase(finger);
      break;
  }
}

void InputFeeder::resized(int width, int height) { Screen::current().setSize(width, height); }

void InputFeeder::focusChanged(bool focused) {
  // Gaining focus needs no work. On a loss, the releases are fed before the sets are cleared,
  // because the loops walk those sets. A later keyUp for the same key finds nothing to erase but
  // is still fed.
  if (focused) return;
  for (Key k : m_heldKeys) m_input.feedKey(k, false);
  for (MouseButton b : m_heldButtons) m_input.feedMouseButton(b, false);
  m_heldKeys.clear();
  m_heldButtons.clear();
}

void InputFeeder::closeRequested() { engine().requestQuit(); }

}  // namespace platform
