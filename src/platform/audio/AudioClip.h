// A sound decoded from data/resources (OGG Vorbis or WAV): voice lines, footsteps, music.
// Voice lines and subtitles find a clip by its name, the file name without extension.
// A clip is an asset: `engine().resources().load<AudioClip>("Sounds/Player/jump")` (".ogg"
// before ".wav"). Loading reads the header at once and hands the decoding of the samples to
// the loader's worker, so a clip loaded with its level is ready before it is played; asking
// for the samples earlier waits for this clip's decoding only (see samples()). Samples are
// kept only while a sound device is open. Files longer than kLongestSeconds or with more than
// kMostSamples are refused from their header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Pending.h"

namespace platform {

struct AssetFile;
struct LoadError;

class AudioClip {
 public:
  // Longer files are refused rather than decoded whole into memory.
  static constexpr double kLongestSeconds = 600;
  // Ten minutes of stereo at 48 kHz: 115 MB of 16-bit samples.
  static constexpr std::int64_t kMostSamples = std::int64_t{600} * 48000 * 2;

  // A clip made in code; `samples` are interleaved 16-bit frames and may be left empty.
  AudioClip(std::string name, std::int64_t frames, int channels, int frequency, std::vector<std::int16_t> samples = {});

  const std::string& name() const { return m_name; }
  float length() const;  // seconds
  std::int64_t frames() const { return m_frames; }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  // Interleaved 16-bit samples; empty when only the header was read (no sound output). When
  // this clip's decoding is not finished it waits for it, or decodes it here if the worker has
  // not started on it. Main thread only.
  const std::vector<std::int16_t>& samples() const { return m_samples.get(); }
  bool samplesReady() const { return m_samples.isReady(); }
  const std::string& assetPath() const { return m_assetPath; }

  // Decodes a file at once; null with `error` set when it cannot be read or is too long.
  static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& file, bool keepSamples, std::string& error);
  // The asset parser: the header now, the samples (when a device wants them) on the loader's worker.
  static std::shared_ptr<AudioClip> readAsset(const AssetFile& file, std::vector<LoadError>& errors);

 private:
  struct Header;
  AudioClip(std::string name, const Header& header, Pending<std::vector<std::int16_t>> samples);

  std::string m_name;
  std::int64_t m_frames;
  int m_channels;
  int m_frequency;
  Pending<std::vector<std::int16_t>> m_samples;
  std::string m_assetPath;
};

}  // namespace platform
