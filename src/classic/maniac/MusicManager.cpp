/*
 * Drives one audio source and two mixer groups. At level start it plays the default clip, then
 * reads both stored volumes back into the mixer and the sliders; slider changes go the opposite
 * way, through one helper into the preferences and the mixer. Changing or silencing the track
 * clears the pause flag, which GamePaused sets and GameUnpaused spends, so a resume does not touch
 * a track that replaced the held one.
 */
#include "classic/maniac/MusicManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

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
  t.operation("PlayDefault", &MusicManager::PlayDefault);
  t.operation("Silence", &MusicManager::Silence);
  t.operation("Continue", &MusicManager::Continue);
  t.operation("GamePaused", &MusicManager::GamePaused);
  t.operation("GameUnpaused", &MusicManager::GameUnpaused);
  t.operation("ChangeVolume", &MusicManager::ChangeVolume);
  t.operation("ChangeEffectsVolume", &MusicManager::ChangeEffectsVolume);
});

namespace {

// Each name serves both as preference key and as mixer parameter, so a change must fit the saved
// settings and the mixer alike.
constexpr const char* kMusic = "Music";
constexpr const char* kEffects = "Effects";
constexpr float kDecibelsPerDecade = 20.0f;

void setMixer(const char* group, float volume) {
  engine().system<AudioSystem>().mixer().setFloat(group, MusicManager::decibelsOf(volume));
}

// One law for both groups: the preference keeps the volume, the mixer gets its decibels.
void applyVolume(const char* group, float volume) {
  // Tested before the clamp, which would let NaN through and turn an infinity into a limit; a
  // refused value leaves the preference and the mixer as they were.
  if (!std::isfinite(volume)) {
    engine().log().error(std::string("[MusicManager] a ") + group + " volume that is no number is refused");
    return;
  }
  volume = std::clamp(volume, 0.0f, MusicManager::kFullVolume);
  engine().preferences().setFloat(group, volume);
  setMixer(group, volume);
}

// The preference file is outside input: a stored volume outside 0..1 is reported and held to it.
float storedVolume(const char* group) {
  PreferenceStore& prefs = engine().preferences();
  const float stored = prefs.getFloat(group, MusicManager::kFullVolume);
  if (stored >= 0 && stored <= MusicManager::kFullVolume) return stored;
  // 1.7 becomes 1 and -0.3 becomes 0, while NaN or an infinity gives full volume; the preference
  // itself is not rewritten here.
  const float held = std::isfinite(stored) ? std::clamp(stored, 0.0f, MusicManager::kFullVolume) : MusicManager::kFullVolume;
  std::ostringstream message;
  message << prefs.file().string() << ": \"" << group << "\" = " << stored << " is outside 0..1; " << held << " is used";
  engine().log().error(message.str());
  return held;
}

void showStored(const char* group, Slider* slider) {
  const float volume = storedVolume(group);
  setMixer(group, volume);
  // Without notify, so showing the value does not run the slider's change handler and store it
  // again.
  if (slider) slider->setValueWithoutNotify(volume);
}

}  // namespace

float MusicManager::decibelsOf(float volume) {
  if (!(volume > 0)) return AudioMixer::kSilentDecibels;  // 20 log10(0) is minus infinity
  // A volume of 0.5 gives about -6 dB, 0.1 gives -20 and 1 gives 0; the outer max keeps tiny
  // volumes from falling below the silent level.
  return std::max(kDecibelsPerDecade * std::log10(std::min(volume, kFullVolume)), AudioMixer::kSilentDecibels);
}

void MusicManager::onCreate() {
  claimInstance(this, "More than one MusicManager");
  if (!AudioSrc) AudioSrc = object().getComponent<AudioSource>();
}

void MusicManager::onLevelStart() {
  PlayDefault();
  showStored(kMusic, MusicSlider.get());
  showStored(kEffects, EffectsSlider.get());
}

void MusicManager::PlayDefault() {
  if (!AudioSrc) return;
  AudioSrc->clip = DefaultClip;
  AudioSrc->loop = true;
  AudioSrc->play();
  m_heldByPause = false;
}

void MusicManager::NewMusic(std::shared_ptr<AudioClip> NewClip) {
  if (!AudioSrc) return;
  if (NewClip && AudioSrc->clip == NewClip && AudioSrc->isPlaying()) return;
  AudioSrc->clip = std::move(NewClip);
  AudioSrc->loop = false;
  if (AudioSrc->clip) AudioSrc->play();
  else AudioSrc->stop();
  m_heldByPause = false;
}

void MusicManager::Silence() {
  if (AudioSrc) AudioSrc->stop();
  m_heldByPause = false;
}

void MusicManager::Continue() {
  if (AudioSrc) AudioSrc->play();
}

// Compares clips only, so it is true for a stopped default track too; with no DefaultClip it is
// false and a pause holds whatever sounds.
bool MusicManager::playsDefault() const { return AudioSrc && DefaultClip && AudioSrc->clip == DefaultClip; }

void MusicManager::GamePaused() {
  // Only a track that sounds is held, so the resume cannot start one that had ended or been
  // silenced before the pause.
  if (AudioSrc && !playsDefault() && AudioSrc->isPlaying()) {
    AudioSrc->pause();
    m_heldByPause = true;
  }
  // Raised even without a source or with nothing held, since the listeners follow the pause and
  // not the music.
  OnAudioPaused.raise(true);
}

void MusicManager::GameUnpaused() {
  if (AudioSrc && m_heldByPause) AudioSrc->unpause();
  m_heldByPause = false;
  OnAudioPaused.raise(false);
}

void MusicManager::ChangeVolume(float NewVolume) { applyVolume(kMusic, NewVolume); }

void MusicManager::ChangeEffectsVolume(float NewVolume) { applyVolume(kEffects, NewVolume); }
