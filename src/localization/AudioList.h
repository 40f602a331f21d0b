// Plays one entry of a list of clips, each with its volume, on the source of its object
// (called by level hooks with the entry's index).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

struct AudioData {
  std::shared_ptr<platform::AudioClip> clip;
  float volume = 1;
};

class AudioList : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> audioSource;
  std::vector<AudioData> audioData;

  // An index outside the list plays nothing.
  void PlayAudio(int index);

  void onLevelStart() override;
};
