#include "classic/maniac/MusicManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

static const Registration<MusicManager> musicManagerType("MusicManager", [](auto& t) {
  t.field("AudioSrc", &MusicManager::AudioSrc);
  t.field("DefaultClip", &MusicManager::DefaultClip);
  t.field("MusicSlider", &MusicManager::MusicSlider);
  t.field("EffectsSlider", &MusicManager::EffectsSlider);
  t.operation("Silence", &MusicManager::Silence);
  t.operation("PlayDefault", &MusicManager::PlayDefault);
  t.operation("ChangeVolume", &MusicManager::ChangeVolume);
  t.operation("ChangeEffectsVolume", &MusicManager::ChangeEffectsVolume);
});

namespace {

constexpr const char* kMusic = "Music";
constexpr const char* kEffects = "Effects";
constexpr float kFullVolume = 1.0f;

void setMixer(const char* group, float volume) {
  engine().system<AudioSystem>().mixer().setFloat(group, MusicManager::decibelsOf(volume));
}

// One law for both groups: the preference keeps the volume, the mixer gets its decibels.
void applyVolume(const char* group, float volume) {
  engine().preferences().setFloat(group, volume);
  setMixer(group, volume);
}

void showStored(const char* group, Slider* slider) {
  const float volume = engine().preferences().getFloat(group, kFullVolume);
  setMixer(group, volume);
  if (slider) slider->setValueWithoutNotify(volume);
}

}  // namespace

float MusicManager::decibelsOf(float volume) {
  if (!(volume > 0)) return AudioMixer::kSilentDecibels;  // 20 log10(0) is minus infinity; NaN is silence too
  return std::max(20.0f * std::log10(std::min(volume, kFullVolume)), AudioMixer::kSilentDecibels);
}

void MusicManager::onCreate() {
  claimInstance(this, "More than one MusicManager");
  if (!AudioSrc) AudioSrc = object().getComponent<AudioSource>();
}

void MusicManager::onLevelStart() {
  showStored(kMusic, MusicSlider.get());
  showStored(kEffects, EffectsSlider.get());
}

void MusicManager::NewMusic(std::shared_ptr<AudioClip> NewClip) {
  if (!AudioSrc) return;
  if (NewClip && AudioSrc->clip == NewClip && AudioSrc->isPlaying()) return;
  AudioSrc->clip = std::move(NewClip);
  AudioSrc->play();
}

void MusicManager::Silence() { NewMusic(nullptr); }

void MusicManager::PlayDefault() { NewMusic(DefaultClip); }

void MusicManager::ChangeVolume(float volume) { applyVolume(kMusic, volume); }

void MusicManager::ChangeEffectsVolume(float volume) { applyVolume(kEffects, volume); }
