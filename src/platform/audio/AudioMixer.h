// The game's audio mixer: the sources of the music and of the sound effects route to its
// groups, whose exposed volume parameters "Music" and "Effects" the settings screen sets in
// decibels. There is one per engine (AudioSystem::mixer()).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class AudioGroup { None, Music, Effects };

class AudioMixer {
 public:
  // Decibels are held within this range; the lowest is silence (minus infinity ends there too).
  static constexpr float kSilentDecibels = -80.0f;
  static constexpr float kLoudestDecibels = 20.0f;
  // The resource path under which level data refers to the mixer ("Mixer": "Mixer").
  static constexpr const char* kAssetPath = "Mixer";

  // An exposed parameter: "Music" or "Effects". False for another name or a value that is not a number.
  bool setFloat(std::string_view parameter, float decibels);
  bool getFloat(std::string_view parameter, float& decibels) const;

  // The gain a group gives its sources: 10^(dB / 20), 0 at kSilentDecibels; 1 without a group.
  float gain(AudioGroup group) const;

  // The engine's mixer is the asset at kAssetPath (no file), so level data can name it.
  const std::string& assetPath() const;

 private:
  static int slotOf(std::string_view parameter);
  std::array<float, 2> m_decibels{0.0f, 0.0f};  // Music, Effects
};

}  // namespace platform
