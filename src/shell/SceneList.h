// One entry of the main menu's level list: the level, its narrator, the intro line played
// while it loads, its loading picture, the preference key that unlocks it and its start button.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

struct SceneList {
  std::string Name;
  // Folder of the narrator's voice lines under "Voice acting".
  std::string Character;
  // Holds a clip whose name names the intro line.
  platform::Ref<platform::AudioSource> AudioSrc;
  platform::Ref<platform::SceneObject> Obj;
  // Empty: always available (once the build holds the level).
  std::string PlayerPrefForEnable;
  platform::Ref<platform::Button> ForStart;
  platform::Ref<platform::TextLabel> ForStartText;

  bool unlocked() const;
};
