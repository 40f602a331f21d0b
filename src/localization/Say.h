// Speaks one line once per level start, a delay after it: the clip its audio source holds,
// in the language "LanguageNum" picks when it plays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class Say : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> AudioSrc;
  std::string CharacterName;
  float Delay = 0;
  // The line's copies: Russian at 0, English at 1 (null where a language has no recording).
  std::vector<std::shared_ptr<platform::AudioClip>> Clips;

  void onCreate() override;
  void onLevelStart() override;

 private:
  platform::Sequence speakAfterDelay();
};
