// The player's master switch: while the player is disabled the body does not move.
// Only what the movement controller asks of it so far.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class PlayerHead : public platform::Component, public platform::SingleInstance<PlayerHead> {
 public:
  bool IsDisabledPlayer = false;

  static bool playerDisabled() { return instance && instance->IsDisabledPlayer; }

  void onCreate() override { claimInstance(this, "More than one PlayerHead"); }
  void onDestroy() override { releaseInstance(this); }
};
