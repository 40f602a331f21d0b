// Base of the trigger-volume components: fires one hook when an admitted collider enters the
// volume and another when it leaves; each kind says which colliders it admits.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class TriggerEventVolume : public platform::Component {
 public:
  platform::EventHook onEnterEvent;
  platform::EventHook onExitEvent;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 protected:
  virtual bool admits(const platform::SceneObject& other) const = 0;
};
