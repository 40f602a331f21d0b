/*
 * Runs audio in two passes a frame: the source clocks advance, then the voices that remain are
 * described afresh to the output. Stopping needs no message of its own, since a voice that ended
 * in the first pass is simply missing from the second and the output lets it go. Without an output
 * the first pass runs alone, so game code sees the same playing state and times.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/SceneObject.h"

namespace platform {

// A blend at or above this plays a source from its position.
static constexpr float kSpatialFromBlend = 0.5f;

AudioSystem::AudioSystem() : AudioSystem(!engine().headless(), "") {}

AudioSystem::AudioSystem(bool openDevice, const std::string& deviceName) {
  if (!openDevice) return;
  std::string device;
  m_output = openOpenAlOutput(deviceName, engine().log(), device);
  if (m_output) engine().log().info("Audio: playing through " + device);
  else engine().log().info("Audio: no sound device could be opened; the game runs silently");
}

// Defined here because the header only declares AudioOutput, and destroying the unique_ptr needs
// the full type.
AudioSystem::~AudioSystem() = default;

std::size_t AudioSystem::outputVoiceCount() const { return m_output ? m_output->voiceCount() : 0; }

void AudioSystem::add(AudioSource& source) { m_sources.add(source); }
void AudioSystem::remove(AudioSource& source) { m_sources.remove(source); }
void AudioSystem::add(AudioListener& listener) { m_listeners.add(listener); }
void AudioSystem::remove(AudioListener& listener) { m_listeners.remove(listener); }

void AudioSystem::endFrame(float) {
  // The frame time passed in is ignored in favour of the clock's unscaled one: at time scale 0, a
  // frame of 0.02 seconds still moves the voices by 0.02.
  const double seconds = engine().clock().unscaledDeltaTime();
  m_sources.forEach([&](AudioSource& s) {
    if (!s.destroyPending()) s.advance(seconds, m_paused);
  });
  if (m_output) feedOutput();
}

void AudioSystem::feedOutput() {
  Vec3 listenerPosition;
  Quat listenerRotation;
  // Heard where they are drawn: a listener or source carried by a moving body is between its
  // last two physics steps, like the camera.
  const SteppedPoses& poses = engine().steppedPoses();
  if (AudioListener* listener = this->listener()) {
    const DrawOffset drawn = poses.offset(listener->transform());
    listenerPosition = drawn.point(listener->transform().position());
    listenerRotation = drawn.rotation(listener->transform().rotation());
  }
  m_output->beginUpdate(listenerPosition, listenerRotation);
  m_sources.forEach([&](AudioSource& s) {
    if (s.destroyPending()) return;
    VoiceParams params;
    // Held voices are handed over too; leaving them out would make the output stop them and lose
    // their place.
    params.paused = s.holdsTime(m_paused);
    params.pitch = s.effectivePitch();
    params.spatial = s.spatialBlend >= kSpatialFromBlend;
    params.position = poses.offset(s.transform()).point(s.position());
    params.minDistance = s.minDistance;
    params.maxDistance = s.maxDistance;
    const float gain = s.effectiveGain();
    auto feed = [&](const AudioSource::Voice& v, bool loop) {
      params.id = v.id;
      params.clip = v.clip;
      // The start, not the current time: the voice's clock has already counted this frame, while
      // the device is yet to begin it and then keeps its own time.
      params.startTime = static_cast<float>(v.startTime);
      params.gain = gain * v.volumeScale;
      params.loop = loop;
      m_output->voice(params);
    };
    if (s.m_main) feed(*s.m_main, s.loop);
    for (const AudioSource::Voice& v : s.m_oneShots) feed(v, false);
  });
  m_output->endUpdate();
}

}  // namespace platform
