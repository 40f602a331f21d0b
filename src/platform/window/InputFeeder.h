// Feeds the window's events to the input model: keys under the input model's names, the
// mouse, fingers under small ids from 0, typed text. It keeps the screen size in step with
// the window, lets go of held keys when the window loses the keyboard (so a key released
// elsewhere does not stay down) and asks the engine to stop when the window is closed.
#pragma once

#include <map>
#include <optional>
#include <set>

#include "platform/input/Input.h"
#include "platform/window/WindowEventSink.h"

namespace platform {

class InputFeeder : public WindowEventSink {
 public:
  explicit InputFeeder(Input& input) : m_input(input) {}

  // The input model's key for a window key; nullopt for keys it has no name for.
  static std::optional<Key> keyOf(WindowKey key);

  void keyDown(WindowKey key, bool repeat) override;
  void keyUp(WindowKey key) override;
  void textEntered(const std::string& utf8) override;
  void mouseMoved(Vec2 position, Vec2 delta) override;
  void mouseButton(WindowButton button, bool down, Vec2 position) override;
  void mouseWheel(Vec2 scroll) override;
  void touch(FingerPhase phase, std::int64_t finger, Vec2 position, Vec2 delta) override;
  void resized(int width, int height) override;
  void focusChanged(bool focused) override;
  void closeRequested() override;

 private:
  int fingerIdFor(std::int64_t finger);

  Input& m_input;
  std::set<Key> m_heldKeys;
  std::set<MouseButton> m_heldButtons;
  std::map<std::int64_t, int> m_fingers;  // the window's finger ids to the input model's
};

}  // namespace platform
