#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Registered so that asset fields read "Asset<AudioClip>" in type descriptions.
static const Registration<AudioClip> audioClipType("AudioClip", [](auto&) {});

namespace {

// Longer files are refused rather than decoded into memory (an hour of stereo at 48 kHz).
constexpr std::int64_t kMostSamples = std::int64_t{3600} * 48000 * 2;

struct SoundFile {
  SNDFILE* handle = nullptr;
  ~SoundFile() {
    if (handle) sf_close(handle);
  }
};

}  // namespace

AudioClip::AudioClip(std::string name, std::int64_t frames, int channels, int frequency, std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_frames(std::max<std::int64_t>(frames, 0)),
      m_channels(std::max(channels, 1)),
      m_frequency(std::max(frequency, 1)),
      m_samples(std::move(samples)) {}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(m_frames) / m_frequency); }

std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath) {
  return engine().system<AudioSystem>().loadClip(resourcePath);
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::string& resourcePath) { return load(resourcePath); }

std::shared_ptr<AudioClip> AudioClip::decodeFile(const std::filesystem::path& file, bool keepSamples, std::string& error) {
  SF_INFO info{};
  SoundFile sound{sf_open(file.c_str(), SFM_READ, &info)};
  if (!sound.handle) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames * info.channels > kMostSamples) {
    error = "unsupported length, channel count or sample rate";
    return nullptr;
  }
  std::vector<std::int16_t> samples;
  if (keepSamples) {
    samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(sound.handle, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
  }
  return std::make_shared<AudioClip>(file.stem().string(), info.frames, info.channels, info.samplerate, std::move(samples));
}

}  // namespace platform
