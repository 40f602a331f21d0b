// Small props of the sandbox levels: a beacon that blinks on a timed sequence and raises a
// hook each time, a spinner that hook calls can speed up, the object that opens a puzzle's
// screen where a classic level would use an interactive object, and a key that raises a hook
// (the maniac's fixture calls him in for a beating with it; no classic level has such a key).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Key.h"

namespace app {

class Spinner : public platform::Component {
 public:
  float degreesPerSecond = 45.0f;
  platform::Ref<platform::SceneObject> pivot;  // turns this object instead when set

  void SetSpeed(float speed) { degreesPerSecond = speed; }
  void tick(float dt) override;
};

class Beacon : public platform::Component {
 public:
  float blinkSeconds = 1.0f;
  platform::Ref<platform::SceneObject> light;
  platform::EventHook onBlink;
  int blinks = 0;

  void onLevelStart() override;

 private:
  platform::Sequence blink();
};

// Shows `target` (a puzzle's screen) when the player uses this object: the use key while the
// main camera looks at it from within `reach`, or a tap on it with touch input.
class ShowOnUse : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;
  platform::Key useKey = platform::Key::E;
  float reach = 2.5f;  // metres from the camera

  void tick(float dt) override;
  void onObjectPointerDown() override;

 private:
  bool withinReach() const;
  bool aimedAt() const;
  void show();
};

// Raises its hook when its key goes down.
class KeyHook : public platform::Component {
 public:
  platform::Key key = platform::Key::B;
  platform::EventHook onPressed;

  void tick(float dt) override;
};

}  // namespace app
