// Ambient sounds at random moments (creaks): every MinDelay to MaxDelay seconds a copy of the
// sound template is spawned under this object and plays one of the clips, drawn at random.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class RandomSound : public platform::Component {
 public:
  float MinDelay = 0;
  float MaxDelay = 0;
  std::vector<std::shared_ptr<platform::AudioClip>> Clips;
  std::string SoundPrefab;  // template ("Sounds/OneShot") carrying a NewSound
  float Waiting = 0;
  float NextPlay = 0;

  void onLevelStart() override;
  void tick(float dt) override;

 private:
  void drawNextPlay();
  void playRandomClip();
  bool m_reported = false;
};
