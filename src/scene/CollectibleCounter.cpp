/*
 * Keeps a running total in the preferences under a key the derived class supplies. ShowCollected()
 * reads it, adds one, stores and shows it, then either fires Unlock or calls playPickup(). The
 * completion key is only read here, at level start.
 */
#include "scene/CollectibleCounter.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

static const Registration<CollectibleCounter> collectibleCounterType("CollectibleCounter", [](auto& t) {
  t.field("counter", &CollectibleCounter::counter);
  t.field("_animation", &CollectibleCounter::_animation);
  t.field("sourceTake", &CollectibleCounter::sourceTake);
  t.field("Unlock", &CollectibleCounter::Unlock);
  t.operation("ShowCollected", &CollectibleCounter::ShowCollected);
});

void CollectibleCounter::onLevelStart() {
  constexpr int kComplete = 1;
  if (engine().preferences().getInt(m_completeKey) == kComplete) object().setActive(false);
}

void CollectibleCounter::ShowCollected() {
  PreferenceStore& preferences = engine().preferences();
  const int stored = preferences.getInt(m_totalKey);
  // A hand-edited total at the top of the range stays there instead of overflowing.
  const int total = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
  preferences.setInt(m_totalKey, total);
  if (counter) counter->setText(std::to_string(total));
  // Equality limits Unlock to the step from 19 to 20. The 21st piece gives 21 and plays the pickup
  // clip and sound again.
  if (total == kPiecesToUnlock) {
    Unlock.invoke();
    return;
  }
  playPickup();
}

void CollectibleCounter::playPickup() {
  if (_animation) _animation->play();
  if (sourceTake) sourceTake->play();
}
