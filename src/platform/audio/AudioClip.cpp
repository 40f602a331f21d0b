/*
 * Reads sound files through libsndfile in two steps: the header, which decides whether the file is
 * accepted and gives the clip its length and format, and the samples, which may follow later.
 * decodeFile() does both at once, while readAsset() leaves the samples to the resource loader and
 * skips them when there is no sound output. Each step of readAsset() opens the file for itself, so
 * the worker shares no handle with the main thread.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetType.h"
#include "platform/data/Resources.h"

namespace platform {

// Registered so that asset fields read "Asset<AudioClip>" in type descriptions.
static const Registration<AudioClip> audioClipType("AudioClip", [](auto&) {});
static const AssetType<AudioClip> audioClipAsset({.name = "AudioClip", .extensions = {".ogg", ".wav"}, .parse = AudioClip::readAsset});

namespace {

using Samples = std::vector<std::int16_t>;

// Owns the open file and closes it once, hence no copies. A file that cannot be opened leaves the
// handle null, which users must check.
struct SoundFile {
  SF_INFO info{};  // before the handle, which fills it as it opens
  SNDFILE* handle = nullptr;
  explicit SoundFile(const std::filesystem::path& file) : handle(sf_open(file.c_str(), SFM_READ, &info)) {}
  ~SoundFile() {
    if (handle) sf_close(handle);
  }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
};

// Touches nothing but the file, so it may run on the loader's worker.
Samples readSamples(SoundFile& sound) {
  if (!sound.handle) return {};
  // Trusts the header's size for the allocation, so Header::read() has to accept the file first.
  Samples samples(static_cast<std::size_t>(sound.info.frames * sound.info.channels));
  const sf_count_t read = sf_readf_short(sound.handle, samples.data(), sound.info.frames);
  // A file may hold fewer frames than its header says; the rest is cut off, and a failed read
  // leaves no samples.
  samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * sound.info.channels));
  return samples;
}

}  // namespace

struct AudioClip::Header {
  std::int64_t frames = 0;
  int channels = 1;
  int frequency = 1;

  // False with `error` set when the file cannot be read or is longer than a clip may be.
  static bool read(const SoundFile& sound, Header& out, std::string& error) {
    if (!sound.handle) {
      // With no handle to ask, libsndfile reports the error of the last failed open.
      error = std::string("cannot be decoded (") + sf_strerror(nullptr) + ")";
      return false;
    }
    const SF_INFO& info = sound.info;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
      error = "cannot be decoded (no channels, sample rate or length)";
      return false;
    }
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    // Both limits are needed: 600 s of stereo at 48 kHz is exactly 57,600,000 samples and passes,
    // while six channels at that rate reach the limit after 200 s.
    if (seconds > kLongestSeconds || info.frames * info.channels > kMostSamples) {
      error = "lasts " + std::to_string(static_cast<long long>(seconds)) + " s and holds " +
              std::to_string(static_cast<long long>(info.frames * info.channels)) + " samples; a clip may last " +
              std::to_string(static_cast<int>(kLongestSeconds)) + " s and hold " + std::to_string(kMostSamples);
      return false;
    }
    out = {info.frames, info.channels, info.samplerate};
    return true;
  }
};

// Raises channels and frequency to at least 1, so length() never divides by zero. The other
// constructor takes its values from a header that Header::read() has already checked.
AudioClip::AudioClip(std::string name, std::int64_t frames, int channels, int frequency, std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_frames(std::max<std::int64_t>(frames, 0)),
      m_channels(std::max(channels, 1)),
      m_frequency(std::max(frequency, 1)),
      m_samples(Pending<Samples>::ready(std::move(samples))) {}

AudioClip::AudioClip(std::string name, const Header& header, Pending<std::vector<std::int16_t>> samples)
    : m_name(std::move(name)),
      m_frames(header.frames),
      m_channels(header.channels),
      m_frequency(header.frequency),
      m_samples(std::move(samples)) {}

// Divides as double because a float holds whole frame counts exactly only up to 16,777,216, about
// 350 s at 48 kHz.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(m_frames) / m_frequency); }

std::shared_ptr<AudioClip> AudioClip::decodeFile(const std::filesystem::path& file, bool keepSamples, std::string& error) {
  SoundFile sound(file);
  Header header;
  if (!Header::read(sound, header, error)) return nullptr;
  // The constructor is private, out of reach of make_shared, hence the plain new.
  return std::shared_ptr<AudioClip>(new AudioClip(file.stem().string(), header, Pending<Samples>::ready(keepSamples ? readSamples(sound) : Samples{})));
}

std::shared_ptr<AudioClip> AudioClip::readAsset(const AssetFile& file, std::vector<LoadError>& errors) {
  Header header;
  std::string error;
  if (!Header::read(SoundFile(file.file), header, error)) {
    errors.push_back({file.where(), "", "", error});
    return nullptr;
  }
  // Without an output the clip counts as ready with no samples, but keeps its length and format.
  Pending<Samples> samples = Pending<Samples>::ready({});
  // The path is copied into the task, which may run after `file` is gone.
  if (engine().system<AudioSystem>().hasOutput())
    samples = engine().resources().decodeAhead<Samples>([path = file.file] {
      SoundFile sound(path);
      return readSamples(sound);
    });
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(file.file.stem().string(), header, std::move(samples)));
  clip->m_assetPath = file.path;
  return clip;
}

}  // namespace platform
