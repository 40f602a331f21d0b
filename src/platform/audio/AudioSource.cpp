/*
 * Keeps what one source plays as voices, an optional main one and a list of one-shots, with clocks
 * that count seconds into the clip. The public calls just change this state; advance() moves the
 * clocks and drops voices that have ended, and nothing here touches a sound device. AudioSystem
 * calls advance() once a frame, then reads the voices that are left to feed the output. One pause
 * flag covers the main clip and the one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const EnumRegistration<AudioGroup> audioGroups("AudioGroup", {{"None", AudioGroup::None},
                                                                     {"Music", AudioGroup::Music},
                                                                     {"Effects", AudioGroup::Effects}});

static const Registration<AudioSource> audioSourceType("AudioSource", [](auto& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("playOnEnable", &AudioSource::playOnEnable);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  t.field("output", &AudioSource::output);
  t.operation("Play", &AudioSource::play);
  t.operation("Pause", &AudioSource::pause);
  t.operation("Unpause", &AudioSource::unpause);
  t.operation("Stop", &AudioSource::stop);
});

// Ids start at 1 and come from one counter for all sources, because the output tells voices apart
// by id alone.
static std::uint64_t nextVoiceId() {
  static std::uint64_t last = 0;
  return ++last;
}

void AudioSource::onEnable() {
  engine().system<AudioSystem>().add(*this);
  if (playOnEnable) play();
}

void AudioSource::onDisable() {
  stop();
  if (auto* system = engine().findSystem<AudioSystem>()) system->remove(*this);
}

AudioSource::Voice AudioSource::makeVoice(std::shared_ptr<AudioClip> voiceClip, double startTime, float volumeScale) const {
  return {std::move(voiceClip), startTime, startTime, volumeScale, nextVoiceId()};
}

void AudioSource::play() {
  // The flag alone is not enough: if no voice is left there is nothing to resume, and the clip is
  // started below.
  if (m_paused && (m_main || !m_oneShots.empty())) {
    unpause();
    return;
  }
  if (!clip) return;
  // After setTime(4) on a stopped source the start is 4. If the clip was then swapped for one of 3
  // seconds, the start is 3, its end, and the next advance finishes the voice unless it loops.
  const double start = m_main ? 0.0 : std::min<double>(m_stoppedTime, clip->length());
  m_main = makeVoice(clip, start, 1.0f);
  m_stoppedTime = 0;
  m_paused = false;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  // A negative or non-finite scale gives a silent voice that still lasts its full length; there is
  // no upper limit. On a paused source the new voice is held with the others.
  m_oneShots.push_back(makeVoice(std::move(oneShot), 0, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f));
}

void AudioSource::pause() {
  if (m_main || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::unpause() { m_paused = false; }

void AudioSource::stop() {
  m_main.reset();
  m_oneShots.clear();
  m_stoppedTime = 0;
  m_paused = false;
}

bool AudioSource::isPlaying() const { return !m_paused && (m_main || !m_oneShots.empty()); }

float AudioSource::time() const { return static_cast<float>(m_main ? m_main->time : m_stoppedTime); }

void AudioSource::setTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  const double length = m_main ? m_main->clip->length() : (clip ? clip->length() : 0.0f);
  const double t = std::clamp<double>(seconds, 0.0, length);
  // The output reads the start time when it meets a new id, so a seek has to replace the voice.
  // The pause flag is untouched: a paused source stays paused at the new time.
  if (m_main) m_main = makeVoice(m_main->clip, t, 1.0f);
  else m_stoppedTime = t;
}

Vec3 AudioSource::position() const { return object().transform().position(); }

float AudioSource::effectiveGain() const {
  if (mute) return 0.0f;
  const float v = std::isfinite(volume) ? clamp01(volume) : 0.0f;
  return v * engine().system<AudioSystem>().mixer().gain(output);
}

float AudioSource::effectivePitch() const { return std::isfinite(pitch) ? clamp(pitch, 0.0f, kHighestPitch) : 1.0f; }

bool AudioSource::holdsTime(bool listenerPaused) const { return m_paused || (listenerPaused && !ignoreListenerPause); }

bool AudioSource::advanceVoice(Voice& voice, double seconds, bool looping) const {
  const double length = voice.clip->length();
  voice.time += seconds * effectivePitch();
  if (voice.time < length) return true;
  if (!looping || length <= 0) return false;
  // Keeps the overshoot so that loops stay in time: in a clip of 2 seconds, 1.9 plus 0.3 gives 2.2
  // and wraps to 0.2.
  voice.time = std::fmod(voice.time, length);
  return true;
}

void AudioSource::advance(double seconds, bool listenerPaused) {
  // Giving the source another clip stops the one it played.
  if (m_main && m_main->clip != clip) m_main.reset();
  // Tested after the clip comparison, so a swapped clip ends the main voice even during a pause.
  if (holdsTime(listenerPaused)) return;
  if (m_main && !advanceVoice(*m_main, seconds, loop)) m_main.reset();
  std::erase_if(m_oneShots, [&](Voice& v) { return !advanceVoice(v, seconds, false); });
}

}  // namespace platform
