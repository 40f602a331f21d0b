// Base of the collectible counters (pumpkins, fish, gifts): ShowCollected() counts one more
// piece of its kind in the preferences, shows the total and plays the pickup clip and sound;
// the 20th piece fires `Unlock` instead. A counter whose set is marked complete hides itself.
#pragma once

#include <string>

#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/ui/Label.h"

class CollectibleCounter : public platform::Component {
 public:
  static constexpr int kPiecesToUnlock = 20;

  platform::Ref<platform::Label> counter;
  platform::Ref<platform::ClipPlayer> _animation;
  platform::Ref<platform::AudioSource> sourceTake;
  platform::EventHook Unlock;

  void onLevelStart() override;
  void ShowCollected();

  const std::string& totalKey() const { return m_totalKey; }

 protected:
  CollectibleCounter(std::string totalKey, std::string completeKey)
      : m_totalKey(std::move(totalKey)), m_completeKey(std::move(completeKey)) {}

 private:
  void playPickup();

  std::string m_totalKey;     // "CountFish": pieces collected in the whole game
  std::string m_completeKey;  // "Fish": 1 once the set is complete
};
