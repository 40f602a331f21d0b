/*
 * Counts up time in tick and, whenever the drawn delay has passed, spawns a copy of the sound
 * template and hands its NewSound a random clip. The copies end themselves, so sounds can overlap
 * when a delay is shorter than a clip.
 */
#include "localization/RandomSound.h"

#include <algorithm>

#include "localization/NewSound.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"

static const platform::Registration<RandomSound> randomSoundType("RandomSound", [](auto& t) {
  t.field("MinDelay", &RandomSound::MinDelay);
  t.field("MaxDelay", &RandomSound::MaxDelay);
  t.field("Clips", &RandomSound::Clips);
  t.field("SoundPrefab", &RandomSound::SoundPrefab);
});

void RandomSound::onLevelStart() { drawNextPlay(); }

void RandomSound::drawNextPlay() {
  // Ordering the bounds lets a level give the two delays either way round.
  NextPlay = platform::engine().random().range(std::min(MinDelay, MaxDelay), std::max(MinDelay, MaxDelay));
}

void RandomSound::tick(float dt) {
  Waiting += dt;
  if (NextPlay > Waiting) return;
  // Time beyond the delay is dropped and not carried over, so one tick starts at most one sound.
  Waiting = 0;
  drawNextPlay();
  playRandomClip();
}

void RandomSound::playRandomClip() {
  if (Clips.empty()) return;  // nothing to draw from: no sound object is spawned
  platform::SceneObject* copy = platform::spawnTemplate(SoundPrefab, &object());
  NewSound* sound = copy ? copy->getComponent<NewSound>() : nullptr;
  if (!sound) {
    if (!m_reported)  // once: the next draw would only say it again
      platform::engine().log().error("RandomSound on \"" + object().path() + "\": template \"" + SoundPrefab +
                                     "\" carries no NewSound");
    m_reported = true;
    // A copy without a NewSound would not remove itself and would pile up with every draw.
    if (copy) platform::engine().scene().destroy(*copy);
    return;
  }
  // Relies on the integer range leaving out its upper end: three clips need an index from 0 to 2.
  sound->PlaySound(Clips[static_cast<std::size_t>(platform::engine().random().range(0, static_cast<int>(Clips.size())))]);
}
