/*
 * Ties a piece's presence in the level to a preference key built from its prefix and number. Both
 * pickup and level start end in Take().
 */
#include "scene/CollectiblePiece.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

static const Registration<CollectiblePiece> collectiblePieceType("CollectiblePiece", [](auto& t) {
  t.field("taked", &CollectiblePiece::taked);
  t.operation("Take", &CollectiblePiece::Take);
});

void CollectiblePiece::onLevelStart() {
  const PreferenceStore& preferences = engine().preferences();
  const std::string key = preferenceKey();
  // A stored value other than 1 brings back a piece that level data preset as taken.
  if (preferences.hasKey(key)) taked = preferences.getInt(key) == kTaken;
  if (taked) Take();
}

void CollectiblePiece::Take() {
  taked = true;
  engine().preferences().setInt(preferenceKey(), kTaken);
  object().setActive(false);
}
