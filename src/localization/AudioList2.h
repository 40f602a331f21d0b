// An audio list that plays a random one of its first four entries.
#pragma once

#include "localization/AudioList.h"

class AudioList2 : public AudioList {
 public:
  static constexpr int kChoices = 4;

  // Draws 0..3 whatever the list's length; an entry beyond it plays nothing.
  void PlayAudio2();
};
