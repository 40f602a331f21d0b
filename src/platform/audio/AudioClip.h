// A sound decoded from data/resources (OGG Vorbis or WAV): voice lines, footsteps, music.
// Voice lines and subtitles find a clip by its name, the file name without extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  // A clip made in code; `samples` are interleaved 16-bit frames and may be left empty.
  AudioClip(std::string name, std::int64_t frames, int channels, int frequency, std::vector<std::int16_t> samples = {});

  const std::string& name() const { return m_name; }
  float length() const;  // seconds
  std::int64_t frames() const { return m_frames; }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  // Interleaved 16-bit samples; empty when only the header was read (no sound output).
  const std::vector<std::int16_t>& samples() const { return m_samples; }

  // The clip at a resource path (".ogg" before ".wav"), decoded once per engine while it is
  // in use; null when there is none (callers handle that). A file that cannot be decoded is
  // logged and null. Samples are kept only while a sound device is open.
  static std::shared_ptr<AudioClip> load(const std::string& resourcePath);
  // The same for asset fields of level data.
  static std::shared_ptr<AudioClip> loadAsset(const std::string& resourcePath);
  const std::string& assetPath() const { return m_assetPath; }

  // Decodes a file; null with `error` set when it cannot be read.
  static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& file, bool keepSamples, std::string& error);

 private:
  friend class AudioSystem;

  std::string m_name;
  std::int64_t m_frames;
  int m_channels;
  int m_frequency;
  std::vector<std::int16_t> m_samples;
  std::string m_assetPath;
};

}  // namespace platform
