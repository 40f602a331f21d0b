// Where the audio system's voices are heard: a sound device, or nothing at all in headless
// runs and on machines without one. Each frame the system hands over every voice that sounds
// (or is held paused); a voice no longer handed over is stopped and let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace platform {

class AudioClip;

struct VoiceParams {
  std::uint64_t id = 0;  // a new id starts the voice afresh at startTime
  std::shared_ptr<AudioClip> clip;
  float startTime = 0;
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  bool spatial = false;
  Vec3 position;
  float minDistance = 1;
  float maxDistance = 500;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void beginUpdate(Vec3 listenerPosition, Quat listenerRotation) = 0;
  virtual void voice(const VoiceParams& params) = 0;
  virtual void endUpdate() = 0;
  // Voices the device is playing or holding.
  virtual std::size_t voiceCount() const = 0;
};

}  // namespace platform
