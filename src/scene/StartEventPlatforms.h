// Fires, when the level starts, the hook of the platform the game runs on: the touch rig on
// phones, the key hints on desktops.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class StartEventPlatforms : public platform::Component {
 public:
  platform::EventHook desktopEvents;
  platform::EventHook adnroidEvents;
  platform::EventHook iosEvents;

  void onLevelStart() override;
};
