// What the player does with keyboard, mouse and touch screen, sampled once at the start of
// every frame: keys, the named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y") and
// buttons ("Jump", "Fire1"), mouse buttons, position and wheel, touches, typed text, and the
// cursor's visibility and lock. The window front end and the input script of headless runs
// feed the same model through the feed functions, so bots play the way a person does.
// Positions are screen pixels from the bottom-left corner, y up.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace platform {

class InputScript;
struct InputBinding;

enum class MouseButton { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
// What the touch screen reports about one finger.
enum class TouchEvent { Down, Move, Up, Cancel };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;  // movement since the last frame, pixels
  bool active() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
};

class Input : public Subsystem {
 public:
  // Runs before everything else in a frame.
  static constexpr int kOrder = -100;
  // "Mouse X" and "Mouse Y" per pixel of mouse movement.
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // Reads the engine's input script (EngineOptions::inputScript) when one is given.
  Input();
  ~Input() override;

  static Input& current();

  int order() const override { return kOrder; }
  void beginFrame(float dt) override;

  // Keys: went down this frame, held, went up this frame.
  bool keyDown(Key key) const { return state(key).down; }
  bool key(Key key) const { return state(key).held; }
  bool keyUp(Key key) const { return state(key).up; }
  // Any key or mouse button held; any went down this frame.
  bool anyKey() const;
  bool anyKeyDown() const;

  // A named axis, eased in -1..1 for keys; an unknown name logs an error once and reads 0.
  float axis(std::string_view name) const;
  // The same without easing: -1, 0 or 1 for keys.
  float axisRaw(std::string_view name) const;
  // A named button (or any key of a named axis): held, went down, went up this frame.
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;

  bool mouseButton(MouseButton b) const { return state(b).held; }
  bool mouseButtonDown(MouseButton b) const { return state(b).down; }
  bool mouseButtonUp(MouseButton b) const { return state(b).up; }
  Vec2 mousePosition() const { return m_mousePosition; }
  Vec2 mouseDelta() const { return m_mouseDelta; }
  Vec2 mouseWheel() const { return m_wheel; }
  // Whether a mouse has reported anything yet (a touch-only device never does).
  bool mousePresent() const { return m_mousePresent; }

  // Fingers on the screen this frame, including those that lifted this frame (Ended).
  const std::vector<Touch>& touches() const { return m_touches; }
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  const Touch* findTouch(int fingerId) const;
  // The lowest finger id not on the screen and not about to be.
  int unusedFingerId() const;

  // Text typed this frame (UTF-8), for the focused input field.
  const std::string& text() const { return m_text; }

  bool cursorVisible() const { return m_cursorVisible; }
  void setCursorVisible(bool visible) { m_cursorVisible = visible; }
  bool cursorLocked() const { return m_cursorLocked; }
  void setCursorLocked(bool locked) { m_cursorLocked = locked; }

  // Feeding, from the front end's event pump or the script; applied when the next frame
  // starts. A key, button or finger is pressed or released at most once per frame: a second
  // change (a release fed together with its press) waits for the next frame, so every press
  // is seen held for at least one frame.
  void feedKey(Key key, bool down);
  // The pointer's new position and how far the mouse moved (also while locked, when the
  // position stays).
  void feedMouseMotion(Vec2 position, Vec2 delta);
  void feedMouseButton(MouseButton button, bool down);
  void feedWheel(Vec2 scroll);
  void feedTouch(int fingerId, TouchEvent event, Vec2 position);
  void feedText(const std::string& utf8);

  // Replaces the script; false (every mistake logged with its line) when it does not parse.
  bool loadScript(const std::filesystem::path& file);
  bool scriptLoaded() const { return m_script != nullptr; }
  // Whether every line of the script has been played.
  bool scriptFinished() const;

 private:
  struct PressState {
    bool held = false, down = false, up = false;
  };
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct ButtonEvent {
    MouseButton button;
    bool down;
  };
  struct TouchFeed {
    int fingerId;
    TouchEvent event;
    Vec2 position;
  };
  using Pending = std::variant<KeyEvent, ButtonEvent, TouchFeed>;

  // Out-of-range keys and buttons read as released.
  const PressState& state(Key key) const;
  const PressState& state(MouseButton b) const;
  // Whether the event changed the state.
  static bool applyPress(PressState& s, bool down);
  bool apply(const KeyEvent& e);
  bool apply(const ButtonEvent& e);
  bool apply(const TouchFeed& e);
  void ageTouches();
  void applyPending();
  void easeAxes(float dt);
  const InputBinding* binding(std::string_view name) const;

  std::array<PressState, kKeyCount> m_keys{};
  std::array<PressState, kMouseButtonCount> m_mouse{};
  std::vector<Touch> m_touches;
  std::vector<float> m_axisValues;  // per binding, eased
  Vec2 m_mousePosition, m_mouseDelta, m_wheel;
  bool m_mousePresent = false;
  std::string m_text;
  bool m_cursorVisible = true;
  bool m_cursorLocked = false;

  std::vector<Pending> m_pending;
  Vec2 m_pendingMousePosition, m_pendingMouseDelta, m_pendingWheel;
  bool m_pendingMouseMotion = false;
  std::string m_pendingText;

  std::unique_ptr<InputScript> m_script;
  mutable std::set<std::string, std::less<>> m_reportedNames;
};

}  // namespace platform
