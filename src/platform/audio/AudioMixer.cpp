/*
 * Keeps one decibel level per named parameter and turns it into the factor for a group's sounds.
 * setFloat() and getFloat() find the slot by name, gain() by group, so both must agree on the
 * order.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetType.h"

namespace platform {

static const Registration<AudioMixer> audioMixerType("AudioMixer", [](auto&) {});
static const AssetType<AudioMixer> audioMixerAsset({
    .name = "AudioMixer",
    .parse = [](const AssetFile& file, std::vector<LoadError>& errors) -> std::shared_ptr<AudioMixer> {
      // Loading gives out the audio system's own mixer, so levels set through the asset are the
      // ones it holds.
      if (file.path == AudioMixer::kAssetPath) return engine().system<AudioSystem>().sharedMixer();
      errors.push_back({file.where(), "", "", std::string("the mixer is named \"") + AudioMixer::kAssetPath + "\""});
      return nullptr;
    },
});

// The order is fixed: gain() reads slot 0 for music and slot 1 for other groups.
static constexpr std::array<const char*, 2> kParameters = {"Music", "Effects"};

int AudioMixer::slotOf(std::string_view parameter) {
  for (std::size_t i = 0; i < kParameters.size(); ++i)
    if (parameter == kParameters[i]) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
  const int slot = slotOf(parameter);
  // NaN would pass through the clamp below; infinities end at its limits.
  if (slot < 0 || std::isnan(decibels)) return false;
  m_decibels[static_cast<std::size_t>(slot)] = std::clamp(decibels, kSilentDecibels, kLoudestDecibels);
  return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
  const int slot = slotOf(parameter);
  if (slot < 0) return false;
  decibels = m_decibels[static_cast<std::size_t>(slot)];
  return true;
}

float AudioMixer::gain(AudioGroup group) const {
  if (group == AudioGroup::None) return 1.0f;
  const float decibels = m_decibels[group == AudioGroup::Music ? 0 : 1];
  // The lowest level is true silence, not a tiny factor. Above it, -20 dB gives 0.1 and 0 dB gives
  // 1.
  if (decibels <= kSilentDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

const std::string& AudioMixer::assetPath() const {
  static const std::string path = kAssetPath;
  return path;
}

}  // namespace platform
