/*
 * Plays the voices it is handed through OpenAL. An update is a mark and sweep: beginUpdate()
 * places the listener and clears the seen marks, voice() creates or adjusts a device source and
 * marks it, and endUpdate() deletes the unmarked ones. The three must be called in that order,
 * with all sounding or paused voices in between. Clips are uploaded to buffers on first use,
 * shared between voices and freed once the clip itself is gone.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Below this rate a voice is held still: the device refuses a pitch of 0.
constexpr float kSlowestPitch = 0.01f;

// Our axes have z forwards and x to the right; the device's have z towards the listener.
void toDevice(Vec3 v, ALfloat out[3]) {
  // A point at (1, 2, 3) becomes (1, 2, -3); directions are converted the same way.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlOutput final : public AudioOutput {
 public:
  // Takes over the device and the context, which the destructor closes; the log is kept by
  // reference and must outlive this object.
  OpenAlOutput(ALCdevice* device, ALCcontext* context, Log& log) : m_device(device), m_context(context), m_log(log) {}

  ~OpenAlOutput() override {
    // Sources go before buffers, as OpenAL refuses to delete a buffer still attached to a source.
    // The context must no longer be current when it is destroyed, and the device closes last.
    for (auto& [id, source] : m_sources) alDeleteSources(1, &source.name);
    for (auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
  }

  void beginUpdate(Vec3 listenerPosition, Quat listenerRotation) override {
    ALfloat position[3];
    toDevice(listenerPosition, position);
    alListenerfv(AL_POSITION, position);
    ALfloat orientation[6];
    toDevice(listenerRotation * Vec3::forward(), orientation);
    toDevice(listenerRotation * Vec3::up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    for (auto& [id, source] : m_sources) source.seen = false;
  }

  void voice(const VoiceParams& params) override {
    auto it = m_sources.find(params.id);
    if (it == m_sources.end()) {
      auto made = startVoice(params);
      // Nothing is stored for a voice that could not start, so it is tried again at the next
      // update.
      if (!made) return;
      it = m_sources.emplace(params.id, *made).first;
    }
    Source& source = it->second;
    source.seen = true;
    // Set before playback starts, so the first sound already has the right gain, pitch and place.
    // A new source counts as held, which makes the comparison below start it, or leave it
    // unstarted if it arrives paused.
    update(source.name, params);
    const bool hold = params.paused || params.pitch < kSlowestPitch;
    if (hold != source.held) {
      hold ? alSourcePause(source.name) : alSourcePlay(source.name);
      source.held = hold;
    }
  }

  void endUpdate() override {
    for (auto it = m_sources.begin(); it != m_sources.end();) {
      if (it->second.seen) {
        ++it;
        continue;
      }
      alSourceStop(it->second.name);
      alDeleteSources(1, &it->second.name);
      it = m_sources.erase(it);
    }
    // After the sweep, because the sources deleted above may have been the last ones attached to a
    // buffer.
    releaseUnusedBuffers();
  }

  std::size_t voiceCount() const override { return m_sources.size(); }

 private:
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint name = 0;
  };
  struct Source {
    ALuint name = 0;
    bool held = true;  // paused, or not started yet
    bool seen = false;
  };

  std::optional<Source> startVoice(const VoiceParams& params) {
    const ALuint buffer = bufferFor(params.clip);
    if (!buffer) return std::nullopt;
    Source source;
    // Clears an error left by earlier calls, so the check below judges the creation of the source
    // alone.
    alGetError();
    alGenSources(1, &source.name);
    if (alGetError() != AL_NO_ERROR) {
      warnOnce("the sound device has no free voice; some sounds are left out");
      return std::nullopt;
    }
    alSourcei(source.name, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source.name, AL_SEC_OFFSET, params.startTime);
    return source;
  }

  void update(ALuint source, const VoiceParams& params) {
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, std::max(params.pitch, kSlowestPitch));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // A voice that is not spatial sits at the listener's own position with no rolloff, so neither
    // distance nor direction changes it.
    alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    ALfloat position[3] = {0, 0, 0};
    if (params.spatial) toDevice(params.position, position);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_ROLLOFF_FACTOR, params.spatial ? 1.0f : 0.0f);
    const float nearest = std::isfinite(params.minDistance) ? std::max(params.minDistance, 0.0f) : 1.0f;
    // Never below the near distance: 10 and 5 become 10 and 10, which means no fading at all. A
    // non-finite far distance has the same effect.
    const float farthest = std::isfinite(params.maxDistance) ? std::max(params.maxDistance, nearest) : nearest;
    alSourcef(source, AL_REFERENCE_DISTANCE, nearest);
    alSourcef(source, AL_MAX_DISTANCE, farthest);
  }

  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->samples().empty()) return 0;
    auto it = m_buffers.find(clip.get());
    // The key is a bare address, which a new clip may reuse after the old one is freed. The weak
    // pointer tells them apart, so the old clip's sound is not played for the new one.
    if (it != m_buffers.end() && it->second.clip.lock() == clip) return it->second.name;
    if (clip->channels() > 2) {
      warnOnce("\"" + clip->name() + "\" has " + std::to_string(clip->channels()) +
               " channels; only mono and stereo clips are played");
      return 0;
    }
    Buffer buffer{clip, 0};
    alGetError();
    alGenBuffers(1, &buffer.name);
    const ALenum format = clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The size is in bytes over all channels: 1000 samples of 16 bits make 2000.
    alBufferData(buffer.name, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer.name);
      warnOnce("the sound device refused \"" + clip->name() + "\"");
      return 0;
    }
    // Replaces the entry of a freed clip whose address this one has taken, once the new upload has
    // succeeded.
    if (it != m_buffers.end()) alDeleteBuffers(1, &it->second.name);
    m_buffers[clip.get()] = buffer;
    return buffer.name;
  }

  // Buffers of clips nobody holds any more; no voice can still use them.
  void releaseUnusedBuffers() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
      if (!it->second.clip.expired()) {
        ++it;
        continue;
      }
      alDeleteBuffers(1, &it->second.name);
      it = m_buffers.erase(it);
    }
  }

  void warnOnce(const std::string& text) {
    // Failed voices are retried at each update, so without the set of texts already logged one bad
    // clip would fill the log.
    if (m_warned.insert(text).second) m_log.error("Audio: " + text);
  }

  ALCdevice* m_device;
  ALCcontext* m_context;
  Log& m_log;
  std::unordered_map<std::uint64_t, Source> m_sources;
  std::unordered_map<const AudioClip*, Buffer> m_buffers;
  std::set<std::string> m_warned;
};

}  // namespace

std::unique_ptr<AudioOutput> openOpenAlOutput(const std::string& deviceName, Log& log, std::string& deviceDescription) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // Set on the context just made current. Gain falls as near / distance between the two limits:
  // with 1 and 500, a voice 10 away plays at 0.1, and from 500 on it stays at 0.002.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceDescription = name ? name : "the default device";
  return std::make_unique<OpenAlOutput>(device, context, log);
}

}  // namespace platform
