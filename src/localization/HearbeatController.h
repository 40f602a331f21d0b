// The player's heartbeat in the newer levels: every noise restarts it from silence; it swells
// to full volume over `_pickOfHeartbeat` seconds and fades out by `_durationOfHeartbeat`.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class INoiseObject;
class NoiseManager;

class HearbeatController : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> _heartbeatAudioSource;
  float _pickOfHeartbeat = 3;
  float _durationOfHeartbeat = 8;
  float _waitingHeartbeat = 0;
  bool _isHeartbeat = false;

  // The volume t seconds into a beat: a rise to 1 at the peak, then a fall to 0 at the end
  // (a phase of no length is skipped, so a zero period divides by nothing).
  float volumeAt(float t) const;
  void OnMakeNoise(INoiseObject* sender);

  void onEnable() override { listen(); }
  void onLevelStart() override { listen(); }
  void onDisable() override;
  void tick(float dt) override;

 private:
  // Subscribes to the level's noise manager once it exists.
  void listen();
  platform::Ref<NoiseManager> m_heard;
};
