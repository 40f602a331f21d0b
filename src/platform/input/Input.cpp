/*
 * Collects raw input events as they arrive and turns them, once per frame, into a state that can
 * be asked for by key, button, axis or finger. The feed methods write only to pending stores.
 * beginFrame clears the last frame's marks, moves the pending data over and then eases the named
 * axes. Key, button and axis queries read that result, so their answers hold for the whole frame
 * and an event fed later shows up in the next one. A loaded script is played at the start of
 * beginFrame, ahead of all these steps.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <type_traits>

#include "platform/input/InputScript.h"

namespace platform {

// A named axis or button: keys that push it up and down, mouse buttons that hold it, or the
// mouse's movement. Key axes ease towards their target like a thumb on a stick.
struct InputBinding {
  enum class Source { Keys, MouseX, MouseY };
  const char* name;
  std::vector<Key> positive;
  std::vector<Key> negative;
  // These act as the positive direction, and only while the keys add up to 0.
  std::vector<MouseButton> mouseButtons;
  Source source = Source::Keys;
  float sensitivity = 3;  // units per second towards a pressed direction
  float gravity = 3;      // units per second back to rest
  bool snap = true;       // a reversal starts from zero
};

// The order matters: a binding's position here is also its slot in m_axisValues, and binding hands
// out pointers into this table.
static const std::vector<InputBinding>& bindings() {
  using S = InputBinding::Source;
  static const std::vector<InputBinding> table = {
      {"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}, {}},
      {"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}, {}},
      {"Mouse X", {}, {}, {}, S::MouseX},
      {"Mouse Y", {}, {}, {}, S::MouseY},
      {"Jump", {Key::Space}, {}, {}},
      {"Fire1", {Key::LeftControl}, {}, {MouseButton::Left}},
      {"Fire2", {Key::LeftAlt}, {}, {MouseButton::Right}},
      {"Fire3", {Key::LeftShift}, {}, {MouseButton::Middle}},
      {"Submit", {Key::Enter}, {}, {}},
      {"Cancel", {Key::Escape}, {}, {}},
  };
  return table;
}

Input::Input() : m_axisValues(bindings().size(), 0.0f) {
  const auto& script = engine().options().inputScript;
  if (!script.empty()) loadScript(script);
}

Input::~Input() = default;

Input& Input::current() { return engine().system<Input>(); }

// The result replaces the current script even when loading yields none; scriptFinished then
// returns true.
bool Input::loadScript(const std::filesystem::path& file) {
  std::vector<std::string> errors;
  m_script = InputScript::load(file, errors);
  for (auto& e : errors) engine().log().error(e);
  return m_script != nullptr;
}

bool Input::scriptFinished() const { return !m_script || m_script->finished(); }

// ---- feeding ----

void Input::feedKey(Key key, bool down) {
  // apply indexes m_keys without a check, so the range has to be enforced here.
  if (static_cast<int>(key) < 0 || static_cast<int>(key) >= kKeyCount) return;
  m_pending.emplace_back(KeyEvent{key, down});
}

void Input::feedMouseMotion(Vec2 position, Vec2 delta) {
  // The last position wins while the deltas add up: moves of 2 and 3 pixels within one frame give
  // 5.
  m_pendingMousePosition = position;
  m_pendingMouseDelta += delta;
  m_pendingMouseMotion = true;
}

void Input::feedMouseButton(MouseButton button, bool down) {
  if (static_cast<int>(button) < 0 || static_cast<int>(button) >= kMouseButtonCount) return;
  m_pending.emplace_back(ButtonEvent{button, down});
}

void Input::feedWheel(Vec2 scroll) { m_pendingWheel += scroll; }

// Finger ids need no range check, since touches are searched by id and not indexed.
void Input::feedTouch(int fingerId, TouchEvent event, Vec2 position) { m_pending.emplace_back(TouchFeed{fingerId, event, position}); }

void Input::feedText(const std::string& utf8) { m_pendingText += utf8; }

// ---- the frame ----

void Input::beginFrame(float) {
  const Clock& clock = engine().clock();
  // Comes first so that whatever the script feeds is applied in this same frame.
  if (m_script) m_script->playDue(*this, static_cast<long>(clock.frameCount()), clock.realTime());
  // down and up last for one frame, so they are cleared before applyPending sets new ones; held
  // stays.
  for (auto& s : m_keys) s.down = s.up = false;
  for (auto& s : m_mouse) s.down = s.up = false;
  // Must run before applyPending, or a finger that lands now would turn from Began to Stationary
  // before it could be seen.
  ageTouches();
  m_mouseDelta = m_pendingMouseDelta;
  m_wheel = m_pendingWheel;
  if (m_wheel != Vec2{}) m_mousePresent = true;
  if (m_pendingMouseMotion) {
    m_mousePosition = m_pendingMousePosition;
    m_mousePresent = true;
  }
  m_pendingMouseDelta = m_pendingWheel = {};
  m_pendingMouseMotion = false;
  m_text = std::move(m_pendingText);
  // A moved-from string has unspecified content, and feedText appends to it.
  m_pendingText.clear();
  applyPending();
  // Comes last because the axes read the keys that applyPending has just set.
  easeAxes(clock.unscaledDeltaTime());
}

// A key, button or finger changes state (press, release) at most once per frame: a later
// change waits for the next frame, and every event of that source waits behind it.
void Input::applyPending() {
  // Taken out first, because events that must wait go back into m_pending in their old order.
  // Space fed down, up, down at once takes three frames, one change in each, so a tap shorter than
  // a frame is still seen as a press.
  std::vector<Pending> events = std::move(m_pending);
  m_pending.clear();
  // The first number is the kind of source, which keeps key 2 and finger 2 apart.
  auto source = [](const Pending& p) {
    return std::visit(
        [](auto& e) -> std::pair<int, int> {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, KeyEvent>) return {0, static_cast<int>(e.key)};
          else if constexpr (std::is_same_v<E, ButtonEvent>) return {1, static_cast<int>(e.button)};
          else return {2, e.fingerId};
        },
        p);
  };
  // Moves do not count as changes, so several can pass in one frame, unless an earlier event of
  // that finger is already waiting.
  auto changesState = [](const Pending& p) {
    auto* t = std::get_if<TouchFeed>(&p);
    return !t || t->event != TouchEvent::Move;
  };
  std::set<std::pair<int, int>> changed, waiting;
  for (auto& e : events) {
    auto key = source(e);
    if (waiting.count(key) || (changesState(e) && changed.count(key))) {
      waiting.insert(key);
      m_pending.push_back(e);
      continue;
    }
    // A repeated down of a held key returns false and is not recorded, so its release can still
    // pass in the same frame.
    if (std::visit([&](auto& ev) { return apply(ev); }, e) && changesState(e)) changed.insert(key);
  }
}

// True when the press or release changed the state.
bool Input::applyPress(PressState& s, bool down) {
  if (s.held == down) return false;
  s.held = down;
  (down ? s.down : s.up) = true;
  return true;
}

bool Input::apply(const KeyEvent& e) { return applyPress(m_keys[static_cast<std::size_t>(e.key)], e.down); }

bool Input::apply(const ButtonEvent& e) {
  m_mousePresent = true;
  return applyPress(m_mouse[static_cast<std::size_t>(e.button)], e.down);
}

void Input::ageTouches() {
  // An ended touch stays listed for the frame in which it ended and goes at the start of the next.
  std::erase_if(m_touches, [](const Touch& t) { return !t.active(); });
  for (Touch& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
}

bool Input::apply(const TouchFeed& e) {
  auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (e.event == TouchEvent::Down && it == m_touches.end()) {
    m_touches.push_back({e.fingerId, TouchPhase::Began, e.position, {}});
    return true;
  }
  // A finger that lifts and lands again within one frame does not lose its Down here: applyPending
  // holds it back until ageTouches has removed the ended touch.
  if (it == m_touches.end() || !it->active()) return false;
  // Needs the old position, so it comes before the assignment below. Moves from 0 to 3 to 5 in one
  // frame add up to a delta of 5.
  it->delta += e.position - it->position;
  it->position = e.position;
  // A move in the frame of landing leaves Began in place, so it does not hide the start of the
  // touch.
  if (e.event == TouchEvent::Up) it->phase = TouchPhase::Ended;
  else if (e.event == TouchEvent::Cancel) it->phase = TouchPhase::Cancelled;
  else if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  // A second Down for a finger already on the screen only moves it.
  return e.event != TouchEvent::Down;
}

const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : m_touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

int Input::unusedFingerId() const {
  // Fingers still in the queue count as used too: with 0 and 2 on the screen and 1 pending, the
  // result is 3.
  std::set<int> used;
  for (const Touch& t : m_touches) used.insert(t.fingerId);
  for (const Pending& p : m_pending)
    if (auto* t = std::get_if<TouchFeed>(&p)) used.insert(t->fingerId);
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

// ---- keys, buttons, axes ----

const Input::PressState& Input::state(Key key) const {
  static const PressState released{};
  // A negative value becomes a huge unsigned one, so the single comparison below covers both ends
  // of the range.
  auto i = static_cast<std::size_t>(key);
  return i < m_keys.size() ? m_keys[i] : released;
}

const Input::PressState& Input::state(MouseButton b) const {
  static const PressState released{};
  auto i = static_cast<std::size_t>(b);
  return i < m_mouse.size() ? m_mouse[i] : released;
}

bool Input::anyKey() const {
  // Mouse buttons count as keys here, touches do not.
  return std::any_of(m_keys.begin(), m_keys.end(), [](auto& s) { return s.held; }) ||
         std::any_of(m_mouse.begin(), m_mouse.end(), [](auto& s) { return s.held; });
}

bool Input::anyKeyDown() const {
  return std::any_of(m_keys.begin(), m_keys.end(), [](auto& s) { return s.down; }) ||
         std::any_of(m_mouse.begin(), m_mouse.end(), [](auto& s) { return s.down; });
}

const InputBinding* Input::binding(std::string_view name) const {
  for (const InputBinding& b : bindings())
    if (name == b.name) return &b;
  // insert tells whether the name is new, so a wrong name asked for in each frame is logged once.
  if (m_reportedNames.insert(std::string(name)).second)
    engine().log().error("Input: no axis or button named \"" + std::string(name) + "\"");
  return nullptr;
}

template <class Test>
static bool anyOf(const InputBinding& b, Test&& test) {
  // Both directions count, so button("Horizontal") is true for A as well as for D.
  for (Key k : b.positive)
    if (test(k)) return true;
  for (Key k : b.negative)
    if (test(k)) return true;
  return false;
}

float Input::axisRaw(std::string_view name) const {
  const InputBinding* b = binding(name);
  if (!b) return 0;
  switch (b->source) {
    // This is the movement of the whole frame, so it takes no time factor.
    case InputBinding::Source::MouseX: return m_mouseDelta.x * kMouseAxisPerPixel;
    case InputBinding::Source::MouseY: return m_mouseDelta.y * kMouseAxisPerPixel;
    case InputBinding::Source::Keys: break;
  }
  float value = 0;
  // Each side adds at most 1: D with Right gives 1, D with A gives 0. Mouse buttons only fill in
  // for a 0, so "Fire1" stays at 1 with Left Control and the left button together.
  if (std::any_of(b->positive.begin(), b->positive.end(), [&](Key k) { return key(k); })) value += 1;
  if (std::any_of(b->negative.begin(), b->negative.end(), [&](Key k) { return key(k); })) value -= 1;
  if (value == 0 && std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [&](MouseButton m) { return mouseButton(m); }))
    value = 1;
  return value;
}

float Input::axis(std::string_view name) const {
  const InputBinding* b = binding(name);
  if (!b) return 0;
  // Mouse axes are not eased, and easeAxes leaves their slots in m_axisValues untouched.
  if (b->source != InputBinding::Source::Keys) return axisRaw(name);
  return m_axisValues[static_cast<std::size_t>(b - bindings().data())];
}

// With a sensitivity of 3 and a dt of 0.1 the step is 0.3, so a key pressed from rest gives 0.3 in
// the first frame and 0.6 in the second.
void Input::easeAxes(float dt) {
  const auto& table = bindings();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const InputBinding& b = table[i];
    if (b.source != InputBinding::Source::Keys) continue;
    float target = axisRaw(b.name);
    float& value = m_axisValues[i];
    // At 0.8 with the opposite key pressed, the product is negative and the value restarts from 0,
    // reaching -0.3 in that frame instead of 0.5.
    if (b.snap && target != 0 && value * target < 0) value = 0;
    value = target != 0 ? moveTowards(value, target, b.sensitivity * dt) : moveTowards(value, 0, b.gravity * dt);
  }
}

bool Input::button(std::string_view name) const {
  const InputBinding* b = binding(name);
  if (!b) return false;
  return anyOf(*b, [&](Key k) { return key(k); }) ||
         std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [&](MouseButton m) { return mouseButton(m); });
}

// Each key and mouse button is asked on its own, so clicking the left button while Left Control is
// held makes "Fire1" go down again.
bool Input::buttonDown(std::string_view name) const {
  const InputBinding* b = binding(name);
  if (!b) return false;
  return anyOf(*b, [&](Key k) { return keyDown(k); }) ||
         std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [&](MouseButton m) { return mouseButtonDown(m); });
}

// True as soon as one of the inputs is released, even if another still holds the button.
bool Input::buttonUp(std::string_view name) const {
  const InputBinding* b = binding(name);
  if (!b) return false;
  return anyOf(*b, [&](Key k) { return keyUp(k); }) ||
         std::any_of(b->mouseButtons.begin(), b->mouseButtons.end(), [&](MouseButton m) { return mouseButtonUp(m); });
}

}  // namespace platform
