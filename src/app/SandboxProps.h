// Small props of the Sandbox level that show the engine at work: a beacon that blinks on a
// timed sequence and raises a hook each time, and a spinner that hook calls can speed up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/SceneObject.h"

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

}  // namespace app
