// Clears the menu's automatic start when a playable level starts, so that a session killed in
// this level opens the menu next time instead of this level.
#pragma once

#include "platform/core/Component.h"
#include "shell/Settings.h"

class LevelStartPref : public platform::Component {
 public:
  platform::Ref<Settings> scriptSettings;

  void onLevelStart() override;
};
